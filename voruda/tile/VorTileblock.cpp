/*
 * Paints a sprite's picture once from randomly chosen tiles. construct() lays down a transparent
 * picture; loadTiles() turns a graphic into a tile sheet and hands it to loadFrames(), which fits
 * the block to whole tiles and stamps a random frame into each cell that is not left empty. The
 * brush made there stays in tileSprite, so setTile() can overdraw single cells later.
 */
#include "voruda/tile/VorTileblock.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorG.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorSpriteUtil.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::tile {

using graphics::frames::VorTileFrames;
using runtime::Num;
using runtime::Ref;

void VorTileblock::construct(int32_t x_, int32_t y_, int32_t width_, int32_t height_) {
    VorSprite::construct(x_, y_);
    makeGraphic(width_, height_, util::VorColor::TRANSPARENT, true);
    active = false;
    set_immovable(true);
    set_moves(false);
}

VorTileblock* VorTileblock::loadTiles(const runtime::Value& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                      int32_t empties) {
    if (tileGraphic.isNull() || !VorG::bitmap) return this;
    auto graph = VorG::bitmap->add(tileGraphic);
    if (!graph) return this;
    // The height is derived after the width, so it sees the resolved one. A sheet 64 wide and 16
    // high gives 16 by 16 tiles when both sizes are 0; with a width of 32 given, the height still
    // becomes min(32, 16) = 16.
    if (tileWidth == 0) tileWidth = std::min(graph->height, graph->width);
    if (tileHeight == 0) tileHeight = std::min(tileWidth, graph->height);
    if (tileWidth <= 0 || tileHeight <= 0) return this;
    auto frames = VorTileFrames::fromGraphic(graph, math::VorPoint::get(tileWidth, tileHeight));
    return loadFrames(frames, empties);
}

VorTileblock* VorTileblock::loadFrames(const Ref<VorTileFrames>& tileFrames, int32_t empties) {
    if (!tileFrames) return this;
    // One brush serves repeated loads: a later load swaps its frames, so setTile() picks from the
    // sheet loaded last.
    if (!tileSprite) tileSprite = runtime::make<VorSprite>(0, 0);
    tileSprite->set_frames(tileFrames);
    const int32_t tileWidth = Num::toInt(tileSprite->get_width());
    const int32_t tileHeight = Num::toInt(tileSprite->get_height());
    // No whole number of tiles fits a tile side of 0.
    if (tileWidth <= 0 || tileHeight <= 0) return this;
    const double total = double(tileSprite->numFrames) + empties;

    double blockWidth = get_width(), blockHeight = get_height();
    bool remake = false;
    // Rounds up only when part of a tile is left over: a width of 100 with tiles of 16 leaves 4,
    // 100 / 16 + 1 = 7.25 is cut to 7, and the block becomes 112 wide.
    if (std::fmod(blockWidth, tileWidth) != 0) {
        blockWidth = double(Num::toInt(blockWidth / tileWidth + 1)) * tileWidth;
        remake = true;
    }
    if (std::fmod(blockHeight, tileHeight) != 0) {
        blockHeight = double(Num::toInt(blockHeight / tileHeight + 1)) * tileHeight;
        remake = true;
    }
    // The picture is emptied before stamping in both cases, because skipped cells are not painted
    // and would keep the tiles of an earlier load.
    if (remake) makeGraphic(Num::toInt(blockWidth), Num::toInt(blockHeight), util::VorColor::TRANSPARENT, true);
    else util::VorSpriteUtil::fill(selfAs<VorSprite>(), util::VorColor::TRANSPARENT);

    const int32_t columns = Num::toInt(blockWidth / tileWidth);
    const int32_t rows = Num::toInt(blockHeight / tileHeight);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            // With 6 frames and 2 empties the total is 8, so a draw of up to 0.25 leaves the cell
            // empty.
            if (VorG::random->float_() * total <= empties) continue;
            tileSprite->animation->randomFrame();
            tileSprite->drawFrame();
            stamp(tileSprite, Num::mul(column, tileWidth), Num::mul(row, tileHeight));
        }
    }
    dirty = true;
    return this;
}

void VorTileblock::setTile(int32_t x_, int32_t y_, int32_t index) {
    if (!tileSprite) return;
    const int32_t tileWidth = Num::toInt(tileSprite->get_width());
    const int32_t tileHeight = Num::toInt(tileSprite->get_height());
    if (tileWidth <= 0 || tileHeight <= 0) return;
    tileSprite->animation->set_frameIndex(index);
    // x_ and y_ count cells, not pixels: cell (3, 2) with tiles of 16 by 16 is stamped at (48,
    // 32).
    stamp(tileSprite, Num::mul(x_, tileWidth), Num::mul(y_, tileHeight));
    dirty = true;
}

void VorTileblock::destroy() {
    tileSprite = util::VorDestroyUtil::destroy(tileSprite);
    VorSprite::destroy();
}

runtime::ClassInfo& VorTileblock::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tile.VorTileblock", &VorSprite::staticClassInfo());
        runtime::ClassBuilder<VorTileblock>(i)
            .field("tileSprite", &VorTileblock::tileSprite)
            .method("loadTiles", &VorTileblock::loadTiles)
            .method("loadFrames", &VorTileblock::loadFrames)
            .method("setTile", &VorTileblock::setTile)
            .method("destroy", &VorTileblock::destroy)
            .constructor<int32_t, int32_t, int32_t, int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::tile
