#pragma once

#include <cstdint>
#include <optional>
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
class BitmapFrontEnd : public runtime::Object {
    RUNTIME_CLASS(BitmapFrontEnd)

public:
    using OptString = std::optional<std::string>;
    using GraphicRef = runtime::Ref<graphics::VorGraphic>;

    // The size reported when no GL context is current (tests and start-up run without one).
    static constexpr int32_t kDefaultMaxTextureSize = 4096;

    void construct();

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
    OptString findKeyForBitmap(const runtime::Ref<platform::display::BitmapData>& bmd) const;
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

    // The number of cached entries.
    size_t size() const { return _cache.size(); }

    std::unordered_map<std::string, GraphicRef> _cache;
    runtime::Ref<graphics::frames::VorFrame> _whitePixel;
    int32_t _lastUniqueKeyIndex = 0;

private:
    std::vector<std::string> keys() const;
    void removeEntry(const std::string& key, const graphics::VorGraphic* only);
};

}  // namespace voruda::system::frontEnds
