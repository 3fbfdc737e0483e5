#include "voruda/util/VorBitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/BitmapData.h"
#include "runtime/Num.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::util {

using platform::display::BitmapData;
using platform::geom::Point;
using platform::geom::Rectangle;
using runtime::Num;
using runtime::Ref;

math::VorMatrix& VorBitmapDataUtil::matrix() {
    static math::VorMatrix m;
    return m;
}

std::optional<std::vector<Ref<math::VorPoint>>> VorBitmapDataUtil::replaceColor(const BitmapRef& bitmapData,
                                                                                uint32_t color, uint32_t newColor,
                                                                                bool fetchPositions,
                                                                                const Ref<math::VorRect>& rect) {
    std::vector<Ref<math::VorPoint>> positions;
    int32_t startX = 0, startY = 0;
    int32_t columns = bitmapData->get_width(), rows = bitmapData->get_height();
    if (rect) {
        startX = Num::toInt(rect->x);
        startY = Num::toInt(rect->y);
        columns = std::min(Num::toInt(rect->width), bitmapData->get_width());
        rows = std::min(Num::toInt(rect->height), bitmapData->get_height());
    }
    int32_t endX = std::min<int64_t>(int64_t{startX} + columns, bitmapData->get_width());
    int32_t endY = std::min<int64_t>(int64_t{startY} + rows, bitmapData->get_height());
    bool changed = false;
    bitmapData->lock();
    for (int32_t y = std::max(startY, 0); y < endY; ++y) {
        for (int32_t x = std::max(startX, 0); x < endX; ++x) {
            if (bitmapData->getPixel32(x, y) != color) continue;
            bitmapData->setPixel32(x, y, newColor);
            changed = true;
            if (fetchPositions) positions.push_back(math::VorPoint::get(x, y));
        }
    }
    bitmapData->unlock();
    if (fetchPositions || changed) return positions;
    return std::nullopt;
}

VorBitmapDataUtil::BitmapRef VorBitmapDataUtil::addSpacesAndBorders(const BitmapRef& bitmapData,
                                                                    const Ref<math::VorPoint>& frameSize,
                                                                    const Ref<math::VorPoint>& spacing,
                                                                    const Ref<math::VorPoint>& border,
                                                                    const Ref<math::VorRect>& region) {
    Rectangle area = region ? Rectangle(region->x, region->y, region->width, region->height)
                            : Rectangle(0, 0, bitmapData->get_width(), bitmapData->get_height());
    int32_t frameWidth = Num::toInt(frameSize ? frameSize->x : area.width);
    int32_t frameHeight = Num::toInt(frameSize ? frameSize->y : area.height);
    // A zero frame side would divide by zero; nothing can be cut from it.
    if (frameWidth <= 0 || frameHeight <= 0) return runtime::make<BitmapData>(0, 0, true, 0);
    int32_t across = Num::toInt(area.width / frameWidth);
    int32_t down = Num::toInt(area.height / frameHeight);
    int32_t sx = spacing ? Num::toInt(spacing->x) : 0;
    int32_t sy = spacing ? Num::toInt(spacing->y) : 0;
    int32_t bx = border ? Num::toInt(border->x) : 0;
    int32_t by = border ? Num::toInt(border->y) : 0;
    int32_t width = Num::toInt(area.width + double(across - 1) * sx + double(across) * bx * 2);
    int32_t height = Num::toInt(area.height + double(down - 1) * sy + double(down) * by * 2);
    BitmapRef result = runtime::make<BitmapData>(width, height, true, 0);
    Rectangle tile(0, 0, frameWidth, frameHeight);
    Point dest;
    for (int32_t i = 0; i < across; ++i) {
        for (int32_t j = 0; j < down; ++j) {
            tile.x = area.x + double(i) * frameWidth;
            tile.y = area.y + double(j) * frameHeight;
            dest.setTo(bx + double(i) * (frameWidth + sx + 2 * bx), by + double(j) * (frameHeight + sy + 2 * by));
            result->copyPixels(*bitmapData, tile, dest);
        }
    }
    return copyBorderPixels(result, frameWidth, frameHeight, sx, sy, bx, by, across, down);
}

VorBitmapDataUtil::BitmapRef VorBitmapDataUtil::copyBorderPixels(const BitmapRef& bitmapData, int32_t frameWidth,
                                                                 int32_t frameHeight, int32_t spaceX, int32_t spaceY,
                                                                 int32_t borderX, int32_t borderY,
                                                                 int32_t horizontalFrames, int32_t verticalFrames) {
    bitmapData->lock();
    Rectangle strip(0, 0, 1, bitmapData->get_height());
    Point dest;
    for (int32_t i = 0; i < horizontalFrames; ++i) {
        strip.x = borderX + double(i) * (frameWidth + 2 * borderX + spaceX);
        for (int32_t k = 1; k <= borderX; ++k) {
            dest.setTo(strip.x - k, 0);
            bitmapData->copyPixels(*bitmapData, strip, dest);
        }
        strip.x += frameWidth - 1;
        for (int32_t k = 1; k <= borderX; ++k) {
            dest.setTo(strip.x + k, 0);
            bitmapData->copyPixels(*bitmapData, strip, dest);
        }
    }
    strip.setTo(0, 0, bitmapData->get_width(), 1);
    for (int32_t j = 0; j < verticalFrames; ++j) {
        strip.y = borderY + double(j) * (frameHeight + 2 * borderY + spaceY);
        for (int32_t k = 1; k <= borderY; ++k) {
            dest.setTo(0, strip.y - k);
            bitmapData->copyPixels(*bitmapData, strip, dest);
        }
        strip.y += frameHeight - 1;
        for (int32_t k = 1; k <= borderY; ++k) {
            dest.setTo(0, strip.y + k);
            bitmapData->copyPixels(*bitmapData, strip, dest);
        }
    }
    bitmapData->unlock();
    return bitmapData;
}

VorBitmapDataUtil::BitmapRef VorBitmapDataUtil::generateRotations(const BitmapRef& brush, int32_t rotations,
                                                                  bool antiAliasing, bool autoBuffer) {
    rotations = std::max(rotations, 1);
    int32_t cell = std::max(brush->get_width(), brush->get_height());
    if (autoBuffer) cell = Num::toInt(cell * 1.5);
    int32_t rows = Num::toInt(std::sqrt(double(rotations)));
    int32_t columns = Num::toInt(std::ceil(double(rotations) / rows));
    BitmapRef result = runtime::make<BitmapData>(columns * cell, rows * cell, true, 0);
    double step = 360.0 / rotations;
    double angle = 0;
    math::VorMatrix& m = matrix();
    int32_t halfCell = cell / 2;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            m.identity();
            m.translate(-(brush->get_width() / 2), -(brush->get_height() / 2));
            m.rotate(angle * std::numbers::pi / 180);
            m.translate(halfCell + column * cell, halfCell + row * cell);
            result->draw(*brush, m, nullptr, platform::display::BlendMode::NORMAL, nullptr, antiAliasing);
            angle += step;
        }
    }
    return result;
}

}  // namespace voruda::util
