// The gamepad manager's step with four XInput pads, every button of each held (A to the d-pad,
// 15 a pad) and all six axes moving: "update" times manager->update() alone over pads whose axes
// move (stick axes past their thresholds and back, triggers in and out); "events+update" also
// sends each pad's axis event through the headless stage before the step, as the window does.
// Prints microseconds per step.
//
//   GamepadBench [--steps 100000]
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Lib.h"
#include "platform/events/JoystickEvent.h"
#include "platform/headless/HeadlessStage.h"
#include "runtime/Ref.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::events::JoystickEvent;
constexpr int32_t kPads = 4;

std::vector<double> axesAt(int32_t step, int32_t pad) {
    const double t = (step + pad * 7) * 0.05;
    return {std::sin(t), std::cos(t), std::sin(t * 0.5), -std::sin(t), -std::cos(t), std::cos(t * 0.5)};
}

double microsPerStep(int32_t steps, bool events, platform::headless::HeadlessStage& headless,
                     voruda::input::gamepad::VorGamepadManager& manager) {
    auto start = Clock::now();
    for (int32_t i = 0; i < steps; ++i) {
        for (int32_t pad = 0; pad < kPads; ++pad) {
            if (events)
                headless.joystick(JoystickEvent::AXIS_MOVE, pad, 0, 0, 0, axesAt(i, pad));
            else
                manager._gamepads[static_cast<std::size_t>(pad)]->axis = axesAt(i, pad);
        }
        manager.update();
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / steps;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t steps = 100000;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--steps") == 0) steps = std::atoi(argv[i + 1]);
    if (steps <= 0) steps = 1;

    voruda::registerEngineClasses();
    voruda::VorG::initStatics();
    platform::headless::HeadlessStage headless(960, 540);
    platform::Lib::attach(headless.stage());
    {
        auto manager = runtime::make<voruda::input::gamepad::VorGamepadManager>();
        for (int32_t pad = 0; pad < kPads; ++pad) {
            headless.joystick(JoystickEvent::DEVICE_ADDED, pad, 0, 0);
            for (int32_t button = 0; button <= 14; ++button)
                headless.joystick(JoystickEvent::BUTTON_DOWN, pad, button);
        }
        microsPerStep(steps / 10 + 1, true, headless, *manager);  // warm-up
        const double quiet = microsPerStep(steps, false, headless, *manager);
        const double withEvents = microsPerStep(steps, true, headless, *manager);
        std::printf("pads %d, buttons held %d, steps %d\n", kPads, kPads * 15, steps);
        std::printf("update          %.3f us/step\n", quiet);
        std::printf("events+update   %.3f us/step\n", withEvents);
        manager->destroy();
    }
    platform::Lib::reset();
    voruda::VorG::initStatics();
    return 0;
}
