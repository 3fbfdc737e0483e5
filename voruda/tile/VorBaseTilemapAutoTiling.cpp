// What a load does to the grid after reading it: auto-tiling, the custom remap table and random
// variation.
#include "voruda/tile/VorBaseTilemap.h"

#include "runtime/ArrayAccess.h"
#include "runtime/Num.h"
#include "runtime/ThrownValue.h"
#include "voruda/VorG.h"
#include "voruda/math/VorRandom.h"

namespace voruda::tile {

using runtime::ArrayAccess;

// Rewrites a loaded grid in place in three passes, which loadMapHelper calls one after the other.
// Auto-tiling turns each non-zero cell into a number from 1 to 16 that tells which of its
// neighbours are solid, the remap table then translates the values, and random variation comes
// last. A pass whose setting is off or absent leaves the grid alone. setCustomTileMappings stores
// the tables the last two passes read.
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
    // A map edge counts as solid. A cell with solid tiles only above and to the left gets 1 + 8 =
    // 9 and is stored as 10. Positive neighbours that were already rewritten stay above 0, so they
    // still count.
    int32_t value = 0;
    if (i - w < 0 || cell(i - w) > 0) value += 1;
    if (column >= w - 1 || cell(i + 1) > 0) value += 2;
    if (i + w >= totalTiles || cell(i + w) > 0) value += 4;
    if (column <= 0 || cell(i - 1) > 0) value += 8;
    // 15 means solid on all four sides, so ALT looks at the corners. Later tests overwrite earlier
    // ones: with both lower corners open the result is 8, stored as 9.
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
    // Values at or past the table's length stay as they are.
    for (int32_t& value : *_data)
        if (value < length) value = ArrayAccess::get(*customTileRemap, value);
}

void VorBaseTilemap::randomizeIndices() {
    if (!_randomIndices || !_data) return;
    for (int32_t& value : *_data) {
        int32_t old = value;
        int32_t chosen = old;
        for (std::size_t j = 0; j < _randomIndices->size(); ++j) {
            // Matching against the old value keeps a chosen index from being replaced again; for
            // an index listed twice the later draw stays.
            if ((*_randomIndices)[j] != old) continue;
            double drawn = _randomLambda ? _randomLambda.call() : (VorG::random ? VorG::random->float_() : 0.0);
            static const std::vector<int32_t> none;
            const std::vector<int32_t>& choices =
                _randomChoices && j < _randomChoices->size() ? (*_randomChoices)[j] : none;
            // A draw of 0.5 over 4 choices gives position 2; a draw of 1.0 would point past the
            // list.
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
    // A table left out of the call clears the one stored before.
    customTileRemap = mappings;
    _randomIndices = randomIndices;
    _randomChoices = randomChoices;
    _randomLambda = std::move(randomLambda);
}

}  // namespace voruda::tile
