/*
 * Creates the engine's shared signal objects and publishes them by name. The class only holds
 * them: it dispatches nothing itself, so listeners and the dispatching code meet through these
 * fields.
 */
#include "voruda/system/frontEnds/SignalFrontEnd.h"

#include "runtime/ClassBuilder.h"

namespace voruda::system::frontEnds {

using util::VorSignal0;
using util::VorSignal1;
using util::VorSignal2;

// The references are null until this has run, so it must come before any listener is added or
// signal dispatched. Running it again would put new signals in the fields and leave listeners on
// the old objects behind. The signal type must match the payload: state creation passes one value,
// resizing passes two, and the rest pass none.
void SignalFrontEnd::construct() {
    stateSwitched = runtime::make<VorSignal0>();
    preStateCreate = runtime::make<VorSignal1>();
    gameResized = runtime::make<VorSignal2>();
    preGameReset = runtime::make<VorSignal0>();
    postGameReset = runtime::make<VorSignal0>();
    gameStarted = runtime::make<VorSignal0>();
    preUpdate = runtime::make<VorSignal0>();
    postUpdate = runtime::make<VorSignal0>();
    preDraw = runtime::make<VorSignal0>();
    postDraw = runtime::make<VorSignal0>();
    focusGained = runtime::make<VorSignal0>();
    focusLost = runtime::make<VorSignal0>();
}

runtime::ClassInfo& SignalFrontEnd::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.SignalFrontEnd", &runtime::Object::staticClassInfo());
        // Each name must stay the same as long as by-name code uses it; a signal added to the
        // class needs an entry here to be reachable that way.
        runtime::ClassBuilder<SignalFrontEnd>(i)
            .field("stateSwitched", &SignalFrontEnd::stateSwitched)
            .field("preStateCreate", &SignalFrontEnd::preStateCreate)
            .field("gameResized", &SignalFrontEnd::gameResized)
            .field("preGameReset", &SignalFrontEnd::preGameReset)
            .field("postGameReset", &SignalFrontEnd::postGameReset)
            .field("gameStarted", &SignalFrontEnd::gameStarted)
            .field("preUpdate", &SignalFrontEnd::preUpdate)
            .field("postUpdate", &SignalFrontEnd::postUpdate)
            .field("preDraw", &SignalFrontEnd::preDraw)
            .field("postDraw", &SignalFrontEnd::postDraw)
            .field("focusGained", &SignalFrontEnd::focusGained)
            .field("focusLost", &SignalFrontEnd::focusLost)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
