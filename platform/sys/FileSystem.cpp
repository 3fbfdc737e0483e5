/*
 * Reads, replaces and examines files through POSIX calls and std::filesystem, reporting failure by
 * a thrown error, an outcome or an empty result. Reading a file's contents funnels into
 * readRegularFile, which examines the path both before and after opening it. Writing funnels into
 * writeBytes, which fills a temporary neighbour and renames it over the target. That writer and
 * removeLeftoverWrites work together through a flock on the folder and a shared name prefix. Four
 * static optionals hold injected faults: the fail hooks set them, the low-level steps consult them
 * and reset clears them.
 */
#include "platform/sys/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "runtime/Error.h"

namespace platform::sys {

namespace fs = std::filesystem;
using runtime::Error;

namespace {

// Empty means no limit; 0 makes any non-empty write fail before its first byte.
std::optional<std::size_t>& writeFault() {
    static std::optional<std::size_t> limit;
    return limit;
}

std::optional<int>& fileReadFault() {
    static std::optional<int> error;
    return error;
}

std::optional<int>& fileCreationFault() {
    static std::optional<int> error;
    return error;
}

// Makes a new private file from a mkstemp pattern, honouring the test's creation fault.
int makeTemporaryFile(std::vector<char>& name) {
    if (fileCreationFault()) {
        // Sets errno as a failing mkstemp does, so callers handle the injected and the real
        // failure alike.
        errno = *fileCreationFault();
        return -1;
    }
    // The trailing X characters are overwritten in place, so afterwards `name` holds the path of
    // the file really made.
    return ::mkstemp(name.data());
}

// mkstemp needs a writable buffer ending in a zero byte, hence a vector with an explicit
// terminator.
std::vector<char> temporaryFilePattern(const std::string& pattern) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return name;
}

// What stands at a path when it is not a regular file.
std::string fileKindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

FileSystem::FileStamp stampFrom(const struct stat& st) {
    FileSystem::FileStamp stamp;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.changeSeconds = static_cast<int64_t>(st.st_ctim.tv_sec);
    stamp.changeNanoseconds = static_cast<int64_t>(st.st_ctim.tv_nsec);
    stamp.size = static_cast<uint64_t>(st.st_size);
    return stamp;
}

std::optional<int>& directoryChangeFault() {
    static std::optional<int> error;
    return error;
}

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw Error(what + " " + path + ": " + std::strerror(error));
}

// Writes all bytes to a file descriptor, honouring the test's fault limit.
bool writeAll(int fd, std::span<const uint8_t> bytes, int& error) {
    std::size_t allowed = bytes.size();
    // With a limit of 10 and 25 bytes to write, the loop puts 10 bytes in the file and the check
    // after it reports ENOSPC.
    if (writeFault()) allowed = std::min(allowed, *writeFault());
    std::size_t done = 0;
    while (done < allowed) {
        ssize_t n = ::write(fd, bytes.data() + done, allowed - done);
        if (n < 0) {
            // An interrupted call wrote nothing, so `done` still marks the right place to go on
            // from.
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // write may take fewer bytes than asked; the next round continues after those already
        // taken.
        done += static_cast<std::size_t>(n);
    }
    // Only the injected limit leads here, since a real write error has already returned.
    if (done < bytes.size()) {
        error = ENOSPC;
        return false;
    }
    return true;
}

// The new file of an atomic write is ".<name>.tmp-" and six characters of mkstemp's.
std::string leftoverPrefix(const std::string& path) {
    return "." + fs::path(path).filename().string() + ".tmp-";
}
// Must equal the number of X characters writeBytes appends to the prefix, or the removal stops
// recognising its files.
constexpr std::size_t kLeftoverSuffix = 6;

// A new file older than this is a leftover even where the folder cannot be locked.
constexpr auto kLeftoverAge = std::chrono::minutes(10);

// Writers hold the folder's lock shared from making their new file until it is renamed; the
// removal of leftovers holds it alone. (flock on the folder itself: no file of ours is added,
// and the lock of a writer that died goes with it.)
bool lockFolder(int folder, int how) {
    for (;;) {
        if (::flock(folder, how) == 0) return true;
        // Any other failure leaves its reason in errno, which removeLeftoverWrites reads to tell a
        // held lock from a folder that cannot be locked.
        if (errno != EINTR) return false;
    }
}

// The folder's descriptor, closed when the call ends whichever way it ends.
struct FolderHandle {
    // Negative after a failed open; the destructor then has nothing to close.
    int fd;
    ~FolderHandle() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool FileSystem::exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw for a system error, so a path that cannot be examined
    // counts as absent.
    return !path.empty() && fs::exists(path, ec);
}

bool FileSystem::isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

void FileSystem::deleteFile(const std::string& path) {
    // The check follows symbolic links, so a link to a folder is refused as well, whereas unlink
    // removes a link to a file and leaves the file itself.
    if (isDirectory(path)) throw Error("Cannot delete " + path + ": it is a folder");
    if (::unlink(path.c_str()) != 0) fail("Cannot delete", path, errno);
}

void FileSystem::createDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Looks at the path again, so returning normally means a folder stands there, whether new or
    // already present.
    if (ec || !isDirectory(path))
        throw Error("Cannot create the folder " + path + ": " + (ec ? ec.message() : "not a folder"));
}

void FileSystem::rename(const std::string& from, const std::string& to) {
    // The source goes into the text before the target, giving "Cannot rename a to b: " and the
    // reason.
    if (std::rename(from.c_str(), to.c_str()) != 0) fail("Cannot rename " + from + " to", to, errno);
}

std::string FileSystem::RegularRead::refusal() const {
    switch (outcome) {
        case Outcome::READ: return {};
        case Outcome::MISSING: return std::strerror(ENOENT);
        case Outcome::NOT_A_FILE: return "it is " + reason + ", not a file";
        case Outcome::TOO_LARGE: {
            constexpr std::size_t MiB = std::size_t{1} << 20;
            // Whole multiples read as MiB: 268435456 becomes "256 MiB", while 1000 stays "1000
            // bytes".
            std::string bound = maxBytes % MiB == 0 ? std::to_string(maxBytes / MiB) + " MiB"
                                                    : std::to_string(maxBytes) + " bytes";
            return "it is larger than " + bound;
        }
        case Outcome::UNREADABLE: return reason;
    }
    return reason;
}

FileSystem::RegularRead FileSystem::readRegularFile(const std::string& path, FileKind kind) {
    return readRegularFile(path, maxBytesOf(kind));
}

// Checks run from cheap to costly: examine the path, open it, examine the descriptor, compare the
// size, and only then allocate and read. The outcome starts as MISSING, so an early return of the
// untouched result means nothing was found.
FileSystem::RegularRead FileSystem::readRegularFile(const std::string& path, std::size_t maxBytes) {
    using Outcome = RegularRead::Outcome;
    RegularRead result;
    result.maxBytes = maxBytes;
    // Fills in the shared result, so a stamp recorded earlier is returned with the refusal.
    auto unreadable = [&](int error) {
        result.outcome = Outcome::UNREADABLE;
        result.reason = std::strerror(error);
        return result;
    };
    struct stat st {};
    if (path.empty()) return result;
    if (::stat(path.c_str(), &st) != 0) {
        // Only ENOENT counts as missing; a refused folder permission, for example, becomes
        // UNREADABLE with its reason.
        if (errno == ENOENT) return result;
        return unreadable(errno);
    }
    auto refuse = [&](mode_t mode) {
        result.outcome = Outcome::NOT_A_FILE;
        result.reason = fileKindOf(mode);
        return result;
    };
    // A first stamp from the path, replaced after the opening by the descriptor's, which describes
    // the file actually read.
    result.stamp = stampFrom(st);
    // Refused before the open, because merely opening a device can have effects of its own.
    if (!S_ISREG(st.st_mode)) return refuse(st.st_mode);
    // Placed after the first look, so an injected fault leaves the answers for missing paths and
    // folders unchanged.
    if (fileReadFault()) return unreadable(*fileReadFault());
    // Non-blocking, so that a pipe put in the file's place after the look above cannot hold the
    // open; what was opened is examined again.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // The file vanished between the look and the open; the outcome is still MISSING.
        if (errno == ENOENT) return result;
        // Opening a socket fails with ENXIO, so one that took the file's place after the first
        // look is still answered as NOT_A_FILE.
        if (errno == ENXIO) return refuse(S_IFSOCK);
        return unreadable(errno);
    }
    // Closes the descriptor on each return below, and also if the allocation throws.
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    if (::fstat(fd, &st) != 0) return unreadable(errno);
    result.stamp = stampFrom(st);
    if (!S_ISREG(st.st_mode)) return refuse(st.st_mode);
    result.size = static_cast<uint64_t>(st.st_size);
    // Compared before the buffer is allocated, so memory stays within the bound; a file of exactly
    // maxBytes is accepted.
    if (result.size > maxBytes) {
        result.outcome = Outcome::TOO_LARGE;
        return result;
    }
    // The size is fixed here: bytes appended to the file during the read are not picked up.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable(errno);
        if (n == 0) break;  // shortened while being read
        done += static_cast<std::size_t>(n);
    }
    // Cuts off the unread tail. If 100 bytes were examined but the file ended after 60, `bytes`
    // and `size` become 60 while the stamp keeps 100.
    bytes.resize(done);
    result.size = done;
    result.outcome = Outcome::READ;
    result.bytes = std::move(bytes);
    return result;
}

void FileSystem::checkWritableFolder(const std::string& folder) {
    // Making a real file is the test itself, since permission bits alone do not show a read-only
    // file system.
    std::vector<char> name = temporaryFilePattern((fs::path(folder) / ".write-check-XXXXXX").string());
    int fd = makeTemporaryFile(name);
    if (fd < 0) fail("Cannot write in the folder", folder, errno);
    ::close(fd);
    ::unlink(name.data());
}

std::optional<FileSystem::FileStamp> FileSystem::stampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return stampFrom(st);
}

// Answers for whatever stat can examine, not just regular files.
std::optional<uint64_t> FileSystem::fileSize(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

std::string FileSystem::getContent(const std::string& path) {
    RegularRead read = readRegularFile(path, FileKind::TEXT);
    if (read.outcome != RegularRead::Outcome::READ) throw Error("Cannot read " + path + ": " + read.refusal());
    // The bytes are copied unchanged, with no check or conversion of their encoding.
    return std::string(read.bytes.begin(), read.bytes.end());
}

void FileSystem::writeBytes(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) throw Error("Cannot write a file without a name");
    fs::path target(path);
    // A bare file name has an empty parent, which open would reject; "." names the same folder.
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    // One descriptor serves both the lock and the last fsync. The handle closes it when the call
    // ends, by return or by throw, which releases the lock only after the rename or the clean-up.
    const FolderHandle folderHandle{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    const int dir = folderHandle.fd;
    if (dir < 0) fail("Cannot write", path, errno);
    // Where the folder cannot be locked the write goes on; leftovers are then judged by age.
    lockFolder(dir, LOCK_SH);
    // The new file must be in the target's folder: rename cannot cross file systems, and
    // removeLeftoverWrites looks only there.
    std::string pattern = (target.parent_path() / (leftoverPrefix(path) + "XXXXXX")).string();
    std::vector<char> name = temporaryFilePattern(pattern);
    int fd = makeTemporaryFile(name);
    if (fd < 0) fail("Cannot write", path, errno);
    std::string temp(name.data());
    int error = 0;
    bool ok = writeAll(fd, bytes, error);
    // Flushed before the rename; otherwise a power loss could leave the target's name on a file
    // whose contents never reached the disk.
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    // mkstemp makes the file private; give it the usual permissions of a user's file.
    if (ok) ::fchmod(fd, 0644);
    // Closes even after an earlier failure, so the descriptor is not leaked, but keeps the first
    // error as the reported reason.
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        fail("Cannot write", path, error);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno.
        error = errno;
        ::unlink(temp.c_str());
        throw Error("Cannot write " + path + ": its new file " + temp + " could not be renamed over it: " +
                    std::strerror(error));
    }
    // The rename is only lasting once the folder's entry is on disk.
    error = ::fsync(dir) == 0 ? 0 : errno;
    // EINVAL says that this descriptor does not support syncing, so it is accepted; other errors
    // are reported.
    if (error != 0 && error != EINVAL) fail("Cannot write", path, error);
}

void FileSystem::removeLeftoverWrites(const std::string& path) {
    fs::path target(path);
    std::string prefix = leftoverPrefix(path);
    std::error_code ec;
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const FolderHandle folderHandle{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    const int dir = folderHandle.fd;
    if (dir < 0) return;
    // A writer holding the lock may be about to rename its new file: nothing is removed then
    // (a leftover waits for the next time). Without locks, only old new files are leftovers.
    bool locked = lockFolder(dir, LOCK_EX | LOCK_NB);
    // EWOULDBLOCK means another holder has the lock. Any other failure means locking does not work
    // here, and the age rule below takes over.
    if (!locked && errno == EWOULDBLOCK) return;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        // Needs both the exact length and the prefix. For "a.txt" the prefix ".a.txt.tmp-" has 11
        // characters, so only names of 17 that begin with it match.
        if (name.size() != prefix.size() + kLeftoverSuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code timeError;
        // Holding the lock alone proves that no locking writer is active, so age is ignored then.
        // Without it, a file whose time cannot be read is kept.
        if (!locked && !(now - fs::last_write_time(entry.path(), timeError) > kLeftoverAge && !timeError)) continue;
        ::unlink(entry.path().c_str());
    }
}

void FileSystem::saveContent(const std::string& path, const std::string& text) {
    // Passes the length explicitly, so zero bytes inside the text are written too.
    writeBytes(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::optional<std::string> FileSystem::fullPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    // Made absolute first, so the fallback below also has a complete path.
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return std::nullopt;
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    // When links cannot be resolved, as in a loop of them, the path is tidied as text only:
    // "/a/../b" becomes "/b" without looking at the disk.
    if (ec) return absolute.lexically_normal().string();
    return resolved.string();
}

std::optional<double> FileSystem::modificationTime(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    // Integer division drops what is below a millisecond: 1700 s and 250999999 ns give 1700250.
    return static_cast<double>(st.st_mtim.tv_sec) * 1000.0 +
           static_cast<double>(st.st_mtim.tv_nsec / 1000000);
}

std::optional<std::string> FileSystem::currentDirectory() {
    std::error_code ec;
    auto path = fs::current_path(ec);
    if (ec) return std::nullopt;
    return path.string();
}

void FileSystem::setCurrentDirectory(const std::string& path) {
    if (path.empty()) throw Error("Cannot change the working directory to an empty path");
    // Comes before chdir, so an injected failure leaves the working directory untouched.
    if (directoryChangeFault()) fail("Cannot change the working directory to", path, *directoryChangeFault());
    if (::chdir(path.c_str()) != 0) fail("Cannot change the working directory to", path, errno);
}

void FileSystem::failWritesAfter(std::optional<std::size_t> bytes) { writeFault() = bytes; }

void FileSystem::failDirectoryChanges(std::optional<int> error) { directoryChangeFault() = error; }

void FileSystem::failReads(std::optional<int> error) { fileReadFault() = error; }

void FileSystem::failFileCreation(std::optional<int> error) { fileCreationFault() = error; }

// Clears all four faults, so none set by one test reaches the next.
void FileSystem::reset() {
    fileReadFault().reset();
    fileCreationFault().reset();
    writeFault().reset();
    directoryChangeFault().reset();
}

}  // namespace platform::sys
