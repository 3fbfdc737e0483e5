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

bool VorColorTransformUtil::hasRGBMultipliers(const ColorTransform& t) {
    return t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1;
}

bool VorColorTransformUtil::hasRGBAMultipliers(const ColorTransform& t) {
    return hasRGBMultipliers(t) || t.alphaMultiplier != 1;
}

bool VorColorTransformUtil::hasRGBOffsets(const ColorTransform& t) {
    return t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0;
}

bool VorColorTransformUtil::hasRGBAOffsets(const ColorTransform& t) {
    return hasRGBOffsets(t) || t.alphaOffset != 0;
}

}  // namespace voruda::util
