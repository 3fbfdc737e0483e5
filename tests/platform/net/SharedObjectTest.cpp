/*
 * Exercises named stores that keep their data in one file each, using real files in a folder made
 * for the test. A test gets a store by name, changes the object that get_data hands out, flushes
 * it, and judges the outcome by the file on disk, the warnings traced and the errors thrown. A
 * store that somebody still holds is shared, so a test must drop its last reference before
 * getLocal reads the file again. The fixture points the storage variable at the folder before the
 * first store is opened, and afterwards undoes the injected failures and the process-wide state.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/net/SharedObject.h"
#include "platform/sys/FileSystem.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "runtime/Unserializer.h"
#include "tests/support/Cost.h"
#include "tests/support/TestDir.h"

using platform::net::SharedObject;
using platform::net::SharedObjectFlushStatus;
using platform::sys::FileSystem;
using runtime::Value;

namespace {

// The environment variable, the trace handler, the file system's failure switches and the table of
// open stores outlive a single test, so the fixture sets or resets them around each one.
class SharedObjectTest : public testing::Test {
protected:
    // The old value is copied into a string before setenv runs, because the pointer getenv
    // returned need not survive the change. The handler captures this fixture, so it must be gone
    // before the fixture is destroyed; TearDown sees to that.
    void SetUp() override {
        const char* saved = std::getenv("VORUDA_STORAGE_DIR");
        if (saved) saved_ = saved;
        setenv("VORUDA_STORAGE_DIR", dir.c_str(), 1);
        runtime::Trace::setHandler([this](const Value& v, const runtime::PosInfos&) { traces.push_back(v.toString()); });
    }
    // Runs after a failed assertion too, so a failure injected by a test that stopped half way
    // does not reach the next one. A variable that was unset before is unset again rather than
    // left as an empty string.
    void TearDown() override {
        if (saved_) setenv("VORUDA_STORAGE_DIR", saved_->c_str(), 1); else unsetenv("VORUDA_STORAGE_DIR");
        runtime::Trace::reset();
        FileSystem::reset();
        SharedObject::reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);  // the oversized test leaves 100 MB behind
    }

    // A field of what the file of `name` holds.
    Value stored(const std::string& name, const std::string& field) const {
        // Parses the file directly and leaves SharedObject out of it, so a test can see what is on
        // disk while a store of the same name is still held with other values in memory.
        return runtime::Unserializer::run(FileSystem::getContent(dir + "/" + name + ".sol")).asAnonObject()->get(field);
    }

    std::string dir = testsupport::makeTestDir("sharedobject");
    // The text of each traced value in order. Tests count the entries as well as read them, so an
    // extra warning fails a test just as a missing one does.
    std::vector<std::string> traces;
    // Empty means the variable was not set at all, which differs from its being set to an empty
    // string.
    std::optional<std::string> saved_;
};

// Covers a number, a boolean and a nested array, first through a flush and a fresh read, then with
// a change that is dropped without a flush.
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

    // A weak reference does not keep the store alive, so it shows whether anything else did. If
    // the table of open stores held a strong reference, first would not expire and the values
    // below could come from memory instead of the file.
    std::weak_ptr<SharedObject> first = store;
    store.reset();
    auto again = SharedObject::getLocal("voruda");  // nobody held it: read anew
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(again->get_data()->get("volume"), Value(0.7));
    EXPECT_EQ(again->get_data()->get("mute"), Value(true));
    EXPECT_EQ(again->get_data()->get("list").asArray()->items.size(), 2u);
    EXPECT_TRUE(traces.empty());

    // Values set and not flushed are gone with the last holder.
    again->get_data()->set("volume", Value(0.1));
    again.reset();
    // The 0.1 set above lived in the released store alone, so the file still gives the 0.7 that
    // was flushed.
    EXPECT_EQ(SharedObject::getLocal("voruda")->get_data()->get("volume"), Value(0.7));
    EXPECT_TRUE(SharedObject::getLocal("other")->get_data()->fields.empty());
}

TEST_F(SharedObjectTest, HoldersOfOneNameShareOneStore) {
    auto volume = SharedObject::getLocal("voruda");
    // The second argument differs here, yet the same object comes back: the name alone decides
    // which store this is.
    auto mute = SharedObject::getLocal("voruda", "/elsewhere");
    EXPECT_EQ(volume.get(), mute.get());
    EXPECT_NE(SharedObject::getLocal("other").get(), volume.get());
    volume->get_data()->set("volume", Value(0.3));
    mute->get_data()->set("mute", Value(true));
    mute->flush();  // one holder's flush does not lose the other's value
    // Both references have to go before the next getLocal. With one left it would return the live
    // store, and the checks would say nothing about the file.
    volume.reset();
    mute.reset();
    auto data = SharedObject::getLocal("voruda")->get_data();
    EXPECT_EQ(data->get("volume"), Value(0.3));
    EXPECT_EQ(data->get("mute"), Value(true));
}

// Refusing at flush time keeps the last good file. Had the data been written, the next opening
// would find a file its reader rejects, and the volume saved earlier would be lost with it.
TEST_F(SharedObjectTest, DataTheReaderWouldRefuseIsNotWritten) {
    auto store = SharedObject::getLocal("voruda");
    store->get_data()->set("volume", Value(0.5));
    store->flush();
    const std::string before = FileSystem::getContent(dir + "/voruda.sol");

    auto sparse = runtime::Array::make();
    // 1,100,000 default values: a great many elements, but no large content in any of them.
    sparse->items.resize(1100000);
    auto copies = runtime::Array::make();
    // The opposite shape: just 70 elements, but 1 MiB of text each. That makes 70 MiB, above the
    // 64 MiB named in the oversized file's warning.
    for (int i = 0; i < 70; ++i) copies->push(Value(std::string(1 << 20, 'x')));
    for (const Value& hostile : {Value(sparse), Value(copies)}) {
        // Both passes use the same field, so the second value replaces the first and each refusal
        // is down to one value.
        store->get_data()->set("hostile", hostile);
        // The expected throw sits inside the measured call, so the cost is that of the refusal
        // itself and not of building the test data above.
        auto cost = testsupport::Cost::of([&] { EXPECT_THROW(store->flush(), runtime::Error); });
        EXPECT_TRUE(cost.refusesCheaply(0));
        EXPECT_EQ(FileSystem::getContent(dir + "/voruda.sol"), before);
    }
    // The store still holds the refused value in memory. Dropping it makes the next getLocal read
    // the untouched file, which gives 0.5 again.
    store.reset();
    EXPECT_EQ(SharedObject::getLocal("voruda")->get_data()->get("volume"), Value(0.5));
    EXPECT_TRUE(traces.empty());
}

TEST_F(SharedObjectTest, AnOversizedFileIsKeptAsideUnread) {
    const std::string path = dir + "/voruda.sol";
    FileSystem::saveContent(path, "o");
    // The length is set without writing the bytes, so the test needs neither the time nor the disk
    // space of a real 100 MiB file. If this fails, the checks below would be about a one-byte
    // file, hence the ASSERT.
    ASSERT_EQ(::truncate(path.c_str(), 100 << 20), 0);  // 100 MB, sparse
    // The store is a temporary and is released at the end of the expression; the cost covers
    // opening it, including moving the file aside.
    auto cost = testsupport::Cost::of([&] { EXPECT_TRUE(SharedObject::getLocal("voruda")->get_data()->fields.empty()); });
    EXPECT_TRUE(cost.refusesCheaply(100 << 20));
    EXPECT_FALSE(FileSystem::exists(path));
    // The full length under the new name shows that the file was kept whole, neither cut nor
    // replaced by an empty one.
    EXPECT_EQ(FileSystem::fileSize(path + ".corrupt"), uint64_t{100} << 20);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("larger than 64 MiB"), std::string::npos) << traces[0];
}

// A leftover is recognised by a leading dot, the store's file name, .tmp- and exactly six
// characters. The names in others each break one part of that: another store's name, seven
// characters at the end, or no leading dot. Removing those would delete files that do not belong
// to this store.
TEST_F(SharedObjectTest, LeftoversOfInterruptedWritesAreRemoved) {
    const std::vector<std::string> leftovers = {".voruda.sol.tmp-a1B2c3", ".voruda.sol.tmp-XXXXXX"};
    const std::vector<std::string> others = {".other.sol.tmp-a1B2c3", ".voruda.sol.tmp-longer1", "voruda.sol.tmp-a1B2c3"};
    auto place = [&](const std::vector<std::string>& names) {
        for (const std::string& name : names) FileSystem::saveContent(dir + "/" + name, "partial");
    };
    auto present = [&](const std::vector<std::string>& names) {
        std::size_t n = 0;
        // exists gives true or false, which adds 1 or 0 to the count.
        for (const std::string& name : names) n += FileSystem::exists(dir + "/" + name);
        return n;
    };
    place(leftovers);
    place(others);
    auto store = SharedObject::getLocal("voruda");
    EXPECT_EQ(present(leftovers), 0u);
    EXPECT_EQ(present(others), others.size());
    // Put back while the store is open, because opening and flushing each have to clear them away.
    place(leftovers);
    store->flush();
    EXPECT_EQ(present(leftovers), 0u);
    EXPECT_EQ(present(others), others.size());
}

// Two processes opening and flushing the store of one name in one folder, many times each:
// neither removes the other's write in progress, so no flush fails and the file always reads.
TEST_F(SharedObjectTest, TwoProcessesFlushingOneFolderLoseNoSave) {
    // High enough for the two processes to overlap many times; the last value of n written by
    // either is therefore 199.
    constexpr int kFlushes = 200;
    // The flushes that failed, each opening the store anew as a starting process does.
    auto flushes = [](int writer) {
        int failed = 0;
        for (int i = 0; i < kFlushes; ++i) {
            // Forgets the open stores, so getLocal has to go through the opening steps again, the
            // removal of leftovers among them. That removal is what could hit the other process's
            // temporary file.
            SharedObject::reset();
            try {
                auto store = SharedObject::getLocal("voruda");
                store->get_data()->set("writer", Value(writer));
                store->get_data()->set("n", Value(i));
                store->flush();
            } catch (const runtime::Error&) {
                // Counted rather than reported here, because an expectation that fails in the
                // child would not reach the parent's test result.
                ++failed;
            }
        }
        return failed;
    };
    // The child inherits the fixture with its folder and environment, so both processes work on
    // the same voruda.sol. The parent starts its own flushes without waiting, which is what makes
    // them compete.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors and the rest of the test run; a normal return would let the child
    // run TearDown and delete the folder under the parent. An exit status keeps just 8 bits, so
    // the cap at 100 stops a large count from wrapping: 256 failures would otherwise read as 0.
    if (child == 0) ::_exit(std::min(flushes(2), 100));
    const int failed = flushes(1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit, so a child ended by a signal must
    // fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "flushes the other process lost";
    EXPECT_EQ(failed, 0);
    // Whichever process writes last, its final flush carries n = 199, so the result does not
    // depend on who wins. The writer field does depend on it and is not checked.
    const Value last = stored("voruda", "n");
    EXPECT_EQ(last.toString(), std::to_string(kFlushes - 1));
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "voruda.sol");  // no new file left, none moved aside
}

TEST_F(SharedObjectTest, AFailedWriteKeepsThePreviousContents) {
    auto store = SharedObject::getLocal("voruda");
    store->get_data()->set("volume", Value(0.5));
    store->flush();

    store->get_data()->set("volume", Value(0.9));
    // The padding makes the new text long, so that the injected failure strikes while it is being
    // written.
    store->get_data()->set("padding", Value(std::string(4096, 'x')));
    FileSystem::failWritesAfter(10);
    EXPECT_THROW(store->flush(), runtime::Error);
    // Switched off before the next part. Otherwise the second throw could come from the injected
    // failure and would prove nothing about the function value.
    FileSystem::failWritesAfter(std::nullopt);
    EXPECT_EQ(stored("voruda", "volume"), Value(0.5));

    // A value without a text form fails before anything is written.
    store->get_data()->set("callback", Value(runtime::Function::make([](const runtime::Values&) { return Value(); })));
    EXPECT_THROW(store->flush(), runtime::Error);
    // Memory still holds 0.9 and the padding from the failed attempt, while the file keeps the 0.5
    // of the last flush that succeeded.
    EXPECT_EQ(stored("voruda", "volume"), Value(0.5));
    EXPECT_TRUE(traces.empty());
}

TEST_F(SharedObjectTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string bad = "o6:volumed0.5";  // cut short
    FileSystem::saveContent(dir + "/voruda.sol", bad);
    // Takes the first name a bad file would be moved to, so the move has to go on to .corrupt.1
    // instead of replacing what was kept earlier.
    FileSystem::saveContent(dir + "/voruda.sol.corrupt", "an older one");
    auto store = SharedObject::getLocal("voruda");
    EXPECT_TRUE(store->get_data()->fields.empty());
    EXPECT_FALSE(FileSystem::exists(dir + "/voruda.sol"));
    EXPECT_EQ(FileSystem::getContent(dir + "/voruda.sol.corrupt.1"), bad);
    EXPECT_EQ(FileSystem::getContent(dir + "/voruda.sol.corrupt"), "an older one");
    ASSERT_EQ(traces.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the warning begins
    // with the given text.
    EXPECT_EQ(traces[0].rfind("Warning: the saved data in " + dir + "/voruda.sol is unusable", 0), 0u) << traces[0];
    EXPECT_NE(traces[0].find("voruda.sol.corrupt.1"), std::string::npos);

    // A file holding something other than an object is no store either.
    FileSystem::saveContent(dir + "/list.sol", "ai1h");
    EXPECT_TRUE(SharedObject::getLocal("list")->get_data()->fields.empty());
    EXPECT_TRUE(FileSystem::exists(dir + "/list.sol.corrupt"));
    // An empty file holds nothing to keep.
    FileSystem::saveContent(dir + "/empty.sol", "");
    EXPECT_TRUE(SharedObject::getLocal("empty")->get_data()->fields.empty());
    // One warning for the cut-short file and one for the list; the empty file adds none.
    EXPECT_EQ(traces.size(), 2u);
}

// A named pipe, a socket or a device in the file's place is never opened in a way that could
// block: it is moved aside at once and the store works on from empty.
TEST_F(SharedObjectTest, WhatIsNoFileIsMovedAsideWithoutWaiting) {
    const std::string path = dir + "/voruda.sol";
    struct Case {
        // Serves as the label of a failure and also as the exact wording expected in the warning.
        const char* what;
        // Puts the object at path. It returns void because the ASSERT macros leave the function
        // they stand in; a failure there ends this callback, not the loop.
        std::function<void()> make;
    };
    // -1 means no socket is open. The descriptor lives outside the callback so that the socket
    // stays open while the store is tried.
    int socketFd = -1;
    const std::vector<Case> cases = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a socket",
         [&] {
             // Bound by its short name from inside the folder: socket paths are short.
             auto before = FileSystem::currentDirectory();
             FileSystem::setCurrentDirectory(dir);
             socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strcpy(address.sun_path, "voruda.sol");
             ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
             FileSystem::setCurrentDirectory(*before);
         }},
        {"a character device", [&] { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count of one below has to be about this case alone.
        traces.clear();
        c.make();
        // Nothing is read from it (a device gives bytes for ever); a wait would never end.
        runtime::Ref<SharedObject> store;
        const auto cost = testsupport::Cost::of([&] { store = SharedObject::getLocal("voruda"); });
        // The peak is optional, so the limit of 1 MiB is checked only where a measurement exists.
        if (cost.peakBytes) {
            EXPECT_LT(*cost.peakBytes, std::size_t{1} << 20);
        }
        EXPECT_TRUE(store->get_data()->fields.empty());
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_NE(traces[0].find(path + " is unusable (it is " + std::string(c.what) + ", not a file)"), std::string::npos)
            << traces[0];
        // lstat looks at the entry itself. For the device case that is the link that was moved
        // aside, where stat would follow it to /dev/zero.
        struct stat aside {};
        EXPECT_EQ(::lstat((path + ".corrupt").c_str(), &aside), 0);
        store->get_data()->set("volume", Value(0.4));
        EXPECT_EQ(store->flush(), SharedObjectFlushStatus::FLUSHED);
        // Released so that the next line reads the regular file the flush has just created in the
        // old place.
        store.reset();
        EXPECT_EQ(SharedObject::getLocal("voruda")->get_data()->get("volume"), Value(0.4));
        // Both names must be free for the next case: mkfifo, bind and symlink all fail on an
        // existing name, and a .corrupt left behind would push the next object to another name.
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".corrupt");
        if (socketFd >= 0) ::close(socketFd);
        socketFd = -1;
    }
}

// A file that cannot be read is not corrupt: it is left as it is, never written over, and found
// again once it can be read.
TEST_F(SharedObjectTest, AnUnreadableFileIsLeftAsItIsAndNotWrittenOver) {
    const std::string path = dir + "/voruda.sol";
    auto first = SharedObject::getLocal("voruda");
    first->get_data()->set("volume", Value(0.3));
    first->flush();
    first.reset();
    const std::string before = FileSystem::getContent(path);
    // One refusal of access and one device error. The file is left unchanged by each pass, so the
    // second starts from the same 0.3 as the first.
    for (int error : {EACCES, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        traces.clear();
        FileSystem::failReads(error);
        auto store = SharedObject::getLocal("voruda");
        EXPECT_TRUE(store->get_data()->fields.empty());
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_NE(traces[0].find(path), std::string::npos) << traces[0];
        EXPECT_NE(traces[0].find(std::strerror(error)), std::string::npos) << traces[0];
        // The store works in memory, but its empty start does not mean that nothing was saved.
        // Flushing now would replace the 0.3 it never got to see.
        store->get_data()->set("volume", Value(0.9));
        EXPECT_THROW(store->flush(), runtime::Error);
        // Clearing normally deletes the file, as the last test shows. Here it must leave it alone,
        // which the comparison with before checks.
        store->clear();
        FileSystem::failReads(std::nullopt);
        EXPECT_EQ(FileSystem::getContent(path), before);
        EXPECT_FALSE(FileSystem::exists(path + ".corrupt"));
        // The held store started empty, and getLocal would hand it out again. Letting go of it
        // makes the next call read the file, which works by now.
        store.reset();
        EXPECT_EQ(SharedObject::getLocal("voruda")->get_data()->get("volume"), Value(0.3));
    }
}

TEST_F(SharedObjectTest, NamesTheStorageCannotHoldAreRefused) {
    // The name with a NUL is built with its length of 3, since the literal alone would end at the
    // NUL and become the acceptable name a. The last entry is 201 characters long.
    const std::vector<std::string> names = {"", "a/b", "..", "../voruda", "a\\b", std::string("a\0b", 3), std::string(201, 'n')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_THROW(SharedObject::getLocal(name), runtime::Error);
    }
    // Spaces and a dot inside a name are accepted, so the refusal of two dots above is not a ban
    // on dots.
    EXPECT_NO_THROW(SharedObject::getLocal("settings v2.x"));
}

TEST_F(SharedObjectTest, ClearEmptiesTheDataAndDeletesTheFile) {
    auto store = SharedObject::getLocal("voruda");
    // Kept across clear to show that the object is emptied in place: a holder that took it earlier
    // still has the store's live data, and the flush at the end saves what is set through it.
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
    EXPECT_EQ(stored("voruda", "volume"), Value(1));
}

}  // namespace
