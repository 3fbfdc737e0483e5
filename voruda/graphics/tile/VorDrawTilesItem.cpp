/*
 * Packs textured quads as fixed-length records of doubles in one list and hands the used front of
 * that list to the canvas as one draw. `position` ties the methods together: appendQuad and
 * setNext write at it and move it on, render draws that many values, and the tile counts divide it
 * by the record length. `colored` fixes that length, so it has to be set before the first record
 * and stay unchanged until reset.
 */
#include "voruda/graphics/tile/VorDrawTilesItem.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "platform/display/Graphics.h"
#include "platform/display/Tilesheet.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/tile/VorDrawTilesRecord.h"
#include "voruda/graphics/tile/VorTilesheet.h"
#include "voruda/math/VorRect.h"

namespace voruda::graphics::tile {

using platform::display::Tilesheet;

void VorDrawTilesItem::construct() {
    VorDrawBaseItem::construct();
    type = VorDrawItemType::TILES;
}

// Dropping the shader keeps an idle batch from holding it alive; the list is left alone so that
// later appends find room without growing it.
void VorDrawTilesItem::reset() {
    VorDrawBaseItem::reset();
    position = 0;
    shader = nullptr;
}

void VorDrawTilesItem::dispose() {
    VorDrawBaseItem::dispose();
    drawData.release();
    position = 0;
    shader = nullptr;
}

void VorDrawTilesItem::render(platform::display::Graphics& canvas, bool cameraAntialiasing) {
    // Called ahead of the early return, so a batch that draws nothing makes this call too.
    drawData.rendered();
    if (!VorG::renderTile || position <= 0 || !graphics) return;
    int32_t flags = Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA;
    if (colored) flags |= Tilesheet::TILE_RGB;
    // Combined unchanged with the layout flags, so `blending` must already be in the tile sheet's
    // flag bits.
    flags |= blending;
    // The count goes along with the whole list because the list may be longer: three plain quads
    // after a frame of five use 33 of 55 values, and the other 22 are old records.
    bool smooth = cameraAntialiasing || antialiasing;
    // Read in place by a batch some reference holds (every batch a camera takes); copied otherwise.
    if (auto self = weak_from_this().lock())
        canvas.drawTilesInPlace(graphics->get_tilesheet(), std::move(self), drawData.values(), drawData.revision(),
                                smooth, flags, position);
    else
        canvas.drawTiles(graphics->get_tilesheet(), std::span<const double>(drawData.values()), smooth, flags,
                         position);
    ++VorTilesheet::_DRAWCALLS;
}

void VorDrawTilesItem::addQuad(const runtime::Ref<frames::VorFrame>& frame, const math::VorMatrix& matrix,
                               const platform::geom::ColorTransform* transform) {
    if (frame) appendQuad(*frame, matrix, transform);
}

void VorDrawTilesItem::appendQuad(const frames::VorFrame& frame, const math::VorMatrix& matrix,
                                  const platform::geom::ColorTransform* transform) {
    const math::VorRect* region = frame.frame.get();
    if (!region) return;
    // `position` can be written from outside, and a negative one would become a huge index in the
    // cast below.
    if (position < 0) position = 0;
    const auto at = static_cast<std::size_t>(position);
    const std::size_t length = colored ? ELEMENTS_PER_COLORED_TILE : ELEMENTS_PER_TILE;
    // One record at a time: the list grows once for the record, not once per value.
    if (drawData.size() < at + length) drawData.resize(at + length);
    // Written over the last frame's record in place (compared bit for bit on the way until a
    // change is counted).
    drawData.overwrite(at, [&](double* to, auto compare) {
        return record::write<decltype(compare)::value>(to, *region, matrix, transform, colored);
    });
    // Moved only once the record is complete: a plain quad at 22 fills 22 to 32 and leaves 33.
    position += static_cast<int32_t>(length);
}

int32_t VorDrawTilesItem::get_numVertices() const { return 4 * get_numTiles(); }

int32_t VorDrawTilesItem::get_numTriangles() const { return 2 * get_numTiles(); }

// Writes a single value, so a caller must supply all 11 or 14 of a record before it counts as a
// tile.
void VorDrawTilesItem::setNext(double value) {
    if (position < 0) position = 0;
    auto index = static_cast<std::size_t>(position);
    if (index >= drawData.size()) drawData.resize(index + 1);
    drawData.set(index, value);
    ++position;
}

std::vector<double> VorDrawTilesItem::get_drawData() const { return drawData.values(); }

// `position` stays as it was, so the number of values in use has to be set separately.
std::vector<double> VorDrawTilesItem::set_drawData(const std::vector<double>& values) {
    drawData.assign(values);
    return values;
}

int32_t VorDrawTilesItem::get_numTiles() const {
    // Integer division drops an unfinished record: 25 values in a plain batch are 2 tiles.
    return position / (colored ? ELEMENTS_PER_COLORED_TILE : ELEMENTS_PER_TILE);
}

runtime::ClassInfo& VorDrawTilesItem::staticClassInfo() {
    // Filled in on the first call and shared afterwards; `numTiles` gets no setter because it is
    // derived from `position`.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.tile.VorDrawTilesItem", &VorDrawBaseItem::staticClassInfo());
        runtime::ClassBuilder<VorDrawTilesItem>(i)
            .property("drawData", &VorDrawTilesItem::get_drawData, &VorDrawTilesItem::set_drawData)
            .field("position", &VorDrawTilesItem::position)
            .field("shader", &VorDrawTilesItem::shader)
            .property("numTiles", &VorDrawTilesItem::get_numTiles)
            .method("setNext", &VorDrawTilesItem::setNext)
            .method("get_numTiles", &VorDrawTilesItem::get_numTiles)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::tile
