#pragma once

#include <cstdint>

#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorSprite.h"

namespace voruda::graphics::frames {
class VorTileFrames;
}

namespace voruda::tile {

// A static, immovable sprite whose picture is a rectangle of tiles picked at random from a
// sheet, with a share of empty cells. It paints its own unique picture once, by stamping its
// brush (a sprite showing the tiles) cell by cell; after that it draws and collides like any
// sprite.
class VorTileblock : public VorSprite {
    RUNTIME_CLASS(VorTileblock)

public:
    // Fully transparent, inactive, immovable and not moving.
    void construct(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0);

    // A tile width of 0 is the sheet's smaller side; a tile height of 0 the smaller of the tile
    // width and the sheet's height. A graphic the bitmap cache cannot give, or a tile size of
    // 0, leaves the block unchanged.
    VorTileblock* loadTiles(const runtime::Value& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                            int32_t empties = 0);
    // A block that does not hold whole tiles grows to the next whole number of them (and gets
    // a new picture); one that does is cleared. Each cell gets a random frame with a chance of
    // frames / (frames + empties).
    VorTileblock* loadFrames(const runtime::Ref<graphics::frames::VorTileFrames>& tileFrames, int32_t empties = 0);
    // Overdraws one cell with a frame of the brush; nothing before any tiles were loaded.
    void setTile(int32_t x, int32_t y, int32_t index);
    void destroy() override;

    runtime::Ref<VorSprite> tileSprite;
};

}  // namespace voruda::tile
