#pragma once

#include <cstdint>

namespace platform::render {

// Conversions between the display list's unpremultiplied ARGB32 pixels and the premultiplied
// form cairo and OpenGL work in, rounded to the nearest value.
class Premultiplied {
public:
    static uint32_t fromStraight(uint32_t argb) {
        const uint32_t a = argb >> 24;
        auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
        return (a << 24) | (pre((argb >> 16) & 0xFF) << 16) | (pre((argb >> 8) & 0xFF) << 8) |
               pre(argb & 0xFF);
    }
    // A channel above its alpha (not a valid premultiplied value) becomes 255.
    static uint32_t toStraight(uint32_t premultiplied) {
        const uint32_t a = premultiplied >> 24;
        if (a == 255) return premultiplied;
        if (a == 0) return 0;
        auto un = [a](uint32_t c) { return c >= a ? 255u : (c * 255 + a / 2) / a; };
        return (a << 24) | (un((premultiplied >> 16) & 0xFF) << 16) |
               (un((premultiplied >> 8) & 0xFF) << 8) | un(premultiplied & 0xFF);
    }
};

}  // namespace platform::render
