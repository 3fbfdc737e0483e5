#pragma once

#include "voruda/VorSubState.h"
#include "voruda/addons/ui/VorUILayoutHost.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui {

// The toolkit's pop-up: a sub-state with a layout root, a tooltip manager and, with
// `_makeCursor`, a focus cursor (VorUILayoutHost, the body it shares with VorUIState), without
// transitions. Unlike the screen it lets every error of the layout lookup through, always hands
// its text fallback to the layout, shows the engine's mouse cursor, and takes
// reload_ui_on_resize from a UI state it is opened over.
class VorUISubState : public VorUILayoutHost<VorUISubState, VorSubState> {
    RUNTIME_CLASS(VorUISubState)

public:
    void construct(util::VorColor bgColor = util::VorColor::TRANSPARENT);

    // Every member of the layout, then the layout itself, and the cursor's finger with them.
    void forceScrollFactor(double x, double y);
};

extern template class VorUILayoutHost<VorUISubState, VorSubState>;

}  // namespace voruda::addons::ui
