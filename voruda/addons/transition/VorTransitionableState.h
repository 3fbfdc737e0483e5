#pragma once

#include <functional>

#include "runtime/Ref.h"
#include "voruda/VorState.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::addons::transition {

class Transition;
class TransitionData;

// A state that plays an entry transition when it is created and an exit transition before the
// engine may switch away from it. The exit goes through the engine's switch handshake: the first
// switch request starts the exit and is refused; when the exit has finished the state asks for
// the same switch again and now agrees. Later requests during the exit are refused and start
// nothing, and so are requests for any other state once the exit has finished: the engine
// records a request that a state agrees to over an earlier one, so agreeing to a second target
// between the end of the exit and the engine's switch would let the last target win instead of
// the first.
//
// A state without transitions of its own takes the defaults as they are when it is constructed;
// every state constructed while they are set shares the same two data objects.
class VorTransitionableState : public VorState {
    RUNTIME_CLASS(VorTransitionableState)

public:
    static runtime::Ref<TransitionData> defaultTransIn;
    static runtime::Ref<TransitionData> defaultTransOut;
    // Consumed by the next entry (exit) transition that would play: it is skipped.
    static bool skipNextTransIn;
    static bool skipNextTransOut;
    // Clears the defaults and the skip flags (test fixtures).
    static void reset();

    void construct(const runtime::Ref<TransitionData>& transIn = nullptr,
                   const runtime::Ref<TransitionData>& transOut = nullptr);

    void destroy() override;
    // The base create, then the entry transition.
    void create() override;
    bool switchTo(const runtime::Ref<VorState>& nextState) override;

    void transitionToState(const runtime::Ref<VorState>& nextState);
    void transitionIn();
    // onExit runs when the exit transition has finished, or at once without one.
    void transitionOut(const std::function<void()>& onExit = nullptr);
    // None for a type other than "fade" and "tiles".
    runtime::Ref<Transition> createTransition(const runtime::Ref<TransitionData>& data);
    void finishTransIn();
    void finishTransOut();

    // True for data of type "fade" or "tiles"; data of type "none", or of no type we know,
    // is no transition.
    bool get_hasTransIn() const;
    bool get_hasTransOut() const;

    runtime::Ref<TransitionData> transIn;
    runtime::Ref<TransitionData> transOut;
    bool transOutFinished = false;
    bool _exiting = false;
    util::VorCallbackSlot<void()> _onExit;

private:
    // The state the exit leads to: the only one switchTo agrees to once the exit has finished.
    runtime::Ref<VorState> _exitTarget;

    // A callback into this state that does not keep it alive.
    std::function<void()> callbackTo(void (VorTransitionableState::*method)());
};

}  // namespace voruda::addons::transition
