/*
 * Routes asset requests to named libraries and holds the one process-wide state behind them: the
 * libraries, the cache, the event dispatcher and the initialised flag. A get splits the id, finds
 * the library, checks that it holds a local asset of the kind, and only then calls the library;
 * bitmaps, fonts and sounds try the cache before any of that. Ids without a colon resolve only
 * once a library is registered as "default". Replacing a library, or a change event from a
 * registered one, empties the cache.
 */
#include "platform/assets/Assets.h"

#include <utility>

#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "platform/utils/ByteArray.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace platform::assets {

using runtime::Ref;

namespace {

constexpr const char* kDefaultLibrary = "default";

struct State {
    // In the order of registration, which is the order of list().
    std::vector<std::pair<std::string, Ref<AssetLibrary>>> libraries;
    AssetCache cache;
    // Made once with the state and kept through reset, so a reference from Assets::dispatcher()
    // stays valid.
    Ref<events::EventDispatcher> dispatcher = runtime::make<events::EventDispatcher>();
    bool initialized = false;
};

// Built on first use, so code that runs during static initialisation can already register a
// library.
State& state() {
    static State s;
    return s;
}

// The library name and the id inside that library.
std::pair<std::string, std::string> split(const std::string& id) {
    // Only the first colon separates: "ui:a:b" gives "ui" and "a:b". An id that starts with a
    // colon names the library "", not the default one.
    std::size_t colon = id.find(':');
    if (colon == std::string::npos) return {kDefaultLibrary, id};
    return {id.substr(0, colon), id.substr(colon + 1)};
}

Ref<AssetLibrary> libraryNamed(const std::string& name) {
    for (const auto& [n, library] : state().libraries)
        if (n == name) return library;
    return nullptr;
}

std::string kindOf(std::optional<AssetType> type) {
    if (!type) return "asset";
    // The enum value is the index into the constructor names, so IMAGE reads "IMAGE asset" in a
    // warning.
    return enumInfoOf(AssetType{}).constructors()[static_cast<int>(*type)].name + " asset";
}

// A null library means that the lookup failed and locate has already written the warning, so
// callers just return their empty answer.
struct Found {
    Ref<AssetLibrary> library;
    std::string symbol;
};

// The library that holds a local asset of the kind under the id; otherwise a warning and an
// empty answer.
Found locate(const std::string& id, std::optional<AssetType> type, const char* method) {
    auto warn = [&](const std::string& text, int line) {
        runtime::Trace::trace(runtime::Value("[Assets] " + text),
                              {"platform/assets/Assets.cpp", line, "Assets", method, {}});
    };
    auto [name, symbol] = split(id);
    Ref<AssetLibrary> library = libraryNamed(name);
    if (!library) {
        warn("There is no asset library named \"" + name + "\"", __LINE__);
        return {};
    }
    // This check comes before isLocal because the base library's isLocal says true for ids it does
    // not hold.
    if (!library->exists(symbol, type)) {
        warn("There is no " + kindOf(type) + " with the id \"" + id + "\"", __LINE__);
        return {};
    }
    if (!library->isLocal(symbol, type)) {
        warn("The " + kindOf(type) + " \"" + id + "\" can only be loaded asynchronously", __LINE__);
        return {};
    }
    return {std::move(library), std::move(symbol)};
}

// For a bitmap the compiler prefers this overload to the template below, so a disposed bitmap
// counts as unusable while fonts and sounds always pass.
bool usable(const display::BitmapData& bitmap) { return !bitmap.disposed(); }
template <class T>
bool usable(const T&) {
    return true;
}

// A get through the cache: the kept object when asked for and still usable, else the
// library's answer, kept when the cache is on.
template <class T>
Ref<T> fetch(const std::string& id, AssetType type, const char* method, bool useCache,
             Ref<T> (AssetCache::*cached)(const std::string&) const,
             void (AssetCache::*keep)(const std::string&, Ref<T>),
             Ref<T> (AssetLibrary::*get)(const std::string&)) {
    AssetCache& cache = state().cache;
    // With caching off, by argument or by the cache's own flag, a kept object is neither returned
    // nor replaced.
    bool caching = useCache && cache.enabled;
    if (caching) {
        Ref<T> kept = (cache.*cached)(id);
        // A hit returns without asking the library at all. A disposed bitmap falls through, and
        // the library is asked for a new one.
        if (kept && usable(*kept)) return kept;
    }
    Found found = locate(id, type, method);
    if (!found.library) return nullptr;
    // The member pointer names a virtual method of the base, so the concrete library's override
    // runs. It gets the id without the library prefix.
    Ref<T> object = ((*found.library).*get)(found.symbol);
    // Stored under the full id, so "ui:a" and "a" stay apart. If the library answered null, the
    // setter erases the entry, which also drops a disposed bitmap found above.
    if (caching) (cache.*keep)(id, object);
    return object;
}

}  // namespace

void Assets::initialize(const LibraryFactory& makeDefaultLibrary) {
    if (state().initialized) return;
    Ref<AssetLibrary> library = makeDefaultLibrary ? makeDefaultLibrary() : nullptr;
    if (!library) throw runtime::Error("Assets.initialize: no default asset library was made");
    registerLibrary(kDefaultLibrary, std::move(library));
    // Set last: when the factory throws or gives null, the registry stays uninitialised and a
    // later call can try again.
    state().initialized = true;
}

bool Assets::isInitialized() { return state().initialized; }

void Assets::registerLibrary(const std::string& name, Ref<AssetLibrary> library) {
    if (!library) throw runtime::Error("Cannot register a null asset library as \"" + name + "\"");
    if (name.find(':') != std::string::npos)
        throw runtime::Error("An asset library name cannot hold a colon: \"" + name + "\"");
    State& s = state();
    library->eventCallback = &Assets::onLibraryEvent;
    for (auto& [n, held] : s.libraries) {
        if (n != name) continue;
        // Registering the held library again under its name changes nothing and leaves the cache
        // filled.
        if (held == library) return;
        // The old library's objects must not be handed out for the new one's ids.
        held->eventCallback = nullptr;
        held = std::move(library);
        // The whole cache goes, objects from other libraries included; those are fetched again on
        // the next request.
        s.cache.clear();
        return;
    }
    // A new name goes to the end, which keeps the order that list() reports. The cache needs no
    // clearing, as nothing could be fetched under a name that was not registered.
    s.libraries.emplace_back(name, std::move(library));
}

Ref<AssetLibrary> Assets::getLibrary(const std::string& name) { return libraryNamed(name); }

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
    auto [name, symbol] = split(id);
    Ref<AssetLibrary> library = libraryNamed(name);
    return library && library->exists(symbol, type);
}

bool Assets::isLocal(const std::string& id, std::optional<AssetType> type) {
    auto [name, symbol] = split(id);
    Ref<AssetLibrary> library = libraryNamed(name);
    return library && library->isLocal(symbol, type);
}

Ref<display::BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    return fetch(id, AssetType::IMAGE, "getBitmapData", useCache, &AssetCache::getBitmapData,
                 &AssetCache::setBitmapData, &AssetLibrary::getBitmapData);
}

Ref<utils::ByteArray> Assets::getBytes(const std::string& id) {
    // The usual rule in AssetLibrary::accepts lets a registered asset of any kind serve a BINARY
    // request, so the raw bytes of an image or a text can be read this way.
    Found found = locate(id, AssetType::BINARY, "getBytes");
    return found.library ? found.library->getBytes(found.symbol) : nullptr;
}

Ref<text::Font> Assets::getFont(const std::string& id, bool useCache) {
    return fetch(id, AssetType::FONT, "getFont", useCache, &AssetCache::getFont, &AssetCache::setFont,
                 &AssetLibrary::getFont);
}

Ref<media::Sound> Assets::getMusic(const std::string& id, bool useCache) {
    // Uses the sound slots of the cache: after getMusic has kept "a", a cached getSound("a")
    // returns that same object without calling the library's getSound.
    return fetch(id, AssetType::MUSIC, "getMusic", useCache, &AssetCache::getSound, &AssetCache::setSound,
                 &AssetLibrary::getMusic);
}

Ref<media::Sound> Assets::getSound(const std::string& id, bool useCache) {
    return fetch(id, AssetType::SOUND, "getSound", useCache, &AssetCache::getSound, &AssetCache::setSound,
                 &AssetLibrary::getSound);
}

namespace {

std::optional<std::string> withoutByteOrderMark(std::optional<std::string> text) {
    // The three bytes are the byte-order mark in UTF-8. One leading mark is removed; an absent
    // text passes through as absent.
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

}  // namespace

std::optional<std::string> Assets::getText(const std::string& id) {
    Found found = locate(id, AssetType::TEXT, "getText");
    if (!found.library) return std::nullopt;
    return withoutByteOrderMark(found.library->getText(found.symbol));
}

std::optional<std::string> Assets::getText(const std::string& id, sys::FileSystem::FileKind kind) {
    Found found = locate(id, AssetType::TEXT, "getText");
    if (!found.library) return std::nullopt;
    return withoutByteOrderMark(found.library->getTextOfKind(found.symbol, kind));
}

std::optional<std::string> Assets::getPath(const std::string& id) {
    // No kind is asked for, so an asset of whatever kind will do. An absent path can mean a failed
    // lookup, which is warned about, or a library that has no file for the id.
    Found found = locate(id, std::nullopt, "getPath");
    return found.library ? found.library->getPath(found.symbol) : std::nullopt;
}

std::vector<std::string> Assets::list(std::optional<AssetType> type) {
    // A copy: a library's list may reach the registry again.
    auto libraries = state().libraries;
    std::vector<std::string> ids;
    // The ids can be passed back to the get operations: "img/a" from the default library stays
    // "img/a", and from a library "ui" it becomes "ui:img/a".
    for (const auto& [name, library] : libraries)
        for (const std::string& symbol : library->list(type))
            ids.push_back(name == kDefaultLibrary ? symbol : name + ":" + symbol);
    return ids;
}

AssetCache& Assets::cache() { return state().cache; }

events::EventDispatcher& Assets::dispatcher() { return *state().dispatcher; }

runtime::FunctionId Assets::addEventListener(const std::string& type, events::EventDispatcher::Listener listener,
                                             bool useCapture, int32_t priority, bool useWeakReference) {
    return dispatcher().addEventListener(type, std::move(listener), useCapture, priority, useWeakReference);
}

void Assets::removeEventListener(const std::string& type, runtime::FunctionId id, bool useCapture) {
    dispatcher().removeEventListener(type, id, useCapture);
}

bool Assets::hasEventListener(const std::string& type) { return dispatcher().hasEventListener(type); }

bool Assets::dispatchEvent(events::Event& event) { return dispatcher().dispatchEvent(event); }

void Assets::onLibraryEvent(const Ref<AssetLibrary>& library, const std::string& type) {
    if (type != events::Event::CHANGE) return;
    bool registered = false;
    for (const auto& entry : state().libraries) registered = registered || entry.second == library;
    // A library that was replaced or never registered speaks for no id of the registry.
    if (!registered) return;
    // Cleared before the event goes out, so a listener that fetches an asset again gets a new
    // object and not the outdated one.
    state().cache.clear();
    auto event = runtime::make<events::Event>(events::Event::CHANGE, false, false);
    dispatchEvent(*event);
}

void Assets::reset() {
    State& s = state();
    // A library may outlive its registration through references held elsewhere; without its
    // callback it can no longer reach the registry.
    for (auto& entry : s.libraries) entry.second->eventCallback = nullptr;
    s.libraries.clear();
    s.cache.clear();
    s.cache.enabled = true;
    s.dispatcher->removeAllEventListeners();
    s.initialized = false;
}

}  // namespace platform::assets
