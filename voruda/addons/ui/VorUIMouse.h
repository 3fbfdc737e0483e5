#pragma once

#include "voruda/input/mouse/VorMouse.h"

namespace voruda::addons::ui {

// The toolkit's mouse: with `updateGlobalScreenPosition` false its global position stays where
// it was put (the focus cursor points at widgets through it), while the screen and world
// positions still follow the real pointer during the step.
class VorUIMouse : public input::mouse::VorMouse {
    RUNTIME_CLASS(VorUIMouse)

public:
    void construct(const runtime::Ref<platform::display::Sprite>& cursorContainer);

    void update() override;

    bool updateGlobalScreenPosition = true;
};

}  // namespace voruda::addons::ui
