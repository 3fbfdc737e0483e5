#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/sys/FileSystem.h"
#include "runtime/OrderedMap.h"

namespace runtime {
class ClassInfo;
}
namespace platform::utils {
class Timer;
}

namespace app {

class AssetWorkerQueue;

// The program's asset library, registered as "default": the 36 embedded assets
// (EmbeddedAssets) and the files that the "manifest" in the working directory registers.
// Entries are added or replaced, never removed; a manifest record never replaces an embedded
// id. Manifest paths must be relative and stay inside the program's folder; others are
// skipped with a warning.
//
// With the argument "-livereload" the manifest's modification time is checked every 2000 ms,
// and a strictly later one re-reads it and announces "change" through eventCallback.
//
// The asynchronous path (`__load`, served by one worker thread that `__poll` starts and
// stops) reads the maps under the library's lock, since a live reload may write them.
class DefaultAssetLibrary : public platform::assets::AssetLibrary {
    RUNTIME_CLASS(DefaultAssetLibrary)
public:
    using AssetType = platform::assets::AssetType;

    void construct();

    bool exists(const std::string& id, std::optional<AssetType> type) override;
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override;
    runtime::Ref<platform::utils::ByteArray> getBytes(const std::string& id) override;
    runtime::Ref<platform::text::Font> getFont(const std::string& id) override;
    runtime::Ref<platform::media::Sound> getMusic(const std::string& id) override;
    std::optional<std::string> getPath(const std::string& id) override;
    runtime::Ref<platform::media::Sound> getSound(const std::string& id) override;
    std::optional<std::string> getText(const std::string& id) override;
    std::optional<std::string> getTextOfKind(const std::string& id, platform::sys::FileSystem::FileKind kind) override;
    bool isLocal(const std::string& id, std::optional<AssetType> type) override;
    std::vector<std::string> list(std::optional<AssetType> type) override;

    void loadBitmapData(const std::string& id, Handler<platform::display::BitmapData> handler) override;
    void loadBytes(const std::string& id, Handler<platform::utils::ByteArray> handler) override;
    void loadFont(const std::string& id, Handler<platform::text::Font> handler) override;
    void loadMusic(const std::string& id, Handler<platform::media::Sound> handler) override;
    void loadSound(const std::string& id, Handler<platform::media::Sound> handler) override;
    void loadText(const std::string& id, TextHandler handler) override;

    // Reads "manifest" from the working directory. A missing or unreadable one is reported
    // on the trace output; records read before a failure stay registered. A manifest beyond
    // one of its bounds registers nothing, and the warning names the bound it passed.
    void loadManifest();
    // The manifest's bounds, its own rather than the save store's: the file's length, the
    // records it lists, and the values the serializer's reader makes of it (a record is a
    // handful; the reader's own default would refuse a long list).
    static constexpr std::size_t kMaxManifestBytes =
        platform::sys::FileSystem::maxBytesOf(platform::sys::FileSystem::FileKind::MANIFEST);
    static constexpr std::size_t kMaxManifestRecords = 65536;
    static constexpr std::size_t kMaxManifestValues = kMaxManifestRecords * 16;
    // The live-reload timer's check: re-reads the manifest when its time moved forward.
    void checkManifest();

    // The type registered for an id, if any.
    std::optional<AssetType> typeOf(const std::string& id) const;
    // The embedded class of an id, or null.
    const runtime::ClassInfo* classOf(const std::string& id) const;
    double get_lastModified() const { return lastModified; }
    const runtime::Ref<platform::utils::Timer>& get_timer() const { return timer; }

    // Delivers the worker's results on the calling (main) thread; starts the worker when a
    // request waits and asks it to end once everything asked for has been delivered.
    static void __poll();
    // The worker's body: serves "WORK" messages until "EXIT".
    static void __doWork();
    // Adds __poll to the platform loop's poll hooks (again after Loop::reset); construction
    // does it.
    static void installPollHook();

    static int32_t loaded();
    static int32_t loading();
    static AssetWorkerQueue& workerIncomingQueue();
    static AssetWorkerQueue& workerResult();
    static bool workerRunning();
    // Ends the worker, empties the queues, zeroes the counts and removes the poll hook.
    static void reset();

private:
    // Queues a request: getter(id) is run by the worker and its result handed to handler.
    void __load(runtime::Value getter, const std::string& id, runtime::Value handler);
    runtime::Ref<runtime::Object> createEmbedded(const runtime::ClassInfo& info) const;

    // What a file was like when it was examined (FileSystem::FileStamp), or nothing when it
    // could not be examined (missing).
    using FileStamp = std::optional<platform::sys::FileSystem::FileStamp>;
    // Loads `file` as `kind` read as a `fileKind` file with `load(reason, stamp)`, which gives
    // nothing (and sets the reason) when it fails, and sets the stamp of what its reader
    // examined. A file that failed and has not changed since (the same stamp at the path) is
    // neither read nor named again; a new failure is remembered with the stamp of what failed
    // and the file named with its reason; a file that loads is forgotten.
    template <class Load>
    auto remembering(AssetType kind, platform::sys::FileSystem::FileKind fileKind, const std::string& file,
                     const char* what, const char* method, int line, Load load)
        -> decltype(load(std::declval<std::string&>(), std::declval<FileStamp&>()));

    mutable std::mutex mapsMutex_;
    runtime::OrderedMap<std::string, const runtime::ClassInfo*> className;
    runtime::OrderedMap<std::string, std::string> path;
    runtime::OrderedMap<std::string, AssetType> type;
    double lastModified = 0;
    runtime::Ref<platform::utils::Timer> timer;
    std::optional<std::string> manifestFullPath_;
    // The files that could not be loaded, by the kind asked for, the kind of file (its bound)
    // and the path, with the stamp of what failed; forgotten when the file loads, and all at once
    // when the manifest is read again.
    std::map<std::tuple<AssetType, platform::sys::FileSystem::FileKind, std::string>, FileStamp> failed_;
};

}  // namespace app
