/*
 * These tests drive a save slot through its life: bind to a named store, set values on its data,
 * flush or close, erase, and bind again. The fixture gives every test its own storage folder, an
 * unbound slot and a callback that logs each result. Results are checked from three sides: the
 * returned bool, the logged callbacks, and what the store or its file holds afterwards. Storage
 * faults are switched on through the file system layer, whose settings are shared and so are reset
 * after each test.
 */
#include "voruda/util/VorSave.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/SharedObject.h"
#include "platform/sys/FileSystem.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDir.h"
#include "voruda/VorG.h"

using platform::net::SharedObject;
using platform::sys::FileSystem;
using runtime::Value;
using voruda::util::VorSave;
using voruda::util::VorSaveStatus;

namespace {

class VorSaveTest : public testing::Test {
protected:
    void SetUp() override {
        // The handler captures the fixture, so TearDown has to remove it before the fixture goes
        // away.
        runtime::Trace::setHandler([this](const Value& v, const runtime::PosInfos&) { traces.push_back(v.toString()); });
    }
    void TearDown() override {
        runtime::Trace::reset();
        FileSystem::reset();
    }

    // What a fresh opening of the store finds under `field`.
    Value stored(const std::string& field, const std::string& slot = "voruda") {
        return SharedObject::getLocal(slot)->get_data()->get(field);
    }

    // Members are initialised in the order they are declared: the folder must exist before the
    // variable that names it, and both come before the save.
    std::string dir = testsupport::makeTestDir("vorsave");
    testsupport::ScopedEnv storage{"VORUDA_STORAGE_DIR", dir};
    std::vector<std::string> traces;
    runtime::Ref<VorSave> save = runtime::make<VorSave>();
    std::vector<bool> calls;
    std::function<void(bool)> record = [this](bool ok) { calls.push_back(ok); };
};

TEST_F(VorSaveTest, UnboundSlotRefusesEverything) {
    EXPECT_FALSE(save->checkBinding());
    EXPECT_EQ(save->data, nullptr);
    EXPECT_FALSE(save->name);
    // With no store bound, flush returns false and drops the callback without calling it, so a
    // caller must not wait for an answer.
    EXPECT_FALSE(save->flush(0, record));
    EXPECT_FALSE(save->erase());
    EXPECT_FALSE(save->_onComplete);
    EXPECT_TRUE(calls.empty());
    // close on an unbound slot keeps its request until the next bind.
    EXPECT_FALSE(save->close(0, record));
    EXPECT_TRUE(save->_closeRequested);
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(save->bind("voruda"));
    // Binding clears the leftover request. Otherwise a close asked for earlier could end the new
    // binding.
    EXPECT_FALSE(save->_closeRequested);
}

TEST_F(VorSaveTest, BindFlushAndRebindRoundTrip) {
    ASSERT_TRUE(save->bind("voruda"));
    EXPECT_EQ(save->name, "voruda");
    ASSERT_NE(save->data, nullptr);
    EXPECT_TRUE(save->data->get("volume").isNull());
    save->data->set("volume", Value(0.4));
    save->data->set("mute", Value(true));

    bool calledBeforeReturn = false;
    EXPECT_TRUE(save->flush(0, [&](bool ok) {
        calls.push_back(ok);
        calledBeforeReturn = true;
    }));
    // The callback runs inside flush and not later, so capturing locals by reference is fine here.
    EXPECT_TRUE(calledBeforeReturn);
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_TRUE(FileSystem::exists(dir + "/voruda.sol"));

    // A flush without a callback clears the one left from before.
    EXPECT_TRUE(save->flush());
    EXPECT_EQ(calls.size(), 1u);

    auto other = runtime::make<VorSave>();
    ASSERT_TRUE(other->bind("voruda"));
    EXPECT_EQ(other->data->get("volume"), Value(0.4));
    EXPECT_EQ(other->data->get("mute"), Value(true));

    // Two slots of one name share the one live store.
    EXPECT_EQ(other->data, save->data);

    // Rebinding drops what was set and not flushed, once no other slot holds the store.
    save->data->set("volume", Value(0.9));
    // While the other slot holds the store, the live copy with 0.9 survives a rebind. Once it lets
    // go, binding again reads the file, which still has the flushed 0.4.
    other->destroy();
    ASSERT_TRUE(save->bind("voruda"));
    EXPECT_EQ(save->data->get("volume"), Value(0.4));
}

// A completion may let go of the game's own save, rebind it or destroy it, and go on using its
// captures; the flush (or close) finishes on the save it began with.
TEST_F(VorSaveTest, ACompletionThatDropsRebindsOrDestroysItsSaveGoesOn) {
    // As in the platform's event that runs a game's call: what the call lets go of waits.
    const runtime::DeferredRelease::Body event;
    enum class Deed { Drop, Rebind, Destroy };
    // Two ways to write times three deeds gives six rounds, and each starts from a new save
    // because the round before dropped, rebound or destroyed its own.
    for (bool close : {false, true}) {
        for (Deed deed : {Deed::Drop, Deed::Rebind, Deed::Destroy}) {
            SCOPED_TRACE(testing::Message() << close << static_cast<int>(deed));
            save = runtime::make<VorSave>();
            ASSERT_TRUE(save->bind("voruda"));
            std::weak_ptr<VorSave> weak = save;
            std::string heard;
            const std::string words(48, 'v');
            // The text is captured by value, so it lives inside the callback. Appending it after
            // the deed shows that the callback outlives the save letting go of it.
            auto done = [&, words](bool ok) {
                switch (deed) {
                    case Deed::Drop: save = nullptr; break;
                    case Deed::Rebind: save->bind("other"); break;
                    case Deed::Destroy: save->destroy(); break;
                }
                heard += words + (ok ? "!" : "?");
            };
            const bool flushed = close ? save->close(0, done) : save->flush(0, done);
            EXPECT_TRUE(flushed);
            // An exact match proves three things at once: the callback ran a single time, it was
            // told of success, and its captured text was still intact.
            EXPECT_EQ(heard, words + "!");
            // The fixture holds the only strong reference, so dropping it ends the save by the
            // time the call returns. After a rebind or destroy the fixture still owns the object.
            EXPECT_EQ(weak.expired(), deed == Deed::Drop);
        }
    }
}

TEST_F(VorSaveTest, CloseWritesThenUnbinds) {
    ASSERT_TRUE(save->bind("voruda"));
    save->data->set("volume", Value(0.25));
    EXPECT_TRUE(save->close(0, record));
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_FALSE(save->checkBinding());
    EXPECT_EQ(save->data, nullptr);
    EXPECT_FALSE(save->name);
    EXPECT_FALSE(save->_closeRequested);
    // Close left the slot unbound, so a later flush is refused until the next bind.
    EXPECT_FALSE(save->flush());
    EXPECT_EQ(stored("volume"), Value(0.25));
}

TEST_F(VorSaveTest, FailedWriteReportsErrorAndKeepsValues) {
    ASSERT_TRUE(save->bind("voruda"));
    save->data->set("volume", Value(0.5));
    // Puts 0.5 in the file, so there is an older value to find after the next write fails.
    ASSERT_TRUE(save->flush());
    save->data->set("volume", Value(0.75));
    // Zero writes are let through, so the very next one fails.
    FileSystem::failWritesAfter(0);
    EXPECT_FALSE(save->close(0, record));
    EXPECT_EQ(calls, std::vector<bool>{false});
    // Close unbinds even when its write failed, so the unsaved 0.75 is lost and the file keeps
    // 0.5.
    EXPECT_FALSE(save->checkBinding());
    FileSystem::failWritesAfter(std::nullopt);
    EXPECT_EQ(stored("volume"), Value(0.5));

    // A value with no stored form is refused by the store the same way.
    ASSERT_TRUE(save->bind("voruda"));
    save->data->set("callback", Value(runtime::Function::make([](const runtime::Values&) { return Value(); })));
    EXPECT_FALSE(save->flush(0, record));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    // A failed flush, unlike a failed close, leaves the slot bound, so the caller can correct the
    // value and try again.
    EXPECT_TRUE(save->checkBinding());
}

TEST_F(VorSaveTest, OnDoneAnswersEveryStatus) {
    ASSERT_TRUE(save->bind("voruda"));
    // Set by hand so that onDone can be tried alone, without a write. It stays in place across the
    // three calls, and only SUCCESS reports true; PENDING counts as a failure.
    save->_onComplete = record;
    EXPECT_TRUE(save->onDone(VorSaveStatus::SUCCESS));
    EXPECT_FALSE(save->onDone(VorSaveStatus::PENDING));
    EXPECT_FALSE(save->onDone(VorSaveStatus::ERROR));
    EXPECT_EQ(calls, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(save->checkBinding());
}

TEST_F(VorSaveTest, EraseEmptiesTheStoreAndLaterValuesAreSaved) {
    ASSERT_TRUE(save->bind("voruda"));
    save->data->set("volume", Value(0.3));
    save->data->set("mute", Value(true));
    ASSERT_TRUE(save->flush());

    EXPECT_TRUE(save->erase());
    // Erasing removes the file and the values but not the binding, so new values can be set at
    // once without another bind.
    ASSERT_NE(save->data, nullptr);
    EXPECT_TRUE(save->data->fields.empty());
    EXPECT_FALSE(FileSystem::exists(dir + "/voruda.sol"));
    EXPECT_TRUE(stored("volume").isNull());

    save->data->set("volume", Value(0.6));
    EXPECT_TRUE(save->flush(0, record));
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(stored("volume"), Value(0.6));
    // Only the value set after the erase is stored; the old mute must not return with the new
    // flush.
    EXPECT_TRUE(stored("mute").isNull());
}

TEST_F(VorSaveTest, NamesThatLeaveTheStorageFolderAreRefused) {
    // Any separator is refused, even in "a/b", which would stay below the folder. A refused name
    // leaves the slot unbound, so the next name starts from the same state.
    for (const std::string bad : {"../voruda", "a/b", "..", "a\\b", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(save->bind(bad));
        EXPECT_FALSE(save->checkBinding());
        EXPECT_FALSE(save->name);
        EXPECT_EQ(save->data, nullptr);
    }
}

TEST_F(VorSaveTest, CorruptStoreOpensEmpty) {
    FileSystem::saveContent(dir + "/voruda.sol", "oy6:volume?garbage");
    ASSERT_TRUE(save->bind("voruda"));
    EXPECT_TRUE(save->data->fields.empty());
    // The damaged file does not make bind fail: it is reported with a single trace and the slot
    // starts empty. The flush below then replaces the bad content.
    EXPECT_EQ(traces.size(), 1u);
    save->data->set("volume", Value(0.8));
    EXPECT_TRUE(save->flush());
    EXPECT_EQ(stored("volume"), Value(0.8));
}

TEST_F(VorSaveTest, FacadeStartsWithAnUnboundSlotReachableByName) {
    voruda::VorG::initStatics();
    auto first = voruda::VorG::save;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->checkBinding());
    auto byName = voruda::VorG::staticClassInfo().findStatic("save");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->get().asObject(), first);
    EXPECT_EQ(first->callMethod("bind", {Value("voruda")}), Value(true));
    voruda::VorG::initStatics();
    // Running the setup again makes a new slot. The local reference keeps the first one alive, so
    // the two pointers cannot be equal by reuse of memory.
    EXPECT_NE(voruda::VorG::save, first);
    // The static outlives this test, so it is cleared rather than left holding a save for the
    // tests that follow.
    voruda::VorG::save = nullptr;
}

}  // namespace
