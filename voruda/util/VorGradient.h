#pragma once

#include <cstdint>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/util/GradientMatrix.h"

namespace platform::display {
class BitmapData;
}

namespace voruda {
class VorSprite;
}

namespace voruda::util {

// Linear colour gradients rendered by the platform's vector renderer into new bitmaps, new
// sprites, existing bitmaps and sprites, or a list of row colours. Colours are 0xAARRGGBB, in
// gradient order; the rotation is in degrees (0: left to right, 90: top to bottom). With a
// chunk size above 1 the gradient is drawn at 1/chunk of the height and stretched back, so
// it shows bands chunk pixels high; a chunk below 1 counts as 1.
class VorGradient {
public:
    using BitmapRef = runtime::Ref<platform::display::BitmapData>;
    using Colors = std::vector<uint32_t>;

    // Ratios: [0, 255] for fewer than three colours, else multiples of int(255 / (n - 1))
    // ending at 255.
    static runtime::Ref<GradientMatrix> createGradientMatrix(int32_t width, int32_t height, const Colors& colors,
                                                             uint32_t chunkSize = 1, int32_t rotation = 90);
    // A new transparent bitmap of width x height (a side of 0 counts as 1); too large a side
    // fails with the platform's "Invalid BitmapData size".
    static BitmapRef createGradientBitmapData(uint32_t width, uint32_t height, const Colors& colors,
                                              uint32_t chunkSize = 1, int32_t rotation = 90, bool interpolate = true);
    // The colour of each pixel row, read from its first column.
    static std::vector<uint32_t> createGradientArray(uint32_t width, uint32_t height, const Colors& colors,
                                                     uint32_t chunkSize = 1, int32_t rotation = 90,
                                                     bool interpolate = true);
    static runtime::Ref<VorSprite> createGradientVorSprite(uint32_t width, uint32_t height, const Colors& colors,
                                                           uint32_t chunkSize = 1, int32_t rotation = 90,
                                                           bool interpolate = true);
    // Blends a gradient (at most the destination's size) over dest at (destX, destY).
    static BitmapRef overlayGradientOnBitmapData(const BitmapRef& dest, uint32_t width, uint32_t height,
                                                 const Colors& colors, int32_t destX = 0, int32_t destY = 0,
                                                 uint32_t chunkSize = 1, int32_t rotation = 90,
                                                 bool interpolate = true);
    // Stamps a gradient (at most the sprite's hitbox size) onto the sprite; null stays null.
    static runtime::Ref<VorSprite> overlayGradientOnVorSprite(const runtime::Ref<VorSprite>& dest, uint32_t width,
                                                              uint32_t height, const Colors& colors,
                                                              int32_t destX = 0, int32_t destY = 0,
                                                              uint32_t chunkSize = 1, int32_t rotation = 90,
                                                              bool interpolate = true);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::util
