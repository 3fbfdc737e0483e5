#pragma once

#include <cstdint>
#include <optional>

#include "runtime/Ref.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui {

// A checkerboard of square tiles in two colours, for trying out tile sizes in a layout. Its
// image has one pixel per tile (Color2 where column + row is even, so the top-left tile is
// Color2) and is scaled up by the tile size: the smaller of the requested tile width and
// height, rounded down to an even number with floorToEven and to a multiple of baseTileSize
// when that is above 0.
//
// Every image is a cache entry of its own (made unique before it is painted), so tile tests
// and plain sprites of the same size and colour never share or repaint each other's pixels;
// the image left behind by makeTiles leaves the cache with its last user. Tile counts of 0 or
// below give an image without pixels and a tile size of 0. By name
// "voruda.addons.ui.VorUITileTest", created with its nine constructor arguments.
class VorUITileTest : public VorUISprite {
    RUNTIME_CLASS(VorUITileTest)

public:
    static constexpr uint32_t DEFAULT_COLOR_1 = 0xFF808080u;
    static constexpr uint32_t DEFAULT_COLOR_2 = 0xFFC4C4C4u;

    void construct(double x, double y, int32_t tileWidth, int32_t tileHeight, int32_t tilesWide, int32_t tilesTall,
                   util::VorColor color1 = util::VorColor(DEFAULT_COLOR_1),
                   util::VorColor color2 = util::VorColor(DEFAULT_COLOR_2), bool floorToEven = false);

    // Rebuilds the image and the scale; the fields stay as they are. An absent colour takes its
    // default.
    void makeTiles(int32_t tileWidth, int32_t tileHeight, int32_t tilesWide, int32_t tilesTall,
                   std::optional<util::VorColor> color1 = std::nullopt,
                   std::optional<util::VorColor> color2 = std::nullopt);
    // The square tile size for a total size of w × h, as a new point of no pool.
    runtime::Ref<math::VorPoint> constrain(double w, double h) const;
    // Rebuilds the tiles at the tile size and counts they have; the size asked for is not used.
    void resize(double w, double h) override;

    int32_t get_widthInTiles() const { return _tilesWide; }
    int32_t get_heightInTiles() const { return _tilesTall; }

    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t _tilesWide = 2;
    int32_t _tilesTall = 2;
    util::VorColor _color1 = util::VorColor(DEFAULT_COLOR_1);
    util::VorColor _color2 = util::VorColor(DEFAULT_COLOR_2);
    bool floorToEven = false;
    int32_t baseTileSize = -1;
};

}  // namespace voruda::addons::ui
