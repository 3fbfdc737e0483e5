/*
 * Overwrites a colour transform's multipliers or offsets, and tests whether they differ from the
 * neutral values, 1 for a multiplier and 0 for an offset. The RGBA tests extend the RGB ones with
 * alpha.
 */
#pragma once

#include <cstdint>

#include "platform/geom/ColorTransform.h"

namespace voruda::util {

// Setters and tests on a platform colour transform; the transform must be present.
class VorColorTransformUtil {
public:
    using ColorTransform = platform::geom::ColorTransform;

    static ColorTransform& setMultipliers(ColorTransform& transform, double red, double green,
                                          double blue, double alpha);
    static ColorTransform& setOffsets(ColorTransform& transform, int32_t red, int32_t green,
                                      int32_t blue, int32_t alpha);
    // Inline: asked for every drawn quad.
    static bool hasRGBMultipliers(const ColorTransform& t) {
        return t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1;
    }
    // A pure fade, such as alpha 0.5 with red, green and blue at 1, is true here but false for
    // hasRGBMultipliers.
    static bool hasRGBAMultipliers(const ColorTransform& t) { return hasRGBMultipliers(t) || t.alphaMultiplier != 1; }
    static bool hasRGBOffsets(const ColorTransform& t) {
        return t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0;
    }
    static bool hasRGBAOffsets(const ColorTransform& t) { return hasRGBOffsets(t) || t.alphaOffset != 0; }
};

}  // namespace voruda::util
