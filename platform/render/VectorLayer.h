#pragma once

#include <cstdint>

#include "runtime/Ref.h"

namespace platform::display {
class BitmapData;
}

namespace platform::render {

// A rasterised vector segment: an unpremultiplied image whose top-left pixel sits at (x, y) in
// target pixels. `bitmap` is null when nothing visible was drawn.
struct VectorLayer {
    runtime::Ref<display::BitmapData> bitmap;
    int32_t x = 0;
    int32_t y = 0;
};

}  // namespace platform::render
