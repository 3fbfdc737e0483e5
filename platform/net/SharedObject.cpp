#include "platform/net/SharedObject.h"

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

void checkName(const std::string& name) {
    auto refuse = [&](const char* why) {
        throw Error("SharedObject name \"" + name + "\" cannot be stored: " + why);
    };
    if (name.empty()) refuse("it is empty");
    if (name.size() > kMaxNameBytes) refuse("it is too long");
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        refuse("it holds a path separator");
    if (name.find("..") != std::string::npos) refuse("it holds \"..\"");
}

// The first of "<path>.corrupt", "<path>.corrupt.1", ... that is not taken.
std::string asideName(const std::string& path) {
    std::string aside = path + ".corrupt";
    for (int n = 1; FileSystem::exists(aside); ++n) aside = path + ".corrupt." + std::to_string(n);
    return aside;
}

}  // namespace

Ref<SharedObject> SharedObject::getLocal(const std::string& name, const std::string& localPath, bool secure) {
    (void)localPath;
    (void)secure;
    checkName(name);
    auto store = runtime::make<SharedObject>();
    store->name_ = name;
    store->path_ = sys::Storage::folder() + "/" + name + ".sol";
    store->load();
    return store;
}

void SharedObject::load() {
    if (!FileSystem::exists(path_)) return;
    std::string problem;
    if (auto bytes = FileSystem::readBytes(path_)) {
        if (bytes->empty()) return;
        try {
            runtime::Value value = runtime::Unserializer::run(std::string(bytes->begin(), bytes->end()));
            if (auto object = value.asAnonObject()) {
                data_ = object;
                return;
            }
            problem = "it holds no object";
        } catch (const runtime::Exception& e) {
            problem = e.text();
        }
    } else {
        problem = "it cannot be read";
    }
    // Keep the old file: the next flush would otherwise replace it.
    std::string aside = asideName(path_);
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
        text = runtime::Serializer::run(runtime::Value(data_));
    } catch (const Error&) {
        throw;
    } catch (const runtime::Exception& e) {
        throw Error("SharedObject \"" + name_ + "\" cannot be written: " + e.text());
    }
    FileSystem::saveContent(path_, text);
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::clear() {
    data_->fields = {};
    if (FileSystem::exists(path_)) FileSystem::deleteFile(path_);
}

}  // namespace platform::net
