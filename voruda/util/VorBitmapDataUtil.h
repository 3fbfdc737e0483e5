#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/math/VorMatrix.h"

namespace platform::display {
class BitmapData;
}
namespace platform::geom {
class Point;
class Rectangle;
}  // namespace platform::geom

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::util {

// Pixel operations on platform bitmaps: channel-wise merging and comparison, sheets re-laid
// with spacing and borders around every frame, border pixels copied from the frames' edges,
// sheets of rotated copies, colour replacement. Bitmaps are not null (callers guarantee it).
class VorBitmapDataUtil {
public:
    using BitmapRef = runtime::Ref<platform::display::BitmapData>;
    // What compare answers: 0 (the same pixels), -3 (widths differ), -4 (heights differ), or a
    // bitmap of the differences.
    using CompareResult = std::variant<int32_t, BitmapRef>;

    // Blends sourceRect of the source into the destination at destPoint, each channel by its
    // multiplier out of 256 (256: the source's channel, 0: the destination's). The rectangle
    // and point are clipped in place to the source and to the destination's left and top
    // edges, as the caller sees afterwards; what would fall past the destination's right or
    // bottom edge is skipped.
    static void merge(const BitmapRef& sourceBitmapData, platform::geom::Rectangle& sourceRect,
                      const BitmapRef& destBitmapData, platform::geom::Point& destPoint, int32_t redMultiplier,
                      int32_t greenMultiplier, int32_t blueMultiplier, int32_t alphaMultiplier);
    // (multiplier * source + (256 - multiplier) * dest) / 256, truncated; not clamped.
    static int32_t mergeColorComponent(int32_t source, int32_t dest, int32_t multiplier);

    // Where the ARGB values differ, the difference bitmap holds opaque per-channel differences
    // (first - second, modulo 256) when a colour channel differs, else white with the alpha
    // difference.
    static CompareResult compare(const BitmapRef& bitmap1, const BitmapRef& bitmap2);
    // first - second modulo 256.
    static int32_t getDiff(int32_t value1, int32_t value2);
    // Bytes: width * height * 4.
    static double getMemorySize(const BitmapRef& bitmapData);

    // The drawing transform of generateRotations; not reentrant.
    static math::VorMatrix& matrix();

    // Positions as pooled points handed to the caller when fetchPositions; otherwise an empty
    // list when some pixel changed and no list when none did.
    static std::optional<std::vector<runtime::Ref<math::VorPoint>>> replaceColor(
        const BitmapRef& bitmapData, uint32_t color, uint32_t newColor, bool fetchPositions = false,
        const runtime::Ref<math::VorRect>& rect = nullptr);

    // A new transparent bitmap of the region cut into frames, each in a cell of frame size plus
    // twice the border, cells separated by the spacing. A frame side of 0 or less gives an
    // empty (0 x 0) bitmap; the source is not changed.
    static BitmapRef addSpacesAndBorders(const BitmapRef& bitmapData,
                                         const runtime::Ref<math::VorPoint>& frameSize = nullptr,
                                         const runtime::Ref<math::VorPoint>& spacing = nullptr,
                                         const runtime::Ref<math::VorPoint>& border = nullptr,
                                         const runtime::Ref<math::VorRect>& region = nullptr);

    static BitmapRef copyBorderPixels(const BitmapRef& bitmapData, int32_t frameWidth, int32_t frameHeight,
                                      int32_t spaceX, int32_t spaceY, int32_t borderX, int32_t borderY,
                                      int32_t horizontalFrames, int32_t verticalFrames);

    // Cell k in reading order holds the brush turned by k * 360 / rotations degrees. Fewer than
    // one rotation counts as one.
    static BitmapRef generateRotations(const BitmapRef& brush, int32_t rotations = 16, bool antiAliasing = false,
                                       bool autoBuffer = false);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::util
