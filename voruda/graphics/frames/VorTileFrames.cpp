/*
 * Cuts a graphic, or a single frame of it, into a grid of equal tiles stored row by row, so that a
 * tile's index follows from its column and row. The region, tile size, spacing, border and atlas
 * frame describe the grid and are also what equals() compares, which lets most factories return an
 * existing collection through findFrame(). fromFrames() and combineTileFrames() build a new one on
 * each successful call. For padded tiles the cells are first cut with their border, and
 * addBorder() then derives the collection that shows the tiles without it.
 */
#include "voruda/graphics/frames/VorTileFrames.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFrameCollectionType.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/VorBitmapDataUtil.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::graphics::frames {

using math::VorPoint;
using math::VorRect;
using runtime::Num;
using runtime::Ref;
using util::VorDestroyUtil;

namespace {

// Tiles along one side: one when the tile size is 0, none when spacing cancels the tile size.
int32_t tileCount(double area, double tile, double spacing) {
    if (tile == 0) return 1;
    double step = tile + spacing;
    // Also keeps the division below from a zero or negative divisor, as with tile 16 and spacing
    // -16.
    if (step <= 0) return 0;
    // A row of n tiles has only n - 1 gaps, so one spacing is added to the area to make the
    // division come out right. With area 100, tile 16 and spacing 2 it is 102 / 18, hence 5 tiles,
    // which take 88; a sixth would need 106. A negative area gives 0.
    return std::max(0, Num::toInt((area + spacing) / step));
}

// The collection keeps what it is handed: a weak object must not go back to its pool later.
template <class T>
const Ref<T>& keep(const Ref<T>& object) {
    if (object) object->_weak = false;
    return object;
}

}  // namespace

// Sets only the base state. Until a factory stores a region or an atlas frame, equals() is false
// for the collection, so a search cannot return it half built.
void VorTileFrames::construct(const Ref<VorGraphic>& parent, PointRef border) {
    VorFramesCollection::construct(parent, VorFrameCollectionType::TILES(), std::move(border));
}

Ref<VorTileFrames> VorTileFrames::fromGraphic(const Ref<VorGraphic>& graphic, PointRef tileSize, RectRef region,
                                              PointRef tileSpacing) {
    if (!graphic || !tileSize) return nullptr;
    // The search uses the values as passed, before completing and flooring. On a match none of the
    // three objects is kept, so the weak ones are released; otherwise they become part of the new
    // collection.
    if (auto found = findFrame(graphic, tileSize, region, nullptr, tileSpacing)) {
        tileSize->putWeak();
        if (region) region->putWeak();
        if (tileSpacing) tileSpacing->putWeak();
        return found;
    }
    if (!region) {
        region = VorRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // As for image frames, a zero size reaches to the bitmap's edge: (32, 0, 0, 0) on a 128 by
        // 64 graphic becomes (32, 0, 96, 64).
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    if (!tileSpacing) tileSpacing = VorPoint::get(0, 0);

    auto tiles = runtime::make<VorTileFrames>(graphic);
    // The objects themselves are stored, not copies. From here on they belong to the collection,
    // which floors them in place and puts them back in destroy(), so a caller must neither change
    // nor release them afterwards.
    tiles->region = keep(region);
    tiles->tileSize = keep(tileSize);
    tiles->tileSpacing = keep(tileSpacing);
    // Flooring has to come before the numbers are read below, so that the counts and positions are
    // worked out in whole pixels. It also means the collection records the floored values, such as
    // 16 for a tile width of 16.5.
    region->floor();
    tileSpacing->floor();
    tileSize->floor();

    double tw = tileSize->x, th = tileSize->y, sx = tileSpacing->x, sy = tileSpacing->y;
    int32_t cols = tileCount(region->width, tw, sx);
    int32_t rows = tileCount(region->height, th, sy);
    // Rows form the outer loop, which gives the order getByTilePosition() relies on. With tile 16
    // and spacing 2, column 2 starts 36 pixels right of the region's left edge. The frames are
    // unnamed, so pushFrame() adds each one.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            tiles->addSpriteSheetFrame(VorRect::get(region->x + c * (tw + sx), region->y + r * (th + sy), tw, th));
    tiles->numCols = cols;
    tiles->numRows = rows;
    return tiles;
}

Ref<VorTileFrames> VorTileFrames::fromRectangle(const runtime::Value& source, PointRef tileSize, RectRef region,
                                                PointRef tileSpacing) {
    auto graphic = cachedGraphic(source);
    if (!graphic) return nullptr;
    return fromGraphic(graphic, std::move(tileSize), std::move(region), std::move(tileSpacing));
}

Ref<VorTileFrames> VorTileFrames::fromFrame(const Ref<VorFrame>& frame, PointRef tileSize, PointRef tileSpacing) {
    if (!frame || !tileSize) return nullptr;
    auto graphic = frame->get_parent();
    if (!graphic) return nullptr;
    // No region is passed because equals() takes it from the atlas frame.
    if (auto found = findFrame(graphic, tileSize, nullptr, frame, tileSpacing)) {
        tileSize->putWeak();
        if (tileSpacing) tileSpacing->putWeak();
        return found;
    }
    if (!tileSpacing) tileSpacing = VorPoint::get(0, 0);

    auto tiles = runtime::make<VorTileFrames>(graphic);
    // Remembering the frame keeps this set apart from one that fromGraphic() cut over the same
    // region.
    tiles->atlasFrame = frame;
    // A copy, since the rectangle belongs to the source frame and destroy() puts the region of
    // this collection back to the pool.
    tiles->region = frame->frame ? VorRect::get(frame->frame->x, frame->frame->y, frame->frame->width,
                                                frame->frame->height)
                                 : VorRect::get(0, 0, 0, 0);
    tiles->tileSize = keep(tileSize);
    tiles->tileSpacing = keep(tileSpacing);
    tileSpacing->floor();
    tileSize->floor();

    double tw = tileSize->x, th = tileSize->y, sx = tileSpacing->x, sy = tileSpacing->y;
    // The grid covers the source size, not the rectangle on the bitmap, so a frame stored smaller
    // than its source still gives the full number of tiles.
    int32_t cols = tileCount(frame->sourceSize->x, tw, sx);
    int32_t rows = tileCount(frame->sourceSize->y, th, sy);
    auto cell = VorRect::get(0, 0, tw, th);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
            // Cells are given relative to the frame's own top left corner. One pooled rectangle
            // serves for the whole loop and is overwritten on each round.
            cell->set(c * (tw + sx), r * (th + sy), tw, th);
            tiles->pushFrame(frame->subFrameTo(cell));
        }
    }
    cell->put();
    tiles->numCols = cols;
    tiles->numRows = rows;
    return tiles;
}

Ref<VorTileFrames> VorTileFrames::fromFrames(const std::vector<FrameRef>& frames) {
    if (frames.empty() || !frames[0]) return nullptr;
    const FrameRef& first = frames[0];
    auto graphic = first->get_parent();
    for (auto& f : frames) {
        // One null entry, another graphic or a differing source size rejects the whole list,
        // because a tile collection has a single parent and a single tile size.
        if (!f || f->get_parent() != graphic || !nearlyEqual(f->sourceSize.get(), first->sourceSize.get()))
            return nullptr;
    }
    // Neither region nor atlas frame is set, since the frames may lie anywhere on the graphic.
    // equals() is therefore false for this collection and findFrame() does not hand it out.
    auto tiles = runtime::make<VorTileFrames>(graphic);
    tiles->tileSize = VorPoint::get(first->sourceSize->x, first->sourceSize->y);
    tiles->tileSpacing = VorPoint::get(0, 0);
    // The list is treated as one row: five frames give numCols 5 and numRows 1.
    tiles->numCols = static_cast<int32_t>(frames.size());
    tiles->numRows = 1;
    // appendShared() keeps the frames' matrices and also adds frames whose name is already taken,
    // so the list stays as long as numCols says. pushFrame() would drop such repeats.
    for (auto& f : frames) tiles->appendShared(f);
    return tiles;
}

Ref<VorTileFrames> VorTileFrames::fromAtlasByPrefix(const Ref<VorAtlasFrames>& atlas, const std::string& prefix) {
    if (!atlas) return nullptr;
    std::vector<FrameRef> list;
    for (auto& f : atlas->frames)
        if (f && f->name && runtime::Str::startsWith(*f->name, prefix)) list.push_back(f);
    if (list.empty()) return nullptr;
    // The part after the prefix is measured on the first match and applied to the whole list. With
    // prefix "run_" and name "run_12.png" the dot is at 6 and the postfix is ".png", so the sort
    // gets the lengths 4 and 4, which leave "12" between them. Searching from the prefix's end
    // ignores a dot inside the prefix; without a dot the postfix length is 0.
    const std::string& name = *list[0]->name;
    int32_t prefixLength = runtime::Str::length(prefix);
    int32_t dot = runtime::Str::indexOf(name, ".", prefixLength);
    std::string postfix = dot < 0 ? std::string() : runtime::Str::substring(name, dot);
    VorFrame::sort(list, prefixLength, runtime::Str::length(postfix));
    // Gives null when the matching frames differ in source size.
    return fromFrames(list);
}

Ref<VorTileFrames> VorTileFrames::fromBitmapAddSpacesAndBorders(const runtime::Value& source, PointRef tileSize,
                                                                PointRef tileSpacing, PointRef tileBorder,
                                                                RectRef region) {
    auto graphic = cachedGraphic(source);
    if (!graphic || !graphic->bitmap || !tileSize) return nullptr;
    // Every setting that shapes the padded bitmap goes into the key, so each combination has its
    // own cached copy and a repeated request skips the pixel work.
    std::string key = VorG::bitmap->getKeyWithSpacesAndBorders(graphic->key.value_or(""), tileSize, tileSpacing,
                                                                tileBorder, region);
    auto padded = VorG::bitmap->get(key);
    if (!padded) {
        auto bmp = util::VorBitmapDataUtil::addSpacesAndBorders(graphic->bitmap, tileSize, tileSpacing, tileBorder,
                                                                region);
        padded = VorG::bitmap->add(runtime::Value(bmp), false, key);
    }
    int32_t bx = tileBorder ? Num::toInt(tileBorder->x) : 0;
    int32_t by = tileBorder ? Num::toInt(tileBorder->y) : 0;
    // A cell is a tile with its border on both sides: tile 16 and border 2 give 20.
    auto cell = VorPoint::get(tileSize->x + 2 * bx, tileSize->y + 2 * by);
    // No region is passed, as it was already applied when the padded bitmap was made; the grid
    // covers that bitmap in full.
    auto tiles = fromGraphic(padded, cell, nullptr, tileSpacing);
    if (!tiles || !tileBorder) return tiles;
    // Trims each cell back to the tile, from 20 to 16 in the example above. Without a border the
    // cells already are the tiles, so the step is left out.
    return runtime::cast<VorTileFrames>(tiles->addBorder(tileBorder));
}

Ref<VorTileFrames> VorTileFrames::fromFrameAddSpacesAndBorders(const Ref<VorFrame>& frame, PointRef tileSize,
                                                               PointRef tileSpacing, PointRef tileBorder) {
    if (!frame) return nullptr;
    // Painting the frame first gives a bitmap holding only its picture, so no region is needed.
    return fromBitmapAddSpacesAndBorders(runtime::Value(frame->paint()), std::move(tileSize),
                                         std::move(tileSpacing), std::move(tileBorder));
}

Ref<VorTileFrames> VorTileFrames::combineTileSets(const std::vector<runtime::Value>& sources,
                                                  const PointRef& tileSize, const PointRef& spacing,
                                                  const PointRef& border) {
    if (!tileSize) return nullptr;
    std::vector<Ref<VorTileFrames>> sets;
    for (auto& source : sources) {
        auto graphic = cachedGraphic(source);
        if (!graphic) continue;
        // Each set gets its own point, because fromGraphic() may keep the one it is given and
        // destroy() later puts it back; a shared point would be released more than once.
        if (auto set = fromGraphic(graphic, VorPoint::get(tileSize->x, tileSize->y))) sets.push_back(set);
    }
    return combineTileFrames(sets, spacing, border);
}

Ref<VorTileFrames> VorTileFrames::combineTileFrames(const std::vector<Ref<VorTileFrames>>& tileSets,
                                                    const PointRef& spacing, const PointRef& border) {
    std::vector<Ref<VorTileFrames>> sets;
    for (auto& s : tileSets)
        if (s) sets.push_back(s);
    if (sets.empty() || sets[0]->frames.empty() || !sets[0]->frames[0]) return nullptr;

    // The first tile of the first set fixes the cell size for the whole sheet, so the sets passed
    // in must have tiles of that same size.
    const auto& firstTile = *sets[0]->frames[0]->sourceSize;
    int32_t tw = Num::toInt(firstTile.x), th = Num::toInt(firstTile.y);
    int32_t sx = spacing ? Num::toInt(spacing->x) : 0, sy = spacing ? Num::toInt(spacing->y) : 0;
    int32_t bx = border ? Num::toInt(border->x) : 0, by = border ? Num::toInt(border->y) : 0;
    int32_t cw = tw + 2 * bx, ch = th + 2 * by;
    // The cell sides are divisors below and must be positive; a large negative border could break
    // that.
    if (cw <= 0 || ch <= 0) return nullptr;

    int64_t area = 0;
    // Summed in 64 bits, since the product of cell size and tile counts can exceed 32 bits.
    // Negative counts add nothing.
    for (auto& s : sets) area += int64_t{cw} * ch * std::max(0, s->numCols) * std::max(0, s->numRows);
    // Aims at a roughly square sheet. Five tiles in cells of 18 by 18 have an area of 1620, whose
    // root of about 40.2 holds 2 columns, and rounding up gives 3 rows. The lower bound of 1 keeps
    // the next division valid.
    int32_t cols = std::max(1, Num::toInt(std::sqrt(static_cast<double>(area)) / cw));
    int32_t rows = std::max<int32_t>(
        1, Num::toInt(std::ceil(static_cast<double>(area) / (static_cast<double>(cw) * ch * cols))));
    // There is spacing between cells but not after the last: 2 columns of 18 with spacing 2 make
    // 38.
    int32_t width = cw * cols + (cols - 1) * sx;
    int32_t height = ch * rows + (rows - 1) * sy;

    // Starts fully transparent, so cells that nothing is painted into stay clear.
    auto bmp = runtime::make<platform::display::BitmapData>(width, height, true, 0x00000000u);
    auto graphic = VorG::bitmap->add(runtime::Value(bmp), false);
    if (!graphic) return nullptr;
    auto tiles = runtime::make<VorTileFrames>(graphic);
    tiles->region = VorRect::get(0, 0, width, height);
    tiles->tileSize = VorPoint::get(tw, th);
    tiles->tileSpacing = VorPoint::get(sx, sy);
    tiles->numCols = cols;
    tiles->numRows = rows;

    // Starts inside the first cell's border, at the tile's own corner.
    platform::geom::Point pen(bx, by);
    for (auto& s : sets) {
        for (auto& frame : s->frames) {
            if (frame && frame->frame) frame->paint(bmp, &pen, true);
            // Runs even when nothing was painted, so a frame without a picture still takes its
            // place and later tiles keep their numbers. The tiles carry no names, so the look-up
            // by name cannot merge two of them.
            tiles->addAtlasFrame(VorRect::get(pen.x, pen.y, tw, th), VorPoint::get(tw, th), VorPoint::get(0, 0));
            pen.x += cw + sx;
            // Past the last column the pen is beyond the bitmap's right edge. With 2 columns, cell
            // 18, spacing 2 and border 1 it goes 1, 21, 41, and 41 exceeds the width of 38, so the
            // next row begins at 1.
            if (pen.x >= bmp->get_width()) {
                pen.x = bx;
                pen.y += ch + sy;
            }
        }
    }
    // Has to follow the painting, because the borders are filled from pixels of the finished
    // tiles.
    util::VorBitmapDataUtil::copyBorderPixels(bmp, tw, th, sx, sy, bx, by, cols, rows);
    return tiles;
}

Ref<VorTileFrames> VorTileFrames::findFrame(const Ref<VorGraphic>& graphic, const PointRef& tileSize,
                                            const RectRef& region, const FrameRef& atlasFrame,
                                            const PointRef& tileSpacing, const PointRef& border) {
    if (!graphic || !tileSize) return nullptr;
    // The first match in the graphic's list wins. Destroyed collections are passed over before
    // equals() looks at their fields.
    for (auto& c : graphic->getFramesCollections(VorFrameCollectionType::TILES())) {
        auto tiles = runtime::cast<VorTileFrames>(c);
        if (tiles && !tiles->isDestroyed() && tiles->equals(tileSize, region, atlasFrame, tileSpacing, border))
            return tiles;
    }
    return nullptr;
}

bool VorTileFrames::equals(const PointRef& tileSize, RectRef region, const FrameRef& atlasFrame,
                           const PointRef& tileSpacing, const PointRef& border) const {
    if (!this->region && !this->atlasFrame) return false;
    // An atlas frame overrides any region passed with it.
    if (atlasFrame) region = atlasFrame->frame;
    RectRef whole;
    if (!region) {
        auto graphic = get_parent();
        if (!graphic) return false;
        // The second handle marks a rectangle created here, so that only this one is put back
        // below and never one belonging to the caller or to a frame.
        region = whole = VorRect::get(0, 0, graphic->width, graphic->height);
    }
    // The atlas frame must be the very same object, and null matches only null. A missing spacing
    // or border on either side counts as (0, 0).
    bool same = this->atlasFrame == atlasFrame && this->region && nearlyEqual(*this->region, *region) &&
                this->tileSize && tileSize && nearlyEqual(this->tileSize.get(), tileSize.get()) &&
                nearlyEqual(this->tileSpacing.get(), tileSpacing.get()) &&
                nearlyEqual(this->border.get(), border.get());
    if (whole) whole->put();
    return same;
}

VorFramesCollection::FrameRef VorTileFrames::getByTilePosition(int32_t column, int32_t row) const {
    // With 3 columns, column 1 of row 2 is index 2 * 3 + 1 = 7. getByIndex() answers null when the
    // index falls outside the list.
    return getByIndex(Num::add(Num::mul(row, numCols), column));
}

Ref<VorFramesCollection> VorTileFrames::addBorder(const PointRef& border) {
    auto graphic = get_parent();
    if (!graphic || !tileSize) return nullptr;
    double bx = border ? border->x : 0, by = border ? border->y : 0;
    auto total = totalBorder(this->border.get(), border.get());
    // The border comes off both sides, so a 20 by 20 tile with border (2, 2) becomes 16 by 16.
    // Region and spacing stay as they were: they describe the original cut, and the search below
    // expects them unchanged.
    auto size = VorPoint::get(tileSize->x - 2 * bx, tileSize->y - 2 * by);
    if (auto found = findFrame(graphic, size, region, atlasFrame, tileSpacing, total)) {
        // Neither point has been handed to a collection yet, so both are released before the
        // stored result is returned.
        size->put();
        total->put();
        return found;
    }
    auto tiles = runtime::make<VorTileFrames>(graphic, total);
    // Region and spacing are copied because each collection puts its own back when destroyed; the
    // new size and the summed border are handed over as they are.
    tiles->region = region ? VorRect::get(region->x, region->y, region->width, region->height) : nullptr;
    tiles->atlasFrame = atlasFrame;
    tiles->tileSize = size;
    tiles->tileSpacing = tileSpacing ? VorPoint::get(tileSpacing->x, tileSpacing->y) : VorPoint::get(0, 0);
    tiles->numRows = numRows;
    tiles->numCols = numCols;
    auto inset = VorPoint::get(bx, by);
    // Each frame is trimmed by the added border only, as it already leaves out the earlier one.
    // The order is kept, so the row and column counts copied above still apply.
    for (auto& frame : frames)
        if (frame) tiles->pushFrame(frame->setBorderTo(inset));
    inset->put();
    return tiles;
}

void VorTileFrames::destroy() {
    // The base goes first: it takes the collection out of the graphic's list, so no search can
    // compare points that have already returned to the pool.
    VorFramesCollection::destroy();
    // Only the reference is dropped; the atlas frame was passed in from outside and is not this
    // collection's to destroy.
    atlasFrame = nullptr;
    region = VorDestroyUtil::put(region);
    tileSize = VorDestroyUtil::put(tileSize);
    tileSpacing = VorDestroyUtil::put(tileSpacing);
}

runtime::ClassInfo& VorTileFrames::staticClassInfo() {
    // Filled on first use and then reused; the parent class's info supplies the members shared by
    // all frame collections.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.frames.VorTileFrames", &VorFramesCollection::staticClassInfo());
        runtime::ClassBuilder<VorTileFrames>(i)
            .field("atlasFrame", &VorTileFrames::atlasFrame)
            .field("region", &VorTileFrames::region)
            .field("tileSize", &VorTileFrames::tileSize)
            .field("tileSpacing", &VorTileFrames::tileSpacing)
            .field("numRows", &VorTileFrames::numRows)
            .field("numCols", &VorTileFrames::numCols)
            .method("getByTilePosition", &VorTileFrames::getByTilePosition)
            .method("equals", &VorTileFrames::equals)
            .method("addBorder", &VorTileFrames::addBorder)
            .method("destroy", &VorTileFrames::destroy)
            .staticMethod("fromGraphic", &VorTileFrames::fromGraphic)
            .staticMethod("fromRectangle", &VorTileFrames::fromRectangle)
            .staticMethod("fromFrame", &VorTileFrames::fromFrame)
            .staticMethod("fromFrames", &VorTileFrames::fromFrames)
            .staticMethod("fromAtlasByPrefix", &VorTileFrames::fromAtlasByPrefix)
            .staticMethod("fromBitmapAddSpacesAndBorders", &VorTileFrames::fromBitmapAddSpacesAndBorders)
            .staticMethod("fromFrameAddSpacesAndBorders", &VorTileFrames::fromFrameAddSpacesAndBorders)
            .staticMethod("combineTileSets", &VorTileFrames::combineTileSets)
            .staticMethod("combineTileFrames", &VorTileFrames::combineTileFrames)
            .staticMethod("findFrame", &VorTileFrames::findFrame)
            .constructor<Ref<VorGraphic>, Ref<VorPoint>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::frames
