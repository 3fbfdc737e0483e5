#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "voruda/VorCamera.h"
#include "voruda/VorObject.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorAssets.h"
#include "voruda/tile/VorTypedTilemap.h"

namespace testsupport {

// The tile object of GridTilemap: one per tile index, placed on a cell while it is tested.
struct GridTile : voruda::VorObject {
    voruda::tile::VorBaseTilemap::TileCallbackSlot callbackFunction;
    const runtime::ClassInfo* filter = nullptr;
    int32_t index = 0;
};

// A plain concrete tilemap for the tests, the benchmark and the fuzz target (the engine ships
// none). Tiles are tileWidth × tileHeight cells from the map's position; tile index i collides
// from the collide index on. The tile sheet, when given, is cut into frames of the tile size and
// cell value v is drawn with frame v from the draw index on. It records its concrete steps in
// `log` when `recording` is set.
class GridTilemap : public voruda::tile::VorTypedTilemap<GridTile> {
public:
    using PointRef = runtime::Ref<voruda::math::VorPoint>;
    static constexpr int32_t kMaxTiles = 256;

    void cacheGraphics(int32_t tw, int32_t th, const runtime::Value& tileGraphic) override {
        note("cacheGraphics");
        graphic = nullptr;
        frames = nullptr;
        if (auto g = tileGraphic.as<voruda::graphics::VorGraphic>()) graphic = g;
        else if (auto bitmap = voruda::system::VorAssets::resolveBitmapData(tileGraphic))
            graphic = runtime::make<voruda::graphics::VorGraphic>(std::string("grid tiles"), bitmap);
        tileWidth = tw > 0 ? tw : (graphic ? graphic->height : 16);
        tileHeight = th > 0 ? th : tileWidth;
        if (graphic)
            frames = voruda::graphics::frames::VorTileFrames::fromGraphic(
                graphic, voruda::math::VorPoint::get(tileWidth, tileHeight));
    }
    void initTileObjects() override {
        note("initTileObjects");
        // One per frame of the sheet, else one per index the map holds, at most kMaxTiles: a
        // larger index has no tile object and collides nowhere.
        int32_t count = frames ? frames->get_numFrames() : 0;
        if (_data)
            for (int32_t v : *_data) count = std::max(count, std::min(v, kMaxTiles - 1) + 1);
        count = std::max(count, 1);
        _tileObjects.clear();
        for (int32_t i = 0; i < count; ++i) {
            auto tile = runtime::make<GridTile>();
            tile->index = i;
            tile->setSize(tileWidth, tileHeight);
            tile->set_immovable(true);
            tile->set_moves(false);
            tile->set_allowCollisions(i >= _collideIndex ? ANY : NONE);
            _tileObjects.push_back(tile);
        }
    }
    void computeDimensions() override {
        note("computeDimensions");
        set_width(double(widthInTiles) * tileWidth);
        set_height(double(heightInTiles) * tileHeight);
    }
    void updateMap() override { note("updateMap"); }
    void updateTile(int32_t tile) override { note("updateTile " + std::to_string(tile)); }
    void setDirty(bool) override { note("setDirty"); }

    // −1 outside the map.
    int32_t getTileIndexByCoords(const PointRef& coord) override {
        double px = coord->x, py = coord->y;
        coord->putWeak();
        if (tileWidth <= 0 || tileHeight <= 0) return -1;
        double column = std::floor((px - x) / tileWidth);
        double row = std::floor((py - y) / tileHeight);
        if (!(column >= 0 && column < widthInTiles && row >= 0 && row < heightInTiles)) return -1;
        return static_cast<int32_t>(row) * widthInTiles + static_cast<int32_t>(column);
    }
    PointRef getTileCoordsByIndex(int32_t index, bool midpoint = true) override {
        if (widthInTiles <= 0) return voruda::math::VorPoint::get(x, y);
        double half = midpoint ? 0.5 : 0;
        return voruda::math::VorPoint::get(x + (index % widthInTiles + half) * tileWidth,
                                           y + (index / widthInTiles + half) * tileHeight);
    }
    // Steps from start to end at resolution steps per tile; false at the first colliding cell.
    bool ray(const PointRef& start, const PointRef& end, const PointRef& result = nullptr,
             double resolution = 1) override {
        double dx = end->x - start->x, dy = end->y - start->y;
        double length = std::sqrt(dx * dx + dy * dy);
        double step = std::min(tileWidth, tileHeight) / (resolution > 0 ? resolution : 1);
        int32_t steps = step > 0 ? static_cast<int32_t>(std::ceil(length / step)) : 0;
        for (int32_t i = 0; i <= steps; ++i) {
            double t = steps ? double(i) / steps : 0;
            auto p = voruda::math::VorPoint::get(start->x + dx * t, start->y + dy * t);
            bool blocked = tileAtPointAllowsCollisions(p);
            if (blocked && result) result->set(p->x, p->y);
            p->put();
            if (blocked) return false;
        }
        return true;
    }
    // The colliding cells under the object's rectangle swept from its last position, with the
    // map standing at position when given; the tile object is placed on each.
    bool overlapsWithCallback(const runtime::Ref<voruda::VorObject>& object, const OverlapCallback& callback = {},
                              bool flip = false, const PointRef& position = nullptr) override {
        if (!object || !_data || tileWidth <= 0 || tileHeight <= 0) return false;
        double mapX = position ? position->x : x, mapY = position ? position->y : y;
        double lastX = object->last ? object->last->x : object->x;
        double lastY = object->last ? object->last->y : object->y;
        double left = std::min(object->x, lastX), top = std::min(object->y, lastY);
        double right = std::max(object->x, lastX) + object->get_width();
        double bottom = std::max(object->y, lastY) + object->get_height();
        int32_t c0 = std::max(0, static_cast<int32_t>(std::floor((left - mapX) / tileWidth)));
        int32_t r0 = std::max(0, static_cast<int32_t>(std::floor((top - mapY) / tileHeight)));
        int32_t c1 = std::min(widthInTiles - 1, static_cast<int32_t>(std::floor((right - mapX) / tileWidth)));
        int32_t r1 = std::min(heightInTiles - 1, static_cast<int32_t>(std::floor((bottom - mapY) / tileHeight)));
        bool result = false;
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) {
                auto tile = getTileObject(getTile(c, r));
                if (!tile || tile->allowCollisions == NONE) continue;
                double tx = mapX + double(c) * tileWidth, ty = mapY + double(r) * tileHeight;
                if (!(right > tx && left < tx + tileWidth && bottom > ty && top < ty + tileHeight)) continue;
                tile->setPosition(tx, ty);
                tile->last->set(tx, ty);
                bool hit = true;
                if (callback) hit = flip ? callback(object, tile) : callback(tile, object);
                if (hit && tile->callbackFunction && (!tile->filter || object->isInstanceOf(*tile->filter)))
                    tile->callbackFunction.call(tile, object);
                result = result || hit;
            }
        }
        return result;
    }

    // The visible cells through each camera's batches.
    void draw() override {
        if (!frames || !_data || tileWidth <= 0 || tileHeight <= 0) return;
        voruda::VorCameraList cameras = get_cameras();
        if (!cameras) return;
        for (const auto& camera : *cameras) {
            if (!camera || !camera->visible || !camera->exists) continue;
            double sx = camera->scroll->x * scrollFactor->x, sy = camera->scroll->y * scrollFactor->y;
            int32_t c0 = std::max(0, static_cast<int32_t>(std::floor((sx - x) / tileWidth)));
            int32_t r0 = std::max(0, static_cast<int32_t>(std::floor((sy - y) / tileHeight)));
            int32_t c1 = std::min(widthInTiles - 1, static_cast<int32_t>((sx - x + camera->get_width()) / tileWidth));
            int32_t r1 =
                std::min(heightInTiles - 1, static_cast<int32_t>((sy - y + camera->get_height()) / tileHeight));
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t c = c0; c <= c1; ++c) {
                    int32_t v = getTile(c, r);
                    if (v < _drawIndex) continue;
                    if (auto frame = frames->getByIndex(v))
                        camera->copyPixels(frame, platform::geom::Point(x + double(c) * tileWidth - sx,
                                                                        y + double(r) * tileHeight - sy));
                }
        }
    }

    void note(const std::string& step) {
        if (recording) log.push_back(step);
    }

    double tileWidth = 16;
    double tileHeight = 16;
    runtime::Ref<voruda::graphics::VorGraphic> graphic;
    runtime::Ref<voruda::graphics::frames::VorTileFrames> frames;
    bool recording = false;
    std::vector<std::string> log;
};

}  // namespace testsupport
