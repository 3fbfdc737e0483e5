#include "voruda/graphics/tile/VorDrawTilesItem.h"

#include <cstring>
#include <span>
#include <utility>

#include "platform/display/Graphics.h"
#include "platform/display/Tilesheet.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/tile/VorTilesheet.h"
#include "voruda/math/VorRect.h"

namespace voruda::graphics::tile {

using platform::display::Tilesheet;

void VorDrawTilesItem::construct() {
    VorDrawBaseItem::construct();
    type = VorDrawItemType::TILES;
}

void VorDrawTilesItem::reset() {
    VorDrawBaseItem::reset();
    position = 0;
    shader = nullptr;
}

void VorDrawTilesItem::dispose() {
    VorDrawBaseItem::dispose();
    drawData.clear();
    drawData.shrink_to_fit();
    ++revision;
    position = 0;
    shader = nullptr;
}

void VorDrawTilesItem::render(platform::display::Graphics& canvas, bool cameraAntialiasing) {
    if (!VorG::renderTile || position <= 0 || !graphics) return;
    int32_t flags = Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA;
    if (colored) flags |= Tilesheet::TILE_RGB;
    flags |= blending;
    bool smooth = cameraAntialiasing || antialiasing;
    // Read in place by a batch some reference holds (every batch a camera takes); copied otherwise.
    if (auto self = weak_from_this().lock())
        canvas.drawTilesInPlace(graphics->get_tilesheet(), std::move(self), drawData, revision, smooth, flags,
                                position);
    else
        canvas.drawTiles(graphics->get_tilesheet(), std::span<const double>(drawData), smooth, flags, position);
    ++VorTilesheet::_DRAWCALLS;
}

namespace {

// Copies n values to `to`; whether any of them differed bit for bit from what it replaced.
bool drawTilesItemWrite(double* to, const double* from, std::size_t n) {
    uint64_t differ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        uint64_t was, now;
        std::memcpy(&was, to + i, sizeof was);
        std::memcpy(&now, from + i, sizeof now);
        differ |= was ^ now;
        to[i] = from[i];
    }
    return differ != 0;
}

}  // namespace

void VorDrawTilesItem::addQuad(const runtime::Ref<frames::VorFrame>& frame, const math::VorMatrix& matrix,
                               const platform::geom::ColorTransform* transform) {
    if (!frame || !frame->frame) return;
    const math::VorRect& region = *frame->frame;
    // One record at a time: the list grows once for the record, not once per value.
    if (position < 0) position = 0;
    const auto at = static_cast<std::size_t>(position);
    const std::size_t length = colored ? ELEMENTS_PER_COLORED_TILE : ELEMENTS_PER_TILE;
    if (drawData.size() < at + length) {
        drawData.resize(at + length);
        ++revision;
    }
    double record[ELEMENTS_PER_COLORED_TILE];
    double* out = record;
    *out++ = matrix.tx;
    *out++ = matrix.ty;
    *out++ = region.x;
    *out++ = region.y;
    *out++ = region.width;
    *out++ = region.height;
    *out++ = matrix.a;
    *out++ = matrix.b;
    *out++ = matrix.c;
    *out++ = matrix.d;
    if (colored) {
        *out++ = transform ? transform->redMultiplier : 1.0;
        *out++ = transform ? transform->greenMultiplier : 1.0;
        *out++ = transform ? transform->blueMultiplier : 1.0;
    }
    *out = transform ? transform->alphaMultiplier : 1.0;
    // Written over the last frame's record, compared bit for bit on the way.
    if (drawTilesItemWrite(drawData.data() + at, record, length)) ++revision;
    position += static_cast<int32_t>(length);
}

int32_t VorDrawTilesItem::get_numVertices() const { return 4 * get_numTiles(); }

int32_t VorDrawTilesItem::get_numTriangles() const { return 2 * get_numTiles(); }

void VorDrawTilesItem::setNext(double value) {
    if (position < 0) position = 0;
    auto index = static_cast<std::size_t>(position);
    if (index >= drawData.size()) drawData.resize(index + 1);
    drawData[index] = value;
    ++revision;
    ++position;
}

int32_t VorDrawTilesItem::get_numTiles() const {
    return position / (colored ? ELEMENTS_PER_COLORED_TILE : ELEMENTS_PER_TILE);
}

runtime::ClassInfo& VorDrawTilesItem::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.tile.VorDrawTilesItem", &VorDrawBaseItem::staticClassInfo());
        runtime::ClassBuilder<VorDrawTilesItem>(i)
            .field("drawData", &VorDrawTilesItem::drawData)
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
