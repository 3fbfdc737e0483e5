/*
 * Recolours pixels channel by channel and combines such changes into one. apply splits an ARGB
 * pixel into four bytes, sends each through applyChannel with its own multiplier and offset, and
 * packs the results again. concat folds a second transform into this one, so a chain costs a
 * single pass per pixel.
 */
#include "platform/geom/ColorTransform.h"

#include <algorithm>

#include "runtime/Num.h"

namespace platform::geom {

// Keeps the low byte of each offset instead of clamping it: 300 reads back as 44, and -1 as 255.
uint32_t ColorTransform::get_color() const {
    auto byte = [](double v) { return static_cast<uint32_t>(runtime::Num::toInt(v)) & 0xFF; };
    return (byte(redOffset) << 16) | (byte(greenOffset) << 8) | byte(blueOffset);
}

// For 0xFF8000 the offsets become 255, 128 and 0, and with zero multipliers every pixel takes
// exactly that colour.
void ColorTransform::set_color(uint32_t rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

// Offsets come first because they need second's multipliers unchanged, which matters when second
// is this same object. With ×2 +10 followed by ×0.5 +5, the offset is 10 × 0.5 + 5 = 10 and the
// multiplier 1.
void ColorTransform::concat(const ColorTransform& second) {
    redOffset = redOffset * second.redMultiplier + second.redOffset;
    greenOffset = greenOffset * second.greenMultiplier + second.greenOffset;
    blueOffset = blueOffset * second.blueMultiplier + second.blueOffset;
    alphaOffset = alphaOffset * second.alphaMultiplier + second.alphaOffset;
    redMultiplier *= second.redMultiplier;
    greenMultiplier *= second.greenMultiplier;
    blueMultiplier *= second.blueMultiplier;
    alphaMultiplier *= second.alphaMultiplier;
}

bool ColorTransform::isIdentity() const { return equals(ColorTransform()); }

// Exact comparison without tolerance; a NaN in any field makes the result false, even against
// itself.
bool ColorTransform::equals(const ColorTransform& t) const {
    return redMultiplier == t.redMultiplier && greenMultiplier == t.greenMultiplier &&
           blueMultiplier == t.blueMultiplier && alphaMultiplier == t.alphaMultiplier &&
           redOffset == t.redOffset && greenOffset == t.greenOffset &&
           blueOffset == t.blueOffset && alphaOffset == t.alphaOffset;
}

std::string ColorTransform::toString() const {
    using runtime::Num;
    return "(redMultiplier=" + Num::format(redMultiplier) +
           ", greenMultiplier=" + Num::format(greenMultiplier) +
           ", blueMultiplier=" + Num::format(blueMultiplier) +
           ", alphaMultiplier=" + Num::format(alphaMultiplier) +
           ", redOffset=" + Num::format(redOffset) + ", greenOffset=" + Num::format(greenOffset) +
           ", blueOffset=" + Num::format(blueOffset) + ", alphaOffset=" + Num::format(alphaOffset) +
           ")";
}

uint8_t ColorTransform::applyChannel(uint8_t value, double multiplier, double offset) {
    double v = value * multiplier + offset;
    // NaN falls to 0; clamping before rounding keeps huge values away from the int range.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    // Here v lies strictly between 0 and 255, so the rounded result fits a byte: 254.6 becomes
    // 255.
    return static_cast<uint8_t>(runtime::Num::roundInt(v));
}

uint32_t ColorTransform::apply(uint32_t argb) const {
    uint32_t a = applyChannel(argb >> 24, alphaMultiplier, alphaOffset);
    uint32_t r = applyChannel((argb >> 16) & 0xFF, redMultiplier, redOffset);
    uint32_t g = applyChannel((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
    uint32_t b = applyChannel(argb & 0xFF, blueMultiplier, blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace platform::geom
