#include "voruda/tile/VorBaseTilemap.h"

#include <cmath>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/ArrayAccess.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Num.h"
#include "runtime/ThrownValue.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/VorAssets.h"
#include "voruda/util/VorArrayUtil.h"
#include "voruda/util/VorStringUtil.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::tile {

using math::VorPoint;
using math::VorRect;
using runtime::ArrayAccess;
using runtime::Ref;
using runtime::Value;

namespace {

constexpr int32_t kTilemapType = 3;

[[noreturn]] void mustBeImplemented(const char* member) {
    throw runtime::ThrownValue(std::string(member) + " must be implemented");
}

[[noreturn]] void invalidCell(std::size_t row, std::size_t column, const std::string& text) {
    throw runtime::ThrownValue("String in row " + std::to_string(row) + ", column " + std::to_string(column) +
                               " is not a valid integer: \"" + text + "\"");
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whether the number the integer parser reads from the text lies in the 32-bit range; the parser
// itself wraps larger ones.
bool fitsInt32(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    auto digit = [](char c, bool hex) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Hexadecimal only when the text begins with the prefix, as the parser reads it.
    bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) {
        i = 2;
    } else {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    }
    uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    uint64_t acc = 0;
    for (int d; i < text.size() && (d = digit(text[i], hex)) >= 0; ++i) {
        acc = acc * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        if (acc > limit) return false;
    }
    return true;
}

// The grid of a map text, read apart from the tilemap.
struct ParsedMap {
    VorBaseTilemap::Grid data;
    int32_t width = 0;
    int32_t height = 0;
};

// Hands each line of a map text to `line` in order: the text is split at every line break (CR LF,
// CR or LF) together with the spaces and tabs on both sides of it, in one pass over the text.
template <class Line>
void forEachMapTextLine(std::string_view text, const Line& line) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\r' && text[i] != '\n') {
            ++i;
            continue;
        }
        std::size_t lineEnd = i;
        while (lineEnd > lineStart && blank(text[lineEnd - 1])) --lineEnd;
        i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        while (i < text.size() && blank(text[i])) ++i;
        line(text.substr(lineStart, lineEnd - lineStart));
        lineStart = i;
    }
    line(text.substr(lineStart));
}

// The grid grows row by row, so a text is refused at its first bad row before it takes more
// memory than the rows read so far.
ParsedMap parseCSV(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    ParsedMap map;
    map.data = std::make_shared<std::vector<int32_t>>();
    std::size_t width = 0, row = 0;
    std::vector<std::string_view> cells;
    forEachMapTextLine(text, [&](std::string_view line) {
        if (line.empty()) return;  // empty lines are no rows
        if (row == static_cast<std::size_t>(INT32_MAX)) throw runtime::Error("Map text has too many rows");
        if (line.back() == ',') line.remove_suffix(1);
        cells.clear();
        for (std::size_t start = 0;;) {
            std::size_t comma = line.find(',', start);
            cells.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        if (width == 0) width = cells.size();
        if (width > static_cast<std::size_t>(INT32_MAX) - map.data->size())
            throw runtime::Error("Map text has too many cells");
        for (std::size_t column = 0; column < width; ++column) {
            if (column >= cells.size()) invalidCell(row, column, "null");
            std::optional<int32_t> value = runtime::Num::parseInt(cells[column]);
            if (!value || !fitsInt32(cells[column])) invalidCell(row, column, std::string(cells[column]));
            map.data->push_back(*value < 0 ? 0 : *value);
        }
        ++row;
    });
    map.width = static_cast<int32_t>(width);
    map.height = static_cast<int32_t>(row);
    return map;
}

bool isObjectKind(const VorBasic& basic) { return basic.vorudaType == 1 || basic.vorudaType == kTilemapType; }

}  // namespace

void VorBaseTilemap::construct() {
    VorObject::construct(0, 0, 0, 0);
    vorudaType = kTilemapType;
    set_immovable(true);
    set_moves(false);
}

// ---- Concrete members -------------------------------------------------------------------------

void VorBaseTilemap::updateTile(int32_t) { mustBeImplemented("updateTile"); }
void VorBaseTilemap::cacheGraphics(int32_t, int32_t, const Value&) { mustBeImplemented("cacheGraphics"); }
void VorBaseTilemap::initTileObjects() { mustBeImplemented("initTileObjects"); }
void VorBaseTilemap::updateMap() { mustBeImplemented("updateMap"); }
void VorBaseTilemap::computeDimensions() { mustBeImplemented("computeDimensions"); }
int32_t VorBaseTilemap::getTileIndexByCoords(const Ref<VorPoint>&) { mustBeImplemented("getTileIndexByCoords"); }
Ref<VorPoint> VorBaseTilemap::getTileCoordsByIndex(int32_t, bool) { mustBeImplemented("getTileCoordsByIndex"); }
bool VorBaseTilemap::ray(const Ref<VorPoint>&, const Ref<VorPoint>&, const Ref<VorPoint>&, double) {
    mustBeImplemented("ray");
}
bool VorBaseTilemap::overlapsWithCallback(const Ref<VorObject>&, const OverlapCallback&, bool, const Ref<VorPoint>&) {
    mustBeImplemented("overlapsWithCallback");
}
void VorBaseTilemap::setDirty(bool) { mustBeImplemented("setDirty"); }

// ---- Loading ----------------------------------------------------------------------------------

void VorBaseTilemap::installMap(Grid data, int32_t width, int32_t height) {
    _data = std::move(data);
    widthInTiles = width;
    heightInTiles = height;
}

VorBaseTilemap* VorBaseTilemap::loadMapFromCSV(const std::string& mapData, const Value& tileGraphic,
                                               int32_t tileWidth, int32_t tileHeight, AutoTiling autoTile,
                                               int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
    std::string assetText;
    std::string_view text = mapData;
    if (platform::assets::Assets::exists(mapData)) {
        assetText = platform::assets::Assets::getText(mapData).value_or(std::string());
        text = assetText;
    }
    ParsedMap map = parseCSV(text);
    installMap(std::move(map.data), map.width, map.height);
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return this;
}

VorBaseTilemap* VorBaseTilemap::loadMapFromArray(const std::vector<int32_t>& mapData, int32_t width,
                                                 int32_t height, const Value& tileGraphic, int32_t tileWidth,
                                                 int32_t tileHeight, AutoTiling autoTile, int32_t startingIndex,
                                                 int32_t drawIndex, int32_t collideIndex) {
    if (width < 0 || height < 0 || static_cast<int64_t>(mapData.size()) != int64_t{width} * int64_t{height})
        throw runtime::Error("Map array of length " + std::to_string(mapData.size()) + " does not hold " +
                             std::to_string(width) + " x " + std::to_string(height) + " cells");
    installMap(std::make_shared<std::vector<int32_t>>(mapData), width, height);
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return this;
}

VorBaseTilemap* VorBaseTilemap::loadMapFrom2DArray(const std::vector<std::vector<int32_t>>& mapData,
                                                   const Value& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                                   AutoTiling autoTile, int32_t startingIndex, int32_t drawIndex,
                                                   int32_t collideIndex) {
    if (mapData.empty()) throw runtime::Error("Map array holds no rows");
    std::size_t width = mapData.front().size();
    for (std::size_t row = 1; row < mapData.size(); ++row)
        if (mapData[row].size() != width)
            throw runtime::Error("Map row " + std::to_string(row) + " has " + std::to_string(mapData[row].size()) +
                                 " cells where the first row has " + std::to_string(width));
    if (mapData.size() > static_cast<std::size_t>(INT32_MAX) ||
        (width > 0 && width > static_cast<std::size_t>(INT32_MAX) / mapData.size()))
        throw runtime::Error("Map array has too many cells");
    installMap(std::make_shared<std::vector<int32_t>>(util::VorArrayUtil::flatten2DArray_Int(mapData)),
               static_cast<int32_t>(width), static_cast<int32_t>(mapData.size()));
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return this;
}

VorBaseTilemap* VorBaseTilemap::loadMapFromGraphic(const Value& mapGraphic, bool invert, int32_t scale,
                                                   const std::optional<std::vector<int32_t>>& colorMap,
                                                   const Value& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                                   AutoTiling autoTile, int32_t startingIndex, int32_t drawIndex,
                                                   int32_t collideIndex) {
    using platform::display::BitmapData;
    Ref<BitmapData> bitmap = system::VorAssets::resolveBitmapData(mapGraphic);
    if (!bitmap) throw runtime::Error("Map graphic " + mapGraphic.toString() + " gives no bitmap");
    if (scale > 1) {
        int64_t width = int64_t{bitmap->get_width()} * scale;
        int64_t height = int64_t{bitmap->get_height()} * scale;
        if (width > BitmapData::maxSide() || height > BitmapData::maxSide() || width * height > BitmapData::maxPixels())
            throw runtime::Error("Map graphic of " + std::to_string(bitmap->get_width()) + " x " +
                                 std::to_string(bitmap->get_height()) + " pixels is too large at scale " +
                                 std::to_string(scale));
    }
    std::string text = util::VorStringUtil::bitmapToCSV(bitmap, invert, scale, colorMap);
    ParsedMap map = parseCSV(text);
    installMap(std::move(map.data), map.width, map.height);
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return this;
}

void VorBaseTilemap::loadMapHelper(const Value& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                   AutoTiling autoTile, int32_t startingIndex, int32_t drawIndex,
                                   int32_t collideIndex) {
    totalTiles = cellCount();
    auto_ = autoTile.value_or(VorTilemapAutoTiling::OFF);
    _startingIndex = startingIndex <= 0 ? 0 : startingIndex;
    if (auto_ != VorTilemapAutoTiling::OFF) {
        _startingIndex = 1;
        drawIndex = 1;
        collideIndex = 1;
    }
    _drawIndex = drawIndex;
    _collideIndex = collideIndex;
    applyAutoTile();
    applyCustomRemap();
    randomizeIndices();
    cacheGraphics(tileWidth, tileHeight, tileGraphic);
    postGraphicLoad();
}

void VorBaseTilemap::postGraphicLoad() {
    initTileObjects();
    computeDimensions();
    updateMap();
}

void VorBaseTilemap::applyAutoTile() {
    if (auto_ == VorTilemapAutoTiling::OFF) return;
    for (int32_t i = 0; i < totalTiles; ++i) autoTile(i);
}

void VorBaseTilemap::autoTile(int32_t index) {
    // An empty map has no columns to count: nothing to re-tile.
    if (widthInTiles <= 0 || cell(index) == 0) return;
    const int64_t i = index;
    const int64_t w = widthInTiles;
    const int64_t column = i % w;
    (*_data)[static_cast<std::size_t>(i)] = 0;
    int32_t value = 0;
    if (i - w < 0 || cell(i - w) > 0) value += 1;
    if (column >= w - 1 || cell(i + 1) > 0) value += 2;
    if (i + w >= totalTiles || cell(i + w) > 0) value += 4;
    if (column <= 0 || cell(i - 1) > 0) value += 8;
    if (auto_ == VorTilemapAutoTiling::ALT && value == 15) {
        if (column > 0 && i + w < totalTiles && cell(i + w - 1) <= 0) value = 1;
        if (column > 0 && i - w >= 0 && cell(i - w - 1) <= 0) value = 2;
        if (column < w - 1 && i - w >= 0 && cell(i - w + 1) <= 0) value = 4;
        if (column < w - 1 && i + w < totalTiles && cell(i + w + 1) <= 0) value = 8;
    }
    (*_data)[static_cast<std::size_t>(i)] = value + 1;
}

void VorBaseTilemap::applyCustomRemap() {
    if (!customTileRemap || !_data) return;
    const auto length = static_cast<int64_t>(customTileRemap->size());
    for (int32_t& value : *_data)
        if (value < length) value = ArrayAccess::get(*customTileRemap, value);
}

void VorBaseTilemap::randomizeIndices() {
    if (!_randomIndices || !_data) return;
    for (int32_t& value : *_data) {
        int32_t old = value;
        int32_t chosen = old;
        for (std::size_t j = 0; j < _randomIndices->size(); ++j) {
            if ((*_randomIndices)[j] != old) continue;
            double drawn = _randomLambda ? _randomLambda.call() : (VorG::random ? VorG::random->float_() : 0.0);
            static const std::vector<int32_t> none;
            const std::vector<int32_t>& choices =
                _randomChoices && j < _randomChoices->size() ? (*_randomChoices)[j] : none;
            int32_t k = runtime::Num::toInt(drawn * static_cast<double>(choices.size()));
            chosen = ArrayAccess::get(choices, k);
        }
        value = chosen;
    }
}

void VorBaseTilemap::setCustomTileMappings(const std::optional<std::vector<int32_t>>& mappings,
                                           const std::optional<std::vector<int32_t>>& randomIndices,
                                           const std::optional<std::vector<std::vector<int32_t>>>& randomChoices,
                                           RandomSource randomLambda) {
    if (randomIndices && (!randomChoices || randomChoices->empty() || randomChoices->size() < randomIndices->size()))
        throw runtime::ThrownValue(
            "You must provide valid 'randomChoices' if you wish to randomize tilemap indicies, please read "
            "documentation of 'setCustomTileMappings' function.");
    customTileRemap = mappings;
    _randomIndices = randomIndices;
    _randomChoices = randomChoices;
    _randomLambda = std::move(randomLambda);
}

// ---- Cells ------------------------------------------------------------------------------------

int32_t VorBaseTilemap::cell(int64_t index) const { return _data ? ArrayAccess::get(*_data, index) : 0; }

int32_t VorBaseTilemap::getTile(int32_t x_, int32_t y_) const {
    return cell(int64_t{y_} * widthInTiles + x_);
}

int32_t VorBaseTilemap::getTileByIndex(int32_t index) const { return cell(index); }

int32_t VorBaseTilemap::getTileCollisions(int32_t index) const {
    Ref<VorObject> tile = ArrayAccess::get(_tileObjects, index);
    return tile ? tile->allowCollisions : VorObject::NONE;
}

std::shared_ptr<std::vector<int32_t>> VorBaseTilemap::getTileInstances(int32_t index) const {
    std::shared_ptr<std::vector<int32_t>> instances;
    const int64_t cells = int64_t{widthInTiles} * heightInTiles;
    for (int64_t i = 0; i < cells; ++i) {
        if (cell(i) != index) continue;
        if (!instances) instances = std::make_shared<std::vector<int32_t>>();
        instances->push_back(static_cast<int32_t>(i));
    }
    return instances;
}

bool VorBaseTilemap::setTile(int32_t x_, int32_t y_, int32_t tile, bool updateGraphics) {
    if (x_ < 0 || y_ < 0 || x_ >= widthInTiles || y_ >= heightInTiles) return false;
    return setTileByIndex(y_ * widthInTiles + x_, tile, updateGraphics);
}

bool VorBaseTilemap::setTileByIndex(int32_t index, int32_t tile, bool updateGraphics) {
    if (index < 0 || index >= cellCount()) return false;
    (*_data)[static_cast<std::size_t>(index)] = tile;
    if (!updateGraphics) return true;
    setDirty();
    if (auto_ == VorTilemapAutoTiling::OFF) {
        updateTile(tile);
        return true;
    }
    const int32_t row = index / widthInTiles;
    const int32_t column = index % widthInTiles;
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = column - 1; c <= column + 1; ++c) {
            if (r < 0 || r >= heightInTiles || c < 0 || c >= widthInTiles) continue;
            int32_t i = r * widthInTiles + c;
            autoTile(i);
            updateTile(cell(i));
        }
    }
    return true;
}

void VorBaseTilemap::setTileProperties(int32_t tile, int32_t allowCollisions, TileCallback callback,
                                       const runtime::ClassInfo* callbackFilter, int32_t range) {
    if (range <= 0) range = 1;
    const int64_t end = int64_t{tile} + range;
    if (end > static_cast<int64_t>(_tileObjects.size()))
        throw runtime::ThrownValue("Index " + std::to_string(end) + " exceeds the maximum tile index of " +
                                   std::to_string(_tileObjects.size()) + ". Please verfiy the Tile (" +
                                   std::to_string(tile) + ") and Range (" + std::to_string(range) +
                                   ") parameters.");
    for (int64_t i = tile < 0 ? 0 : tile; i < end; ++i)
        if (const Ref<VorObject>& object = _tileObjects[static_cast<std::size_t>(i)])
            setTileObjectProperties(*object, allowCollisions, callback, callbackFilter);
}

void VorBaseTilemap::setTileObjectProperties(VorObject& tile, int32_t allowCollisions, const TileCallback&,
                                             const runtime::ClassInfo*) {
    tile.set_allowCollisions(allowCollisions);
}

VorBaseTilemap::Grid VorBaseTilemap::getData(bool simple) const {
    if (!simple) return _data;
    auto flags = std::make_shared<std::vector<int32_t>>();
    if (!_data) return flags;
    flags->reserve(_data->size());
    for (int32_t value : *_data) flags->push_back(getTileCollisions(value) > 0 ? 1 : 0);
    return flags;
}

// ---- Overlaps ---------------------------------------------------------------------------------

bool VorBaseTilemap::overlaps(const Ref<VorBasic>& objectOrGroup, bool inScreenSpace, const Ref<VorCamera>& camera) {
    if (!objectOrGroup) return false;
    if (auto group = group::VorTypedGroup::resolveGroup(objectOrGroup)) {
        return group::VorTypedGroup::overlaps(
            [this, camera](const Ref<VorBasic>& member, double px, double py, bool screen, const Ref<VorBasic>&) {
                return tilemapOverlapsCallback(member, px, py, screen, camera);
            },
            group, 0, 0, inScreenSpace, nullptr);
    }
    return tilemapOverlapsCallback(objectOrGroup, 0, 0, false, nullptr);
}

bool VorBaseTilemap::overlapsAt(double px, double py, const Ref<VorBasic>& objectOrGroup, bool inScreenSpace,
                                const Ref<VorCamera>& camera) {
    if (!objectOrGroup) return false;
    if (auto group = group::VorTypedGroup::resolveGroup(objectOrGroup)) {
        return group::VorTypedGroup::overlaps(
            [this, camera](const Ref<VorBasic>& member, double mx, double my, bool screen, const Ref<VorBasic>&) {
                return tilemapOverlapsAtCallback(member, mx, my, screen, camera);
            },
            group, px, py, inScreenSpace, nullptr);
    }
    return tilemapOverlapsAtCallback(objectOrGroup, px, py, false, nullptr);
}

bool VorBaseTilemap::tilemapOverlapsCallback(const Ref<VorBasic>& objectOrGroup, double, double,
                                             bool inScreenSpace, const Ref<VorCamera>& camera) {
    if (!objectOrGroup) return false;
    if (isObjectKind(*objectOrGroup))
        if (auto object = runtime::cast<VorObject>(objectOrGroup)) return overlapsWithCallback(object);
    // A nested group is searched in turn; anything else has no rectangle.
    if (!group::VorTypedGroup::resolveGroup(objectOrGroup)) return false;
    return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool VorBaseTilemap::tilemapOverlapsAtCallback(const Ref<VorBasic>& objectOrGroup, double px, double py,
                                               bool inScreenSpace, const Ref<VorCamera>& camera) {
    if (!objectOrGroup) return false;
    if (isObjectKind(*objectOrGroup)) {
        if (auto object = runtime::cast<VorObject>(objectOrGroup)) {
            if (!_point) _point = VorPoint::get();
            _point->set(px, py);
            return overlapsWithCallback(object, {}, false, _point);
        }
    }
    if (!group::VorTypedGroup::resolveGroup(objectOrGroup)) return false;
    return overlapsAt(px, py, objectOrGroup, inScreenSpace, camera);
}

bool VorBaseTilemap::overlapsPoint(const Ref<VorPoint>& point, bool inScreenSpace, const Ref<VorCamera>& camera) {
    if (!point) return false;
    if (inScreenSpace) {
        Ref<VorCamera> view = camera ? camera : VorG::camera;
        if (view && view->scroll) point->subtract(view->scroll->x, view->scroll->y);
    }
    bool weak = point->_weak;
    point->_weak = false;
    bool result = tileAtPointAllowsCollisions(point);
    if (weak) point->put();
    return result;
}

bool VorBaseTilemap::tileAtPointAllowsCollisions(const Ref<VorPoint>& point) {
    int32_t index = getTileIndexByCoords(point);
    if (index < 0 || index >= cellCount()) return false;
    return getTileCollisions(cell(index)) > 0;
}

Ref<VorRect> VorBaseTilemap::getBounds(Ref<VorRect> bounds) {
    if (!bounds) bounds = VorRect::get();
    bounds->set(x, y, get_width(), get_height());
    return bounds;
}

void VorBaseTilemap::destroy() {
    _data = nullptr;
    VorObject::destroy();
}

// ---- Paths ------------------------------------------------------------------------------------

VorBaseTilemap::PointList VorBaseTilemap::findPath(const Ref<VorPoint>& start, const Ref<VorPoint>& end,
                                                   bool simplify, bool raySimplify, int32_t diagonal) {
    if (!start || !end) return nullptr;
    // The two points are read here and copied below; weak ones go back to the pool either way.
    auto release = [&start, &end] {
        start->putWeak();
        end->putWeak();
    };
    bool startWeak = start->_weak, endWeak = end->_weak;
    start->_weak = end->_weak = false;
    int32_t startIndex = getTileIndexByCoords(start);
    int32_t endIndex = getTileIndexByCoords(end);
    start->_weak = startWeak;
    end->_weak = endWeak;
    const int32_t cells = cellCount();
    if (startIndex < 0 || startIndex >= cells || endIndex < 0 || endIndex >= cells ||
        getTileCollisions(cell(startIndex)) > 0 || getTileCollisions(cell(endIndex)) > 0) {
        release();
        return nullptr;
    }
    Grid distances = computePathDistance(startIndex, endIndex, diagonal, true);
    if (!distances) {
        release();
        return nullptr;
    }
    std::vector<Ref<VorPoint>> points;
    walkPath(*distances, endIndex, points);
    points.back()->copyFrom(start);
    points.front()->copyFrom(end);
    if (simplify) simplifyPath(points);
    if (raySimplify) raySimplifyPath(points);
    auto path = std::make_shared<std::vector<Ref<VorPoint>>>();
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        if (*it) path->push_back(*it);
    return path;
}

VorBaseTilemap::Grid VorBaseTilemap::computePathDistance(int32_t startIndex, int32_t endIndex, int32_t diagonal,
                                                         bool stopOnEnd) {
    const int64_t w = widthInTiles;
    const int64_t h = heightInTiles;
    const int64_t cells = w * h;
    if (startIndex < 0 || startIndex >= cells) return nullptr;
    auto field = std::make_shared<std::vector<int32_t>>(static_cast<std::size_t>(cells));
    std::vector<int32_t>& d = *field;
    for (int64_t i = 0; i < cells; ++i)
        d[static_cast<std::size_t>(i)] = getTileCollisions(cell(i)) != VorObject::NONE ? -2 : -1;
    d[static_cast<std::size_t>(startIndex)] = 0;
    auto at = [&d](int64_t i) -> int32_t& { return d[static_cast<std::size_t>(i)]; };

    int32_t distance = 1;
    std::vector<int32_t> current{startIndex};
    std::vector<int32_t> next;
    bool found = false;
    while (!current.empty()) {
        next.clear();
        for (int32_t c : current) {
            if (c == endIndex) {
                found = true;
                if (stopOnEnd) {
                    next.clear();
                    break;
                }
            }
            const int64_t column = c % w;
            const int64_t row = c / w;
            const bool left = column > 0, right = column < w - 1, up = row > 0, down = row < h - 1;
            auto reach = [&](int64_t i) {
                at(i) = distance;
                next.push_back(static_cast<int32_t>(i));
            };
            if (up && at(c - w) == -1) reach(c - w);
            if (right && at(c + 1) == -1) reach(c + 1);
            if (down && at(c + w) == -1) reach(c + w);
            if (left && at(c - 1) == -1) reach(c - 1);
            if (diagonal == 0) continue;
            // Rule 2 steps diagonally only between two cells that are not walls.
            auto diagonalStep = [&](bool exists, int64_t i, int64_t side1, int64_t side2) {
                if (!exists || at(i) != -1) return;
                if (diagonal == 2 && (at(side1) < -1 || at(side2) < -1)) return;
                reach(i);
            };
            diagonalStep(up && right, c - w + 1, c - w, c + 1);
            diagonalStep(right && down, c + w + 1, c + 1, c + w);
            diagonalStep(left && down, c + w - 1, c - 1, c + w);
            diagonalStep(up && left, c - w - 1, c - w, c - 1);
        }
        ++distance;
        current.swap(next);
    }
    return found ? field : nullptr;
}

void VorBaseTilemap::walkPath(const std::vector<int32_t>& distances, int32_t startIndex,
                              std::vector<Ref<VorPoint>>& points) {
    const int64_t w = widthInTiles;
    const int64_t h = heightInTiles;
    int64_t i = startIndex;
    while (true) {
        points.push_back(getTileCoordsByIndex(static_cast<int32_t>(i), true));
        const int32_t here = ArrayAccess::get(distances, i);
        if (here == 0) return;
        const int64_t column = w > 0 ? i % w : 0;
        const int64_t row = w > 0 ? i / w : 0;
        const bool left = column > 0, right = column < w - 1, up = row > 0, down = row < h - 1;
        const struct {
            bool exists;
            int64_t index;
        } neighbours[] = {{up, i - w},         {right, i + 1},      {down, i + w},       {left, i - 1},
                          {up && right, i - w + 1}, {right && down, i + w + 1}, {left && down, i + w - 1},
                          {up && left, i - w - 1}};
        int64_t closer = -1;
        for (const auto& n : neighbours) {
            if (!n.exists || n.index < 0) continue;
            const int32_t there = ArrayAccess::get(distances, n.index);
            if (there >= 0 && there < here) {
                closer = n.index;
                break;
            }
        }
        if (closer < 0) return;
        i = closer;
    }
}

void VorBaseTilemap::simplifyPath(std::vector<Ref<VorPoint>>& points) {
    if (points.size() < 3) return;
    Ref<VorPoint> last = points[0];
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Ref<VorPoint>& node = points[i];
        const Ref<VorPoint>& next = points[i + 1];
        if (!node || !next || !last) continue;
        // Slopes as run over rise: a zero rise gives an infinity, or NaN for no move at all.
        const double backward = (node->x - last->x) / (node->y - last->y);
        const double forward = (node->x - next->x) / (node->y - next->y);
        // A node goes only when it lies on the straight run from the last kept node to the next:
        // a shared x or y is the node's too, else the slopes agree.
        const bool column = last->x == node->x && node->x == next->x;
        const bool row = last->y == node->y && node->y == next->y;
        if (column || row || backward == forward) points[i] = nullptr;
        else last = node;
    }
}

void VorBaseTilemap::raySimplifyPath(std::vector<Ref<VorPoint>>& points) {
    if (points.empty()) return;
    std::size_t source = 0;
    std::optional<std::size_t> lastClear;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!points[i]) continue;
        if (ray(points[source], points[i], nullptr, 1)) {
            if (lastClear) points[*lastClear] = nullptr;
            lastClear = i;
            continue;
        }
        // Blocked: the last entry reached clear becomes the source, and the entry is tried again
        // from there.
        if (lastClear) {
            source = *lastClear;
            lastClear.reset();
            if (ray(points[source], points[i], nullptr, 1)) {
                lastClear = i;
                continue;
            }
        }
        source = i;
    }
}

// ---- By name ----------------------------------------------------------------------------------

runtime::ClassInfo& VorBaseTilemap::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tile.VorBaseTilemap", &VorObject::staticClassInfo());
        runtime::ClassBuilder<VorBaseTilemap>(i)
            .field("widthInTiles", &VorBaseTilemap::widthInTiles)
            .field("heightInTiles", &VorBaseTilemap::heightInTiles)
            .field("totalTiles", &VorBaseTilemap::totalTiles)
            .field("_startingIndex", &VorBaseTilemap::_startingIndex)
            .field("_drawIndex", &VorBaseTilemap::_drawIndex)
            .field("_collideIndex", &VorBaseTilemap::_collideIndex)
            .method("getTile", &VorBaseTilemap::getTile)
            .method("getTileByIndex", &VorBaseTilemap::getTileByIndex)
            .method("getTileCollisions", &VorBaseTilemap::getTileCollisions)
            .method("setTile", &VorBaseTilemap::setTile)
            .method("setTileByIndex", &VorBaseTilemap::setTileByIndex)
            .method("tileAtPointAllowsCollisions", &VorBaseTilemap::tileAtPointAllowsCollisions)
            .method("getBounds", &VorBaseTilemap::getBounds)
            .method("destroy", &VorBaseTilemap::destroy);
        i.addProperty(
            "auto",
            [](runtime::Object& o) {
                const auto& info = enumInfoOf(VorTilemapAutoTiling{});
                return Value(info.value(static_cast<int>(static_cast<VorBaseTilemap&>(o).auto_)));
            },
            {});
        return i;
    }();
    return info;
}

}  // namespace voruda::tile
