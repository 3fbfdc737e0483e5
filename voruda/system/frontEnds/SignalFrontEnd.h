#pragma once

#include "runtime/Object.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSignal1.h"
#include "voruda/util/VorSignal2.h"

namespace voruda::system::frontEnds {

// The engine's global notifications. The game object dispatches them; anything may listen. The
// one instance is made before the game object, so listeners can be added early.
class SignalFrontEnd : public runtime::Object {
    RUNTIME_CLASS(SignalFrontEnd)

public:
    // Makes the twelve signals.
    void construct();

    runtime::Ref<util::VorSignal0> stateSwitched;
    runtime::Ref<util::VorSignal1> preStateCreate;  // the new state
    runtime::Ref<util::VorSignal2> gameResized;     // window width, height
    runtime::Ref<util::VorSignal0> preGameReset;
    runtime::Ref<util::VorSignal0> postGameReset;
    runtime::Ref<util::VorSignal0> gameStarted;
    runtime::Ref<util::VorSignal0> preUpdate;
    runtime::Ref<util::VorSignal0> postUpdate;
    runtime::Ref<util::VorSignal0> preDraw;
    runtime::Ref<util::VorSignal0> postDraw;
    runtime::Ref<util::VorSignal0> focusGained;
    runtime::Ref<util::VorSignal0> focusLost;
};

}  // namespace voruda::system::frontEnds
