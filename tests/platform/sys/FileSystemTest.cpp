#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Lib.h"
#include "platform/sys/Args.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Storage.h"
#include "runtime/Error.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDir.h"

using platform::sys::Args;
using platform::sys::FileSystem;
using platform::sys::Storage;

// Every fsync of this executable is recorded (by the path of its file) while a test watches.
std::vector<std::string>* syncedPaths = nullptr;

extern "C" int fsync(int fd) {
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (syncedPaths) {
        char target[4096];
        ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
        if (n > 0) syncedPaths->emplace_back(target, static_cast<std::size_t>(n));
    }
    return real(fd);
}

namespace {

class FileSystemTest : public testing::Test {
protected:
    void TearDown() override { FileSystem::reset(); }
    std::string dir = testsupport::makeTestDir("filesystem");
};

std::size_t filesIn(const std::string& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST_F(FileSystemTest, WriteReadDelete) {
    std::string path = dir + "/notes.txt";
    EXPECT_FALSE(FileSystem::exists(path));
    FileSystem::saveContent(path, "first\r\nline");
    EXPECT_TRUE(FileSystem::exists(path));
    EXPECT_FALSE(FileSystem::isDirectory(path));
    EXPECT_EQ(FileSystem::getContent(path), "first\r\nline");
    FileSystem::saveContent(path, "");
    EXPECT_EQ(FileSystem::getContent(path), "");
    FileSystem::deleteFile(path);
    EXPECT_FALSE(FileSystem::exists(path));
    EXPECT_THROW(FileSystem::deleteFile(path), runtime::Error);
    EXPECT_THROW(FileSystem::getContent(path), runtime::Error);
    EXPECT_THROW(FileSystem::deleteFile(dir), runtime::Error);
    EXPECT_EQ(FileSystem::readRegularFile(dir, FileSystem::FileKind::TEXT).outcome,
              FileSystem::RegularRead::Outcome::NOT_A_FILE);
    EXPECT_THROW(FileSystem::saveContent(dir + "/no/such/folder/x.txt", "x"), runtime::Error);
}

TEST_F(FileSystemTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    std::string path = dir + "/keep.txt";
    FileSystem::saveContent(path, "old contents");
    FileSystem::failWritesAfter(4);
    EXPECT_THROW(FileSystem::saveContent(path, "new contents, longer"), runtime::Error);
    EXPECT_EQ(FileSystem::getContent(path), "old contents");
    EXPECT_EQ(filesIn(dir), 1u);
    FileSystem::failWritesAfter(std::nullopt);
    FileSystem::saveContent(path, "new");
    EXPECT_EQ(FileSystem::getContent(path), "new");
}

// A rename that fails names the new file it could not rename, and leaves none behind.
TEST_F(FileSystemTest, AFailedRenameNamesTheNewFile) {
    const std::string path = dir + "/taken";
    std::filesystem::create_directories(path + "/inside");  // a folder that is not empty
    try {
        FileSystem::saveContent(path, "x");
        ADD_FAILURE() << "the write did not fail";
    } catch (const runtime::Error& e) {
        const std::string prefix = "Cannot write " + path + ": its new file " + dir + "/.taken.tmp-";
        EXPECT_EQ(e.message().rfind(prefix, 0), 0u) << e.message();
        EXPECT_NE(e.message().find(" could not be renamed over it: "), std::string::npos) << e.message();
    }
    EXPECT_EQ(filesIn(dir), 1u);
}

// A new file beside a save is removed as a leftover only while no writer holds the folder's
// lock: one a live writer is about to rename stays.
TEST_F(FileSystemTest, LeftoversAreRemovedOnlyWhenNoWriterHoldsTheFolder) {
    const std::string path = dir + "/save.sol", leftover = dir + "/.save.sol.tmp-Ab12Cd";
    FileSystem::saveContent(leftover, "partial");
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_SH), 0);  // as a writer between making and renaming its file
    FileSystem::removeLeftoverWrites(path);
    EXPECT_TRUE(FileSystem::exists(leftover));
    ::close(folder);  // the writer gone
    FileSystem::removeLeftoverWrites(path);
    EXPECT_FALSE(FileSystem::exists(leftover));
}

TEST_F(FileSystemTest, AWriteReachesTheDiskWithItsFolderEntry) {
    std::vector<std::string> synced;
    syncedPaths = &synced;
    FileSystem::saveContent(dir + "/save.sol", "o");
    syncedPaths = nullptr;
    std::string folder = std::filesystem::canonical(dir).string();
    ASSERT_EQ(synced.size(), 2u);
    EXPECT_EQ(synced[0].rfind(folder + "/.save.sol.tmp-", 0), 0u) << synced[0];  // the new file, before its rename
    EXPECT_EQ(synced[1], folder);
}

TEST_F(FileSystemTest, ReadsAreBoundedAndWhole) {
    std::string path = dir + "/data.bin";
    std::string text(100000, 'q');
    text[99999] = 'z';
    FileSystem::saveContent(path, text);
    EXPECT_EQ(FileSystem::fileSize(path), uint64_t{100000});
    using Outcome = FileSystem::RegularRead::Outcome;
    auto whole = FileSystem::readRegularFile(path, 100000);
    ASSERT_EQ(whole.outcome, Outcome::READ);
    EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.end()), text);
    auto over = FileSystem::readRegularFile(path, 99999);
    EXPECT_EQ(over.outcome, Outcome::TOO_LARGE);
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_EQ(over.refusal(), "it is larger than 99999 bytes");
    EXPECT_EQ(FileSystem::readRegularFile(path, FileSystem::FileKind::SOUND).bytes.size(), 100000u);
    EXPECT_FALSE(FileSystem::fileSize(dir + "/missing").has_value());
    // A file whose size the system states as 0 (/proc) reads as empty: nothing is read past the
    // size that was examined, so no file can grow a read beyond its bound.
    auto status = FileSystem::readRegularFile("/proc/self/status", 8);
    EXPECT_EQ(status.outcome, Outcome::READ);
    EXPECT_TRUE(status.bytes.empty());
}

// What may stand in a file's place, each answered at once, unread, with its reason in words;
// and the bound of a kind is the bound the read keeps.
TEST_F(FileSystemTest, ARegularFileReadRefusesWhatIsNoPlainFileAndSaysWhy) {
    using Outcome = FileSystem::RegularRead::Outcome;
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir + "/zero").c_str()), 0);
    ASSERT_EQ(::symlink("zero", (dir + "/link-to-zero").c_str()), 0);
    FileSystem::createDirectory(dir + "/folder");
    FileSystem::saveContent(dir + "/empty", "");
    FileSystem::saveContent(dir + "/four", "four");
    struct Case {
        std::string file;
        Outcome outcome;
        std::string refusal;
        std::size_t maxBytes = 100;
    };
    const std::vector<Case> cases = {
        {"pipe", Outcome::NOT_A_FILE, "it is a named pipe, not a file"},
        {"zero", Outcome::NOT_A_FILE, "it is a character device, not a file"},
        {"link-to-zero", Outcome::NOT_A_FILE, "it is a character device, not a file"},
        {"folder", Outcome::NOT_A_FILE, "it is a folder, not a file"},
        {"missing", Outcome::MISSING, std::strerror(ENOENT)},
        {"empty", Outcome::READ, ""},
        {"four", Outcome::READ, ""},
        {"four", Outcome::TOO_LARGE, "it is larger than 3 bytes", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto read = FileSystem::readRegularFile(dir + "/" + c.file, c.maxBytes);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.refusal(), c.refusal);
        EXPECT_EQ(read.bytes.size(), c.outcome == Outcome::READ ? std::filesystem::file_size(dir + "/" + c.file) : 0u);
        EXPECT_EQ(read.maxBytes, c.maxBytes);
    }
    using Kind = FileSystem::FileKind;
    for (Kind kind : {Kind::IMAGE, Kind::SOUND, Kind::FONT, Kind::TEXT, Kind::BYTES, Kind::LAYOUT, Kind::MANIFEST}) {
        EXPECT_GT(FileSystem::maxBytesOf(kind), std::size_t{1} << 20);
        EXPECT_EQ(FileSystem::readRegularFile(dir + "/four", kind).maxBytes, FileSystem::maxBytesOf(kind));
    }
    // The bounds docs/architecture.md gives, kind by kind.
    constexpr std::size_t MiB = std::size_t{1} << 20;
    const std::pair<Kind, std::size_t> bounds[] = {{Kind::IMAGE, 1024 * MiB}, {Kind::SOUND, 256 * MiB},
                                                   {Kind::FONT, 64 * MiB},    {Kind::TEXT, 64 * MiB},
                                                   {Kind::BYTES, 64 * MiB},   {Kind::LAYOUT, 8 * MiB},
                                                   {Kind::MANIFEST, 16 * MiB}};
    for (const auto& [kind, bound] : bounds) EXPECT_EQ(FileSystem::maxBytesOf(kind), bound) << int(kind);
    FileSystem::failReads(EACCES);
    auto refused = FileSystem::readRegularFile(dir + "/four", 100);
    EXPECT_EQ(refused.outcome, Outcome::UNREADABLE);
    EXPECT_EQ(refused.refusal(), std::strerror(EACCES));
    // The text read of a file that is none says so with its path.
    try {
        FileSystem::getContent(dir + "/pipe");
        ADD_FAILURE() << "a pipe read as text";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.message(), "Cannot read " + dir + "/pipe: it is a named pipe, not a file");
    }
}

// What a read examined is the file's device, inode, change time to the nanosecond and size, as
// the system gives them; the file at the path stamps the same until it changes. Another file
// renamed over it is another inode; nothing is a stamp for a missing file.
TEST_F(FileSystemTest, AReadStampsWhatItExamined) {
    const std::string path = dir + "/stamped.bin";
    FileSystem::saveContent(path, "abc");
    auto read = FileSystem::readRegularFile(path, 100);
    ASSERT_TRUE(read.stamp);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(read.stamp->device, static_cast<uint64_t>(st.st_dev));
    EXPECT_EQ(read.stamp->inode, static_cast<uint64_t>(st.st_ino));
    EXPECT_EQ(read.stamp->changeSeconds, static_cast<int64_t>(st.st_ctim.tv_sec));
    EXPECT_EQ(read.stamp->changeNanoseconds, static_cast<int64_t>(st.st_ctim.tv_nsec));
    EXPECT_EQ(read.stamp->size, 3u);
    EXPECT_EQ(FileSystem::stampOf(path), read.stamp);
    FileSystem::saveContent(path + ".new", "abc");
    FileSystem::rename(path + ".new", path);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(FileSystem::stampOf(path)->inode, static_cast<uint64_t>(st.st_ino));
    EXPECT_NE(FileSystem::stampOf(path), read.stamp);
    EXPECT_FALSE(FileSystem::stampOf(dir + "/missing"));
    EXPECT_FALSE(FileSystem::readRegularFile(dir + "/missing", 100).stamp);
}

TEST_F(FileSystemTest, FullPathAndModificationTime) {
    std::string path = dir + "/m.txt";
    EXPECT_FALSE(FileSystem::modificationTime(path).has_value());
    FileSystem::saveContent(path, "x");
    auto before = FileSystem::modificationTime(path);
    ASSERT_TRUE(before.has_value());
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    auto after = FileSystem::modificationTime(path);
    ASSERT_TRUE(after.has_value());
    EXPECT_NEAR(*after - *before, 5000.0, 1.0);

    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    EXPECT_EQ(FileSystem::fullPath("m.txt"), std::filesystem::canonical(path).string());
    // A file that does not exist (yet) still resolves, so it can be watched for.
    EXPECT_EQ(FileSystem::fullPath("./later/../manifest"),
              (std::filesystem::canonical(dir) / "manifest").string());
    std::filesystem::current_path(old);
    EXPECT_FALSE(FileSystem::fullPath("").has_value());
}

TEST(FileSystemArgs, WholeArgumentsOnly) {
    const char* argv[] = {"quillfen", "-livereload=1", "--livereload", "x"};
    Args::set(4, argv);
    EXPECT_EQ(Args::get(), (std::vector<std::string>{"-livereload=1", "--livereload", "x"}));
    EXPECT_FALSE(Args::has("-livereload"));
    Args::set({"-livereload"});
    EXPECT_TRUE(Args::has("-livereload"));
    Args::reset();
    EXPECT_TRUE(Args::get().empty());
    std::string exe = Args::executablePath();
    EXPECT_FALSE(exe.empty());
    EXPECT_TRUE(FileSystem::exists(exe));
    EXPECT_EQ(Args::executableDir(), std::filesystem::path(exe).parent_path().string());
}

TEST(FileSystemStorage, FolderFromTheEnvironmentOrThePreferencePath) {
    std::string dir = testsupport::makeTestDir("storage");
    const char* saved = std::getenv("VORUDA_STORAGE_DIR");
    std::string keep = saved ? saved : "";
    setenv("VORUDA_STORAGE_DIR", (dir + "/store/").c_str(), 1);
    EXPECT_EQ(Storage::folder(), dir + "/store");
    EXPECT_TRUE(FileSystem::isDirectory(dir + "/store"));

    unsetenv("VORUDA_STORAGE_DIR");
    std::string home = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    platform::Lib::setPackage("Brelloc", "Quillfen", "com.brelloc.quillfen", "0.0.1");
    EXPECT_EQ(Storage::folder(), dir + "/xdg/Brelloc/Quillfen");
    EXPECT_TRUE(FileSystem::isDirectory(dir + "/xdg/Brelloc/Quillfen"));
    platform::Lib::reset();
    if (home.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", home.c_str(), 1);
    if (saved) setenv("VORUDA_STORAGE_DIR", keep.c_str(), 1);
}

// The per-user data folder comes from an absolute XDG_DATA_HOME, else an absolute HOME, else the
// password database: never from an empty or relative value.
TEST(FileSystemStorage, TheDataFolderComesOnlyFromAbsolutePaths) {
    const std::string database = std::string(getpwuid(getuid())->pw_dir) + "/.local/share";
    struct Case {
        std::optional<std::string> xdg, home;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"/xdg/data", "/home/ann", "/xdg/data"},
        {"/xdg/data/", std::nullopt, "/xdg/data"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share"},
        {"", "/home/ann/", "/home/ann/.local/share"},
        {"relative/data", "/home/ann", "/home/ann/.local/share"},
        {std::nullopt, "/", "/.local/share"},
        {std::nullopt, std::nullopt, database},
        {"", "", database},
        {"data", "relative", database},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
        testsupport::ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        testsupport::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Storage::dataHome(), c.folder);
    }
}

// The test run (scripts/test) gives every test one storage folder of its own, so nothing a test
// saves reaches the user's real saves.
TEST(FileSystemStorage, TheTestRunHasAStorageFolderOfItsOwn) {
    const char* root = std::getenv("VORUDA_TEST_ROOT");
    if (!root || !*root) GTEST_SKIP() << "not run by scripts/test";
    const char* storage = std::getenv("VORUDA_STORAGE_DIR");
    ASSERT_TRUE(storage && *storage) << "VORUDA_STORAGE_DIR is not set";
    EXPECT_EQ(Storage::folder().rfind(std::filesystem::path(root).lexically_normal().string(), 0), 0u)
        << Storage::folder();
}

// Changing the working directory: relative paths follow it, and a refused change names the
// path and the system's reason and leaves the directory where it was.
TEST_F(FileSystemTest, ChangesTheWorkingDirectory) {
    auto before = FileSystem::currentDirectory();
    ASSERT_TRUE(before);
    std::filesystem::create_directory(dir + "/here");
    FileSystem::saveContent(dir + "/here/marker", "x");
    FileSystem::saveContent(dir + "/plain", "x");

    FileSystem::setCurrentDirectory(dir + "/here");
    EXPECT_EQ(FileSystem::currentDirectory(), FileSystem::fullPath(dir + "/here"));
    EXPECT_EQ(FileSystem::getContent("marker"), "x");

    struct Case {
        std::string path;
        std::optional<int> fault;
        std::string reason;
    };
    for (const Case& c : std::vector<Case>{{dir + "/missing", std::nullopt, std::strerror(ENOENT)},
                                           {dir + "/plain", std::nullopt, std::strerror(ENOTDIR)},
                                           {dir, EACCES, std::strerror(EACCES)},
                                           {"", std::nullopt, "empty path"}}) {
        FileSystem::failDirectoryChanges(c.fault);
        try {
            FileSystem::setCurrentDirectory(c.path);
            ADD_FAILURE() << "no error for '" << c.path << "'";
        } catch (const runtime::Error& e) {
            EXPECT_NE(e.text().find(c.path), std::string::npos) << e.text();
            EXPECT_NE(e.text().find(c.reason), std::string::npos) << e.text();
        }
        EXPECT_EQ(FileSystem::currentDirectory(), FileSystem::fullPath(dir + "/here")) << c.path;
    }
    FileSystem::reset();
    FileSystem::setCurrentDirectory(*before);
    EXPECT_EQ(FileSystem::currentDirectory(), before);
}

}  // namespace
