#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace runtime {
class ClassInfo;
}

namespace platform::display {
class BitmapData;
}

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::graphics {
class VorGraphic;
namespace frames {
class VorFrame;
}
}  // namespace voruda::graphics

namespace voruda::system::frontEnds {

// The engine's bitmap cache, VorG::bitmap: text keys to cached graphics. The cache owns what it
// holds: removing a graphic destroys it. The sweeps walk a copy of the key list, so removing
// entries while they run is safe; their order is unspecified.
//
// Beside the map the cache keeps an index of its keys by the bitmap their graphic holds, changed
// with every entry stored or removed and told by a cached graphic whose bitmap changes
// (VorGraphic::set_bitmap, the only writer of a graphic's bitmap), so that findKeyForBitmap is
// one look-up, not a walk of the cache. Of several keys whose graphics hold one bitmap it answers
// the least in text order, whatever the map's order. A bitmap is known by its address: every one
// the index names is held by a cached graphic, so no address in it belongs to a freed bitmap.
class BitmapFrontEnd : public runtime::Object {
    RUNTIME_CLASS(BitmapFrontEnd)

public:
    using OptString = std::optional<std::string>;
    using GraphicRef = runtime::Ref<graphics::VorGraphic>;
    using Entries = std::unordered_map<std::string, GraphicRef>;
    // A key stored while a record was open, with the graphic stored under it and whether the
    // graphic came to this cache then (was cached under no other key of it).
    struct Addition {
        std::string key;
        runtime::WeakRef<graphics::VorGraphic> graphic;
        bool newcomer = false;
    };

    // The size reported when no GL context is current (tests and start-up run without one).
    static constexpr int32_t kDefaultMaxTextureSize = 4096;

    void construct();
    ~BitmapFrontEnd() override;

    GraphicRef create(int32_t width, int32_t height, uint32_t color, bool unique = false,
                      OptString key = std::nullopt);
    // A VorGraphic, a BitmapData, or any other value whose text is an asset id; null when the
    // source yields no bitmap.
    GraphicRef add(const runtime::Value& graphic, bool unique = false, OptString key = std::nullopt);
    // Replaces (without destroying) a graphic stored under the same key. A graphic without key
    // is not stored.
    GraphicRef addGraphic(const GraphicRef& graphic);
    GraphicRef get(const OptString& key) const;
    bool checkCache(const OptString& key) const;
    // The least key whose graphic holds that very bitmap, or none.
    OptString findKeyForBitmap(const runtime::Ref<platform::display::BitmapData>& bmd) const;
    // The entries findKeyForBitmap has compared with the bitmap asked for, over every call (one
    // a call through the index; a walk would count each entry it passed): the work of its
    // look-ups, for the tests of their cost.
    std::size_t lookUpWork() const { return _lookUpWork; }
    std::string getKeyForClass(const runtime::ClassInfo* cls) const;
    // The user key when given, else the system key; made unique when asked or when none.
    std::string generateKey(const OptString& systemKey, const OptString& userKey, bool unique = false);
    std::string getUniqueKey(const OptString& baseKey = std::nullopt);
    std::string getKeyWithSpacesAndBorders(const std::string& key,
                                           const runtime::Ref<math::VorPoint>& frameSize = nullptr,
                                           const runtime::Ref<math::VorPoint>& frameSpacing = nullptr,
                                           const runtime::Ref<math::VorPoint>& frameBorder = nullptr,
                                           const runtime::Ref<math::VorRect>& region = nullptr) const;
    // Removes the entry only when it holds this very graphic; a newer graphic stored under the
    // same key stays.
    void remove(const GraphicRef& graphic);
    void remove(graphics::VorGraphic* graphic);
    void removeByKey(const OptString& key);
    void removeIfNoUse(const GraphicRef& graphic);
    void clearCache();
    void clearUnused();
    // Removes every graphic, persistent or not, and drops the white frame with its graphic.
    void reset();
    void dumpCache();
    void undumpCache();
    void onContext();
    void onAssetsReload();

    int32_t get_maxTextureSize() const;
    runtime::Ref<graphics::frames::VorFrame> get_whitePixel();

    // The number of cached entries, and the entries themselves (changed only through the
    // operations above, which keep the index with them).
    size_t size() const { return _cache.size(); }
    const Entries& entries() const { return _cache; }

    // The bitmap of the graphic cached under `key` changed: the key moves in the index to the
    // graphic's present bitmap. Only VorGraphic::set_bitmap calls it.
    void bitmapChanged(const std::string& key, const graphics::VorGraphic& graphic);

    // Records the keys stored while it is open (records nest, each seeing every key stored
    // during it): what a step made, to be given back when the step is given up. `endRecord`
    // closes the record opened at the mark and gives its additions.
    std::size_t beginRecord();
    std::vector<Addition> endRecord(std::size_t mark);
    // Removes at once each addition's entry that still holds the graphic recorded, unless it is
    // persistent, when the next clearUnused would (nothing uses it and it goes when unused);
    // and, when what the step built is all left out, one that came to the cache with the step,
    // cached under that key alone, whatever uses it still count (a part-built widget let go of
    // without being destroyed leaves its use behind).
    void giveBack(const std::vector<Addition>& additions, bool leftOut = true);

    runtime::Ref<graphics::frames::VorFrame> _whitePixel;
    int32_t _lastUniqueKeyIndex = 0;

private:
    std::vector<std::string> keys() const;
    void removeEntry(const std::string& key, const graphics::VorGraphic* only);
    void store(const std::string& key, const GraphicRef& graphic);
    // Takes the key out of the index and out of the graphic's list of where it is cached.
    void detach(const std::string& key, const GraphicRef& graphic);
    void index(const std::string& key, const platform::display::BitmapData* bitmap);
    void unindex(const std::string& key);

    Entries _cache;
    // The keys by the bitmap their graphic holds (as stored, or as set_bitmap last told), and
    // each key's. Every bitmap named here is alive: the graphic cached under the key holds it.
    std::unordered_map<const platform::display::BitmapData*, std::set<std::string>> _keysByBitmap;
    std::unordered_map<std::string, const platform::display::BitmapData*> _bitmapOfKey;
    // The keys stored while records are open, and how many are open.
    std::vector<Addition> _recorded;
    int _records = 0;
    mutable std::size_t _lookUpWork = 0;
};

}  // namespace voruda::system::frontEnds
