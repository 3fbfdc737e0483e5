/*
 * Replaces the base's size step with one that keeps the game's ratio of width to height: one side
 * takes the window's length and the other is derived from it.
 */
#include "voruda/system/scaleModes/RatioScaleMode.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"

namespace voruda::system::scaleModes {

void RatioScaleMode::construct(bool fill) {
    BaseScaleMode::construct();
    fillScreen = fill;
}

void RatioScaleMode::updateGameSize(int32_t width, int32_t height) {
    // The cast prevents an integer division, which would turn 640 / 480 into 1.
    double ratio = static_cast<double>(VorG::width) / VorG::height;
    double windowRatio = static_cast<double>(width) / height;
    bool fitToWidth = windowRatio < ratio;
    // Filling picks the opposite side. A 640 x 320 game (ratio 2) in a 1000 x 700 window (about
    // 1.43) fits as 1000 x 500 and fills as 1400 x 700.
    if (fillScreen) fitToWidth = !fitToWidth;
    if (fitToWidth) {
        gameSize->set(width, std::max(1.0, std::floor(width / ratio)));
    } else {
        gameSize->set(std::max(1.0, std::floor(height * ratio)), height);
    }
}

runtime::ClassInfo& RatioScaleMode::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.scaleModes.RatioScaleMode",
                             &BaseScaleMode::staticClassInfo());
        runtime::ClassBuilder<RatioScaleMode>(i)
            .field("fillScreen", &RatioScaleMode::fillScreen)
            .constructor<bool>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::scaleModes
