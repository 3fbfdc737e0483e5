#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/TileQuad.h"
#include "runtime/Object.h"

namespace platform::display {

class BitmapData;

// A bitmap with named regions (tiles) that Graphics::drawTiles draws many of in one call.
//
// A drawTiles record is a run of Floats whose fields depend on the flags, in this order:
//   x, y                        where the tile's origin lands
//   tile index                  without TILE_RECT: a tile added with addTileRect, its origin
//                               the tile's centre point
//   rx, ry, rw, rh              with TILE_RECT: the source region itself, origin its top-left
//   ox, oy                      with TILE_RECT and TILE_ORIGIN: the origin inside the region
//   scale                       TILE_SCALE, unless TILE_TRANS_2x2
//   rotation                    TILE_ROTATION (radians, clockwise on screen), unless
//                               TILE_TRANS_2x2
//   a, b, c, d                  TILE_TRANS_2x2: the tile's 2×2 matrix
//   red, green, blue            TILE_RGB: colour multipliers
//   alpha                       TILE_ALPHA: alpha multiplier
// The blend flags (TILE_BLEND_*) choose the blend mode of the whole call.
class Tilesheet : public runtime::Object {
    RUNTIME_CLASS(Tilesheet)
public:
    static constexpr int32_t TILE_SCALE = 0x0001;
    static constexpr int32_t TILE_ROTATION = 0x0002;
    static constexpr int32_t TILE_RGB = 0x0004;
    static constexpr int32_t TILE_ALPHA = 0x0008;
    static constexpr int32_t TILE_TRANS_2x2 = 0x0010;
    static constexpr int32_t TILE_RECT = 0x0020;
    static constexpr int32_t TILE_ORIGIN = 0x0040;
    static constexpr int32_t TILE_BLEND_NORMAL = 0x00000000;
    static constexpr int32_t TILE_BLEND_ADD = 0x00010000;
    static constexpr int32_t TILE_BLEND_MULTIPLY = 0x00020000;
    static constexpr int32_t TILE_BLEND_SCREEN = 0x00040000;
    static constexpr int32_t TILE_BLEND_SUBTRACT = 0x00080000;

    void construct(runtime::Ref<BitmapData> bitmap);

    const runtime::Ref<BitmapData>& get_bitmap() const { return bitmap_; }

    // Registers a region of the bitmap; `centre` (relative to the region's top-left corner)
    // is the point a record's x, y place and scaling and rotation turn about; without it the
    // region's middle. Returns the tile's index.
    int32_t addTileRect(const geom::Rectangle& rect, std::optional<geom::Point> centre = {});
    int32_t get_tileCount() const { return static_cast<int32_t>(tiles_.size()); }
    geom::Rectangle getTileRect(int32_t index) const;
    geom::Point getTileCenter(int32_t index) const;

    // The number of Floats of one record under these flags.
    static int32_t recordLength(int32_t flags);
    // The blend mode that the flags ask for.
    static BlendMode blendOf(int32_t flags);

    // Appends one quad per whole record among the first `count` Floats of data (all of them
    // when count is negative; never past the end). A record naming a tile that does not exist
    // is skipped; a trailing partial record is ignored.
    void decode(std::span<const double> data, int32_t flags, int32_t count,
                std::vector<render::TileQuad>& out) const;
    // The same quads, each handed to visit(context, quad) as it is decoded, kept nowhere.
    using TileVisitor = void (*)(void* context, const render::TileQuad& quad);
    void forEachTile(std::span<const double> data, int32_t flags, int32_t count, TileVisitor visit,
                     void* context) const;

private:
    struct Tile {
        geom::Rectangle rect;
        geom::Point centre;
    };

    runtime::Ref<BitmapData> bitmap_;
    std::vector<Tile> tiles_;
};

}  // namespace platform::display
