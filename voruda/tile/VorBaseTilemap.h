#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ArrayAccess.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorObject.h"
#include "voruda/tile/VorTilemapAutoTiling.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::tile {

// The engine's abstract tilemap: an immovable object holding a rectangular, row-major grid of
// tile indices. It loads the grid from comma-separated text, from flat or two-dimensional arrays
// and from images, rewrites it after loading (auto-tiling, a remap table, random variation),
// reads and changes cells, answers overlap questions and finds paths over the grid.
//
// Drawing and colliding with tiles belong to a concrete tilemap: the members marked "concrete"
// below fail in this class with "<name> must be implemented". Separation hands a pair with a
// tilemap to `overlapsWithCallback`.
//
// Loading is all or nothing: a loader reads and checks the whole new grid before it replaces
// the old one, so a refused input leaves the previous map, its sizes and tile objects as they
// were. Cell reads outside the grid give 0; cell writes outside it are refused.
class VorBaseTilemap : public VorObject {
    RUNTIME_CLASS(VorBaseTilemap)

public:
    using Grid = std::shared_ptr<std::vector<int32_t>>;
    using PointList = std::shared_ptr<std::vector<runtime::Ref<math::VorPoint>>>;
    // (tile object, object), or the other way round when flipped; the answers decide the result.
    using OverlapCallback = std::function<bool(const runtime::Ref<VorObject>&, const runtime::Ref<VorObject>&)>;
    // What a tile object calls when an object touches it: (tile object, object).
    using TileCallback = std::function<void(const runtime::Ref<VorObject>&, const runtime::Ref<VorObject>&)>;
    // The tile object's stored form of it, called through call().
    using TileCallbackSlot = util::VorCallbackSlot<void(const runtime::Ref<VorObject>&, const runtime::Ref<VorObject>&)>;
    using RandomSource = std::function<double()>;
    using AutoTiling = std::optional<VorTilemapAutoTiling>;

    void construct();

    // ---- Concrete members ---------------------------------------------------------------------
    virtual void updateTile(int32_t tileIndex);
    // A size of 0 is one the caller did not give.
    virtual void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const runtime::Value& tileGraphic);
    virtual void initTileObjects();
    virtual void updateMap();
    virtual void computeDimensions();
    virtual int32_t getTileIndexByCoords(const runtime::Ref<math::VorPoint>& coord);
    virtual runtime::Ref<math::VorPoint> getTileCoordsByIndex(int32_t index, bool midpoint = true);
    // Whether the line between the points is clear of colliding tiles.
    virtual bool ray(const runtime::Ref<math::VorPoint>& start, const runtime::Ref<math::VorPoint>& end,
                     const runtime::Ref<math::VorPoint>& result = nullptr, double resolution = 1);
    // Whether the object overlaps colliding tiles, with the tilemap standing at position when
    // one is given. A callback is applied to each such tile object and the object (tile first,
    // object first when flipped) and its answers decide the result.
    virtual bool overlapsWithCallback(const runtime::Ref<VorObject>& object, const OverlapCallback& callback = {},
                                      bool flipCallbackParams = false,
                                      const runtime::Ref<math::VorPoint>& position = nullptr);
    virtual void setDirty(bool dirty = true);

    // ---- Loading (each returns the tilemap) ---------------------------------------------------
    // The text, or the text of the asset of that id. A leading byte-order mark is skipped.
    VorBaseTilemap* loadMapFromCSV(const std::string& mapData, const runtime::Value& tileGraphic,
                                   int32_t tileWidth = 0, int32_t tileHeight = 0, AutoTiling autoTile = std::nullopt,
                                   int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
    // Copies the array, whose length must be width × height.
    VorBaseTilemap* loadMapFromArray(const std::vector<int32_t>& mapData, int32_t widthInTiles, int32_t heightInTiles,
                                     const runtime::Value& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                                     AutoTiling autoTile = std::nullopt, int32_t startingIndex = 0,
                                     int32_t drawIndex = 1, int32_t collideIndex = 1);
    // At least one row, all rows as long as the first.
    VorBaseTilemap* loadMapFrom2DArray(const std::vector<std::vector<int32_t>>& mapData,
                                       const runtime::Value& tileGraphic, int32_t tileWidth = 0,
                                       int32_t tileHeight = 0, AutoTiling autoTile = std::nullopt,
                                       int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
    // One cell per pixel (a block of scale × scale cells when scale is 2 or more): 1 for black
    // and 0 otherwise (swapped by invert), or with a colour map the position of the pixel's
    // colour in it (0 when absent). The caller's colour map is not changed.
    VorBaseTilemap* loadMapFromGraphic(const runtime::Value& mapGraphic, bool invert = false, int32_t scale = 1,
                                       const std::optional<std::vector<int32_t>>& colorMap = std::nullopt,
                                       const runtime::Value& tileGraphic = {}, int32_t tileWidth = 0,
                                       int32_t tileHeight = 0, AutoTiling autoTile = std::nullopt,
                                       int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);

    void loadMapHelper(const runtime::Value& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                       AutoTiling autoTile = std::nullopt, int32_t startingIndex = 0, int32_t drawIndex = 1,
                       int32_t collideIndex = 1);
    void postGraphicLoad();
    void applyAutoTile();
    void autoTile(int32_t index);
    void applyCustomRemap();
    void randomizeIndices();
    // Checked before anything is stored: random indices need a list of choices for each of
    // their positions. The tables take effect at the next load.
    void setCustomTileMappings(const std::optional<std::vector<int32_t>>& mappings,
                               const std::optional<std::vector<int32_t>>& randomIndices = std::nullopt,
                               const std::optional<std::vector<std::vector<int32_t>>>& randomChoices = std::nullopt,
                               RandomSource randomLambda = {});

    // ---- Cells --------------------------------------------------------------------------------
    int32_t getTile(int32_t x, int32_t y) const;
    int32_t getTileByIndex(int32_t index) const;
    // 0 for a tile index without a tile object.
    int32_t getTileCollisions(int32_t index) const {
        runtime::Ref<VorObject> tile = runtime::ArrayAccess::get(_tileObjects, index);
        return tile ? tile->allowCollisions : VorObject::NONE;
    }
    // Null when no cell holds the index.
    std::shared_ptr<std::vector<int32_t>> getTileInstances(int32_t index) const;
    // False for a cell outside the map, negative coordinates included.
    bool setTile(int32_t x, int32_t y, int32_t tile, bool updateGraphics = true);
    bool setTileByIndex(int32_t index, int32_t tile, bool updateGraphics = true);
    void setTileProperties(int32_t tile, int32_t allowCollisions = VorObject::ANY, TileCallback callback = {},
                           const runtime::ClassInfo* callbackFilter = nullptr, int32_t range = 1);
    // The grid itself, or with simple a new array of 1 for colliding and 0 for other cells.
    Grid getData(bool simple = false) const;

    // ---- Overlaps -----------------------------------------------------------------------------
    bool overlaps(const runtime::Ref<VorBasic>& objectOrGroup, bool inScreenSpace = false,
                  const runtime::Ref<VorCamera>& camera = nullptr) override;
    bool overlapsAt(double x, double y, const runtime::Ref<VorBasic>& objectOrGroup, bool inScreenSpace = false,
                    const runtime::Ref<VorCamera>& camera = nullptr) override;
    // In screen space the given point itself is moved by the camera's scroll. Consumes a weak
    // point.
    bool overlapsPoint(const runtime::Ref<math::VorPoint>& point, bool inScreenSpace = false,
                       const runtime::Ref<VorCamera>& camera = nullptr) override;
    bool tilemapOverlapsCallback(const runtime::Ref<VorBasic>& objectOrGroup, double x, double y,
                                 bool inScreenSpace, const runtime::Ref<VorCamera>& camera);
    bool tilemapOverlapsAtCallback(const runtime::Ref<VorBasic>& objectOrGroup, double x, double y,
                                   bool inScreenSpace, const runtime::Ref<VorCamera>& camera);
    // False outside the map.
    bool tileAtPointAllowsCollisions(const runtime::Ref<math::VorPoint>& point);
    runtime::Ref<math::VorRect> getBounds(runtime::Ref<math::VorRect> bounds = nullptr);

    // ---- Paths --------------------------------------------------------------------------------
    // Start to end over open cells, or null: a point outside the map, a colliding start or end
    // cell, no way through. diagonal: 0 none, 2 only between two open cells, else any.
    PointList findPath(const runtime::Ref<math::VorPoint>& start, const runtime::Ref<math::VorPoint>& end,
                       bool simplify = true, bool raySimplify = false, int32_t diagonal = 2);
    // Breadth first from the start cell: −2 walls, −1 unreached, else steps from the start; null
    // when the end cell was not reached.
    Grid computePathDistance(int32_t startIndex, int32_t endIndex, int32_t diagonal = 2, bool stopOnEnd = true);
    // From the cell back to the start along falling distances, with a loop.
    void walkPath(const std::vector<int32_t>& distances, int32_t startIndex,
                  std::vector<runtime::Ref<math::VorPoint>>& points);
    // Nulls the entries on straight runs.
    void simplifyPath(std::vector<runtime::Ref<math::VorPoint>>& points);
    // Nulls the entries that a clear ray from an earlier entry makes unnecessary: the source
    // moves on to the last entry it reaches clear when the next one is blocked.
    void raySimplifyPath(std::vector<runtime::Ref<math::VorPoint>>& points);

    void destroy() override;

    VorTilemapAutoTiling auto_ = VorTilemapAutoTiling::OFF;
    int32_t widthInTiles = 0;
    int32_t heightInTiles = 0;
    int32_t totalTiles = 0;
    std::optional<std::vector<int32_t>> customTileRemap;
    std::optional<std::vector<int32_t>> _randomIndices;
    std::optional<std::vector<std::vector<int32_t>>> _randomChoices;
    util::VorCallbackSlot<double()> _randomLambda;
    // One per tile index, filled by the concrete tilemap.
    std::vector<runtime::Ref<VorObject>> _tileObjects;
    int32_t _startingIndex = 0;
    Grid _data;
    int32_t _drawIndex = 0;
    int32_t _collideIndex = 0;

protected:
    // Writes what setTileProperties gives one tile object; here its allowCollisions only.
    virtual void setTileObjectProperties(VorObject& tile, int32_t allowCollisions, const TileCallback& callback,
                                         const runtime::ClassInfo* callbackFilter);
    // The cell's value, 0 outside the grid.
    int32_t cell(int64_t index) const { return _data ? runtime::ArrayAccess::get(*_data, index) : 0; }
    int32_t cellCount() const { return _data ? static_cast<int32_t>(_data->size()) : 0; }

private:
    void installMap(Grid data, int32_t width, int32_t height);
};

}  // namespace voruda::tile
