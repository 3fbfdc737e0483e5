#pragma once

#include <cstdint>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::sys {

// File operations of the platform. Relative paths are taken against the working directory.
// Failures of the operations that change files are thrown as runtime::Error with the path and
// the system's reason.
class FileSystem {
public:
    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    // Removes a file; a missing file or any other failure is an error.
    static void deleteFile(const std::string& path);
    // Creates the folder and its missing parents; an existing folder is fine.
    static void createDirectory(const std::string& path);
    // Renames, replacing an existing target in one step.
    static void rename(const std::string& from, const std::string& to);

    // The kinds of outside file the program reads, each with a bound of its own (maxBytesOf): a
    // larger file is refused unread, so no file in an asset's place can take more memory than its
    // kind allows.
    enum class FileKind {
        IMAGE,     // PNG or JPEG; beyond the bound no image is within the bitmap limits
        SOUND,     // a sound or music file, decoded whole
        FONT,      // a font file
        TEXT,      // a text asset: atlas and tilemap descriptions, shaders, documents
        BYTES,     // a byte array's file (ByteArray::kMaxLength)
        LAYOUT,    // a layout document
        MANIFEST,  // the asset manifest
    };
    static constexpr std::size_t maxBytesOf(FileKind kind) {
        constexpr std::size_t MiB = std::size_t{1} << 20;
        switch (kind) {
            case FileKind::IMAGE: return 1024 * MiB;
            case FileKind::SOUND: return 256 * MiB;
            case FileKind::FONT: return 64 * MiB;
            case FileKind::TEXT: return 64 * MiB;
            case FileKind::BYTES: return 64 * MiB;
            case FileKind::LAYOUT: return 8 * MiB;
            case FileKind::MANIFEST: return 16 * MiB;
        }
        return 0;
    }

    // Which file stood at a path and in what state: its device and inode, the time of its last
    // change with nanoseconds (any write, truncation, permission or time set by hand moves it) and
    // its size. A file replaced by a rename, a link pointed elsewhere or a file written again
    // after it was examined give another stamp, whatever their modification times say.
    struct FileStamp {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t changeSeconds = 0;
        int64_t changeNanoseconds = 0;
        uint64_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // The stamp of what stands at the path (a symbolic link counts as what it leads to); nothing
    // when it cannot be examined.
    static std::optional<FileStamp> stampOf(const std::string& path);

    // What reading a file that must be a plain file found.
    struct RegularRead {
        enum class Outcome {
            READ,        // `bytes` holds the whole file
            MISSING,     // nothing stands at the path
            NOT_A_FILE,  // something other than a regular file stands there; `reason` says what
            TOO_LARGE,   // a regular file of more than the given bytes; it was not read
            UNREADABLE,  // it exists but cannot be opened or read; `reason` is the system's
        };
        Outcome outcome = Outcome::MISSING;
        std::vector<uint8_t> bytes;
        std::string reason;
        // The file's size when it was examined (READ, TOO_LARGE) and the bound it was read with.
        uint64_t size = 0;
        std::size_t maxBytes = 0;
        // What was examined: the descriptor the reader opened (READ, TOO_LARGE, and NOT_A_FILE
        // when it was found after the opening), else what stood at the path; nothing when
        // nothing could be examined.
        std::optional<FileStamp> stamp;

        // Why the file was not read, in words to follow its name in a message ("it is a named
        // pipe, not a file", "it is larger than 256 MiB"); empty when it was read.
        std::string refusal() const;
    };
    // Reads a regular file (a symbolic link counts as what it leads to) without ever blocking on
    // what may stand in its place: a named pipe, a socket or a device is answered NOT_A_FILE
    // unread, and no more than `maxBytes` are ever read. Every read of an outside file goes
    // through here.
    static RegularRead readRegularFile(const std::string& path, std::size_t maxBytes);
    static RegularRead readRegularFile(const std::string& path, FileKind kind);
    // Fails with a runtime::Error naming the folder and the system's reason when no new file can be
    // made in it (a read-only file system, a refused permission); the file made to find out is
    // removed.
    static void checkWritableFolder(const std::string& folder);

    // The size of a file in bytes; nothing when it cannot be examined.
    static std::optional<uint64_t> fileSize(const std::string& path);
    // The whole file as text, read as a TEXT file; an error naming the path and the reason when
    // it cannot be read.
    static std::string getContent(const std::string& path);

    // Atomic replace: the bytes go to a new file beside the target, which is flushed to disk and
    // then renamed over the target; then the folder is flushed, so the new contents survive a
    // power loss. On any failure the new file is removed and the target keeps its previous
    // contents (or stays absent); a failed rename names the new file.
    static void writeBytes(const std::string& path, std::span<const uint8_t> bytes);
    static void saveContent(const std::string& path, const std::string& text);
    // Removes the new files that interrupted atomic writes of `path` left beside it (a process
    // killed between creating and renaming one), never one a live writer is about to rename:
    // writers hold the folder's lock (flock) shared while their new file exists, and the removal
    // takes it alone or removes nothing; where the folder cannot be locked, only new files older
    // than ten minutes go. Failures are ignored.
    static void removeLeftoverWrites(const std::string& path);

    // The absolute, normalised form of a path (symbolic links resolved where the file exists);
    // nothing when it cannot be formed (an empty path, no working directory).
    static std::optional<std::string> fullPath(const std::string& path);
    // Last modification in milliseconds since the epoch; nothing when the file cannot be
    // examined.
    static std::optional<double> modificationTime(const std::string& path);

    // The process's working directory; nothing when the system cannot tell it.
    static std::optional<std::string> currentDirectory();
    // Makes `path` the working directory; a failure throws runtime::Error with the path and the
    // system's reason, and the working directory stays as it was.
    static void setCurrentDirectory(const std::string& path);

    // Test hook: makes every following atomic write fail after `bytes` bytes have reached the
    // new file, as a full disk would. Nothing (the default) turns it off.
    static void failWritesAfter(std::optional<std::size_t> bytes);
    // Test hook: makes every following opening of a file for reading fail with the system's error
    // number `error` (EACCES, EIO), as a file the user may not read would. Nothing turns it off.
    static void failReads(std::optional<int> error);
    // Test hook: makes every following creation of a new file (the new file of an atomic write,
    // the check of a folder) fail with `error` (EROFS, EACCES), as a read-only folder would.
    // Nothing turns it off.
    static void failFileCreation(std::optional<int> error);
    // Test hook: makes every following change of the working directory fail with the system's
    // error number `error`, as a removed or unreadable folder would. Nothing turns it off.
    static void failDirectoryChanges(std::optional<int> error);
    static void reset();
};

}  // namespace platform::sys
