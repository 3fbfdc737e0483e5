#pragma once

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorHorizontalAlign.h"
#include "voruda/util/VorVerticalAlign.h"

namespace voruda::system::scaleModes {

// Decides how the fixed game area (VorG.width x VorG.height) is shown in a window of any size:
// the size it takes on screen, the scale from game pixels to window pixels and its offset in
// the window. This base stretches the game area over the whole window.
class BaseScaleMode : public runtime::Object {
    RUNTIME_CLASS(BaseScaleMode)

public:
    // Takes the four points from the point pool for the mode's lifetime.
    void construct();

    // The whole measurement for a window of width x height pixels. A side below one pixel
    // counts as one pixel, so a zero-sized window never gives a scale of 0 (the mouse divides
    // by it).
    void onMeasure(int32_t width, int32_t height);
    virtual void updateGameSize(int32_t width, int32_t height);
    void updateDeviceSize(int32_t width, int32_t height);
    void updateScaleOffset();
    void updateOffsetX();
    void updateOffsetY();
    // Moves the game object (VorG::game), once it exists, to `offset`.
    void updateGamePosition();

    util::VorHorizontalAlign get_horizontalAlign() const { return horizontalAlign; }
    util::VorVerticalAlign get_verticalAlign() const { return verticalAlign; }
    // Each moves the game area at once.
    util::VorHorizontalAlign set_horizontalAlign(util::VorHorizontalAlign value);
    util::VorVerticalAlign set_verticalAlign(util::VorVerticalAlign value);

    runtime::Ref<math::VorPoint> deviceSize;
    runtime::Ref<math::VorPoint> gameSize;
    runtime::Ref<math::VorPoint> scale;
    runtime::Ref<math::VorPoint> offset;
    util::VorHorizontalAlign horizontalAlign = util::VorHorizontalAlign::CENTER;
    util::VorVerticalAlign verticalAlign = util::VorVerticalAlign::CENTER;
};

}  // namespace voruda::system::scaleModes
