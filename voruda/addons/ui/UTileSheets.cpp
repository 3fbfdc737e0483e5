/*
 * Scales tile sheets tile by tile and turns bitmaps into layers of ones and zeros. A sheet is
 * looked up among the assets and then in the bitmap cache, cut into tiles, and put together again
 * from scaled ones. The storing variant keeps the result in the cache under a key made from the id
 * and scale, and that key can later serve as an id itself.
 */
#include "voruda/addons/ui/U.h"

#include <cmath>
#include <cstdint>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Num.h"
#include "voruda/addons/ui/UInternal.h"

namespace voruda::addons::ui {

using platform::display::BitmapData;
using platform::display::BlendMode;
using runtime::Num;
using runtime::Ref;
using detail::UBitmapRef;

// Tile sheets -------------------------------------------------------------------------------------

UBitmapRef U::scaleTileBmp(const std::string& id, double scale, int32_t tileWidth, int32_t tileHeight,
                          int32_t scaledTileWidth, int32_t scaledTileHeight, bool smooth) {
    UBitmapRef sheet = platform::assets::Assets::getBitmapData(id, false);
    if (!sheet) sheet = detail::uCachedBitmap(id);
    if (!sheet || tileWidth <= 0 || tileHeight <= 0) return nullptr;
    // Whole division counts complete tiles only: a sheet 100 wide with tiles of 16 has 6 columns,
    // and the last 4 pixels are not scaled.
    int32_t columns = sheet->get_width() / tileWidth;
    int32_t rows = sheet->get_height() / tileHeight;
    // A size of -1 asks for it to be worked out from the scale. A size passed in sets the target
    // tile, but the drawing still follows scale.
    if (scaledTileWidth == -1) scaledTileWidth = detail::uSideOf(tileWidth * scale);
    if (scaledTileHeight == -1) {
        scaledTileHeight = detail::uSideOf(tileHeight * scale);
        // The height must be a whole number, so the scale is adjusted to fit it: with 16 * 1.25 =
        // 20 it stays 1.25, but if 20.8 is cut to 20, a scale of 1.3 becomes 1.25 too.
        scale = double(scaledTileHeight) / tileHeight;
    }
    // Near a scale of 1 the whole sheet is copied, before the scaled sizes are checked. The caller
    // gets a clone, so drawing on it does not alter the shared sheet.
    if (std::fabs(scale - 1) <= 0.001) return sheet->clone();
    if (scaledTileWidth <= 0 || scaledTileHeight <= 0) return nullptr;

    // The products are formed in 64 bits, since two large 32-bit factors could overflow before
    // uSideOf limits them.
    auto result = runtime::make<BitmapData>(detail::uSideOf(int64_t{scaledTileWidth} * columns),
                                            detail::uSideOf(int64_t{rows} * scaledTileHeight), true, 0u);
    platform::geom::Matrix matrix;
    matrix.scale(scale, scale);
    platform::geom::Point origin(0, 0);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            // Each tile is lifted into its own bitmap before scaling. Scaling the sheet as a whole
            // with smoothing would mix pixels of neighbouring tiles along their edges.
            auto tile = runtime::make<BitmapData>(tileWidth, tileHeight, true, 0u);
            tile->copyPixels(*sheet,
                             platform::geom::Rectangle(double(column) * tileWidth, double(row) * tileHeight,
                                                       tileWidth, tileHeight),
                             origin);
            auto scaledTile = runtime::make<BitmapData>(scaledTileWidth, scaledTileHeight, true, 0u);
            scaledTile->draw(*tile, matrix, nullptr, BlendMode::NORMAL, nullptr, smooth);
            // Tiles keep their place in the grid: with a scaled width of 32, column 2 starts at x
            // = 64.
            result->copyPixels(*scaledTile, scaledTile->get_rect(),
                               platform::geom::Point(double(column) * scaledTileWidth, double(row) * scaledTileHeight));
        }
    }
    return result;
}

// Returns the key of the stored sheet, such as tiles_x1.5, and checks the cache first so that a
// stored sheet is not scaled again. When no sheet can be made, the result is absent and nothing is
// stored.
std::optional<std::string> U::scaleAndStoreTileset(const std::string& id, double scale, int32_t tileWidth,
                                                   int32_t tileHeight, int32_t scaledTileWidth,
                                                   int32_t scaledTileHeight, bool smooth) {
    std::string key = id + "_x" + Num::format(scale);
    if (detail::uIsCached(key)) return key;
    auto bmp = scaleTileBmp(id, scale, tileWidth, tileHeight, scaledTileWidth, scaledTileHeight, smooth);
    if (!bmp) return std::nullopt;
    detail::uCacheBitmap(bmp, false, key);
    return key;
}

// Goes row by row, so the pixel at x, y lands at index y * width + x. The full 32-bit value is
// compared, so color must have the same form as getPixel returns. A null bitmap gives an empty
// layer.
std::vector<int32_t> U::bmpToArrayIntLayer(int32_t color, const UBitmapRef& bmp) {
    std::vector<int32_t> layer;
    if (!bmp) return layer;
    for (int32_t yi = 0; yi < bmp->get_height(); ++yi)
        for (int32_t xi = 0; xi < bmp->get_width(); ++xi)
            layer.push_back(bmp->getPixel(xi, yi) == static_cast<uint32_t>(color) ? 1 : 0);
    return layer;
}

std::string U::bmpToCSVLayer(int32_t color, const UBitmapRef& bmp) {
    std::string csv;
    if (!bmp) return csv;
    auto layer = bmpToArrayIntLayer(color, bmp);
    int32_t w = bmp->get_width();
    for (std::size_t i = 0; i < layer.size(); ++i) {
        // A new row starts at each multiple of the width: with width 3, entries 3 and 6 follow a
        // line break and the others a comma. A width of zero never reaches the division, as the
        // layer is then empty.
        if (i > 0) csv += (i % std::size_t(w) == 0) ? "\n" : ", ";
        csv += layer[i] ? "1" : "0";
    }
    return csv;
}

}  // namespace voruda::addons::ui
