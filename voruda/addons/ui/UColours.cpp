/*
 * Reads colours from text and splits, joins and blends them as packed integers with red in bits 16
 * to 23, green in 8 to 15 and blue in 0 to 7. Blending unpacks both colours, mixes each channel
 * and packs the result.
 */
#include "voruda/addons/ui/U.h"

#include "runtime/Num.h"
#include "voruda/addons/ui/UInternal.h"

namespace voruda::addons::ui {

using runtime::Num;

// Colours -----------------------------------------------------------------------------------------

int32_t U::parseHex(const std::string& str, bool, bool safe, int32_t defaultColor) {
    if (auto color = detail::uColorOf(str)) return *color;
    if (!safe) detail::uBadColor(str);
    return defaultColor;
}

// Bits above the lowest 24 are dropped, so an alpha byte does not survive a split and join.
std::vector<int32_t> U::hex2rgb(int32_t hex) {
    return {Num::ushr(hex, 16) & 0xFF, Num::ushr(hex, 8) & 0xFF, hex & 0xFF};
}

// Each part must lie in 0 to 255, because nothing is masked and a larger value would spill into
// its neighbour.
int32_t U::rgb2hex(int32_t red, int32_t green, int32_t blue) {
    return Num::shl(red, 16) | Num::shl(green, 8) | blue;
}

// With t held to 0 to 1, no channel leaves the span between its two ends. Halfway from 0x000000 to
// 0x804020 is 0x402010.
int32_t U::interpolate(int32_t hex1, int32_t hex2, double t) {
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    auto a = hex2rgb(hex1);
    auto b = hex2rgb(hex2);
    int32_t c[3];
    for (int i = 0; i < 3; ++i) c[i] = Num::toInt((1 - t) * a[i] + t * b[i]);
    return rgb2hex(c[0], c[1], c[2]);
}

}  // namespace voruda::addons::ui
