#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Ref.h"
#include "voruda/math/VorMatrix.h"

namespace platform::display {
class BitmapData;
}

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::util {

// Pixel operations on platform bitmaps: sheets re-laid with spacing and borders around every
// frame, border pixels copied from the frames' edges, sheets of rotated copies, colour
// replacement. Bitmaps are not null (callers guarantee it).
class VorBitmapDataUtil {
public:
    using BitmapRef = runtime::Ref<platform::display::BitmapData>;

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
};

}  // namespace voruda::util
