#pragma once

#include "platform/display/Sprite.h"

namespace voruda::system::debug {

// The debugger's top level, a sprite with nothing of its own. Nothing in the program makes one,
// so no debugger window, tool or completion list exists at run time.
class VorDebugger : public platform::display::Sprite {
    RUNTIME_CLASS(VorDebugger)
};

}  // namespace voruda::system::debug
