/*
 * Keeps named stores of values as files in the storage folder, with one live object per path.
 * getLocal returns the live store or makes one and lets load fill it; flush writes data_ out, and
 * clear empties it and deletes the file. load sorts what it finds: a good file becomes data_, an
 * unusable one is renamed aside, and one that cannot be read sets unreadable_, which keeps flush
 * and clear away from it. The live map holds weak references, so it keeps no store open by itself.
 */
#include "platform/net/SharedObject.h"

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/sys/FileSystem.h"
#include "platform/sys/Storage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Serializer.h"
#include "runtime/Trace.h"
#include "runtime/Unserializer.h"

namespace platform::net {

using runtime::Error;
using runtime::Ref;
using sys::FileSystem;

runtime::ClassInfo& SharedObject::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.net.SharedObject", &Object::staticClassInfo());
        runtime::ClassBuilder<SharedObject>(i)
            .property("data", &SharedObject::get_data)
            .method("flush", &SharedObject::flush)
            .method("clear", &SharedObject::clear)
            .staticMethod("getLocal", &SharedObject::getLocal);
        return i;
    }();
    return info;
}

namespace {

constexpr std::size_t kMaxNameBytes = 200;

// The name becomes part of a file path, so this runs before the path is built. refuse throws, so
// the first failing test ends the check.
void checkName(const std::string& name) {
    auto refuse = [&](const char* why) {
        throw Error("SharedObject name \"" + name + "\" cannot be stored: " + why);
    };
    if (name.empty()) refuse("it is empty");
    // Counts bytes, not characters: 101 letters of two bytes each make 202 and are refused.
    if (name.size() > kMaxNameBytes) refuse("it is too long");
    // The length 3 is needed because the last character is a NUL; without it the string would end
    // after the backslash and a NUL in the name would pass.
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        refuse("it holds a path separator");
    // Refused anywhere in the name, so "a..b" fails too.
    if (name.find("..") != std::string::npos) refuse("it holds \"..\"");
}

// The first of "<path>.corrupt", "<path>.corrupt.1", ... that is not taken.
std::string asideName(const std::string& path) {
    // When "x.sol.corrupt" and "x.sol.corrupt.1" exist, the answer is "x.sol.corrupt.2".
    std::string aside = path + ".corrupt";
    for (int n = 1; FileSystem::exists(aside); ++n) aside = path + ".corrupt." + std::to_string(n);
    return aside;
}

// The stores somebody holds, by path.
std::map<std::string, runtime::WeakRef<SharedObject>>& liveStores() {
    static std::map<std::string, runtime::WeakRef<SharedObject>> stores;
    return stores;
}

}  // namespace

Ref<SharedObject> SharedObject::getLocal(const std::string& name, const std::string& localPath, bool secure) {
    (void)localPath;
    (void)secure;
    checkName(name);
    std::string folder = sys::Storage::folder();
    std::string path = folder + "/" + name + ".sol";
    auto& live = liveStores();
    // Clearing out expired entries first means that an entry found below still has a holder, and
    // that the map does not grow with every name once opened.
    std::erase_if(live, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = live.find(path); it != live.end()) return it->second.lock();
    auto store = runtime::make<SharedObject>();
    store->name_ = name;
    store->path_ = path;
    // May throw, which is why the store enters the live map only at the end: a failed open leaves
    // no entry behind.
    store->load();
    // An unwritable folder is only a warning, as the values can still be used in memory.
    try {
        FileSystem::checkWritableFolder(folder);
    } catch (const Error& e) {
        runtime::Trace::trace("Warning: " + e.message() + "; the store of \"" + name + "\" is not saved",
                              {"platform/net/SharedObject.cpp", __LINE__, "SharedObject", "getLocal", {}});
    }
    live[path] = store;
    return store;
}

// Stores still held stay usable, but the next getLocal of their name makes a separate object from
// the file.
void SharedObject::reset() { liveStores().clear(); }

void SharedObject::load() {
    using Outcome = FileSystem::RegularRead::Outcome;
    FileSystem::removeLeftoverWrites(path_);
    FileSystem::RegularRead read = FileSystem::readRegularFile(path_, kMaxFileBytes);
    std::string problem;
    switch (read.outcome) {
        case Outcome::MISSING:
            // No file yet: the store keeps the empty object it was made with.
            return;
        case Outcome::UNREADABLE:
            // Not corruption: the file stays as it is, and this run never writes over it.
            unreadable_ = read.reason;
            runtime::Trace::trace("Warning: the saved data in " + path_ + " cannot be read (" + read.reason +
                                      "); the store starts empty and the file is left as it is",
                                  {"platform/net/SharedObject.cpp", __LINE__, "SharedObject", "getLocal", {}});
            return;
        case Outcome::NOT_A_FILE:
            problem = "it is " + read.reason + ", not a file";
            break;
        case Outcome::TOO_LARGE:
            problem = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
            break;
        case Outcome::READ:
            // An empty file counts as an empty store, not as a damaged one.
            if (read.bytes.empty()) return;
            try {
                std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
                runtime::Value value = runtime::Unserializer::run(text);
                // Any other value, such as a lone number, decodes well but cannot serve as data,
                // so the file is treated as unusable.
                if (auto object = value.asAnonObject()) {
                    data_ = object;
                    return;
                }
                problem = "it holds no object";
            } catch (const runtime::Exception& e) {
                problem = e.text();
            }
            break;
    }
    // Keep the old file: the next flush would otherwise replace it.
    std::string aside = asideName(path_);
    // If the old file cannot be moved, opening the store fails, since a later flush would
    // overwrite that file.
    try {
        FileSystem::rename(path_, aside);
    } catch (const Error& e) {
        throw Error("The saved data in " + path_ + " is unusable (" + problem +
                    ") and cannot be moved aside: " + e.message());
    }
    runtime::Trace::trace("Warning: the saved data in " + path_ + " is unusable (" + problem +
                              "); it was kept as " + aside + " and the store starts empty",
                          {"platform/net/SharedObject.cpp", __LINE__, "SharedObject", "getLocal", {}});
}

SharedObjectFlushStatus SharedObject::flush(int32_t minDiskSpace) {
    (void)minDiskSpace;
    std::string text;
    try {
        // The whole text is made before the disk is touched, so data that cannot be serialized
        // leaves the file as it was.
        text = runtime::Serializer::run(runtime::Value(data_));
    } catch (const Error&) {
        // An Error passes through unchanged; other runtime exceptions are turned into one below,
        // so callers have a single type to catch.
        throw;
    } catch (const runtime::Exception& e) {
        throw Error("SharedObject \"" + name_ + "\" cannot be written: " + e.text());
    }
    // The same limit as in load: a larger file would be moved aside at the next open. Exactly 64
    // MiB still passes.
    if (text.size() > kMaxFileBytes)
        throw Error("SharedObject \"" + name_ + "\" cannot be written: its data takes more than " +
                    std::to_string(kMaxFileBytes >> 20) + " MiB");
    if (unreadable_)
        throw Error("SharedObject \"" + name_ + "\" is not written: " + path_ + " could not be read (" +
                    *unreadable_ + ") and is kept as it is");
    FileSystem::removeLeftoverWrites(path_);
    FileSystem::saveContent(path_, text);
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::clear() {
    // Only the fields are replaced, so a reference to data taken earlier sees them vanish too.
    data_->fields = {};
    // Takes effect on disk at once, without a flush. A store that was never written has no file,
    // which is no error.
    if (!unreadable_ && FileSystem::exists(path_)) FileSystem::deleteFile(path_);
}

}  // namespace platform::net
