#pragma once

#include <cstdint>

#include "runtime/Ref.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/util/VorColor.h"

namespace voruda {

class VorSubState;

// One screen of the game: a group of the screen's objects with the hooks the game object calls.
// A state may host one sub-state, drawn and updated after it; sub-states host sub-states in
// turn, so the open screens form a chain. Opening and closing are requests, carried out by the
// host right after its own update in the next `tryUpdate`.
class VorState : public group::VorTypedGroup {
    RUNTIME_CLASS(VorState)

public:
    void construct(int32_t maxSize = 0);

    // Runs once, right after the state became current (or the sub-state was first opened).
    virtual void create();
    virtual void openSubState(const runtime::Ref<VorSubState>& subState);
    // Leaves a pending open in place: closing after opening in one step still opens.
    virtual void closeSubState();
    // Asked before a switch away from this state; false keeps it current.
    virtual bool switchTo(const runtime::Ref<VorState>& nextState);
    virtual void onResize(int32_t width, int32_t height);
    // A plain state keeps no colour: this is the cameras' background (the default camera's,
    // else opaque black), and setting it sets every listed camera's.
    virtual util::VorColor get_bgColor();
    virtual util::VorColor set_bgColor(util::VorColor value);

    void resetSubState();
    // The game object's update step for the whole chain of open screens.
    void tryUpdate(double elapsed);
    void onFocus();
    void onFocusLost();

    void draw() override;
    // An open sub-state is destroyed whatever destroySubStates says; a pending request is not.
    void destroy() override;

    bool persistentUpdate = false;
    bool persistentDraw = true;
    bool destroySubStates = true;
    runtime::Ref<VorSubState> subState;
    runtime::Ref<VorSubState> _requestedSubState;
    bool _requestSubStateReset = false;
};

}  // namespace voruda
