#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"

namespace runtime {
class ClassInfo;
}

namespace platform::display {
class BitmapData;
class Tilesheet;
}  // namespace platform::display

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::system::frontEnds {
class BitmapFrontEnd;
}

namespace voruda::graphics::frames {
class VorFrame;
class VorFramesCollection;
class VorFrameCollectionType;
class VorImageFrame;
class VorAtlasFrames;
}  // namespace voruda::graphics::frames

namespace voruda::graphics {

// An entry of the bitmap cache (VorG::bitmap): a bitmap under a key, where it came from (so it
// can be loaded again), the counters that decide when the cache drops it, and the frame
// collections cut from it. Graphics are made by the static factories, which return the cached
// graphic for their key when there is one. Destroying a graphic disposes its bitmap: the cache
// owns its bitmaps.
class VorGraphic : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorGraphic)

public:
    using OptString = std::optional<std::string>;
    using BitmapRef = runtime::Ref<platform::display::BitmapData>;
    using CollectionList = std::vector<runtime::Ref<frames::VorFramesCollection>>;

    VorGraphic();
    ~VorGraphic() override;

    static bool defaultPersist;

    // A null result when the asset does not exist or gives no bitmap.
    static runtime::Ref<VorGraphic> fromAssetKey(const std::string& source, bool unique = false,
                                                 OptString key = std::nullopt, bool cache = true);
    // bitmapClass: a BitmapData class constructed with the arguments 0 and 0.
    static runtime::Ref<VorGraphic> fromClass(const runtime::ClassInfo* source, bool unique = false,
                                              OptString key = std::nullopt, bool cache = true);
    static runtime::Ref<VorGraphic> fromBitmapData(const BitmapRef& source, bool unique = false,
                                                   OptString key = std::nullopt, bool cache = true);
    static runtime::Ref<VorGraphic> fromFrame(const runtime::Ref<frames::VorFrame>& source, bool unique = false,
                                              OptString key = std::nullopt, bool cache = true);
    static runtime::Ref<VorGraphic> fromFrames(const runtime::Ref<frames::VorFramesCollection>& source,
                                               bool unique = false, OptString key = std::nullopt);
    static runtime::Ref<VorGraphic> fromGraphic(const runtime::Ref<VorGraphic>& source, bool unique = false,
                                                OptString key = std::nullopt);
    // color: ARGB; the key holds it as a signed 32-bit number.
    static runtime::Ref<VorGraphic> fromRectangle(int32_t width, int32_t height, uint32_t color,
                                                  bool unique = false, OptString key = std::nullopt);
    static BitmapRef getBitmap(const BitmapRef& bitmap, bool unique = false);
    // Always a new graphic; with cache it is stored under key, replacing any graphic there.
    static runtime::Ref<VorGraphic> createGraphic(BitmapRef bitmap, const OptString& key, bool unique = false,
                                                  bool cache = true);

    void construct(OptString key, BitmapRef bitmap, std::optional<bool> persist = std::nullopt);

    void destroy() override;
    void dump();
    void undump();
    void onContext();
    void onAssetsReload();

    // A collection whose type is unset is not recorded.
    void addFrameCollection(const runtime::Ref<frames::VorFramesCollection>& collection);
    // Takes a collection out of the registry (a destroyed collection calls it), so later
    // look-ups never reach it; nothing when it is not recorded.
    void removeFrameCollection(const frames::VorFramesCollection* collection);
    // Created empty on first request; the type is then recorded once in frameCollectionTypes.
    CollectionList& getFramesCollections(const runtime::Ref<frames::VorFrameCollectionType>& type);
    // A new EMPTY frame of this graphic with a zero region and the given source size; a weak
    // size goes back to its pool.
    runtime::Ref<frames::VorFrame> getEmptyFrame(const runtime::Ref<math::VorPoint>& size);
    BitmapRef getBitmapFromSystem();

    bool get_canBeDumped() const { return assetsClass != nullptr || assetsKey.has_value(); }
    int32_t get_useCount() const { return _useCount; }
    int32_t set_useCount(int32_t value);
    // A user let go without being destroyed: counted out without the removal set_useCount makes
    // at 0, so the picture stays where it is until the cache's next clear finds it unused.
    void countOutDroppedUser() {
        if (_useCount > 0) --_useCount;
    }
    bool get_destroyOnNoUse() const { return _destroyOnNoUse; }
    bool set_destroyOnNoUse(bool value);
    runtime::Ref<frames::VorImageFrame> get_imageFrame();
    runtime::Ref<frames::VorAtlasFrames> get_atlasFrames();
    runtime::Ref<platform::display::Tilesheet> get_tilesheet();
    // Null is ignored.
    BitmapRef get_bitmap() const { return bitmap; }
    BitmapRef set_bitmap(BitmapRef value);

    std::string toString() const override;

    OptString key;
    // Written only through set_bitmap, which tells the caches holding the graphic (they index
    // their keys by bitmap).
    BitmapRef bitmap;
    int32_t width = 0;
    int32_t height = 0;
    OptString assetsKey;
    const runtime::ClassInfo* assetsClass = nullptr;
    bool persist = false;
    bool isDumped = false;
    // Types compare by value (same constructor, equal argument).
    // The registry: frameCollections[i] holds the collections of frameCollectionTypes[i], the
    // types in the order first recorded. Cleared by destroy.
    std::vector<runtime::Ref<frames::VorFrameCollectionType>> frameCollectionTypes;
    std::vector<CollectionList> frameCollections;
    bool unique = false;
    runtime::Ref<frames::VorImageFrame> _imageFrame;
    runtime::Ref<platform::display::Tilesheet> _tilesheet;
    int32_t _useCount = 0;
    bool _destroyOnNoUse = true;
    // Where the graphic is cached: each bitmap cache holding it with the key it is stored under
    // (one for each key), kept by the caches, which set_bitmap tells of a new bitmap.
    struct CachedAt {
        system::frontEnds::BitmapFrontEnd* cache = nullptr;
        std::string key;
    };
    std::vector<CachedAt> _cachedIn;

private:
    static BitmapRef newInstanceOf(const runtime::ClassInfo* bitmapClass);
};

}  // namespace voruda::graphics
