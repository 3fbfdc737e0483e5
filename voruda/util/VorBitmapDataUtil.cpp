/*
 * Works on bitmaps pixel by pixel or in copied tiles and strips. Routines that change a bitmap in
 * place bracket the work with lock and unlock, while those building a new image start from a fully
 * transparent one. Blending and comparing split ARGB values into 8-bit channels and pass each
 * through a small arithmetic helper. Laying out a frame sheet places the frames first, then hands
 * the result and the same measurements to the border pass, which relies on that exact spacing.
 * Rotated copies are drawn through one static matrix that has to be reset for each cell.
 */
#include "voruda/util/VorBitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Num.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::util {

using platform::display::BitmapData;
using platform::geom::Point;
using platform::geom::Rectangle;
using runtime::Num;
using runtime::Ref;

void VorBitmapDataUtil::merge(const BitmapRef& sourceBitmapData, Rectangle& sourceRect, const BitmapRef& destBitmapData,
                              Point& destPoint, int32_t redMultiplier, int32_t greenMultiplier,
                              int32_t blueMultiplier, int32_t alphaMultiplier) {
    const double sourceWidth = sourceBitmapData->get_width(), sourceHeight = sourceBitmapData->get_height();
    const double destWidth = destBitmapData->get_width(), destHeight = destBitmapData->get_height();
    Rectangle& rect = sourceRect;
    Point& point = destPoint;
    // These exits leave the rectangle and point untouched, whereas the later ones may leave them
    // partly clipped.
    if (point.x >= destWidth || point.y >= destHeight || rect.x >= sourceWidth || rect.y >= sourceHeight ||
        rect.x + rect.width <= 0 || rect.y + rect.height <= 0)
        return;
    // Each pass leaves the rectangle's right and bottom edges where they are, so two passes at
    // most settle it.
    while (rect.x < 0 || rect.y < 0 || rect.x + rect.width > sourceWidth || rect.y + rect.height > sourceHeight ||
           point.x < 0 || point.y < 0) {
        if (rect.x + rect.width > sourceWidth) rect.width = sourceWidth - rect.x;
        if (rect.y + rect.height > sourceHeight) rect.height = sourceHeight - rect.y;
        // Rectangle and point move together so that each source pixel keeps its target. With
        // rect.x -5, width 20 and point.x 2, the result is rect.x 0, width 15 and point.x 7.
        if (rect.x < 0) {
            point.x -= rect.x;
            rect.width += rect.x;
            rect.x = 0;
        }
        if (rect.y < 0) {
            point.y -= rect.y;
            rect.height += rect.y;
            rect.y = 0;
        }
        // Clipping the source may have pushed the point past the destination, so this bound is
        // tested again.
        if (point.x >= destWidth || point.y >= destHeight) return;
        if (point.x < 0) {
            rect.x -= point.x;
            rect.width += point.x;
            point.x = 0;
        }
        if (point.y < 0) {
            rect.y -= point.y;
            rect.height += point.y;
            point.y = 0;
        }
    }
    // A negative point can use up the whole rectangle: width 20 at point.x -30 ends as -10.
    if (rect.width <= 0 || rect.height <= 0) return;

    const int32_t sourceX = Num::roundInt(rect.x), sourceY = Num::roundInt(rect.y);
    const int32_t destX = Num::roundInt(point.x), destY = Num::roundInt(point.y);
    // The right and bottom overhang is cut only here, in the pixel counts, so the caller's
    // rectangle does not show it. A destination 100 wide with destX 90 takes 10 columns of a
    // 20-wide rectangle.
    const int64_t width = std::min<int64_t>(Num::roundInt(rect.width), int64_t{destBitmapData->get_width()} - destX);
    const int64_t height =
        std::min<int64_t>(Num::roundInt(rect.height), int64_t{destBitmapData->get_height()} - destY);
    // Multipliers outside 0 to 256 can push a channel out of range: 200 over 0 at 512 gives 400.
    // Clamping to 255 keeps the shifted value from spilling into a neighbouring channel.
    auto channel = [](uint32_t source, uint32_t dest, int shift, int32_t multiplier) -> uint32_t {
        int32_t merged = mergeColorComponent(int32_t((source >> shift) & 0xFF), int32_t((dest >> shift) & 0xFF),
                                             multiplier);
        return uint32_t(std::clamp(merged, 0, 255)) << shift;
    };
    destBitmapData->lock();
    for (int64_t i = 0; i < width; ++i) {
        for (int64_t j = 0; j < height; ++j) {
            const int32_t dx = int32_t(destX + i), dy = int32_t(destY + j);
            const uint32_t source = sourceBitmapData->getPixel32(int32_t(sourceX + i), int32_t(sourceY + j));
            const uint32_t dest = destBitmapData->getPixel32(dx, dy);
            destBitmapData->setPixel32(dx, dy,
                                       channel(source, dest, 24, alphaMultiplier) |
                                           channel(source, dest, 16, redMultiplier) |
                                           channel(source, dest, 8, greenMultiplier) |
                                           channel(source, dest, 0, blueMultiplier));
        }
    }
    destBitmapData->unlock();
}

// Doubles keep the products from overflowing for large multipliers. Source 200 over dest 100 at 64
// gives (12800 + 19200) / 256 = 125.
int32_t VorBitmapDataUtil::mergeColorComponent(int32_t source, int32_t dest, int32_t multiplier) {
    return Num::toInt((double(multiplier) * source + (256.0 - multiplier) * dest) / 256);
}

// Width is tested before height, so two bitmaps differing in both answer -3. The difference bitmap
// is filled during the scan and dropped when no pixel differed.
VorBitmapDataUtil::CompareResult VorBitmapDataUtil::compare(const BitmapRef& bitmap1, const BitmapRef& bitmap2) {
    if (bitmap1 == bitmap2) return 0;
    if (bitmap1->get_width() != bitmap2->get_width()) return -3;
    if (bitmap1->get_height() != bitmap2->get_height()) return -4;
    const int32_t width = bitmap1->get_width(), height = bitmap1->get_height();
    BitmapRef result = runtime::make<BitmapData>(width, height, true, 0);
    bool different = false;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t a = bitmap1->getPixel32(x, y), b = bitmap2->getPixel32(x, y);
            if (a == b) continue;
            different = true;
            auto diff = [&](int shift) {
                return uint32_t(getDiff(int32_t((a >> shift) & 0xFF), int32_t((b >> shift) & 0xFF))) << shift;
            };
            // 0xFF102030 against 0xFF201030 gives 0xFFF01000, since red wraps from -16 to 240. An
            // alpha difference is not recorded in this branch; with equal colours, alpha 0x80
            // against 0x40 gives 0x40FFFFFF.
            if ((a & 0xFFFFFF) != (b & 0xFFFFFF)) result->setPixel32(x, y, 0xFF000000u | diff(16) | diff(8) | diff(0));
            else result->setPixel32(x, y, diff(24) | 0xFFFFFFu);
        }
    }
    if (!different) return 0;
    return result;
}

// One addition is enough for byte inputs, whose difference is at least -255; 5 against 10 gives
// 251.
int32_t VorBitmapDataUtil::getDiff(int32_t value1, int32_t value2) {
    int32_t diff = Num::sub(value1, value2);
    return diff < 0 ? Num::add(diff, 256) : diff;
}

double VorBitmapDataUtil::getMemorySize(const BitmapRef& bitmapData) {
    // The cast comes first so that the whole product is computed in double and cannot overflow
    // int32_t.
    return double(bitmapData->get_width()) * bitmapData->get_height() * 4;
}

// Created on first use and then kept, so it still holds the last drawing's transform when fetched
// again.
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
    // Summed in 64 bits so that a large start cannot overflow. The end follows from the unclipped
    // start, so a rectangle at x -3 with width 10 scans columns 0 to 6.
    int32_t endX = std::min<int64_t>(int64_t{startX} + columns, bitmapData->get_width());
    int32_t endY = std::min<int64_t>(int64_t{startY} + rows, bitmapData->get_height());
    bool changed = false;
    bitmapData->lock();
    for (int32_t y = std::max(startY, 0); y < endY; ++y) {
        for (int32_t x = std::max(startX, 0); x < endX; ++x) {
            // The whole ARGB value must match, so pixels of the same colour with another alpha
            // stay.
            if (bitmapData->getPixel32(x, y) != color) continue;
            bitmapData->setPixel32(x, y, newColor);
            changed = true;
            if (fetchPositions) positions.push_back(math::VorPoint::get(x, y));
        }
    }
    bitmapData->unlock();
    // With fetchPositions a list comes back even when empty, so an absent result arises only
    // without it.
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
    // Truncation counts whole frames only; a partial frame at the right or bottom is not copied.
    int32_t across = Num::toInt(area.width / frameWidth);
    int32_t down = Num::toInt(area.height / frameHeight);
    int32_t sx = spacing ? Num::toInt(spacing->x) : 0;
    int32_t sy = spacing ? Num::toInt(spacing->y) : 0;
    int32_t bx = border ? Num::toInt(border->x) : 0;
    int32_t by = border ? Num::toInt(border->y) : 0;
    // Spacing lies between frames only, a border on both sides of each. An area 64 wide with
    // 32-wide frames, spacing 2 and border 1 gives 64 + 2 + 4 = 70.
    int32_t width = Num::toInt(area.width + double(across - 1) * sx + double(across) * bx * 2);
    int32_t height = Num::toInt(area.height + double(down - 1) * sy + double(down) * by * 2);
    BitmapRef result = runtime::make<BitmapData>(width, height, true, 0);
    Rectangle tile(0, 0, frameWidth, frameHeight);
    Point dest;
    for (int32_t i = 0; i < across; ++i) {
        for (int32_t j = 0; j < down; ++j) {
            tile.x = area.x + double(i) * frameWidth;
            tile.y = area.y + double(j) * frameHeight;
            // With those numbers the frames start at x 1 and 37, leaving columns 0, 33, 36 and 69
            // for the borders.
            dest.setTo(bx + double(i) * (frameWidth + sx + 2 * bx), by + double(j) * (frameHeight + sy + 2 * by));
            result->copyPixels(*bitmapData, tile, dest);
        }
    }
    return copyBorderPixels(result, frameWidth, frameHeight, sx, sy, bx, by, across, down);
}

// Edits the given bitmap and returns the same handle, repeating each frame's outermost pixels
// across its border. The frames must already sit where addSpacesAndBorders puts them. Side columns
// are copied first; the full-width rows that follow pick up those columns too, which fills the
// corners.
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
        // Moves from the frame's first column to its last, for the right border.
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
    // A minimum of one keeps rows and the divisor of step from being zero.
    rotations = std::max(rotations, 1);
    int32_t cell = std::max(brush->get_width(), brush->get_height());
    // A square turned 45 degrees spans about 1.41 times its side, so 1.5 leaves room for it;
    // without the buffer its corners can reach into neighbouring cells.
    if (autoBuffer) cell = Num::toInt(cell * 1.5);
    // Ten rotations give 3 rows and 4 columns with a step of 36 degrees. The loops fill all 12
    // cells, so the last two, at 360 and 396 degrees, repeat the first two turns.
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
            // The brush's centre moves to the origin before turning, otherwise it would swing
            // around its top-left corner. The second translation then carries it to the cell's
            // centre.
            m.translate(-(brush->get_width() / 2), -(brush->get_height() / 2));
            m.rotate(angle * std::numbers::pi / 180);
            m.translate(halfCell + column * cell, halfCell + row * cell);
            result->draw(*brush, m, nullptr, platform::display::BlendMode::NORMAL, nullptr, antiAliasing);
            angle += step;
        }
    }
    return result;
}

runtime::ClassInfo& VorBitmapDataUtil::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorBitmapDataUtil", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("mergeColorComponent", &VorBitmapDataUtil::mergeColorComponent)
            .staticMethod("getDiff", &VorBitmapDataUtil::getDiff)
            .staticMethod("getMemorySize", &VorBitmapDataUtil::getMemorySize);
        // The number, or the bitmap of differences.
        i.addStaticMethod("compare", [](const runtime::Values& a) {
            auto first = runtime::detail::argAt(a, 0).as<BitmapData>();
            auto second = runtime::detail::argAt(a, 1).as<BitmapData>();
            // compare reads the sizes of two distinct handles without a null check, so a null from
            // either conversion is stopped here.
            if (!first || !second) throw runtime::Error("VorBitmapDataUtil.compare needs two bitmaps");
            CompareResult result = compare(first, second);
            if (auto* number = std::get_if<int32_t>(&result)) return runtime::Value(*number);
            return runtime::Value(std::get<BitmapRef>(result));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::util
