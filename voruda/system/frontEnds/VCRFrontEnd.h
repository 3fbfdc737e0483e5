#pragma once

#include "runtime/Object.h"

namespace voruda::system::frontEnds {

// The pause and single-step flags the game object reads every frame (VorG::vcr). While paused
// a frame runs no step and draws nothing, unless a step was requested or a state switch is
// pending; the system cursor shows over the still picture.
class VCRFrontEnd : public runtime::Object {
    RUNTIME_CLASS(VCRFrontEnd)

public:
    void construct() {}

    // Both leave the system cursor alone while the mouse uses it anyway (or there is no mouse).
    void pause();
    void resume();

    bool paused = false;
    bool stepRequested = false;
};

}  // namespace voruda::system::frontEnds
