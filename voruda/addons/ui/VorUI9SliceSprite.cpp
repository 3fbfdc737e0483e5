/*
 * Paints a panel of any size from a small source bitmap, cut by a grid into nine regions: corners
 * keep their size, edges and middle are stretched or tiled to fill the rest. resize first asks the
 * bitmap cache for a finished picture and otherwise paints through paintScale9,
 * paintCompoundBitmap, paintBitmapSection and bitmapFillRect, each handing smaller rectangles to
 * the next. Cut pieces are shared by all sprites in sectionCache, and cacheCounter records which
 * painting listed which pieces and how many sprites use it, so that the last release can drop
 * them. The painting steps also share static scratch rectangles, which a call overwrites, so a
 * reference to one must not be kept across paintings.
 */
#include "voruda/addons/ui/VorUI9SliceSprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "runtime/Str.h"
#include "runtime/Trace.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::addons::ui {

using platform::display::BitmapData;
using platform::geom::Rectangle;
using runtime::Num;
using runtime::Ref;
using runtime::Value;

// Counts the pieces cut out of sources in paintBitmapSection; the panel bitmaps made by resize are
// not included.
int32_t VorUI9SliceSprite::bitmapsCreated = 0;
// When false, paintBitmapSection cuts its piece anew on each call and neither reads nor fills
// sectionCache.
bool VorUI9SliceSprite::useSectionCache = true;
// Cut pieces by sectionKey. Like the two maps below it stays unset until a painting needs it, so
// users must test it before use.
std::optional<std::map<std::string, VorUI9SliceSprite::BitmapRef>> VorUI9SliceSprite::sectionCache;
// Use count and section keys of each painting, by the id from makePaintScale9Id.
std::optional<std::map<std::string, VorUI9SliceSprite::CacheRecord>> VorUI9SliceSprite::cacheCounter;
// The nine source rectangles, rewritten by each paintScale9 call and only valid until the next
// one.
std::optional<std::map<std::string, Ref<math::VorRect>>> VorUI9SliceSprite::_staticRects;
// Asset ids already reported as no image, so that each is logged once, whichever sprite meets it.
std::set<std::string> VorUI9SliceSprite::warnedSources;

namespace {

// The region names in the order the section keys of a painting are listed.
constexpr const char* kNineSliceRegions[] = {"top.left", "top",         "top.right", "left",        "middle",
                                             "right",    "bottom.left", "bottom",    "bottom.right"};

// Scratch objects every painting reuses.
struct NineSliceScratch {
    platform::geom::Point point;
    platform::geom::Matrix matrix;
    // target holds the whole panel's rectangle during a painting while destination is rewritten
    // for each region, so the two must stay separate objects.
    Ref<math::VorRect> target;
    Ref<math::VorRect> destination;
};

// Gives out the owning pointer itself, so that reset can drop the scratch objects and
// nineSliceScratch can make them again on next use.
std::unique_ptr<NineSliceScratch>& nineSliceScratchSlot() {
    static std::unique_ptr<NineSliceScratch> scratch;
    return scratch;
}

NineSliceScratch& nineSliceScratch() {
    auto& slot = nineSliceScratchSlot();
    if (!slot) {
        slot = std::make_unique<NineSliceScratch>();
        slot->target = math::VorRect::get();
        slot->destination = math::VorRect::get();
    }
    return *slot;
}

// Gives "4,4,7,7" for that grid, "null" for an unset one and an empty text for an empty one; the
// text becomes part of the cache keys.
std::string nineSliceGridText(const VorUI9SliceSprite::Grid& grid) {
    if (!grid) return "null";
    std::string text;
    for (std::size_t i = 0; i < grid->size(); ++i) text += (i ? "," : "") + Num::format((*grid)[i]);
    return text;
}

// Changes the caller's rectangle in place, which is why ids built from a rectangle have to be made
// before it passes through here.
void nineSliceTruncate(math::VorRect& r) {
    r.x = Num::toInt(r.x);
    r.y = Num::toInt(r.y);
    r.width = Num::toInt(r.width);
    r.height = Num::toInt(r.height);
}

// The part of r inside a w × h image; a negative side counts as 0.
void nineSliceClamp(math::VorRect& r, double w, double h) {
    // An x of -2 with a width of 5 gives left 0 and right 3, so 3 columns remain. A rectangle
    // wholly outside ends with a side of 0.
    double left = std::clamp(r.x, 0.0, w), top = std::clamp(r.y, 0.0, h);
    double right = std::clamp(r.x + std::max(r.width, 0.0), left, w);
    double bottom = std::clamp(r.y + std::max(r.height, 0.0), top, h);
    r.x = left;
    r.y = top;
    r.width = right - left;
    r.height = bottom - top;
}

[[noreturn]] void nineSliceNoSource(const std::string& id) {
    throw runtime::Error("VorUI9SliceSprite: the source \"" + id + "\" is no image");
}

// A bitmap passed in wins over the lookup by id, which saves a second lookup. With neither there
// is nothing to paint and it throws; resize tests the source beforehand and shows a fallback
// instead.
VorUI9SliceSprite::BitmapRef nineSliceSource(const std::string& id, const VorUI9SliceSprite::BitmapRef& raw) {
    auto bmp = raw ? raw : U::getBmp(Value(id));
    if (!bmp) nineSliceNoSource(id);
    return bmp;
}

}  // namespace

// The test is negated so that NaN, for which each comparison is false, also gives the largest
// int32 value, as do sizes too large for one.
int32_t nineSliceSide(double v) {
    if (!(v < double(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
    return Num::toInt(v);
}

// Stores grid, tile flags, smoothing, source and resize rules before the first resize, because
// that call reads them all. The source is either a name, looked up at painting time, or a bitmap
// kept in _raw_pixels with an id that stands for it in the cache keys.
void VorUI9SliceSprite::construct(double x_, double y_, const Value& graphic_, const Rectangle& rect, Grid slice9,
                                  int32_t tile, bool smooth, const std::string& id, double ratio,
                                  const Ref<math::VorPoint>& resizePoint, int32_t ratioAxis, bool sizeOnly,
                                  util::VorColor color_) {
    // An empty id means that the sprite holds no counted painting; releasing it finds no record
    // and does nothing.
    paintScale9_id.clear();
    _tile = TILE_NONE;
    _smooth = false;
    _asset_id.clear();
    _raw_pixels = nullptr;
    VorUISprite::construct(x_, y_);
    set_color(color_);
    _slice9 = std::move(slice9);
    _tile = tile;
    _smooth = smooth;
    if (graphic_.isNull()) {
        _asset_id = VorUIAssets::IMG_CHROME;
    } else if (graphic_.isString()) {
        _asset_id = graphic_.asString();
    } else if (auto bmp = graphic_.as<BitmapData>()) {
        // The id must identify these pixels: both cacheKey and sectionKey are built from it and
        // not from the bitmap, so two bitmaps under one id would share pictures.
        _asset_id = id;
        _raw_pixels = bmp;
    } else if (auto cached = graphic_.as<graphics::VorGraphic>()) {
        _asset_id = cached->key.value_or("");
        _raw_pixels = cached->bitmap;
    }
    set_resize_ratio(ratio);
    resize_ratio_axis = ratioAxis;
    if (resizePoint) set_resize_point(resizePoint);
    // Takes on the size without painting; a later resize makes the picture. The ratio is applied
    // here too, so both branches follow the same size rule.
    if (sizeOnly) {
        auto size = U::applyResize(resize_ratio, resize_ratio_axis, rect.width, rect.height);
        set_width(size->x);
        set_height(size->y);
    } else {
        resize(rect.width, rect.height);
    }
}

// Names everything that changes the painted pixels: source, grid, size, tile flags and smoothing.
// A source "panel" at 100 by 20 starts with "panel_4,4,7,7_100x20_". A new setting that affects
// the painting has to be added here, or a stale picture would be found.
std::string VorUI9SliceSprite::cacheKey(int32_t w, int32_t h) const {
    return _asset_id + "_" + nineSliceGridText(_slice9) + "_" + Num::format(w) + "x" + Num::format(h) + "_" +
           Num::format(_tile) + "_" + (_smooth ? "true" : "false");
}

void VorUI9SliceSprite::resize(double w, double h) {
    VorUI::makePictures(*this, "resize", [&] {
        // Whole parts below 1 (and NaN) give 1; a huge size stays huge, for the platform to refuse.
        if (!(std::trunc(w) >= 1)) w = 1;
        if (!(std::trunc(h) >= 1)) h = 1;
        // Read before the picture changes, as keepResizePoint at the end needs the old size.
        double oldWidth = get_width(), oldHeight = get_height();
        auto size = U::applyResize(resize_ratio, resize_ratio_axis, w, h);
        w = size->x;
        h = size->y;
        int32_t W = nineSliceSide(w), H = nineSliceSide(h);
        // The default is stored back in the field, so the cache key, the painting id and the
        // painting itself use the same grid. It cuts columns at 4 and 7 and rows at 4 and 7.
        if (!_slice9 || _slice9->empty()) _slice9 = std::vector<int32_t>{4, 4, 7, 7};
        // A panel larger than a bitmap may be is painted at the largest size of its shape that one
        // may have, and stretched to its own (a drop-down of a thousand items still opens).
        const int32_t askedW = W, askedH = H;
        // From here on W and H are the size of the bitmap, while askedW and askedH keep the size
        // the panel has to show.
        fitBitmapLimits(W, H);
        const bool stretched = W != askedW || H != askedH;
        if (stretched) {
            // The painting rectangle is made from w and h, so they must follow the reduced bitmap
            // size.
            w = W;
            h = H;
            if (!_warnedTooLarge)
                runtime::Trace::trace(Value("Warning: VorUI9SliceSprite: a panel of " + std::to_string(askedW) + " x " +
                                            std::to_string(askedH) + " passes the bitmap limits; \"" + _asset_id +
                                            "\" is painted at " + std::to_string(W) + " x " + std::to_string(H) +
                                            " and stretched"),
                                      {"voruda/addons/ui/VorUI9SliceSprite.cpp", __LINE__, "VorUI9SliceSprite", "resize",
                                       {}});
            _warnedTooLarge = true;
        }
        std::string key = cacheKey(W, H);

        // Looked up once for the whole painting.
        BitmapRef source;
        // A picture already cached under this key is used as it is, without touching the source or
        // the section cache.
        if (VorG::bitmap && VorG::bitmap->checkCache(key)) {
            loadGraphic(Value(key), false, W, H);
        } else if (!(source = _raw_pixels ? _raw_pixels : U::getBmp(Value(_asset_id)))) {
            showFallback(w, h);
        } else {
            letGoOfPicture(*this, key);
            auto bmp = runtime::make<BitmapData>(W, H);
            auto& rc = nineSliceScratch().target;
            // w and h may still have fractions here; paintCompoundBitmap cuts them off later, in
            // this same object.
            rc->set(0, 0, w, h);
            // Built from the same untruncated rectangle that paintScale9 uses for its own id, so
            // the two can be compared.
            std::string id = makePaintScale9Id(_asset_id, _slice9, rc);
            if (id != paintScale9_id) {
                std::string oldId = paintScale9_id;
                // The new painting is made before the old id is released. With the same source and
                // grid it needs the same pieces, and it can still take them from sectionCache.
                paintScale9_id = paintScale9(bmp, _asset_id, _slice9, rc, _tile, _smooth, source);
                if (cacheCounter) {
                    // paintScale9 only creates the record; this sprite's use of it is added here
                    // and taken back by noLongerUsingCachedID.
                    auto it = cacheCounter->find(paintScale9_id);
                    if (it != cacheCounter->end()) ++it->second.useCount;
                }
                noLongerUsingCachedID(oldId);
            } else {
                // The same painting as this sprite's own (its bitmap dropped by the cache, or only
                // the tile flags or the smoothing changed): painted again, counted once already.
                paintScale9(bmp, _asset_id, _slice9, rc, _tile, _smooth, source);
            }
            // Handed over under the key that checkCache was asked for above.
            loadGraphic(Value(bmp), false, bmp->get_width(), bmp->get_height(), false, key);
        }
        if (stretched && scale) {
            // Each axis gets its own factor: a panel asked 16384 wide and painted 8192 wide is
            // scaled by 2 across, whatever its height needs.
            scale->set(double(askedW) / W, double(askedH) / H);
            updateHitbox();
            // Remembers that the scale was set here, so that a later resize within the limits puts
            // it back to 1 only after such a stretch and otherwise leaves the scale alone.
            _stretched = true;
        } else if (_stretched && scale) {
            // Back within the limits: drawn at its size again.
            scale->set(1, 1);
            updateHitbox();
            _stretched = false;
        }
        keepResizePoint(oldWidth, oldHeight);
    });
}

// Reduces w and h in place until they meet both the side limit and the pixel limit. Each side is
// clamped on its own, which may change the shape; the separate scale factors in resize make up for
// that.
void VorUI9SliceSprite::fitBitmapLimits(int32_t& w, int32_t& h) {
    const int32_t side = BitmapData::maxSide();
    const int64_t pixels = BitmapData::maxPixels();
    w = std::clamp(w, 1, side);
    h = std::clamp(h, 1, side);
    // The product is taken in 64 bits, since two large int32 sides would overflow.
    if (int64_t(w) * h <= pixels) return;
    // The square root spreads the reduction over both sides. With a limit of 1,000,000 pixels,
    // 4000 by 1000 gives a factor of 0.5 and so 2000 by 500.
    const double shrink = std::sqrt(double(pixels) / (double(w) * double(h)));
    // Raising a side to 1 can leave the product too large: 1 by 4,000,000 under that limit becomes
    // 1 by 2,000,000. The loop below then shortens the longer side until it fits.
    w = std::max(1, int32_t(std::floor(w * shrink)));
    h = std::max(1, int32_t(std::floor(h * shrink)));
    while (int64_t(w) * h > pixels) (w > h ? w : h) -= 1;
}

// Stands in for a painting when the source gives no bitmap: logs the id once, gives up the
// sprite's former painting and shows the default logo at the panel's size.
void VorUI9SliceSprite::showFallback(double w, double h) {
    if (warnedSources.insert(_asset_id).second)
        runtime::Trace::trace(Value("Warning: VorUI9SliceSprite: the source \"" + _asset_id + "\" is no image"),
                              {"voruda/addons/ui/VorUI9SliceSprite.cpp", __LINE__, "VorUI9SliceSprite", "resize", {}});
    std::string oldId = std::move(paintScale9_id);
    // A moved-from string has no promised content, so it is cleared explicitly; the next resize or
    // destroy then has nothing to release twice.
    paintScale9_id.clear();
    noLongerUsingCachedID(oldId);
    loadGraphic(Value(std::string(DEFAULT_LOGO)));
    set_width(w);
    set_height(h);
}

void VorUI9SliceSprite::destroy() {
    // Cleared first, so a second destroy releases nothing more.
    std::string id = std::move(paintScale9_id);
    paintScale9_id.clear();
    noLongerUsingCachedID(id);
    VorUISprite::destroy();
}

// Takes back one use of a painting and drops its pieces when no use is left. An empty or unknown
// id is ignored.
void VorUI9SliceSprite::noLongerUsingCachedID(const std::string& id) {
    if (!cacheCounter) return;
    auto it = cacheCounter->find(id);
    if (it == cacheCounter->end()) return;
    if (--it->second.useCount < 1) purgeSections(id);
}

// Forgets a painting whatever its use count. Paintings of one source and grid list the same
// pieces, so this may erase some that another record names; the next painting then just cuts them
// again, because finished panels hold their own pixels.
void VorUI9SliceSprite::purgeSections(const std::string& id) {
    if (!cacheCounter) return;
    auto it = cacheCounter->find(id);
    if (it == cacheCounter->end()) return;
    if (sectionCache && it->second.subKeys)
        for (const auto& subKey : *it->second.subKeys) sectionCache->erase(subKey);
    it->second.subKeys.reset();
    // With the record gone, the next painting of this id lists its section keys afresh.
    cacheCounter->erase(it);
}

// The rectangle (4, 0, 3, 4) of "panel" gives "panel_4_0_3_4_". The key for the record and the key
// for the cache agree only if both callers pass whole, clamped values.
std::string VorUI9SliceSprite::sectionKey(const std::string& id, const math::VorRect& r) {
    return id + "_" + Num::format(r.x) + "_" + Num::format(r.y) + "_" + Num::format(r.width) + "_" +
           Num::format(r.height) + "_";
}

// Identifies a painting by source, grid and target rectangle. Tile flags and smoothing are left
// out, because the pieces are cut unscaled and do not depend on them; cacheKey adds them for the
// finished picture.
std::string VorUI9SliceSprite::makePaintScale9Id(const std::string& id, const Grid& scale9, const Ref<math::VorRect>& rc) {
    std::vector<Ref<util::LabelValuePair>> pairs;
    if (rc) {
        pairs = {util::LabelValuePair::weak("x", Value(rc->x)), util::LabelValuePair::weak("y", Value(rc->y)),
                 util::LabelValuePair::weak("w", Value(rc->width)), util::LabelValuePair::weak("h", Value(rc->height))};
    }
    return id + "_" + nineSliceGridText(scale9) + "_" + util::VorStringUtil::getDebugString(pairs);
}

// Turns the grid into nine source rectangles, records their section keys and paints them into
// target at atX, atY. Returns the painting's id, for which the caller has to count its use, or an
// empty text if target, grid or rectangle is missing.
std::string VorUI9SliceSprite::paintScale9(const BitmapRef& target, const std::string& id, const Grid& scale9,
                                           const Ref<math::VorRect>& rc, int32_t tile, bool smooth,
                                           const BitmapRef& raw, double atX, double atY) {
    if (!scale9 || !target || !rc) return "";
    auto source = nineSliceSource(id, raw);
    double W = source->get_width(), H = source->get_height();
    // A grid with fewer than four numbers reads 0 for the rest.
    auto at = [&](std::size_t i) { return i < scale9->size() ? double((*scale9)[i]) : 0.0; };
    double x1 = at(0), y1 = at(1), x2 = at(2), y2 = at(3);

    if (!_staticRects) {
        _staticRects.emplace();
        for (const char* region : kNineSliceRegions) (*_staticRects)[region] = math::VorRect::get();
    }
    auto& rects = *_staticRects;
    // The grid holds positions, not sizes: x1 and x2 are the column cuts, y1 and y2 the row cuts.
    // For a 10 by 10 source and 4,4,7,7, "top" is (4, 0, 3, 4), "middle" (4, 4, 3, 3) and
    // "bottom.right" (7, 7, 3, 3).
    rects["top.left"]->set(0, 0, x1, y1);
    rects["top"]->set(x1, 0, x2 - x1, y1);
    rects["top.right"]->set(x2, 0, W - x2, y1);
    rects["left"]->set(0, y1, x1, y2 - y1);
    rects["middle"]->set(x1, y1, x2 - x1, y2 - y1);
    rects["right"]->set(x2, y1, W - x2, y2 - y1);
    rects["bottom.left"]->set(0, y2, x1, H - y2);
    rects["bottom"]->set(x1, y2, x2 - x1, H - y2);
    rects["bottom.right"]->set(x2, y2, W - x2, H - y2);
    // Cuts that lie outside the source are pulled in. On a source 10 wide with x2 at 12, the right
    // column gets width 0 and is not painted, and a middle starting at 4 becomes 6 wide instead of
    // 8.
    for (const char* region : kNineSliceRegions) nineSliceClamp(*rects[region], W, H);

    if (!cacheCounter) cacheCounter.emplace();
    // Must come before paintCompoundBitmap, which truncates rc: a width of 100.6 would otherwise
    // give another id than the one resize compares.
    std::string paintId = makePaintScale9Id(id, scale9, rc);
    if (!cacheCounter->count(paintId)) {
        CacheRecord record;
        record.subKeys.emplace();
        // The rectangles are whole and clamped by now, so these are the keys paintBitmapSection
        // will store under. An empty region's key is listed too, but erasing a key that was not
        // stored does no harm.
        for (const char* region : kNineSliceRegions) record.subKeys->push_back(sectionKey(id, *rects[region]));
        (*cacheCounter)[paintId] = std::move(record);
    }
    paintCompoundBitmap(target, id, rects, rc, tile, smooth, raw, atX, atY);
    return paintId;
}

// Places the regions in a panel of rc's size: corners at the four ends, edges between them, middle
// in what remains. Only the width and height of rc count; the position comes from atX and atY.
void VorUI9SliceSprite::paintCompoundBitmap(const BitmapRef& target, const std::string& id,
                                            const std::map<std::string, Ref<math::VorRect>>& rects,
                                            const Ref<math::VorRect>& rc, int32_t tile, bool smooth,
                                            const BitmapRef& raw, double atX, double atY) {
    if (!rc) return;
    nineSliceTruncate(*rc);
    // A region absent from the map counts as size 0 and is skipped, so its neighbours extend over
    // its place.
    auto region = [&](const char* name) -> Ref<math::VorRect> {
        auto it = rects.find(name);
        return it == rects.end() ? nullptr : it->second;
    };
    auto size = [&](const char* name, bool width) {
        auto r = region(name);
        return r ? (width ? r->width : r->height) : 0.0;
    };
    double tlW = size("top.left", true), tlH = size("top.left", false);
    double trW = size("top.right", true), trH = size("top.right", false);
    double blW = size("bottom.left", true), blH = size("bottom.left", false);
    double brW = size("bottom.right", true), brH = size("bottom.right", false);
    double tH = size("top", false), bH = size("bottom", false);
    double lW = size("left", true), rW = size("right", true);
    double w = rc->width, h = rc->height;

    struct Placement {
        const char* name;
        double x, y, w, h;
        int32_t flags;
    };
    // An edge tiles only along its length and corners not at all. For the 10 by 10 source above in
    // a 100 by 50 panel, "top" is 100 - 4 - 3 = 93 wide and "middle" 93 by 43. In a panel 5 wide
    // "top" gets -2 and paints nothing, while the right corners, listed later, cover part of the
    // left ones.
    const Placement placements[] = {
        {"top.left", 0, 0, tlW, tlH, TILE_NONE},
        {"top.right", w - trW, 0, trW, trH, TILE_NONE},
        {"top", tlW, 0, w - tlW - trW, tH, tile & TILE_H},
        {"bottom.left", 0, h - blH, blW, blH, TILE_NONE},
        {"bottom.right", w - brW, h - brH, brW, brH, TILE_NONE},
        {"bottom", blW, h - bH, w - blW - brW, bH, tile & TILE_H},
        {"left", 0, tlH, lW, h - tlH - blH, tile & TILE_V},
        {"right", w - rW, trH, rW, h - tlH - blH, tile & TILE_V},
        {"middle", lW, tH, w - lW - rW, h - tH - bH, tile},
    };
    auto& dst = nineSliceScratch().destination;
    for (const auto& p : placements) {
        auto src = region(p.name);
        if (!src) continue;
        dst->set(atX + p.x, atY + p.y, p.w, p.h);
        paintBitmapSection(target, id, src, dst, nullptr, p.flags, smooth, raw);
    }
}

// Cuts one region out of the source, or takes it from sectionCache, and fills dst with it. Both
// rectangles are truncated and src is clamped in place, so the caller sees them changed.
void VorUI9SliceSprite::paintBitmapSection(const BitmapRef& target, const std::string& id,
                                           const Ref<math::VorRect>& src, const Ref<math::VorRect>& dst,
                                           BitmapRef srcBmp, int32_t tile, bool smooth, const BitmapRef& raw) {
    if (!src || !dst) return;
    if (!srcBmp) srcBmp = nineSliceSource(id, raw);
    nineSliceTruncate(*src);
    nineSliceTruncate(*dst);
    // The cut must lie inside the source, and the key below must be made from the clamped values
    // to match those listed by paintScale9.
    nineSliceClamp(*src, srcBmp->get_width(), srcBmp->get_height());
    // An empty piece paints nothing: its destination keeps what the target holds.
    if (src->width <= 0 || src->height <= 0) return;

    BitmapRef piece;
    std::string key;
    if (useSectionCache) {
        if (!sectionCache) sectionCache.emplace();
        key = sectionKey(id, *src);
        auto it = sectionCache->find(key);
        if (it != sectionCache->end()) piece = it->second;
    }
    if (!piece) {
        piece = runtime::make<BitmapData>(Num::toInt(src->width), Num::toInt(src->height), true);
        auto& origin = nineSliceScratch().point;
        // bitmapFillRect uses the same scratch point, so it has to be set before each cut.
        origin.x = 0;
        origin.y = 0;
        piece->copyPixels(*srcBmp, Rectangle(src->x, src->y, src->width, src->height), origin);
        if (useSectionCache) (*sectionCache)[key] = piece;
        ++bitmapsCreated;
    }
    // Tested only after the cut, so a region without room in this panel still puts its piece in
    // the cache for other sizes.
    if (dst->width > 0 && dst->height > 0 && target)
        bitmapFillRect(target, Rectangle(dst->x, dst->y, dst->width, dst->height), piece, tile, smooth);
}

// Fills rect with a bitmap, repeating it along the axes flagged in tile and stretching it along
// the others. What the target held there is replaced, not blended with.
void VorUI9SliceSprite::bitmapFillRect(const BitmapRef& target, const Rectangle& rect, const BitmapRef& fillBmp,
                                       int32_t tile, bool smooth) {
    if (!target || !fillBmp) return;
    double fw = fillBmp->get_width(), fh = fillBmp->get_height();
    int32_t rw = nineSliceSide(rect.width), rh = nineSliceSide(rect.height);
    if (fw <= 0 || fh <= 0 || rw <= 0 || rh <= 0) return;
    // The whole pixels the fill covers, which it replaces. No bitmap of the rectangle's size is
    // made beside the target: at most one tile of it (the bitmap stretched along its untiled
    // axes), so that a panel's painting takes no more than the panel.
    const Rectangle area = Rectangle(rect.x, rect.y, rw, rh).intersection(target->get_rect());
    if (area.isEmpty()) return;
    // draw blends with what lies beneath, so old pixels would show through translucent parts of
    // the fill without this.
    target->fillRect(area, 0);
    const bool tileH = tile & TILE_H, tileV = tile & TILE_V;
    // At equal size the pixels are copied straight, with no resampling.
    const bool same = fw == rect.width && fh == rect.height;
    auto& scratch = nineSliceScratch();
    auto& matrix = scratch.matrix;
    // The matrix is shared scratch and still holds the last fill's scaling.
    matrix.identity();
    // Only untiled axes are scaled: a piece 3 wide filling 93 pixels is drawn 31 times as wide.
    if (!tileH) matrix.scale(rect.width / fw, 1);
    if (!tileV) matrix.scale(1, rect.height / fh);
    auto& p = scratch.point;
    if (!tileH && !tileV) {
        p.x = rect.x;
        p.y = rect.y;
        if (same) {
            target->copyPixels(*fillBmp, fillBmp->get_rect(), p);
        } else {
            // Added after the scaling, so that the position itself is not scaled.
            matrix.translate(rect.x, rect.y);
            target->draw(*fillBmp, matrix, nullptr, platform::display::BlendMode::NORMAL, &area, smooth);
        }
        return;
    }
    // The tile, then copies of it from the left and the top, the last cut at the far edges.
    const int32_t cellW = tileH ? std::min(rw, int32_t(fw)) : rw;
    const int32_t cellH = tileV ? std::min(rh, int32_t(fh)) : rh;
    // Along a tiled axis the cell is as long as the piece, or as the rectangle if that is shorter;
    // along an untiled axis it spans the whole rectangle. A 3 by 4 piece tiled only across a 93 by
    // 20 area gives a 3 by 20 cell.
    auto cell = runtime::make<BitmapData>(cellW, cellH, true, 0u);
    p.x = 0;
    p.y = 0;
    if (same)
        cell->copyPixels(*fillBmp, fillBmp->get_rect(), p);
    else
        cell->draw(*fillBmp, matrix, nullptr, platform::display::BlendMode::NORMAL, nullptr, smooth);
    // The counters are 64 bits wide, since a step past a side near the int32 maximum would
    // overflow.
    for (int64_t y = 0; y < rh; y += cellH)
        for (int64_t x = 0; x < rw; x += cellW) {
            p.x = rect.x + double(x);
            p.y = rect.y + double(y);
            // The last copy is cut to what remains: cells 3 wide over 10 pixels start at 0, 3, 6
            // and 9, and the one at 9 is 1 wide.
            target->copyPixels(*cell, Rectangle(0, 0, double(std::min<int64_t>(cellW, rw - x)),
                                                double(std::min<int64_t>(cellH, rh - y))),
                               p);
        }
    // Its pixels go now, not when the event's releases are drained.
    cell->dispose();
}

// Reads four comma-separated numbers; any other count of parts gives nothing. A part that is no
// number becomes 0, so "4,x,7,7" gives 4, 0, 7, 7.
std::optional<std::vector<int32_t>> VorUI9SliceSprite::getRectIntsFromString(const std::string& str) {
    auto parts = runtime::Str::split(str, ",");
    if (parts.size() != 4) return std::nullopt;
    std::vector<int32_t> ints;
    for (const auto& part : parts) ints.push_back(Num::parseInt(part).value_or(0));
    return ints;
}

// The last two numbers become width and height here, whereas a slice grid takes them as positions:
// "4,4,7,7" gives a rectangle reaching to 11, not to 7.
std::optional<Rectangle> VorUI9SliceSprite::getRectFromString(const std::string& str) {
    auto ints = getRectIntsFromString(str);
    if (!ints) return std::nullopt;
    return Rectangle((*ints)[0], (*ints)[1], (*ints)[2], (*ints)[3]);
}

// Returns the shared state to its start; the maps and scratch objects are made again by the next
// painting. A sprite may still hold an id from before, and releasing it does nothing while
// cacheCounter is unset.
void VorUI9SliceSprite::reset() {
    bitmapsCreated = 0;
    useSectionCache = true;
    sectionCache.reset();
    cacheCounter.reset();
    _staticRects.reset();
    warnedSources.clear();
    nineSliceScratchSlot().reset();
}

runtime::ClassInfo& VorUI9SliceSprite::staticClassInfo() {
    // Built by the first call and then shared, so the registrations below run once.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUI9SliceSprite", &VorUISprite::staticClassInfo());
        runtime::ClassBuilder<VorUI9SliceSprite>(i)
            .field("paintScale9_id", &VorUI9SliceSprite::paintScale9_id)
            .field("_slice9", &VorUI9SliceSprite::_slice9)
            .field("_tile", &VorUI9SliceSprite::_tile)
            .field("_smooth", &VorUI9SliceSprite::_smooth)
            .field("_asset_id", &VorUI9SliceSprite::_asset_id)
            .field("_raw_pixels", &VorUI9SliceSprite::_raw_pixels)
            .method("resize", &VorUI9SliceSprite::resize)
            .method("destroy", &VorUI9SliceSprite::destroy)
            .staticField("bitmapsCreated", &bitmapsCreated)
            .staticField("useSectionCache", &useSectionCache)
            .staticMethod("noLongerUsingCachedID", &VorUI9SliceSprite::noLongerUsingCachedID)
            .staticMethod("purgeSections", &VorUI9SliceSprite::purgeSections)
            .staticMethod("makePaintScale9Id", &VorUI9SliceSprite::makePaintScale9Id)
            .staticMethod("getRectIntsFromString", &VorUI9SliceSprite::getRectIntsFromString);
        i.addStatic("TILE_NONE", [] { return Value(TILE_NONE); });
        i.addStatic("TILE_H", [] { return Value(TILE_H); });
        i.addStatic("TILE_V", [] { return Value(TILE_V); });
        i.addStatic("TILE_BOTH", [] { return Value(TILE_BOTH); });
        // Registered by hand to fill in defaults for null arguments: an empty id and no tiling. It
        // takes seven arguments, so atX and atY keep their declared defaults.
        i.addStaticMethod("paintScale9", [](const runtime::Values& a) {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(a, k); };
            return Value(paintScale9(arg(0).as<BitmapData>(), arg(1).isNull() ? "" : arg(1).asString(),
                                     runtime::fromValue<Grid>(arg(2)), arg(3).as<math::VorRect>(),
                                     arg(4).isNull() ? TILE_NONE : arg(4).asInt(), arg(5).asBool(),
                                     arg(6).as<BitmapData>()));
        });
        // The rectangle is anything with a width and a height (a VorRect, an anonymous object).
        i.setFactory([](const runtime::Values& a) -> Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(a, k); };
            auto number = [&](std::size_t k, double otherwise) {
                return arg(k).isNull() ? otherwise : arg(k).asFloat();
            };
            auto sizeField = [&](const char* name) {
                // A null rectangle or a field that is no number counts as 0, which resize raises
                // to 1.
                Value v = arg(3).isNull() ? Value() : runtime::Reflect::field(arg(3), name);
                return v.isNumber() ? v.asFloat() : 0.0;
            };
            Rectangle rect(0, 0, sizeField("width"), sizeField("height"));
            // Arguments follow the order of construct, with defaults for null ones: ratio -1,
            // ratio axis RESIZE_RATIO_Y and opaque white. The graphic passes through as a plain
            // value, since construct sorts out its kind. The colour's signed integer is cast bit
            // for bit, so -1 also means 0xFFFFFFFF.
            return runtime::make<VorUI9SliceSprite>(
                number(0, 0), number(1, 0), arg(2), rect, runtime::fromValue<Grid>(arg(4)),
                arg(5).isNull() ? TILE_NONE : arg(5).asInt(), arg(6).asBool(),
                arg(7).isNull() ? std::string() : arg(7).asString(), number(8, -1), arg(9).as<math::VorPoint>(),
                arg(10).isNull() ? RESIZE_RATIO_Y : arg(10).asInt(), arg(11).asBool(),
                arg(12).isNull() ? util::VorColor(0xFFFFFFFFu) : util::VorColor(uint32_t(arg(12).asInt())));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
