#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/net/SharedObject.h"
#include "platform/sys/FileSystem.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "tests/support/TestDir.h"

using platform::net::SharedObject;
using platform::net::SharedObjectFlushStatus;
using platform::sys::FileSystem;
using runtime::Value;

namespace {

class SharedObjectTest : public testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("VORUDA_STORAGE_DIR");
        if (saved) saved_ = saved;
        setenv("VORUDA_STORAGE_DIR", dir.c_str(), 1);
        runtime::Trace::setHandler([this](const Value& v, const runtime::PosInfos&) { traces.push_back(v.toString()); });
    }
    void TearDown() override {
        if (saved_) setenv("VORUDA_STORAGE_DIR", saved_->c_str(), 1); else unsetenv("VORUDA_STORAGE_DIR");
        runtime::Trace::reset();
        FileSystem::reset();
    }

    std::string dir = testsupport::makeTestDir("sharedobject");
    std::vector<std::string> traces;
    std::optional<std::string> saved_;
};

TEST_F(SharedObjectTest, RoundTripThroughTheFile) {
    auto store = SharedObject::getLocal("voruda");
    EXPECT_TRUE(store->get_data()->fields.empty());
    EXPECT_TRUE(store->get_data()->get("volume").isNull());
    EXPECT_EQ(store->path(), dir + "/voruda.sol");
    store->get_data()->set("volume", Value(0.7));
    store->get_data()->set("mute", Value(true));
    auto list = runtime::Array::make();
    list->items = {Value(1), Value("two")};
    store->get_data()->set("list", Value(list));
    EXPECT_EQ(store->flush(), SharedObjectFlushStatus::FLUSHED);

    auto again = SharedObject::getLocal("voruda");
    EXPECT_NE(again.get(), store.get());
    EXPECT_EQ(again->get_data()->get("volume"), Value(0.7));
    EXPECT_EQ(again->get_data()->get("mute"), Value(true));
    EXPECT_EQ(again->get_data()->get("list").asArray()->items.size(), 2u);
    EXPECT_TRUE(traces.empty());

    // Values set and not flushed are not seen by the next opening.
    again->get_data()->set("volume", Value(0.1));
    EXPECT_EQ(SharedObject::getLocal("voruda")->get_data()->get("volume"), Value(0.7));
    EXPECT_TRUE(SharedObject::getLocal("other")->get_data()->fields.empty());
}

TEST_F(SharedObjectTest, AFailedWriteKeepsThePreviousContents) {
    auto store = SharedObject::getLocal("voruda");
    store->get_data()->set("volume", Value(0.5));
    store->flush();

    store->get_data()->set("volume", Value(0.9));
    store->get_data()->set("padding", Value(std::string(4096, 'x')));
    FileSystem::failWritesAfter(10);
    EXPECT_THROW(store->flush(), runtime::Error);
    FileSystem::failWritesAfter(std::nullopt);
    EXPECT_EQ(SharedObject::getLocal("voruda")->get_data()->get("volume"), Value(0.5));

    // A value without a text form fails before anything is written.
    store->get_data()->set("callback", Value(runtime::Function::make([](const runtime::Values&) { return Value(); })));
    EXPECT_THROW(store->flush(), runtime::Error);
    EXPECT_EQ(SharedObject::getLocal("voruda")->get_data()->get("volume"), Value(0.5));
    EXPECT_TRUE(traces.empty());
}

TEST_F(SharedObjectTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string bad = "o6:volumed0.5";  // cut short
    FileSystem::saveContent(dir + "/voruda.sol", bad);
    FileSystem::saveContent(dir + "/voruda.sol.corrupt", "an older one");
    auto store = SharedObject::getLocal("voruda");
    EXPECT_TRUE(store->get_data()->fields.empty());
    EXPECT_FALSE(FileSystem::exists(dir + "/voruda.sol"));
    EXPECT_EQ(FileSystem::getContent(dir + "/voruda.sol.corrupt.1"), bad);
    EXPECT_EQ(FileSystem::getContent(dir + "/voruda.sol.corrupt"), "an older one");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].rfind("Warning: the saved data in " + dir + "/voruda.sol is unusable", 0), 0u) << traces[0];
    EXPECT_NE(traces[0].find("voruda.sol.corrupt.1"), std::string::npos);

    // A file holding something other than an object is no store either.
    FileSystem::saveContent(dir + "/list.sol", "ai1h");
    EXPECT_TRUE(SharedObject::getLocal("list")->get_data()->fields.empty());
    EXPECT_TRUE(FileSystem::exists(dir + "/list.sol.corrupt"));
    // An empty file holds nothing to keep.
    FileSystem::saveContent(dir + "/empty.sol", "");
    EXPECT_TRUE(SharedObject::getLocal("empty")->get_data()->fields.empty());
    EXPECT_EQ(traces.size(), 2u);
}

TEST_F(SharedObjectTest, NamesTheStorageCannotHoldAreRefused) {
    const std::vector<std::string> names = {"", "a/b", "..", "../voruda", "a\\b", std::string("a\0b", 3), std::string(201, 'n')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_THROW(SharedObject::getLocal(name), runtime::Error);
    }
    EXPECT_NO_THROW(SharedObject::getLocal("settings v2.x"));
}

TEST_F(SharedObjectTest, ClearEmptiesTheDataAndDeletesTheFile) {
    auto store = SharedObject::getLocal("voruda");
    auto data = store->get_data();
    data->set("mute", Value(false));
    store->flush();
    store->clear();
    EXPECT_EQ(store->get_data(), data);
    EXPECT_TRUE(data->fields.empty());
    EXPECT_FALSE(FileSystem::exists(dir + "/voruda.sol"));
    store->clear();  // nothing stored: nothing to do
    data->set("volume", Value(1));
    store->flush();
    EXPECT_EQ(SharedObject::getLocal("voruda")->get_data()->get("volume"), Value(1));
}

}  // namespace
