/*
 * Finds assets by id, looking first among the embedded classes and then among the files that the
 * manifest maps to paths. Construction fills the maps from the embedded table and then from the
 * manifest, and the getters turn an id into a new object from either source. The load calls run
 * those same getters on one worker thread shared by all instances: requests go in through one
 * queue, and __poll, hooked into the platform loop, takes answers from another and calls the
 * handlers. A mutex guards each library's maps and is not held while a file is loaded. The request
 * counts have no lock, so loads and polls belong on the same thread.
 */
#include "app/DefaultAssetLibrary.h"

#include <memory>
#include <thread>

#include "app/AssetWorkerQueue.h"
#include "app/EmbeddedAssets.h"
#include "platform/Loop.h"
#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/net/URLRequest.h"
#include "platform/sys/Args.h"
#include "platform/sys/FileSystem.h"
#include "platform/text/Font.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/Timer.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/List.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "runtime/SerialLimits.h"
#include "runtime/Unserializer.h"

namespace app {

using platform::assets::AssetType;
using platform::display::BitmapData;
using platform::media::Sound;
using platform::sys::FileSystem;
using platform::text::Font;
using platform::utils::ByteArray;
using runtime::Ref;
using runtime::Value;
using runtime::Values;

namespace {

constexpr const char* kManifest = "manifest";
constexpr const char* kLiveReload = "-livereload";
constexpr double kReloadPeriodMs = 2000;

// State shared by every library: the two queues, the counts, the worker's handle and the poll
// hook's number. A null thread means no worker is running, and a hook of 0 means none is
// installed. The destructor joins because destroying a std::thread that is still joinable ends the
// program. EXIT lands behind requests already queued, so those are served first.
struct WorkerStatics {
    // A worker still running when the program ends is asked to finish before its handle goes.
    ~WorkerStatics() {
        if (!thread) return;
        incoming.add(Value("EXIT"));
        thread->join();
    }

    int32_t loaded = 0;
    int32_t loading = 0;
    AssetWorkerQueue incoming;
    AssetWorkerQueue result;
    std::unique_ptr<std::thread> thread;
    int32_t hook = 0;
};

WorkerStatics& worker() {
    static WorkerStatics s;
    return s;
}

// The line is the caller's, but the method in the report is fixed, so this helper suits
// loadManifest alone.
void warn(const std::string& text, int line) {
    runtime::Trace::trace(Value(text), {"app/DefaultAssetLibrary.cpp", line, "DefaultAssetLibrary", "loadManifest", {}});
}

// A manifest path may only name a file below the working directory (the program's folder).
bool staysInside(const std::string& p) {
    // Refuses an empty path, one that starts at a root, and one with a NUL character, where C file
    // functions would stop reading the name.
    if (p.empty() || p.front() == '/' || p.front() == '\\' || p.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    // Walks the segments between slashes of either kind. "img/../a.png" splits into "img", ".."
    // and "a.png" and is refused at the second, although it would end up inside the folder;
    // "img/a..b.png" passes because no whole segment is "..". The <= lets a path ending in a slash
    // finish with one empty segment.
    while (start <= p.size()) {
        std::size_t end = p.find_first_of("/\\", start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// Throws for a missing or non-text field, which ends the whole manifest load and not just the one
// record.
std::string textField(const Value& record, const char* name) {
    Value v = runtime::Reflect::field(record, name);
    if (!v.isString()) throw runtime::Error(std::string("a record's ") + name + " is not a text");
    return v.asString();
}

// Accepts an enum value or its name as text. The final cast needs the reflected indexes to match
// the enumerators' own values.
AssetType typeNamed(const Value& v) {
    std::string name = v.isEnum() ? v.asEnum()->name() : v.toString();
    return static_cast<AssetType>(enumInfoOf(AssetType{}).create(name)->index());
}

// Wraps a typed handler as a function value so that it can travel through the queues. An empty
// handler becomes a null value, for which __poll has nothing to call.
template <class T>
Value handlerValue(std::function<void(Ref<T>)> handler) {
    if (!handler) return {};
    return runtime::Function::make([handler](const Values& args) {
        handler(args.empty() ? nullptr : args[0].as<T>());
        return Value();
    });
}

// Null passes through as null; only an object of another class throws.
template <class T>
Ref<T> expect(Ref<runtime::Object> object) {
    auto typed = runtime::cast<T>(object);
    if (object && !typed) throw runtime::Error("Invalid cast");
    return typed;
}

}  // namespace

runtime::ClassInfo& DefaultAssetLibrary::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("DefaultAssetLibrary", &AssetLibrary::staticClassInfo());
        runtime::ClassBuilder<DefaultAssetLibrary>(i)
            .property("lastModified", &DefaultAssetLibrary::get_lastModified)
            .property("timer", &DefaultAssetLibrary::get_timer)
            .method("getPath", &DefaultAssetLibrary::getPath)
            .method("getText", &DefaultAssetLibrary::getText)
            .method("loadManifest", &DefaultAssetLibrary::loadManifest)
            .staticProperty("loaded", &DefaultAssetLibrary::loaded)
            .staticProperty("loading", &DefaultAssetLibrary::loading)
            .staticMethod("__poll", &DefaultAssetLibrary::__poll)
            .constructor<>();
        return i;
    }();
    return info;
}

void DefaultAssetLibrary::construct() {
    AssetLibrary::construct();
    {
        // Locked in its own block because the mutex is not recursive and loadManifest takes it
        // again further down.
        std::lock_guard lock(mapsMutex_);
        type.clear();
        path.clear();
        className.clear();
    }
    EmbeddedAssets::registerResources();
    // Both ids must be in the embedded table, since the result of find is dereferenced directly.
    Font::registerFont(*EmbeddedAssets::find("voruda/fonts/pixelsmall.ttf")->classInfo);
    Font::registerFont(*EmbeddedAssets::find("voruda/fonts/debugsans.ttf")->classInfo);
    {
        std::lock_guard lock(mapsMutex_);
        // The embedded ids go in before the manifest is read, because loadManifest recognises an
        // id it must not replace by finding it here.
        for (const auto& e : EmbeddedAssets::entries()) {
            className.set(e.id, e.classInfo);
            type.set(e.id, e.type);
        }
    }
    loadManifest();
    if (platform::sys::Args::has(kLiveReload)) {
        manifestFullPath_ = FileSystem::fullPath(kManifest);
        // A manifest whose time cannot be had counts as 0, so the first positive time seen later
        // is newer and sets off a reload.
        lastModified = manifestFullPath_ ? FileSystem::modificationTime(*manifestFullPath_).value_or(0) : 0;
        // The timer is this library's; its callback must not keep the library alive.
        runtime::WeakRef<DefaultAssetLibrary> self = selfAs<DefaultAssetLibrary>();
        timer = platform::utils::Timer::every(kReloadPeriodMs, [self] {
            if (auto library = self.lock()) library->checkManifest();
        });
    }
    installPollHook();
}

std::optional<AssetType> DefaultAssetLibrary::typeOf(const std::string& id) const {
    std::lock_guard lock(mapsMutex_);
    const AssetType* t = type.find(id);
    return t ? std::optional<AssetType>(*t) : std::nullopt;
}

const runtime::ClassInfo* DefaultAssetLibrary::classOf(const std::string& id) const {
    std::lock_guard lock(mapsMutex_);
    const auto* c = className.find(id);
    return c ? *c : nullptr;
}

// An id that is not registered does not exist, whatever type is asked for.
bool DefaultAssetLibrary::exists(const std::string& id, std::optional<AssetType> requested) {
    auto registered = typeOf(id);
    return registered && accepts(*registered, requested);
}

bool DefaultAssetLibrary::isLocal(const std::string&, std::optional<AssetType>) { return true; }

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) {
    std::lock_guard lock(mapsMutex_);
    const std::string* p = path.find(id);
    return p ? std::optional<std::string>(*p) : std::nullopt;
}

std::vector<std::string> DefaultAssetLibrary::list(std::optional<AssetType> requested) {
    std::vector<std::string> ids;
    std::lock_guard lock(mapsMutex_);
    // Looks in the map directly: typeOf would lock the same mutex a second time and hang.
    for (const auto& id : type.keys())
        if (!requested || accepts(*type.find(id), requested)) ids.push_back(id);
    return ids;
}

Ref<runtime::Object> DefaultAssetLibrary::createEmbedded(const runtime::ClassInfo& info) const {
    return info.create({});
}

template <class Load>
auto DefaultAssetLibrary::remembering(AssetType kind, FileSystem::FileKind fileKind, const std::string& file,
                                      const char* what, const char* method, int line, Load load)
    -> decltype(load(std::declval<std::string&>(), std::declval<FileStamp&>())) {
    // The kind is part of the key, so a file that failed as an image may still be tried as text.
    const auto key = std::make_tuple(kind, fileKind, file);
    {
        std::lock_guard lock(mapsMutex_);
        auto it = failed_.find(key);
        // A file that was missing and still is has no stamp on either side; the two compare equal
        // and the call gives up quietly. Once the file appears it has a stamp, the comparison
        // fails and it is tried again.
        if (it != failed_.end() && it->second == FileSystem::stampOf(file)) return {};
    }
    std::string reason;
    FileStamp read;
    // Runs without the lock so that a slow read does not hold up lookups on the other thread.
    auto result = load(reason, read);
    {
        std::lock_guard lock(mapsMutex_);
        // For text this asks whether there is a result, not whether it has characters, so an empty
        // file counts as loaded.
        if (result) {
            failed_.erase(key);
            return result;
        }
        // Keeps the stamp the reader saw, not a fresh one. If the file was replaced in the
        // meantime, the next call sees a difference and reads it again.
        failed_[key] = read;
    }
    runtime::Trace::trace(Value("Warning: could not load the " + std::string(what) + " \"" + file + "\" (" + reason + ")"),
                          {"app/DefaultAssetLibrary.cpp", line, "DefaultAssetLibrary", method, {}});
    return result;
}

Ref<BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) {
    if (const auto* c = classOf(id)) return expect<BitmapData>(createEmbedded(*c));
    auto p = getPath(id);
    if (!p) return nullptr;
    // __LINE__ is expanded here, so the warning points at this getter and not at remembering.
    return remembering(AssetType::IMAGE, FileSystem::FileKind::IMAGE, *p, "image", "getBitmapData", __LINE__,
                       [&](std::string& reason, FileStamp& stamp) { return BitmapData::fromFile(*p, &reason, &stamp); });
}

Ref<ByteArray> DefaultAssetLibrary::getBytes(const std::string& id) {
    if (const auto* c = classOf(id)) return expect<ByteArray>(createEmbedded(*c));
    auto p = getPath(id);
    if (!p) return nullptr;
    return remembering(AssetType::BINARY, FileSystem::FileKind::BYTES, *p, "file", "getBytes", __LINE__,
                       [&](std::string& reason, FileStamp& stamp) { return ByteArray::readFile(*p, &reason, &stamp); });
}

Ref<Font> DefaultAssetLibrary::getFont(const std::string& id) {
    if (const auto* c = classOf(id)) {
        // The class is registered on each request for an embedded font, before the object is made.
        Font::registerFont(*c);
        return expect<Font>(createEmbedded(*c));
    }
    auto p = getPath(id);
    // Fonts, music and sounds do not go through remembering, so a file that fails is tried anew on
    // each call.
    return p ? runtime::make<Font>(*p) : nullptr;
}

Ref<Sound> DefaultAssetLibrary::getMusic(const std::string& id) {
    if (const auto* c = classOf(id)) return expect<Sound>(createEmbedded(*c));
    auto p = getPath(id);
    return p ? runtime::make<Sound>(runtime::make<platform::net::URLRequest>(*p), nullptr, true) : nullptr;
}

Ref<Sound> DefaultAssetLibrary::getSound(const std::string& id) {
    if (const auto* c = classOf(id)) return expect<Sound>(createEmbedded(*c));
    auto p = getPath(id);
    if (!p) return nullptr;
    // An id registered as MUSIC gets the same flag here as getMusic passes, so either getter
    // builds the sound alike.
    bool music = typeOf(id) == AssetType::MUSIC;
    return runtime::make<Sound>(runtime::make<platform::net::URLRequest>(*p), nullptr, music);
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id) {
    return getTextOfKind(id, FileSystem::FileKind::TEXT);
}

std::optional<std::string> DefaultAssetLibrary::getTextOfKind(const std::string& id, FileSystem::FileKind kind) {
    auto p = getPath(id);
    // An embedded id goes through getBytes, and its bytes become the text unchanged. An unknown id
    // takes this route too and ends as nothing, because getBytes finds neither a class nor a path.
    if (classOf(id) || !p) {
        auto bytes = getBytes(id);
        if (!bytes) return std::nullopt;
        return std::string(bytes->data().begin(), bytes->data().end());
    }
    // A file of the manifest is read as text, within the bound of its kind.
    return remembering(AssetType::TEXT, kind, *p, "text", "getText", __LINE__,
                       [&](std::string& reason, FileStamp& stamp) -> std::optional<std::string> {
                           auto read = FileSystem::readRegularFile(*p, kind);
                           reason = read.refusal();
                           // Set before the outcome is tested, since remembering stores this stamp
                           // when the read is refused.
                           stamp = read.stamp;
                           if (read.outcome != FileSystem::RegularRead::Outcome::READ) return std::nullopt;
                           return std::string(read.bytes.begin(), read.bytes.end());
                       });
}

void DefaultAssetLibrary::loadManifest() {
    using Outcome = FileSystem::RegularRead::Outcome;
    const std::string nothing = "; no asset was registered";
    // Failures inside are thrown to the one handler at the end, which turns them into a warning,
    // so construction and live reload carry on with what is registered.
    try {
        FileSystem::RegularRead read = FileSystem::readRegularFile(kManifest, kMaxManifestBytes);
        switch (read.outcome) {
            case Outcome::MISSING: warn("Warning: Could not load asset manifest (bytes was null)", __LINE__); return;
            case Outcome::NOT_A_FILE: throw runtime::Error("the manifest is " + read.reason + ", not a file");
            case Outcome::UNREADABLE: throw runtime::Error("the manifest cannot be read: " + read.reason);
            case Outcome::TOO_LARGE:
                throw runtime::Error("the manifest is longer than its bound of " + std::to_string(kMaxManifestBytes) +
                                     " bytes" + nothing);
            case Outcome::READ: break;
        }
        // An empty manifest is accepted without a warning and adds nothing.
        if (read.bytes.empty()) return;
        // The view borrows the bytes in read, which must stay alive and unchanged while the text
        // is parsed.
        std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
        runtime::SerialLimits limits;
        // 65536 records at 16 values each allow 1048576 values.
        limits.maxValues = kMaxManifestValues;
        Value manifest;
        try {
            manifest = runtime::Unserializer::run(text, limits);
        } catch (const runtime::Exception& e) {
            // The reader's value limit is the manifest's own bound: say so.
            if (e.text().rfind("Too many values", 0) != 0) throw;
            throw runtime::Error(e.text() + ": the manifest holds more than its bound of " +
                                 std::to_string(kMaxManifestValues) + " values" + nothing);
        }
        // The serializer's array and its list both count as a list of records.
        const runtime::Values* records = nullptr;
        // records only points into the parsed value. It stays usable after these branches because
        // manifest, declared outside the inner try, keeps the array or list alive.
        if (auto array = manifest.asArray())
            records = &array->items;
        else if (auto list = manifest.as<runtime::List>())
            records = &list->items();
        if (!records) throw runtime::Error("the manifest is not a list");
        // Counted before the loop, so a list that is too long is refused before its first record
        // is registered.
        if (records->size() > kMaxManifestRecords)
            throw runtime::Error("the manifest lists " + std::to_string(records->size()) +
                                 " records, more than its bound of " + std::to_string(kMaxManifestRecords) + nothing);
        for (const Value& record : *records) {
            if (!record.isAnonObject() && !record.isObject())
                throw runtime::Error("a record is not an object: " + record.toString());
            std::string id = textField(record, "id");
            // The embedded asset wins, and the record is passed over before its path or type is
            // looked at.
            if (classOf(id)) continue;
            std::string file = textField(record, "path");
            // A path that is refused costs only its own record; the loop goes on with the next.
            if (!staysInside(file)) {
                warn("Warning: Skipped asset \"" + id + "\": its path \"" + file +
                         "\" leaves the program folder",
                     __LINE__);
                continue;
            }
            {
                // The path goes in before the type, so once exists accepts a new manifest id on
                // the other thread, its path can already be found. The lock covers just this
                // write, leaving the worker free to look things up between records.
                std::lock_guard lock(mapsMutex_);
                path.set(id, file);
            }
            AssetType t = typeNamed(runtime::Reflect::field(record, "type"));
            // Held to the end of this pass and released before the next record, whose classOf call
            // locks again.
            std::lock_guard lock(mapsMutex_);
            type.set(id, t);
        }
    } catch (const runtime::Exception& e) {
        warn("Warning: Could not load asset manifest (" + e.text() + ")", __LINE__);
    }
}

void DefaultAssetLibrary::checkManifest() {
    double time = manifestFullPath_ ? FileSystem::modificationTime(*manifestFullPath_).value_or(0) : 0;
    // With 1000 stored, a time of 1000 does nothing and 1005 reloads. A deleted manifest reads as
    // 0, so its assets stay registered.
    if (!(time > lastModified)) return;
    // Stored before loading, so a manifest that fails is not read again at every tick, only after
    // it is next saved.
    lastModified = time;
    {
        // A change may mend any file, so every one is tried again.
        std::lock_guard lock(mapsMutex_);
        failed_.clear();
    }
    loadManifest();
    // Announced even when the load ended in a warning, since some records may have been registered
    // before it failed.
    if (eventCallback) eventCallback(selfAs<AssetLibrary>(), "change");
}

// Sends four messages in the order __doWork takes them: the tag, the getter, the id and the
// handler. They are added one by one, so two threads calling this at once could mix their
// requests. No thread is started here; raising loading is what makes the next __poll start one.
void DefaultAssetLibrary::__load(Value getter, const std::string& id, Value handler) {
    WorkerStatics& s = worker();
    s.incoming.add(Value("WORK"));
    s.incoming.add(std::move(getter));
    s.incoming.add(Value(id));
    s.incoming.add(std::move(handler));
    ++s.loading;
}

namespace {

// getter bound to the library, as a function value the worker can call with the id.
template <class T>
Value getterOf(const Ref<DefaultAssetLibrary>& library, Ref<T> (DefaultAssetLibrary::*get)(const std::string&)) {
    // The captured reference keeps the library alive until the request has been served and its
    // getter given back.
    return runtime::Function::make([library, get](const Values& args) {
        return Value(((*library).*get)(args.empty() ? std::string() : args[0].asString()));
    });
}

}  // namespace

void DefaultAssetLibrary::loadBitmapData(const std::string& id, Handler<BitmapData> handler) {
    __load(getterOf(selfAs<DefaultAssetLibrary>(), &DefaultAssetLibrary::getBitmapData), id, handlerValue(handler));
}

void DefaultAssetLibrary::loadBytes(const std::string& id, Handler<ByteArray> handler) {
    __load(getterOf(selfAs<DefaultAssetLibrary>(), &DefaultAssetLibrary::getBytes), id, handlerValue(handler));
}

void DefaultAssetLibrary::loadFont(const std::string& id, Handler<Font> handler) {
    __load(getterOf(selfAs<DefaultAssetLibrary>(), &DefaultAssetLibrary::getFont), id, handlerValue(handler));
}

void DefaultAssetLibrary::loadMusic(const std::string& id, Handler<Sound> handler) {
    __load(getterOf(selfAs<DefaultAssetLibrary>(), &DefaultAssetLibrary::getMusic), id, handlerValue(handler));
}

void DefaultAssetLibrary::loadSound(const std::string& id, Handler<Sound> handler) {
    __load(getterOf(selfAs<DefaultAssetLibrary>(), &DefaultAssetLibrary::getSound), id, handlerValue(handler));
}

void DefaultAssetLibrary::loadText(const std::string& id, TextHandler handler) {
    // Text is loaded as bytes and converted in the handler, so embedded assets and files take one
    // route. The wrapper is never empty itself, which is why the caller's handler is tested inside
    // it.
    loadBytes(id, [handler](Ref<ByteArray> bytes) {
        if (!handler) return;
        if (!bytes) return handler(std::nullopt);
        handler(std::string(bytes->data().begin(), bytes->data().end()));
    });
}

void DefaultAssetLibrary::__poll() {
    WorkerStatics& s = worker();
    // The difference is the number of unanswered requests: 3 loading and 1 loaded leaves 2, and
    // the worker is kept.
    if (s.loading > s.loaded) {
        if (!s.thread) s.thread = std::make_unique<std::thread>(&DefaultAssetLibrary::__doWork);
        // Does not wait for a tag, so a poll with no answers ready returns to the loop at once.
        Value message = s.result.pop(false);
        for (; message.isString(); message = s.result.pop(false)) {
            // What the worker is done with (the getter, which holds the library) is let go of
            // here, on the main thread.
            if (message.asString() == "RELEASE") {
                // Waits, because the worker adds the getter just after its tag and it may not have
                // arrived yet. The value is dropped on this thread.
                s.result.pop(true);
                continue;
            }
            if (message.asString() != "RESULT") break;
            // Counted before the handler runs, so the count holds even if the handler throws. A
            // handler that asks for another asset raises loading again and so keeps the worker
            // going.
            ++s.loaded;
            // The result and the handler follow their tag in this order; both pops wait for the
            // worker to add them.
            Value data = s.result.pop(true);
            Value handler = s.result.pop(true);
            // The worker's report of a failed load, queued before its result, comes first.
            runtime::Trace::deliverQueued();
            if (auto f = handler.asFunction()) f->call({data});
        }
    } else if (s.thread) {
        // Reached on a poll that begins with the counts equal. One request thus raises loading to
        // 1, a poll starts the thread, a poll that finds the answer raises loaded to 1, and the
        // one after that ends the thread.
        s.incoming.add(Value("EXIT"));
        // Every request has been answered, so the worker is only waiting for this message.
        s.thread->join();
        s.thread.reset();
        // All that is left are the getters it gave back last.
        s.result.clear();
        runtime::Trace::deliverQueued();
    }
}

void DefaultAssetLibrary::__doWork() {
    WorkerStatics& s = worker();
    for (;;) {
        Value message = s.incoming.pop(true);
        // Anything that is not a known tag is dropped, so the worker finds its place again at the
        // next WORK.
        if (!message.isString()) continue;
        if (message.asString() == "EXIT") return;
        if (message.asString() != "WORK") continue;
        Value getter = s.incoming.pop(true);
        Value id = s.incoming.pop(true);
        Value handler = s.incoming.pop(true);
        // Stays null when the getter throws, and the handler is then called with null.
        Value result;
        // A getter that throws gives nothing: the error is named and the worker goes on.
        std::string error;
        // An exception that left the thread's function would end the whole program.
        try {
            if (auto f = getter.asFunction()) result = f->call({id});
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "an error that is not the program's own";
        }
        // Reported before RESULT is queued, so that __poll, on seeing the tag, finds the report
        // already waiting.
        if (!error.empty())
            runtime::Trace::trace(Value("Warning: could not load \"" + id.toString() + "\" (" + error + ")"),
                                  {"app/DefaultAssetLibrary.cpp", __LINE__, "DefaultAssetLibrary", "__doWork", {}});
        // Everything it took goes back to the main thread, where outside code runs and the
        // library, which the getter holds, is let go of; the report above waits there too.
        s.result.add(Value("RESULT"));
        // The values are moved, not copied, so that the worker is not left sharing them when the
        // main thread lets go of its own.
        s.result.add(std::move(result));
        s.result.add(std::move(handler));
        s.result.add(Value("RELEASE"));
        s.result.add(std::move(getter));
    }
}

void DefaultAssetLibrary::installPollHook() {
    WorkerStatics& s = worker();
    // The old hook is removed first, so constructing a second library does not make __poll run
    // twice in each pass of the loop.
    if (s.hook) platform::Loop::removePollHook(s.hook);
    s.hook = platform::Loop::addPollHook([] { DefaultAssetLibrary::__poll(); });
}

// Both counts are running totals: they stay as they are when the worker ends, and only reset sets
// them back to 0.
int32_t DefaultAssetLibrary::loaded() { return worker().loaded; }
int32_t DefaultAssetLibrary::loading() { return worker().loading; }
AssetWorkerQueue& DefaultAssetLibrary::workerIncomingQueue() { return worker().incoming; }
AssetWorkerQueue& DefaultAssetLibrary::workerResult() { return worker().result; }
// True from the poll that starts the thread until the one that joins it, even while the worker is
// only waiting.
bool DefaultAssetLibrary::workerRunning() { return worker().thread != nullptr; }

void DefaultAssetLibrary::reset() {
    WorkerStatics& s = worker();
    if (s.thread) {
        // Queued behind any requests still waiting, so the join lasts until the worker has served
        // them all. Their handlers are not called, because the results are cleared below.
        s.incoming.add(Value("EXIT"));
        s.thread->join();
        s.thread.reset();
    }
    // Cleared after the join, since a worker still running could add more results. Requests that
    // no worker had taken yet are dropped here.
    s.incoming.clear();
    s.result.clear();
    s.loaded = 0;
    s.loading = 0;
    if (s.hook) platform::Loop::removePollHook(s.hook);
    s.hook = 0;
}

}  // namespace app
