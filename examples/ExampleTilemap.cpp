/*
 * Cuts a tile sheet into frames, keeps one collision object per frame, and tests or draws only the
 * cells that an object or a camera covers. cacheGraphics has to come first, since the tile objects
 * and the map's size are worked out from its frames and tileSize. Overlap tests and drawing both
 * divide pixel positions by tileSize and clamp the result to the map, so their cost follows the
 * covered area, not the map's size. All cells of one value share a tile object, whose position is
 * therefore good only for the cell being tested.
 */
#include "examples/ExampleTilemap.h"

#include <algorithm>
#include <cmath>

#include "platform/geom/Point.h"
#include "voruda/VorCamera.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorAssets.h"

namespace examples {

void ExampleTilemap::cacheGraphics(int32_t tileWidth, int32_t, const runtime::Value& tileGraphic) {
    auto bitmap = voruda::system::VorAssets::resolveBitmapData(tileGraphic);
    // Tiles are square: the height is ignored, and a width of 0 or less falls back to 16.
    tileSize = tileWidth > 0 ? tileWidth : 16;
    graphic = bitmap
                  ? runtime::make<voruda::graphics::VorGraphic>(std::string("maze tiles"), bitmap)
                  : nullptr;
    // Without a bitmap the frames stay null, and draw then does nothing.
    frames = graphic ? voruda::graphics::frames::VorTileFrames::fromGraphic(
                           graphic, voruda::math::VorPoint::get(tileSize, tileSize))
                     : nullptr;
}

void ExampleTilemap::initTileObjects() {
    _tileObjects.clear();
    // Without frames there is still one object, for cell value 0.
    const int32_t count = frames ? frames->get_numFrames() : 1;
    for (int32_t i = 0; i < count; ++i) {
        auto tile = runtime::make<ExampleTile>();
        tile->setSize(tileSize, tileSize);
        // Immovable, so that a collision pushes the other object and leaves the tile where it is.
        tile->set_immovable(true);
        tile->set_moves(false);
        // With a collide index of 2 and three frames, objects 0 and 1 get NONE and object 2 gets
        // ANY.
        tile->set_allowCollisions(i >= _collideIndex ? ANY : NONE);
        _tileObjects.push_back(tile);
    }
}

void ExampleTilemap::computeDimensions() {
    // Widened before multiplying, so the product cannot overflow 32 bits.
    set_width(double(widthInTiles) * tileSize);
    set_height(double(heightInTiles) * tileSize);
}

bool ExampleTilemap::overlapsWithCallback(const runtime::Ref<voruda::VorObject>& object,
                                          const OverlapCallback& callback, bool flip,
                                          const runtime::Ref<voruda::math::VorPoint>& position) {
    if (!object || !_data) return false;
    const double mapX = position ? position->x : x, mapY = position ? position->y : y;
    const double lastX = object->last ? object->last->x : object->x;
    const double lastY = object->last ? object->last->y : object->y;
    // The rectangle spans the last and the present position, so a fast object cannot jump a wall.
    // A bullet 4 wide going from x = 10 to x = 30 covers 10 to 34, which is columns 0 to 2. It is
    // fixed before the loops, so a callback that moves the object does not change which cells are
    // visited.
    const double left = std::min(object->x, lastX), top = std::min(object->y, lastY);
    const double right = std::max(object->x, lastX) + object->get_width();
    const double bottom = std::max(object->y, lastY) + object->get_height();
    // Rounds down, not towards zero: an object ending at -1 gives cell -1 and an empty loop, where
    // a plain cast would give column 0.
    auto cellOf = [this](double at) { return static_cast<int32_t>(std::floor(at / tileSize)); };
    bool hit = false;
    for (int32_t row = std::max(0, cellOf(top - mapY));
         row <= std::min(heightInTiles - 1, cellOf(bottom - mapY)); ++row)
        for (int32_t col = std::max(0, cellOf(left - mapX));
             col <= std::min(widthInTiles - 1, cellOf(right - mapX)); ++col) {
            auto tile = getTileObject(getTile(col, row));
            if (!tile || tile->allowCollisions == NONE) continue;
            const double tx = mapX + double(col) * tileSize, ty = mapY + double(row) * tileSize;
            // Strict comparisons leave out cells that are merely touched. A right edge at 32
            // yields column 2, but 32 > 32 fails and the cell is skipped.
            if (!(right > tx && left < tx + tileSize && bottom > ty && top < ty + tileSize))
                continue;
            tile->setPosition(tx, ty);
            // The last position is set too, or the shared object would seem to have moved here
            // from the cell tested before.
            tile->last->set(tx, ty);
            // No callback means that overlapping is enough; flip only swaps the order of the
            // arguments.
            const bool touched =
                !callback || (flip ? callback(object, tile) : callback(tile, object));
            if (touched && tile->callbackFunction) tile->callbackFunction.call(tile, object);
            // The loop goes on after a hit, so that every touched cell gets its callbacks.
            hit = hit || touched;
        }
    return hit;
}

void ExampleTilemap::draw() {
    voruda::VorCameraList cameras = get_cameras();
    if (!frames || !_data || !cameras) return;
    for (const auto& camera : *cameras) {
        if (!camera || !camera->visible || !camera->exists) continue;
        const double sx = camera->scroll->x * scrollFactor->x,
                     sy = camera->scroll->y * scrollFactor->y;
        // With the map at 0 and the view at 40, 480 wide, columns 2 to 32 are drawn; column 2
        // lands at 32 - 40 = -8, partly outside the view.
        const int32_t col0 = std::max(0, int32_t((sx - x) / tileSize));
        const int32_t row0 = std::max(0, int32_t((sy - y) / tileSize));
        const int32_t col1 =
            std::min(widthInTiles - 1, int32_t((sx - x + camera->get_width()) / tileSize));
        const int32_t row1 =
            std::min(heightInTiles - 1, int32_t((sy - y + camera->get_height()) / tileSize));
        for (int32_t row = row0; row <= row1; ++row)
            for (int32_t col = col0; col <= col1; ++col) {
                const int32_t value = getTile(col, row);
                if (value < _drawIndex) continue;
                // A value beyond the sheet's frames is skipped if no frame comes back for it.
                if (auto frame = frames->getByIndex(value))
                    camera->copyPixels(frame,
                                       platform::geom::Point(x + double(col) * tileSize - sx,
                                                             y + double(row) * tileSize - sy));
            }
    }
}

}  // namespace examples
