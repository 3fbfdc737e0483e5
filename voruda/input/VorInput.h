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

    int32_t ID = 0;
    int32_t current = VorInputState::RELEASED;
    int32_t last = VorInputState::RELEASED;
};

}  // namespace voruda::input
