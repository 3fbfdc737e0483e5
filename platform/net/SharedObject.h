#pragma once

#include <string>

#include "platform/net/SharedObjectFlushStatus.h"
#include "runtime/AnonObject.h"
#include "runtime/Object.h"

namespace platform::net {

// A named store of values that outlives the program: one file per name ("<name>.sol") in the
// storage folder (platform::sys::Storage), holding `data` in the runtime's serialized text.
// Every getLocal reads the file anew, so values set and not flushed are not seen by a later
// getLocal. Writing replaces the file atomically, so a failed write keeps the previous
// contents. All failures are thrown as runtime::Error.
class SharedObject : public runtime::Object {
    RUNTIME_CLASS(SharedObject)
public:
    // Opens the store of `name`. A name the storage cannot hold (empty, a path separator, "..",
    // a NUL, more than 200 bytes) is refused. A file that cannot be read or decoded is renamed
    // to "<name>.sol.corrupt" (numbered when that is taken) with a warning on the trace output,
    // and the store starts empty. `localPath` and `secure` are accepted and not used: every
    // store lives in the one storage folder.
    static runtime::Ref<SharedObject> getLocal(const std::string& name, const std::string& localPath = "",
                                               bool secure = false);

    const runtime::Ref<runtime::AnonObject>& get_data() const { return data_; }
    const std::string& get_name() const { return name_; }
    // Where the store is kept.
    const std::string& path() const { return path_; }

    // Writes `data` now; the answer is always FLUSHED (the minimum disk space is not used).
    // A value without a text form (a function, a cycle) or a failed write is an error, and the
    // file keeps what it had.
    SharedObjectFlushStatus flush(int32_t minDiskSpace = 0);
    // Empties `data` (the same object) and deletes the file.
    void clear();

private:
    void load();

    std::string name_;
    std::string path_;
    runtime::Ref<runtime::AnonObject> data_ = runtime::AnonObject::make();
};

}  // namespace platform::net
