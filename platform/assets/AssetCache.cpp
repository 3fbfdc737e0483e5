/*
 * Keeps shared objects in three separate maps, so a bitmap and a font may have the same id without
 * clashing. The getters and setters go through two templates that settle what a miss and a null
 * object mean.
 */
#include "platform/assets/AssetCache.h"

namespace platform::assets {

using runtime::Ref;

namespace {

template <class T>
Ref<T> lookup(const std::unordered_map<std::string, Ref<T>>& map, const std::string& id) {
    // Uses find, not the index operator, which would insert a null entry on a miss.
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

// A null object is never kept: a later lookup would take it for a cached answer.
template <class T>
void keep(std::unordered_map<std::string, Ref<T>>& map, const std::string& id, Ref<T> object) {
    if (object) map[id] = std::move(object);
    else map.erase(id);
}

}  // namespace

Ref<display::BitmapData> AssetCache::getBitmapData(const std::string& id) const { return lookup(bitmapData_, id); }

void AssetCache::setBitmapData(const std::string& id, Ref<display::BitmapData> bitmap) {
    keep(bitmapData_, id, std::move(bitmap));
}

void AssetCache::removeBitmapData(const std::string& id) { bitmapData_.erase(id); }

Ref<text::Font> AssetCache::getFont(const std::string& id) const { return lookup(fonts_, id); }

void AssetCache::setFont(const std::string& id, Ref<text::Font> font) { keep(fonts_, id, std::move(font)); }

void AssetCache::removeFont(const std::string& id) { fonts_.erase(id); }

Ref<media::Sound> AssetCache::getSound(const std::string& id) const { return lookup(sounds_, id); }

void AssetCache::setSound(const std::string& id, Ref<media::Sound> sound) { keep(sounds_, id, std::move(sound)); }

void AssetCache::removeSound(const std::string& id) { sounds_.erase(id); }

// Neither this nor the setters look at `enabled`; the registry's fetch checks it before it reads
// or fills the maps.
void AssetCache::clear() {
    bitmapData_.clear();
    fonts_.clear();
    sounds_.clear();
}

}  // namespace platform::assets
