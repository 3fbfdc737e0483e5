/*
 * Keeps graphics by string key and decides when they leave. Beside the key map it holds an index
 * from bitmap to keys, and each graphic lists its places in caches; store, detach and
 * bitmapChanged keep these in step, so entries should enter and leave through them. The add calls
 * hand over to VorGraphic's factories, and addGraphic is what puts a graphic in the map. Removal
 * runs through removeEntry, which also destroys the graphic. Additions can be recorded between
 * beginRecord and endRecord and later undone with giveBack.
 */
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

#include <algorithm>
#include <cstddef>

#include "platform/assets/AssetCache.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/gl/GL.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/Num.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::system::frontEnds {

using graphics::VorGraphic;
using platform::display::BitmapData;
using runtime::Num;
using runtime::Ref;

void BitmapFrontEnd::construct() {
    _lastUniqueKeyIndex = 0;
    reset();
}

// Drops only the places that name this cache; a graphic's places in other caches stay, and no
// graphic is destroyed here.
BitmapFrontEnd::~BitmapFrontEnd() {
    // The graphics it holds no longer tell it of their bitmaps.
    for (const auto& entry : _cache)
        if (entry.second) std::erase_if(entry.second->_cachedIn, [this](const auto& at) { return at.cache == this; });
}

BitmapFrontEnd::GraphicRef BitmapFrontEnd::create(int32_t width, int32_t height, uint32_t color, bool unique,
                                                  OptString key) {
    return VorGraphic::fromRectangle(width, height, color, unique, std::move(key));
}

// The value's type picks the source: a graphic first, then a bitmap; anything else is turned into
// a string and taken as an asset key.
BitmapFrontEnd::GraphicRef BitmapFrontEnd::add(const runtime::Value& graphic, bool unique, OptString key) {
    if (auto g = graphic.as<VorGraphic>()) return VorGraphic::fromGraphic(g, unique, std::move(key));
    if (auto bmd = graphic.as<BitmapData>()) return VorGraphic::fromBitmapData(bmd, unique, std::move(key));
    return VorGraphic::fromAssetKey(graphic.toString(), unique, std::move(key));
}

BitmapFrontEnd::GraphicRef BitmapFrontEnd::addGraphic(const GraphicRef& graphic) {
    // A null graphic or one without a key is handed back without being stored.
    if (graphic && graphic->key) store(*graphic->key, graphic);
    return graphic;
}

void BitmapFrontEnd::store(const std::string& key, const GraphicRef& graphic) {
    auto it = _cache.find(key);
    if (it != _cache.end()) {
        // The same graphic under the same key changes nothing; going on would list its place twice
        // and record an addition that was none.
        if (it->second == graphic) return;
        // The graphic replaced is not destroyed; it is only no longer this cache's.
        detach(key, it->second);
        it->second = graphic;
    } else {
        _cache.emplace(key, graphic);
    }
    // Must be worked out before the push below, which would make it always false. A graphic stored
    // under "a" and then under "b" is a newcomer the first time only.
    const bool newcomer = std::none_of(graphic->_cachedIn.begin(), graphic->_cachedIn.end(),
                                       [this](const VorGraphic::CachedAt& at) { return at.cache == this; });
    graphic->_cachedIn.push_back({this, key});
    index(key, graphic->bitmap.get());
    // Kept only while at least one record is open.
    if (_records > 0) _recorded.push_back({key, graphic, newcomer});
}

void BitmapFrontEnd::detach(const std::string& key, const GraphicRef& graphic) {
    // Comes before the null check, so the index loses the key even when the entry held no graphic.
    unindex(key);
    if (!graphic) return;
    auto& places = graphic->_cachedIn;
    // Both cache and key must match: the graphic may have further places under other keys or in
    // other caches.
    auto at = std::find_if(places.begin(), places.end(),
                           [&](const VorGraphic::CachedAt& place) { return place.cache == this && place.key == key; });
    if (at != places.end()) places.erase(at);
}

void BitmapFrontEnd::index(const std::string& key, const BitmapData* bitmap) {
    _bitmapOfKey[key] = bitmap;
    // A key without a bitmap is noted in the first map only, so no search by bitmap can find it.
    if (bitmap) _keysByBitmap[bitmap].insert(key);
}

void BitmapFrontEnd::unindex(const std::string& key) {
    auto bitmapOf = _bitmapOfKey.find(key);
    if (bitmapOf == _bitmapOfKey.end()) return;
    // The bitmap noted at indexing time is used, not the graphic's present one, which may already
    // have been exchanged when bitmapChanged calls this.
    const BitmapData* bitmap = bitmapOf->second;
    _bitmapOfKey.erase(bitmapOf);
    auto keys = _keysByBitmap.find(bitmap);
    if (keys == _keysByBitmap.end()) return;
    keys->second.erase(key);
    // An empty set is dropped, which lets findKeyForBitmap take the first key of a set it finds
    // without testing it.
    if (keys->second.empty()) _keysByBitmap.erase(keys);
}

void BitmapFrontEnd::bitmapChanged(const std::string& key, const VorGraphic& graphic) {
    auto it = _cache.find(key);
    // The key may by now be free or belong to another graphic, whose index entry must not be
    // overwritten.
    if (it == _cache.end() || it->second.get() != &graphic) return;
    unindex(key);
    index(key, graphic.bitmap.get());
}

BitmapFrontEnd::GraphicRef BitmapFrontEnd::get(const OptString& key) const {
    if (!key) return nullptr;
    auto it = _cache.find(*key);
    return it == _cache.end() ? nullptr : it->second;
}

bool BitmapFrontEnd::checkCache(const OptString& key) const { return get(key) != nullptr; }

// Looks the bitmap up by identity, not by its pixels; if it is stored under several keys, the
// first of its set is returned.
BitmapFrontEnd::OptString BitmapFrontEnd::findKeyForBitmap(const Ref<BitmapData>& bmd) const {
    if (!bmd) return std::nullopt;
    ++_lookUpWork;
    auto keys = _keysByBitmap.find(bmd.get());
    if (keys == _keysByBitmap.end()) return std::nullopt;
    return *keys->second.begin();
}

std::string BitmapFrontEnd::getKeyForClass(const runtime::ClassInfo* cls) const {
    return cls ? cls->name() : std::string();
}

// The user's key wins over the system's. With "hero" given and unique false the result is "hero",
// even if that key is already in the cache; a unique request, or one with no key at all, goes
// through getUniqueKey.
std::string BitmapFrontEnd::generateKey(const OptString& systemKey, const OptString& userKey, bool unique) {
    OptString key = userKey ? userKey : systemKey;
    if (unique || !key) return getUniqueKey(key);
    return *key;
}

// Returns the base itself if it is free, otherwise the base with a number. The counter is shared
// by all bases: from 0, a taken "pixels" gives "pixels1", and a taken "hero" after that gives
// "hero2", if those are free. Nothing is reserved, so a free base is returned again until a
// graphic is stored under it.
std::string BitmapFrontEnd::getUniqueKey(const OptString& baseKey) {
    std::string base = baseKey.value_or("pixels");
    if (!checkCache(base)) return base;
    int32_t i = _lastUniqueKeyIndex;
    std::string candidate;
    do {
        i = Num::add(i, 1);
        candidate = base + std::to_string(i);
    } while (checkCache(candidate));
    _lastUniqueKeyIndex = i;
    return candidate;
}

// Appends the parts that are not null, in a fixed order with a label each, so that different cuts
// of one image get different keys. A frame size and a spacing on "hero" give
// "hero_FrameSize:x_y_Spaces:x_y".
std::string BitmapFrontEnd::getKeyWithSpacesAndBorders(const std::string& key,
                                                       const Ref<math::VorPoint>& frameSize,
                                                       const Ref<math::VorPoint>& frameSpacing,
                                                       const Ref<math::VorPoint>& frameBorder,
                                                       const Ref<math::VorRect>& region) const {
    std::string result = key;
    auto pair = [&](const char* label, double x, double y) {
        result += label + Num::format(x) + "_" + Num::format(y);
    };
    if (region) {
        pair("_Region:", region->x, region->y);
        result += "_" + Num::format(region->width) + "_" + Num::format(region->height);
    }
    if (frameSize) pair("_FrameSize:", frameSize->x, frameSize->y);
    if (frameSpacing) pair("_Spaces:", frameSpacing->x, frameSpacing->y);
    if (frameBorder) pair("_Border:", frameBorder->x, frameBorder->y);
    return result;
}

void BitmapFrontEnd::remove(const GraphicRef& graphic) { remove(graphic.get()); }

void BitmapFrontEnd::remove(VorGraphic* graphic) {
    // Passing the graphic along makes sure that an entry of the same key holding a different
    // graphic is left alone.
    if (graphic && graphic->key) removeEntry(*graphic->key, graphic);
}

void BitmapFrontEnd::removeByKey(const OptString& key) {
    // No graphic is named here, so whatever the key holds is removed, whether or not it is in use.
    if (key) removeEntry(*key, nullptr);
}

void BitmapFrontEnd::removeEntry(const std::string& key, const VorGraphic* only) {
    auto it = _cache.find(key);
    if (it == _cache.end()) return;
    // This reference keeps the graphic alive after the map entry is erased. It also keeps the key
    // valid, since callers may pass the string stored in the graphic itself.
    GraphicRef graphic = it->second;
    if (only && graphic.get() != only) return;
    platform::assets::Assets::cache().removeBitmapData(key);
    _cache.erase(it);
    // The graphic is out of the map and the index before destroy runs, so a bitmapChanged call for
    // this key would find no entry and do nothing.
    detach(key, graphic);
    if (graphic) graphic->destroy();
}

// Records may nest. The mark is the length of the shared list at this moment, and the caller must
// give it back to endRecord.
std::size_t BitmapFrontEnd::beginRecord() {
    ++_records;
    return _recorded.size();
}

std::vector<BitmapFrontEnd::Addition> BitmapFrontEnd::endRecord(std::size_t mark) {
    // Copies what was added since the mark. If the outer record starts at 0 and A is added, the
    // inner starts at 1; after B, the inner gets B and the outer A and B. A mark past the end
    // gives an empty list.
    std::vector<Addition> additions(_recorded.begin() + std::ptrdiff_t(std::min(mark, _recorded.size())),
                                    _recorded.end());
    if (_records > 0) --_records;
    // The list is emptied only when the last record closes, since the marks of outer records still
    // point into it.
    if (_records == 0) _recorded.clear();
    return additions;
}

void BitmapFrontEnd::giveBack(const std::vector<Addition>& additions, bool leftOut) {
    for (const Addition& addition : additions) {
        GraphicRef graphic = addition.graphic.lock();
        // Skips an addition whose graphic is gone, whose key now holds something else, or which is
        // meant to persist.
        if (!graphic || get(addition.key) != graphic || graphic->persist) continue;
        // With leftOut, a graphic that was new to this cache and has a single place goes even if
        // its use count is above 0. Otherwise it must be unused and marked for destruction on no
        // use.
        const bool own = leftOut && addition.newcomer && graphic->_cachedIn.size() == 1;
        if (own || (graphic->get_useCount() < 1 && graphic->get_destroyOnNoUse())) removeEntry(addition.key, graphic.get());
    }
}

void BitmapFrontEnd::removeIfNoUse(const GraphicRef& graphic) {
    if (graphic && graphic->get_useCount() == 0 && !graphic->persist) removeByKey(graphic->key);
}

// Returns a copy, so the loops below can remove entries while they walk it.
std::vector<std::string> BitmapFrontEnd::keys() const {
    std::vector<std::string> result;
    result.reserve(_cache.size());
    for (const auto& entry : _cache) result.push_back(entry.first);
    return result;
}

// Removes unused graphics without asking for destroyOnNoUse; clearUnused is the milder one and
// spares those with that flag off.
void BitmapFrontEnd::clearCache() {
    for (const std::string& key : keys()) {
        GraphicRef graphic = get(key);
        if (graphic && !graphic->persist && graphic->get_useCount() < 1) removeByKey(key);
    }
}

void BitmapFrontEnd::clearUnused() {
    for (const std::string& key : keys()) {
        GraphicRef graphic = get(key);
        if (graphic && graphic->get_useCount() < 1 && !graphic->persist && graphic->get_destroyOnNoUse())
            removeByKey(key);
    }
}

// Unlike the two clearing methods, this ignores both persist and the use count.
void BitmapFrontEnd::reset() {
    for (const std::string& key : keys()) removeByKey(key);
    // Its graphic is gone; the next request makes a new one.
    _whitePixel = nullptr;
}

// Selects by whether a graphic can be dumped, while undumpCache and onContext select by whether it
// is dumped now.
void BitmapFrontEnd::dumpCache() {
    for (const std::string& key : keys())
        if (GraphicRef graphic = get(key); graphic && graphic->get_canBeDumped()) graphic->dump();
}

void BitmapFrontEnd::undumpCache() {
    for (const std::string& key : keys())
        if (GraphicRef graphic = get(key); graphic && graphic->isDumped) graphic->undump();
}

void BitmapFrontEnd::onContext() {
    for (const std::string& key : keys())
        if (GraphicRef graphic = get(key); graphic && graphic->isDumped) graphic->onContext();
}

void BitmapFrontEnd::onAssetsReload() {
    for (const std::string& key : keys())
        if (GraphicRef graphic = get(key); graphic && graphic->get_canBeDumped()) graphic->onAssetsReload();
}

int32_t BitmapFrontEnd::get_maxTextureSize() const {
    // The driver can be asked only with a context present; without one, or if it reports 0 or
    // less, the default is used.
    if (!platform::gl::GL::hasContext()) return kDefaultMaxTextureSize;
    int32_t size = platform::gl::GL::getParameter(platform::gl::GL::MAX_TEXTURE_SIZE).asInt();
    return size > 0 ? size : kDefaultMaxTextureSize;
}

Ref<graphics::frames::VorFrame> BitmapFrontEnd::get_whitePixel() {
    if (!_whitePixel) {
        // Opaque white, made at the first request. As the key is asked to be unique, a
        // "whitePixels" already in the cache is not taken over.
        GraphicRef graphic = add(runtime::make<BitmapData>(10, 10, true, 0xFFFFFFFF), true, "whitePixels");
        // Keeps clearCache, clearUnused and giveBack from removing it; reset still does, and for
        // that reason clears the stored frame.
        graphic->persist = true;
        if (auto image = graphic->get_imageFrame()) _whitePixel = image->get_frame();
    }
    return _whitePixel;
}

runtime::ClassInfo& BitmapFrontEnd::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.BitmapFrontEnd", &runtime::Object::staticClassInfo());
        // Names only part of the class to the runtime: create, remove and the record calls are not
        // among the registered methods.
        runtime::ClassBuilder<BitmapFrontEnd>(i)
            .field("_lastUniqueKeyIndex", &BitmapFrontEnd::_lastUniqueKeyIndex)
            .property("maxTextureSize", &BitmapFrontEnd::get_maxTextureSize)
            .property("whitePixel", &BitmapFrontEnd::get_whitePixel)
            .method("add", &BitmapFrontEnd::add)
            .method("addGraphic", &BitmapFrontEnd::addGraphic)
            .method("get", &BitmapFrontEnd::get)
            .method("checkCache", &BitmapFrontEnd::checkCache)
            .method("getUniqueKey", &BitmapFrontEnd::getUniqueKey)
            .method("generateKey", &BitmapFrontEnd::generateKey)
            .method("removeByKey", &BitmapFrontEnd::removeByKey)
            .method("clearCache", &BitmapFrontEnd::clearCache)
            .method("clearUnused", &BitmapFrontEnd::clearUnused)
            .method("reset", &BitmapFrontEnd::reset)
            .method("dumpCache", &BitmapFrontEnd::dumpCache)
            .method("undumpCache", &BitmapFrontEnd::undumpCache)
            .method("onContext", &BitmapFrontEnd::onContext)
            .method("onAssetsReload", &BitmapFrontEnd::onAssetsReload)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
