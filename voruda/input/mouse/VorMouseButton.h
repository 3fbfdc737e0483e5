#pragma once

#include <cstdint>

#include "runtime/Ref.h"
#include "voruda/input/VorInput.h"

namespace platform::events {
class MouseEvent;
}
namespace voruda::math {
class VorPoint;
}

namespace voruda::input::mouse {

// One mouse button (-1 left, -2 middle, -3 right): a press state that also remembers the
// screen position and the game time of the step in which its latest press was first seen, and
// adds a swipe to VorG::swipes in the step that sees it just released.
class VorMouseButton : public VorInput {
    RUNTIME_CLASS(VorMouseButton)

public:
    void construct(int32_t id);

    void update() override;
    void destroy();
    // Press and release while VorG::mouse is enabled (or there is no VorG::mouse).
    void onDown(platform::events::MouseEvent& event);
    void onUp(platform::events::MouseEvent& event);

    // The button of VorG::mouse with that id; null for any other id or without a mouse.
    static runtime::Ref<VorMouseButton> getByID(int32_t id);

    runtime::Ref<math::VorPoint> justPressedPosition;
    double justPressedTimeInTicks = -1;
};

}  // namespace voruda::input::mouse
