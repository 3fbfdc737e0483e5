/*
 * Wraps a state's life in an entry and an exit transition, each shown as a sub-state. create leads
 * to transitionIn, whose finish callback closes the sub-state again. An exit starts in switchTo,
 * runs through transitionToState and transitionOut, and ends in finishTransOut, which repeats the
 * switch through the stored _onExit. The flags _exiting and transOutFinished, together with
 * _exitTarget, tell switchTo which phase the exit is in and so whether to agree.
 */
#include "voruda/addons/transition/VorTransitionableState.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/addons/transition/Transition.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/transition/TransitionStatus.h"

namespace voruda::addons::transition {

using runtime::Ref;

Ref<TransitionData> VorTransitionableState::defaultTransIn;
Ref<TransitionData> VorTransitionableState::defaultTransOut;
bool VorTransitionableState::skipNextTransIn = false;
bool VorTransitionableState::skipNextTransOut = false;

namespace {

// Null data counts as no transition, so callers need no null check of their own.
bool playsTransition(const Ref<TransitionData>& data) {
    return data && (data->type == "fade" || data->type == "tiles");
}

}  // namespace

void VorTransitionableState::reset() {
    defaultTransIn = nullptr;
    defaultTransOut = nullptr;
    skipNextTransIn = false;
    skipNextTransOut = false;
}

void VorTransitionableState::construct(const Ref<TransitionData>& transIn_, const Ref<TransitionData>& transOut_) {
    transOutFinished = false;
    _exiting = false;
    // Each direction falls back separately: a state given only an entry still takes the default
    // exit.
    transIn = transIn_ ? transIn_ : defaultTransIn;
    transOut = transOut_ ? transOut_ : defaultTransOut;
    VorState::construct();
}

// Both _onExit and _exitTarget can hold the next state strongly, so they are released here along
// with the data.
void VorTransitionableState::destroy() {
    VorState::destroy();
    transIn = nullptr;
    transOut = nullptr;
    _onExit = nullptr;
    _exitTarget = nullptr;
}

void VorTransitionableState::create() {
    VorState::create();
    transitionIn();
}

bool VorTransitionableState::switchTo(const Ref<VorState>& nextState) {
    // Without an exit there is nothing to wait for, and the target is neither recorded nor
    // compared.
    if (!get_hasTransOut()) return true;
    if (!_exiting) transitionToState(nextState);
    // Once exiting, only the exit's own target may go through, and only when the exit is done.
    return transOutFinished && nextState == _exitTarget;
}

void VorTransitionableState::transitionToState(const Ref<VorState>& nextState) {
    // Set before the transition starts, since a switch request arriving while it runs must not
    // begin a second exit; finishTransOut reads it as well.
    _exiting = true;
    _exitTarget = nextState;
    transitionOut([nextState] { VorG::switchState(nextState); });
    // The exit has been opened and started by now, and is declared finished by hand.
    // transOutFinished is then already true when control returns to switchTo, so the very first
    // request is agreed to.
    if (skipNextTransOut) {
        skipNextTransOut = false;
        finishTransOut();
    }
}

void VorTransitionableState::transitionIn() {
    if (!get_hasTransIn()) return;
    // The flag is tested after the check for an entry, so a state without one leaves it set for a
    // later state.
    if (skipNextTransIn) {
        skipNextTransIn = false;
        finishTransIn();
        return;
    }
    // A sub-state asked for while the screen was being built (from its layout's "finish_load")
    // is the one that opens: the entry plays only without one.
    if (_requestSubStateReset && _requestedSubState) return;
    // Cannot be null here: get_hasTransIn has applied the same test that createTransition uses.
    Ref<Transition> transition = createTransition(transIn);
    // The entry begins at FULL and runs OUT; the exit mirrors it, beginning at EMPTY and running
    // IN.
    transition->setStatus(TransitionStatus::FULL);
    openSubState(transition);
    // Set before start, so that a transition finishing at once still reports its end.
    transition->set_finishCallback(callbackTo(&VorTransitionableState::finishTransIn));
    transition->start(TransitionStatus::OUT);
}

void VorTransitionableState::transitionOut(const std::function<void()>& onExit) {
    // Stored even when no exit plays, replacing the callback of an earlier call; the branch below
    // then runs it from the slot.
    _onExit = onExit;
    if (get_hasTransOut()) {
        Ref<Transition> transition = createTransition(transOut);
        transition->setStatus(TransitionStatus::EMPTY);
        openSubState(transition);
        transition->set_finishCallback(callbackTo(&VorTransitionableState::finishTransOut));
        transition->start(TransitionStatus::IN);
    } else if (_onExit) {
        // The callback may switch states or set another exit.
        _onExit.call();
    }
}

Ref<Transition> VorTransitionableState::createTransition(const Ref<TransitionData>& data) {
    if (!playsTransition(data)) return nullptr;
    return runtime::make<Transition>(data);
}

void VorTransitionableState::finishTransIn() { closeSubState(); }

void VorTransitionableState::finishTransOut() {
    // Must be set before _onExit runs, because that callback asks for the switch again and
    // switchTo refuses it while this is false.
    transOutFinished = true;
    // During a real exit the sub-state stays open, so the finished transition is not removed
    // before the switch happens. It is closed only when transitionOut was called on its own.
    if (!_exiting) closeSubState();
    if (_onExit) _onExit.call();
}

bool VorTransitionableState::get_hasTransIn() const { return playsTransition(transIn); }

// Worked out from the data on each call, so once transOut is cleared, as destroy does, switchTo
// agrees to any state.
bool VorTransitionableState::get_hasTransOut() const { return playsTransition(transOut); }

std::function<void()> VorTransitionableState::callbackTo(void (VorTransitionableState::*method)()) {
    runtime::WeakRef<VorTransitionableState> weak = selfAs<VorTransitionableState>();
    return [weak, method] {
        // Does nothing once the state is gone. While the method runs, the locked reference keeps
        // the state alive, even if the method switches away from it.
        if (auto self = weak.lock()) ((*self).*method)();
    };
}

runtime::ClassInfo& VorTransitionableState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.VorTransitionableState", &VorState::staticClassInfo());
        // _exitTarget is left out of this table, unlike the other exit fields, so it is not
        // reachable by name through it.
        runtime::ClassBuilder<VorTransitionableState>(i)
            .field("transIn", &VorTransitionableState::transIn)
            .field("transOut", &VorTransitionableState::transOut)
            .property("hasTransIn", &VorTransitionableState::get_hasTransIn)
            .property("hasTransOut", &VorTransitionableState::get_hasTransOut)
            .field("transOutFinished", &VorTransitionableState::transOutFinished)
            .field("_exiting", &VorTransitionableState::_exiting)
            .field("_onExit", &VorTransitionableState::_onExit)
            .method("get_hasTransIn", &VorTransitionableState::get_hasTransIn)
            .method("get_hasTransOut", &VorTransitionableState::get_hasTransOut)
            .method("transitionToState", &VorTransitionableState::transitionToState)
            .method("transitionIn", &VorTransitionableState::transitionIn)
            .method("transitionOut", &VorTransitionableState::transitionOut)
            .method("createTransition", &VorTransitionableState::createTransition)
            .method("finishTransIn", &VorTransitionableState::finishTransIn)
            .method("finishTransOut", &VorTransitionableState::finishTransOut)
            .staticField("defaultTransIn", &VorTransitionableState::defaultTransIn)
            .staticField("defaultTransOut", &VorTransitionableState::defaultTransOut)
            .staticField("skipNextTransIn", &VorTransitionableState::skipNextTransIn)
            .staticField("skipNextTransOut", &VorTransitionableState::skipNextTransOut)
            .constructor<Ref<TransitionData>, Ref<TransitionData>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
