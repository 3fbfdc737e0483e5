#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/net/SharedObjectFlushStatus.h"
#include "runtime/AnonObject.h"
#include "runtime/Object.h"

namespace platform::net {

// A named store of values that outlives the program: one file per name ("<name>.sol") in the
// storage folder (platform::sys::Storage), holding `data` in the runtime's serialized text.
// While anything holds the store of a name, getLocal of that name gives the same object, so its
// holders share their unflushed values; once none holds it, the next getLocal reads the file
// anew. Writing replaces the file atomically and durably, so a failed or interrupted write keeps
// the previous contents. All failures are thrown as runtime::Error.
class SharedObject : public runtime::Object {
    RUNTIME_CLASS(SharedObject)
public:
    // Files larger than this are not read: they count as unreadable.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    // Opens the store of `name` (the live one when there is one). A name the storage cannot
    // hold (empty, a path separator, "..", a NUL, more than 200 bytes) is refused. A file that
    // was read and cannot be decoded, is larger than kMaxFileBytes, or is no regular file (a
    // named pipe, a socket, a device, a folder; never opened in a way that could block) is
    // renamed to "<name>.sol.corrupt" (numbered when that is taken) with a warning on the trace
    // output, and the store starts empty. A file that exists and cannot be opened or read (a
    // refused permission, an input/output error) is no corruption: it stays untouched, the store
    // starts empty, one warning names it and the system's reason, and the store never writes
    // over it. A storage folder in which no file can be made is named in a warning with the
    // system's reason. New files left by interrupted writes are removed. `localPath` and
    // `secure` are accepted and not used: every store lives in the one storage folder.
    static runtime::Ref<SharedObject> getLocal(const std::string& name, const std::string& localPath = "",
                                               bool secure = false);

    const runtime::Ref<runtime::AnonObject>& get_data() const { return data_; }
    const std::string& get_name() const { return name_; }
    // Where the store is kept.
    const std::string& path() const { return path_; }

    // Writes `data` now; the answer is always FLUSHED (the minimum disk space is not used).
    // A value without a text form (a function, a cycle), data that could not be read back (beyond
    // the serializer's limits or kMaxFileBytes), a file that could not be read when the store was
    // opened, or a failed write is an error, and the file keeps what it had.
    SharedObjectFlushStatus flush(int32_t minDiskSpace = 0);
    // Empties `data` (the same object) and deletes the file (not one that could not be read).
    void clear();

    // Forgets the live stores (test fixtures).
    static void reset();

private:
    void load();

    std::string name_;
    std::string path_;
    // The system's reason when the file existed and could not be read; it is then never written.
    std::optional<std::string> unreadable_;
    runtime::Ref<runtime::AnonObject> data_ = runtime::AnonObject::make();
};

}  // namespace platform::net
