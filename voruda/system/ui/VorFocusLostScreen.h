#pragma once

#include "platform/display/Sprite.h"

namespace voruda::system::ui {

// The overlay shown while the game is paused because the window lost the focus: the whole
// stage half dark, a white "play" triangle in the middle and a faint engine logo in the corner.
// It is a child of the game object but covers the stage from its top-left corner.
class VorFocusLostScreen : public platform::display::Sprite {
    RUNTIME_CLASS(VorFocusLostScreen)

public:
    // Drawn for the current stage, with the logo, and hidden.
    void construct();
    // Drawn again for the current stage size, and placed at the stage's corner.
    void draw();
};

}  // namespace voruda::system::ui
