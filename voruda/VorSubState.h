#pragma once

#include <functional>

#include "runtime/Ref.h"
#include "voruda/VorState.h"
#include "voruda/util/VorCallbackSlot.h"
#include "voruda/util/VorColor.h"

namespace voruda {

namespace system {
class VorBGSprite;
}

// A state opened on top of a host state (a pause screen, a pop-up, a transition). It paints its
// own background colour behind its members; that colour never reaches the cameras.
class VorSubState : public VorState {
    RUNTIME_CLASS(VorSubState)

public:
    // bgColor 0 is fully transparent: the host's drawing shows through unchanged.
    void construct(util::VorColor bgColor = util::VorColor::TRANSPARENT);

    util::VorColor get_bgColor() override;
    util::VorColor set_bgColor(util::VorColor value) override;
    void draw() override;
    // Asks the host to close this sub-state; ignored unless it is the host's open sub-state.
    void close();
    // The background sprite is released, not destroyed.
    void destroy() override;

    // Called when the host closes or replaces this sub-state.
    util::VorCallbackSlot<void()> closeCallback;
    runtime::Ref<system::VorBGSprite> _bgSprite;
    runtime::WeakRef<VorState> _parentState;
    util::VorColor _bgColor = util::VorColor::TRANSPARENT;
    bool _created = false;
};

}  // namespace voruda
