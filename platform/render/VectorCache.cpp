/*
 * Finds a segment's image in the list the Graphics holds, or has VectorRasteriser make it. A
 * segment has one entry there: a hit returns a copy of its layer moved to the present offset, and
 * a miss overwrites the entry with the new key and image.
 */
#include "platform/render/VectorCache.h"

#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/render/VectorRasteriser.h"

namespace platform::render {

namespace {

// A whole image may cover this many times the clip's area (or this many pixels at least)
// before it is cut to the clip instead.
constexpr double kWholeAreaFactor = 4;
constexpr double kWholeAreaMinimum = 512.0 * 512.0;

bool hasBitmapFill(const display::GraphicsSegment& seg) {
    for (const auto& fill : seg.fills)
        if (fill.kind == display::GraphicsFill::Kind::Bitmap) return true;
    return false;
}

}  // namespace

VectorLayer VectorCache::rasterise(const display::Graphics& g, std::size_t segmentIndex,
                                   const geom::Matrix& m, const geom::Rectangle& clip) {
    const auto& segments = g.segments();
    if (segmentIndex >= segments.size() || hasBitmapFill(segments[segmentIndex]))
        return VectorRasteriser::rasterise(g, segmentIndex, m, clip);

    geom::Rectangle box = g.segmentBounds(segmentIndex, m);
    box.inflate(1, 1);
    const double clipArea = std::max(0.0, clip.width) * std::max(0.0, clip.height);
    // For a 400 by 300 clip the limit is 480000 pixels, four times its area; a small clip still
    // allows 262144. A NaN size fails these comparisons and so takes the cut path.
    const bool whole = std::isfinite(m.tx) && std::isfinite(m.ty) &&
                       box.width <= display::BitmapData::maxSide() &&
                       box.height <= display::BitmapData::maxSide() &&
                       box.width * box.height <=
                           std::max(kWholeAreaMinimum, kWholeAreaFactor * clipArea);
    // An offset of 12.25 splits into 12 and 0.25, and -0.25 into -1 and 0.75, so the fraction is
    // not negative.
    const double fx = whole ? m.tx - std::floor(m.tx) : m.tx;
    const double fy = whole ? m.ty - std::floor(m.ty) : m.ty;
    const int32_t ox = whole ? int32_t(std::floor(m.tx)) : 0;
    const int32_t oy = whole ? int32_t(std::floor(m.ty)) : 0;

    auto& entries = g.rasterCache();
    Entry* found = nullptr;
    for (Entry& e : entries)
        if (e.segment == segmentIndex) found = &e;
    if (found && found->whole == whole && found->a == m.a && found->b == m.b && found->c == m.c &&
        found->d == m.d && found->tx == fx && found->ty == fy &&
        (whole || (found->clip.x == clip.x && found->clip.y == clip.y &&
                   found->clip.width == clip.width && found->clip.height == clip.height))) {
        // The entry keeps its own position; only the copy moves. An image made at offset 12.25 and
        // drawn at 15.25 shifts by 3.
        VectorLayer out = found->layer;
        out.x += ox - found->originX;
        out.y += oy - found->originY;
        return out;
    }
    // A stale entry is reused in place, so the list does not grow as a segment's transform
    // changes.
    if (!found) found = &entries.emplace_back();
    found->segment = segmentIndex;
    found->a = m.a;
    found->b = m.b;
    found->c = m.c;
    found->d = m.d;
    found->tx = fx;
    found->ty = fy;
    found->whole = whole;
    found->clip = clip;
    found->originX = ox;
    found->originY = oy;
    // A whole image is drawn against its own box, so no clip cuts it.
    found->layer = VectorRasteriser::rasterise(g, segmentIndex, m, whole ? box : clip);
    return found->layer;
}

}  // namespace platform::render
