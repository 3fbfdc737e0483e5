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
//
// A screen a sub-state covers takes no input: when a sub-state opens over it, every input its
// members hold (IVorInputHolder) ends there, and while covered, whether it keeps updating
// (`persistentUpdate`) or not, its members read none (inputCovered). Only the top screen of
// the chain answers the player.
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

    // Carries out the pending request. Its own bookkeeping comes before any outside code: the
    // closing sub-state is detached first, and the request stays recorded while the close
    // callback runs, so a request the callback makes is the one carried out, and one that
    // throws leaves the sub-state closed (destroyed when destroySubStates is set).
    void resetSubState();
    // The game object's update step for the whole chain of open screens.
    void tryUpdate(double elapsed);
    void onFocus();
    void onFocusLost();

    // True while the update of a screen a sub-state covers runs (one with persistentUpdate):
    // what reads input in an update step asks it and reads none.
    static bool inputCovered() { return _coveredUpdates > 0; }
    // Whether the object stands in a screen of the game's chain that a sub-state covers (the
    // screens' members walked, groups within groups): what hears input outside the update step
    // (a key event) asks it and hears none.
    static bool isCovered(const VorBasic* object);

    void draw() override;
    // An open sub-state is destroyed whatever destroySubStates says; a pending request is not.
    void destroy() override;

    bool persistentUpdate = false;
    bool persistentDraw = true;
    bool destroySubStates = true;
    runtime::Ref<VorSubState> subState;
    runtime::Ref<VorSubState> _requestedSubState;
    bool _requestSubStateReset = false;

private:
    // Every input this screen's members (and the screen itself) hold ends.
    void endCoveredInput();

    // The covered updates running; each is counted out as it ends, thrown through or not.
    static int32_t _coveredUpdates;
};

}  // namespace voruda
