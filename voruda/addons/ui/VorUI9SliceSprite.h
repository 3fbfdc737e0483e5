#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/math/VorRect.h"
#include "voruda/util/VorColor.h"

namespace platform::display {
class BitmapData;
}

namespace voruda::addons::ui {

// A widget sprite whose image is a panel painted to any size from a small source image by
// nine-slice scaling: a grid x1, y1, x2, y2 (coordinates of the inner rectangle's corners)
// cuts the source into four corners (copied as they are), four edges (stretched or tiled
// along their length) and a middle (both ways).
//
// Paintings live in the engine's bitmap cache under "<id>_<grid>_<W>x<H>_<tile>_<smooth>", so
// equal panels share one bitmap. The nine source pieces live in a static section cache shared
// by every sprite and painting; each painting the sprites made themselves is counted under its
// paint id ("<id>_<grid>_(x: … | y: … | w: … | h: …)"), and the pieces it listed leave the
// section cache when the last sprite gives that painting up.
//
// The painting routines are static and paint into any bitmap. They share static scratch
// objects and so are not re-entrant (one thread; a painting never starts another).
//
// A source that resolves to no image makes the static painting routines fail with a
// runtime::Error naming the id before anything is cached or changed; the sprite itself shows the
// engine's fallback picture instead, keeps the panel's size, gives up its painting and warns
// once per source id. Source pieces are clamped to the image, so a grid
// that is empty, inverted or outside it paints what it can: an empty piece paints nothing and
// its destination keeps the panel's fill.
// A panel larger than the platform's bitmap limits (BitmapData::maxSide and maxPixels) is
// painted at the largest size of about its shape within them, once named in a warning, and
// stretched to its own size (scale and hitbox); resized within them again, it is drawn unscaled.
// A whole side for a bitmap from a size in pixels, truncated: NaN and sizes at or past the Int
// range become the largest Int.
int32_t nineSliceSide(double v);

class VorUI9SliceSprite : public VorUISprite {
    RUNTIME_CLASS(VorUI9SliceSprite)

public:
    using BitmapRef = runtime::Ref<platform::display::BitmapData>;
    using Grid = std::optional<std::vector<int32_t>>;

    // Tile flags, combined bitwise.
    static constexpr int32_t TILE_NONE = 0x00;
    static constexpr int32_t TILE_H = 0x10;
    static constexpr int32_t TILE_V = 0x01;
    static constexpr int32_t TILE_BOTH = 0x11;

    // What the section cache keeps per paint id.
    struct CacheRecord {
        int32_t useCount = 0;
        std::optional<std::vector<std::string>> subKeys;
    };

    // graphic: an asset id (text), a BitmapData (known by `id`) or a VorGraphic (known by its
    // key); null means VorUIAssets::IMG_CHROME. Only the rectangle's size is used. With
    // sizeOnly the size is set (ratio kept, at least 1) and nothing is painted until resize.
    void construct(double x, double y, const runtime::Value& graphic, const platform::geom::Rectangle& rect,
                   Grid slice9 = std::nullopt, int32_t tile = TILE_NONE, bool smooth = false,
                   const std::string& id = "", double ratio = -1, const runtime::Ref<math::VorPoint>& resizePoint = nullptr,
                   int32_t ratioAxis = RESIZE_RATIO_Y, bool sizeOnly = false,
                   util::VorColor color = util::VorColor(0xFFFFFFFFu));

    // Paints (or loads the cached painting of) the panel at w × h, each side at least 1.
    void resize(double w, double h) override;
    void destroy() override;

    // One sprite fewer on the painting; the last one purges its pieces.
    static void noLongerUsingCachedID(const std::string& id);
    static void purgeSections(const std::string& id);

    // Paints the panel into target at rc's size, its top left corner at (atX, atY) (rc's
    // position is not added), and answers the paint id; "" without painting for an absent grid.
    static std::string paintScale9(const BitmapRef& target, const std::string& id, const Grid& scale9,
                                   const runtime::Ref<math::VorRect>& rc, int32_t tile = TILE_NONE,
                                   bool smooth = false, const BitmapRef& raw = nullptr, double atX = 0,
                                   double atY = 0);
    static std::string makePaintScale9Id(const std::string& id, const Grid& scale9,
                                         const runtime::Ref<math::VorRect>& rc);
    // The nine regions of the map (by region name) in painting order, at (atX, atY). Truncates rc.
    static void paintCompoundBitmap(const BitmapRef& target, const std::string& id,
                                    const std::map<std::string, runtime::Ref<math::VorRect>>& rects,
                                    const runtime::Ref<math::VorRect>& rc, int32_t tile = TILE_NONE,
                                    bool smooth = false, const BitmapRef& raw = nullptr, double atX = 0,
                                    double atY = 0);
    // One region: the piece src of the source (cut once per section key while cached) into
    // dst. Truncates both rectangles.
    static void paintBitmapSection(const BitmapRef& target, const std::string& id,
                                   const runtime::Ref<math::VorRect>& src, const runtime::Ref<math::VorRect>& dst,
                                   BitmapRef srcBmp = nullptr, int32_t tile = TILE_NONE, bool smooth = false,
                                   const BitmapRef& raw = nullptr);
    // Fills rect of target with the bitmap, stretched along an untiled axis and repeated from
    // the left and top along a tiled one (the last copy cut at the far edge). Replaces pixels.
    // Painted in place: the only bitmap it makes is one tile, for a tiled fill.
    static void bitmapFillRect(const BitmapRef& target, const platform::geom::Rectangle& rect,
                               const BitmapRef& fillBmp, int32_t tile = TILE_NONE, bool smooth = false);
    // "x1,y1,x2,y2" (integers, "0x" hexadecimal allowed, a part with no number reads 0) as a
    // rectangle whose width and height hold x2 and y2; absent unless there are four parts.
    static std::optional<platform::geom::Rectangle> getRectFromString(const std::string& str);
    static std::optional<std::vector<int32_t>> getRectIntsFromString(const std::string& str);

    // Every static back to its start-up value, for test fixtures.
    static void reset();

    std::string paintScale9_id;
    Grid _slice9;
    int32_t _tile = TILE_NONE;
    bool _smooth = false;
    std::string _asset_id;
    BitmapRef _raw_pixels;

    static int32_t bitmapsCreated;
    static bool useSectionCache;
    static std::optional<std::map<std::string, BitmapRef>> sectionCache;
    static std::optional<std::map<std::string, CacheRecord>> cacheCounter;
    static std::optional<std::map<std::string, runtime::Ref<math::VorRect>>> _staticRects;
    // The source ids already named in a warning for loading no image.
    static std::set<std::string> warnedSources;

    // The size shrunk, where it must be, into the bitmap limits: each side at most the largest
    // side, and both scaled alike to the largest pixel count.
    static void fitBitmapLimits(int32_t& w, int32_t& h);

private:
    void showFallback(double w, double h);
    // Painted smaller than its size and stretched, and named in a warning for it.
    bool _stretched = false;
    bool _warnedTooLarge = false;
    static std::string sectionKey(const std::string& id, const math::VorRect& r);
    std::string cacheKey(int32_t w, int32_t h) const;
};

}  // namespace voruda::addons::ui
