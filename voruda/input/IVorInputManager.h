#pragma once

#include "voruda/util/IVorDestroyable.h"

namespace voruda::input {

// What the input front end and the game object need of a device manager (keyboard, mouse,
// gamepads). `update` runs once per update step; the focus calls come with auto-pause.
class IVorInputManager : public util::IVorDestroyable {
public:
    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
};

}  // namespace voruda::input
