#pragma once

// What the camera's own source files share; not a part of the engine's interface.
#include "voruda/VorG.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"

namespace voruda::camera_detail {

struct Scale {
    double x = 1;
    double y = 1;
};

// The game's scale from game pixels to window pixels; 1 × 1 until a scale mode has measured.
inline Scale gameScale() {
    if (VorG::scaleMode && VorG::scaleMode->scale) return {VorG::scaleMode->scale->x, VorG::scaleMode->scale->y};
    return {};
}

}  // namespace voruda::camera_detail
