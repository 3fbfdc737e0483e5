#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/assets/AssetCache.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/AssetType.h"
#include "platform/events/EventDispatcher.h"
#include "runtime/FunctionId.h"

namespace platform::assets {

// The registry of asset libraries by name. An id "lib:path" is looked up as "path" in the
// library "lib"; an id without a colon goes to the library "default", which `initialize`
// registers.
//
// The get operations ask the library whether it holds a local asset of the operation's kind
// (`exists`, `isLocal`) and only then call its get. When it does not, or when no library has
// the name, they write a warning on the trace output and give null. Bitmaps, fonts and sounds
// can go through the registry's cache (`cache()`), keyed by the full id: with `useCache` a kept
// object is returned as it is, and a new one is kept while the cache is enabled; without it the
// cache is neither read nor filled.
//
// When a registered library announces "change", the registry clears its cache and dispatches
// a "change" event of its own (addEventListener below).
class Assets {
public:
    using LibraryFactory = std::function<runtime::Ref<AssetLibrary>()>;

    // The first call makes the program's library and registers it as "default"; later calls
    // do nothing. A factory that gives no library is a runtime::Error.
    static void initialize(const LibraryFactory& makeDefaultLibrary);
    static bool isInitialized();

    // Registers (or replaces) the library under `name`; replacing clears the cache. A null
    // library, or a name holding a colon (no id could reach it), is a runtime::Error.
    static void registerLibrary(const std::string& name, runtime::Ref<AssetLibrary> library);
    // The library of that name, or null.
    static runtime::Ref<AssetLibrary> getLibrary(const std::string& name);

    // Whether the id's library holds an asset that answers a request of the type (any kind
    // when the type is absent). Silent: an unknown library just gives false.
    static bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt);
    static bool isLocal(const std::string& id, std::optional<AssetType> type = std::nullopt);

    static runtime::Ref<display::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    static runtime::Ref<utils::ByteArray> getBytes(const std::string& id);
    static runtime::Ref<text::Font> getFont(const std::string& id, bool useCache = true);
    // Sounds and music share one cache.
    static runtime::Ref<media::Sound> getMusic(const std::string& id, bool useCache = true);
    static runtime::Ref<media::Sound> getSound(const std::string& id, bool useCache = true);
    // The library's text without a leading byte-order mark, so no reader of text assets needs
    // to skip one.
    static std::optional<std::string> getText(const std::string& id);
    // getText of a file of the kind, which the library refuses unread beyond the kind's bound
    // (AssetLibrary::getTextOfKind).
    static std::optional<std::string> getText(const std::string& id, sys::FileSystem::FileKind kind);
    static std::optional<std::string> getPath(const std::string& id);
    // The ids of every library that a request of the type would find, library by library in
    // the order of registration; ids of libraries other than "default" carry their prefix.
    static std::vector<std::string> list(std::optional<AssetType> type = std::nullopt);

    static AssetCache& cache();

    // The registry's own events ("change").
    static events::EventDispatcher& dispatcher();
    static runtime::FunctionId addEventListener(const std::string& type, events::EventDispatcher::Listener listener,
                                                bool useCapture = false, int32_t priority = 0,
                                                bool useWeakReference = false);
    template <class T, class E>
        requires std::is_base_of_v<events::Event, E>
    static void addEventListener(const std::string& type, std::type_identity_t<T>* object, void (T::*method)(E&),
                                 bool useCapture = false, int32_t priority = 0, bool useWeakReference = false) {
        dispatcher().addEventListener<T, E>(type, object, method, useCapture, priority, useWeakReference);
    }
    static void removeEventListener(const std::string& type, runtime::FunctionId id, bool useCapture = false);
    template <class T, class E>
    static void removeEventListener(const std::string& type, std::type_identity_t<T>* object, void (T::*method)(E&),
                                    bool useCapture = false) {
        dispatcher().removeEventListener<T, E>(type, object, method, useCapture);
    }
    static bool hasEventListener(const std::string& type);
    static bool dispatchEvent(events::Event& event);

    // Forgets the libraries, the cache (enabled again), the listeners and the initialisation.
    static void reset();

private:
    static void onLibraryEvent(const runtime::Ref<AssetLibrary>& library, const std::string& type);
};

}  // namespace platform::assets
