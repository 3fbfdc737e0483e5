#pragma once

#include <vector>

#include "platform/display/BitmapData.h"

namespace testsupport {

// Header-only helpers for the platform tests (the support library itself does not link the
// platform).

// A transparent w × h bitmap holding the given pixels, row-major.
inline runtime::Ref<platform::display::BitmapData> bitmapOf(int w, int h,
                                                            const std::vector<uint32_t>& pixels) {
    auto bmp = runtime::make<platform::display::BitmapData>(w, h, true, 0u);
    for (int i = 0; i < w * h; ++i) bmp->setPixel32(i % w, i / w, pixels[std::size_t(i)]);
    return bmp;
}

inline std::vector<uint32_t> pixelsOf(const platform::display::BitmapData& bmp) {
    return {bmp.pixelData(), bmp.pixelData() + bmp.get_width() * bmp.get_height()};
}

}  // namespace testsupport
