#pragma once

#include "voruda/addons/ui/VorBaseMultiInput.h"

namespace voruda::input::gamepad {
class VorGamepad;
}

namespace voruda::addons::ui {

// A gamepad binding: a gamepad input id with combo and forbidden ids, read from one pad through
// its mapping. Without a pad every check is false; a destroyed pad answers as an idle one.
// The pressed check compares the button's state exactly, so it does not hold in the step in
// which the button went down.
class VorMultiGamepad : public VorBaseMultiInput {
    RUNTIME_CLASS(VorMultiGamepad)

public:
    void construct(const runtime::Ref<input::gamepad::VorGamepad>& gamepad, int32_t input,
                   IntArray combos = std::nullopt, IntArray forbiddens = std::nullopt);

    // The sets dropped, then the pad.
    void destroy() override;
    bool checkJustPressed() override;
    bool checkJustReleased() override;
    bool checkPressed() override;
    bool checkCombos(bool value) override;
    bool checkForbiddens(bool value) override;

    runtime::Ref<input::gamepad::VorGamepad> gamepad;

protected:
    // The pad's button for `input` in exactly that state.
    bool inputStatus(int32_t status);
};

}  // namespace voruda::addons::ui
