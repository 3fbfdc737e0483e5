/*
 * Writes the four multipliers or the four offsets of a caller's colour transform in place. Each
 * setter leaves the other group untouched, stores the values without clamping, and returns the
 * same transform by reference so that calls can be chained.
 */
#include "voruda/util/VorColorTransformUtil.h"

namespace voruda::util {

using platform::geom::ColorTransform;

ColorTransform& VorColorTransformUtil::setMultipliers(ColorTransform& transform, double red,
                                                      double green, double blue, double alpha) {
    transform.redMultiplier = red;
    transform.greenMultiplier = green;
    transform.blueMultiplier = blue;
    transform.alphaMultiplier = alpha;
    return transform;
}

ColorTransform& VorColorTransformUtil::setOffsets(ColorTransform& transform, int32_t red,
                                                  int32_t green, int32_t blue, int32_t alpha) {
    transform.redOffset = red;
    transform.greenOffset = green;
    transform.blueOffset = blue;
    transform.alphaOffset = alpha;
    return transform;
}

}  // namespace voruda::util
