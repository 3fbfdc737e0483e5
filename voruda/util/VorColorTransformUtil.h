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
    static bool hasRGBMultipliers(const ColorTransform& transform);
    static bool hasRGBAMultipliers(const ColorTransform& transform);
    static bool hasRGBOffsets(const ColorTransform& transform);
    static bool hasRGBAOffsets(const ColorTransform& transform);
};

}  // namespace voruda::util
