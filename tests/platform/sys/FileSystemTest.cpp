#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/Lib.h"
#include "platform/sys/Args.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Storage.h"
#include "runtime/Error.h"
#include "tests/support/TestDir.h"

using platform::sys::Args;
using platform::sys::FileSystem;
using platform::sys::Storage;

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
    EXPECT_FALSE(FileSystem::readBytes(dir).has_value());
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

}  // namespace
