#pragma once

#include <string>

#include "voruda/addons/ui/VorMultiGamepad.h"

namespace voruda::addons::ui {

class StickInput;

// A binding on one direction of one analog-stick axis. Pressed means the pad's dead-zone
// adjusted axis value lies strictly beyond the dead zone in that direction; just pressed also
// needs the axis in its just-moved step; just released is the axis's release in either
// direction. Only the left and right sticks (ids 19 and 20) answer; combos and forbiddens are
// the pad's buttons, as for a pad binding.
class VorMultiGamepadAnalogStick : public VorMultiGamepad {
    RUNTIME_CLASS(VorMultiGamepadAnalogStick)

public:
    void construct(const runtime::Ref<input::gamepad::VorGamepad>& gamepad, const runtime::Ref<StickInput>& input,
                   IntArray combos = std::nullopt, IntArray forbiddens = std::nullopt);

    void destroy() override;
    bool checkJustPressed() override;
    bool checkJustReleased() override;
    bool checkPressed() override;

    // The stick direction of a name such as "left_analog_stick_x_plus", in any case; null for
    // any other name.
    static runtime::Ref<StickInput> getStickInput(const std::string& name);

    runtime::Ref<StickInput> sInput;

private:
    // The axis index of the bound axis, or -1 when the binding cannot answer.
    int32_t axisIndex();
    bool beyondDeadZone();
};

}  // namespace voruda::addons::ui
