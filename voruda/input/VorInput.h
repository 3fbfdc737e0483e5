#pragma once

#include <cstdint>

#include "runtime/Object.h"
#include "voruda/input/IVorInput.h"
#include "voruda/input/VorInputState.h"

namespace voruda::input {

// The press-state machine of one input. The owner calls `press` and `release` when the platform
// reports the input going down or up, and `update` once per game step before the step's logic
// reads the state. A down event before a step reads just pressed during that step and pressed
// from the next; an up event likewise gives one just-released step. `last` is the state before
// the latest transition.
//
// A quick tap is never lost: an up event that comes while the input is still just pressed from a
// down event since the last update (both arrived before one step: a touchpad's tap, a click
// while a frame is slow) is held back until after that step. The step sees the input just
// pressed, the next one just released (`releasedLate` true then), the one after released. A
// down event during the step that saw the press ends the hold first (the input goes through
// just released), a second up event while held changes nothing, and a second down event in the
// same gap drops the held release (the input is held again). An owner that presses and releases
// the input from its own step logic, where every change is seen when it is made, turns this off
// (`holdsQuickRelease`).
class VorInput : public runtime::Object, public IVorInput {
    RUNTIME_CLASS(VorInput)

public:
    void construct(int32_t id);

    // Demotes a just-state that already survived one update unchanged; `last` takes the result.
    virtual void update();
    void press();
    void release();
    // Released at once, without a just-released step.
    void reset();
    // RELEASED counts just released too, PRESSED just pressed; any other value is no state.
    bool hasState(int32_t state) const;

    bool get_justReleased() override { return current == VorInputState::JUST_RELEASED; }
    bool get_released() override {
        return current == VorInputState::RELEASED || get_justReleased();
    }
    bool get_pressed() override { return current == VorInputState::PRESSED || get_justPressed(); }
    bool get_justPressed() override { return current == VorInputState::JUST_PRESSED; }
    // True while the input is just released by an up event that was held back a step: the up
    // event itself went by before the press was seen.
    bool releasedLate() const { return _lateRelease; }

    int32_t ID = 0;
    int32_t current = VorInputState::RELEASED;
    int32_t last = VorInputState::RELEASED;
    // Whether an up event in the gap of its down event is held back a step (see above).
    bool holdsQuickRelease = true;

private:
    // The held-back up event: none, waiting for the step that sees the press, or due (that step
    // has run; the next update or event applies it).
    enum class HeldRelease { NONE, WAITING, DUE };
    void applyRelease();
    HeldRelease _heldRelease = HeldRelease::NONE;
    bool _lateRelease = false;
};

}  // namespace voruda::input
