#pragma once

#include <cstdint>

#include "voruda/system/scaleModes/BaseScaleMode.h"

namespace voruda::system::scaleModes {

// Scales the game area uniformly to fit the window (letterboxing), or with fillScreen to cover
// it (the overflowing axis is cut at both edges and its offset becomes negative).
class RatioScaleMode : public BaseScaleMode {
    RUNTIME_CLASS(RatioScaleMode)

public:
    void construct(bool fillScreen = false);

    // Only the derived side is floored, so the two scale factors can differ slightly; it is
    // never less than one pixel, so neither scale factor becomes 0.
    void updateGameSize(int32_t width, int32_t height) override;

    bool fillScreen = false;
};

}  // namespace voruda::system::scaleModes
