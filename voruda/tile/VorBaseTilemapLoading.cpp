// The tilemap's loaders: a map text, flat and two-dimensional arrays and an image, each read and
// checked whole before it replaces the grid.
#include "voruda/tile/VorBaseTilemap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Num.h"
#include "runtime/ThrownValue.h"
#include "voruda/system/VorAssets.h"
#include "voruda/util/VorArrayUtil.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::tile {

using runtime::Ref;
using runtime::Value;

namespace {

// Reads a map from text, arrays or an image into a separate grid, and only a grid that passed its
// checks reaches installMap. Text and images share one parser, since an image is first turned into
// map text. Loaders then end in loadMapHelper, which sets the cell count and index settings,
// rewrites the values, caches the graphics and has postGraphicLoad build the tile objects,
// dimensions and map. That order matters, because the rewriting passes use the grid, its sizes and
// the settings stored just before.
[[noreturn]] void invalidCell(std::size_t row, std::size_t column, const std::string& text) {
    throw runtime::ThrownValue("String in row " + std::to_string(row) + ", column " + std::to_string(column) +
                               " is not a valid integer: \"" + text + "\"");
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whether the number the integer parser reads from the text lies in the 32-bit range; the parser
// itself wraps larger ones.
bool fitsInt32(std::string_view text) {
    // Only the size of the number is judged here. Text without digits passes, so the caller must
    // also check that the parser returned a value.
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
    // The negative range reaches one further: -2147483648 fits, while 2147483648 does not.
    uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    uint64_t acc = 0;
    // Reading stops at the first character that is no digit, so decimal text such as 12ab is
    // judged as 12.
    for (int d; i < text.size() && (d = digit(text[i], hex)) >= 0; ++i) {
        acc = acc * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // Leaving at the first excess keeps the 64-bit accumulator far from overflowing, however
        // long the digit string is.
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
        // Trimming stops at the start of the line, so a line of blanks becomes empty and does not
        // eat into the line before it.
        std::size_t lineEnd = i;
        while (lineEnd > lineStart && blank(text[lineEnd - 1])) --lineEnd;
        // CR LF counts as one break. The text "1,0 \r\n 0,1" gives the lines "1,0" and "0,1".
        i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        while (i < text.size() && blank(text[i])) ++i;
        line(text.substr(lineStart, lineEnd - lineStart));
        lineStart = i;
    }
    // The rest is handed over even when it is empty, as after a final line break, so the receiver
    // has to accept empty lines.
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
        // One trailing comma is dropped: "1,2," holds two cells.
        if (line.back() == ',') line.remove_suffix(1);
        cells.clear();
        for (std::size_t start = 0;;) {
            std::size_t comma = line.find(',', start);
            cells.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        // The first row that is not empty sets the width for the whole map. A row has at least one
        // cell, so a width of 0 can only mean that no row was read yet.
        if (width == 0) width = cells.size();
        // The size never passes INT32_MAX because of this same check on earlier rows, so the
        // subtraction cannot wrap around.
        if (width > static_cast<std::size_t>(INT32_MAX) - map.data->size())
            throw runtime::Error("Map text has too many cells");
        // The loop runs over the width and not over the row's own cells: a shorter row is refused
        // at its first missing column, and cells beyond the width are not read.
        for (std::size_t column = 0; column < width; ++column) {
            if (column >= cells.size()) invalidCell(row, column, "null");
            std::optional<int32_t> value = runtime::Num::parseInt(cells[column]);
            // Both tests are needed, as the parser returns a wrapped value for a number that is
            // too large. Rows are counted from 0 and without the empty lines, so the row in the
            // message can differ from the line in the text.
            if (!value || !fitsInt32(cells[column])) invalidCell(row, column, std::string(cells[column]));
            // Negative numbers are stored as 0.
            map.data->push_back(*value < 0 ? 0 : *value);
        }
        ++row;
    });
    // Text without any rows is accepted and gives an empty grid of 0 by 0.
    map.width = static_cast<int32_t>(width);
    map.height = static_cast<int32_t>(row);
    return map;
}

}  // namespace

// Replaces the grid and its two sizes together. totalTiles still has the old count afterwards, so
// a call to loadMapHelper has to follow.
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
    // The string is taken as an asset id first and as map text only when no such asset exists. An
    // asset that yields no text loads as an empty map.
    if (platform::assets::Assets::exists(mapData)) {
        assetText = platform::assets::Assets::getText(mapData).value_or(std::string());
        // The view points into assetText, which therefore has to live until parsing is done.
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
    // The product is taken in 64 bits, since 65536 x 65536 would wrap to 0 in 32 bits and match an
    // empty array. Negative sizes are tested on their own because two of them multiply to a
    // positive count.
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
    // Dividing the limit avoids an overflow in width times rows, and the divisor cannot be 0
    // because an empty array was refused above. Rows of width 0 are allowed.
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
        // The enlarged size is checked before any text is built. Both sides are compared with
        // their limit first, so the product is formed only from sides within it.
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
    // applyAutoTile loops up to totalTiles and autoTile uses it to find the bottom edge, so it
    // must be set before the passes below.
    totalTiles = cellCount();
    auto_ = autoTile.value_or(VorTilemapAutoTiling::OFF);
    _startingIndex = startingIndex <= 0 ? 0 : startingIndex;
    // Auto-tiling writes 1 to 16 for solid cells and keeps 0 for open ones, so the three indices
    // are fixed at 1 whatever the caller passed.
    if (auto_ != VorTilemapAutoTiling::OFF) {
        _startingIndex = 1;
        drawIndex = 1;
        collideIndex = 1;
    }
    _drawIndex = drawIndex;
    _collideIndex = collideIndex;
    // The passes build on each other: the remap table is indexed by auto-tiled values, and the
    // random indices are compared with remapped ones.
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

}  // namespace voruda::tile
