#pragma once

#include <cstdint>
#include <string>

namespace platform::geom {

// Per-channel colour change: each channel becomes value × multiplier + offset, clamped to
// 0..255 where it is applied. Multipliers may exceed 1; offsets run from -255 to 255 by
// convention but are not limited.
class ColorTransform {
public:
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0,
                   double bo = 0, double ao = 0)
        : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am),
          redOffset(ro), greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

    // The RGB offsets as 0xRRGGBB (each offset truncated to a byte). Setting it makes the
    // colour solid: the RGB multipliers become 0 and the offsets the colour's bytes; alpha is
    // untouched.
    uint32_t get_color() const;
    void set_color(uint32_t rgb);

    // This transform followed by second: applying the result equals applying this one, then
    // second.
    void concat(const ColorTransform& second);

    bool isIdentity() const;
    bool equals(const ColorTransform& t) const;
    bool operator==(const ColorTransform& t) const { return equals(t); }
    std::string toString() const;

    // One channel through multiplier and offset, clamped and rounded to the nearest byte.
    static uint8_t applyChannel(uint8_t value, double multiplier, double offset);
    // The transform applied to an unpremultiplied ARGB pixel.
    uint32_t apply(uint32_t argb) const;
};

}  // namespace platform::geom
