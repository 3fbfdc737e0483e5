/*
 * Builds a draw loop's bitmap, matrices and colour transform from its arguments alone, so equal
 * arguments give the same scene on every run.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

// The scene both renderer benchmarks draw: `count` copies of one side×side source bitmap spread
// over a 1280×720 target by a fixed pseudo-random walk, plain, tinted or rotated.
namespace bench {

enum class Kind { Plain, Tinted, Rotated };

inline runtime::Ref<platform::display::BitmapData> quadSource(int side) {
    auto source = runtime::make<platform::display::BitmapData>(side, side, true, 0u);
    // Every seventh diagonal is half transparent. `side` must stay at or below 64: x = 63 gives
    // red 252, but x = 64 would give 256 and spill into the alpha bits.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            source->setPixel32(x, y, ((x + y) % 7 == 0 ? 0x80000000u : 0xFF000000u) |
                                         uint32_t(x * 4 << 16) | uint32_t(y * 4));
    return source;
}

inline std::vector<platform::geom::Matrix> quadPlacements(int count, int side, Kind kind) {
    std::vector<platform::geom::Matrix> matrices;
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Needs `side` below 720, or a modulus reaches zero. For side 64, x is at most 1215, so an
        // unturned quad ends inside the 1280 pixels.
        double x = (seed >> 8) % (1280 - side);
        seed = seed * 1664525u + 1013904223u;
        double y = (seed >> 8) % (720 - side);
        platform::geom::Matrix m;
        if (kind == Kind::Rotated) {
            // Centres the quad on the origin first, so it turns about its middle; its corners may
            // then pass the target's edge.
            m.translate(-side / 2.0, -side / 2.0);
            m.rotate(i * 0.37);
            m.translate(side / 2.0, side / 2.0);
        }
        m.translate(x, y);
        matrices.push_back(m);
    }
    return matrices;
}

// Plain and rotated quads share the default transform, so they differ only in their matrices.
inline platform::geom::ColorTransform quadColor(Kind kind) {
    return kind == Kind::Tinted ? platform::geom::ColorTransform(1, 0.6, 0.3, 0.75)
                                : platform::geom::ColorTransform();
}

}  // namespace bench
