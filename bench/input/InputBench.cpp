// One input step: VorG::inputs->update() over the keyboard (93 keys) and the mouse of a started
// game on a headless 960 × 540 stage. "quiet": no events between steps; "events": before each
// step one key event and one mouse-button event (down in one step, up in the next), entering
// through the stage as the window's do. Prints nanoseconds per step.
//
//   InputBench [--steps 200000]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Lib.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/ui/Mouse.h"
#include "runtime/Ref.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

namespace {

using Clock = std::chrono::steady_clock;

double nanosPerStep(int32_t steps, bool events, platform::headless::HeadlessStage& headless) {
    using voruda::input::keyboard::VorKey;
    auto start = Clock::now();
    for (int32_t i = 0; i < steps; ++i) {
        if (events) {
            bool down = i % 2 == 0;
            if (down) {
                headless.keyDown(VorKey::SPACE, ' ');
                headless.mouseDown(100, 100);
            } else {
                headless.keyUp(VorKey::SPACE, ' ');
                headless.mouseUp(100, 100);
            }
        }
        voruda::VorG::inputs->update();
        voruda::VorG::swipes.clear();
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / steps;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t steps = 200000;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--steps") == 0) steps = std::atoi(argv[i + 1]);
    if (steps <= 0) steps = 1;

    voruda::registerEngineClasses();
    voruda::VorG::initStatics();
    platform::headless::HeadlessStage headless(960, 540);
    platform::Lib::attach(headless.stage());
    {
        auto game = runtime::make<voruda::VorGame>(480, 270, &voruda::VorState::staticClassInfo(),
                                                   1.0, 60, 60, true, false);
        platform::Lib::get_current()->addChild(game);
        std::printf("inputs: %zu managers\n", voruda::VorG::inputs->list.size());
        // A first pass warms the caches; the second is the one printed.
        nanosPerStep(steps / 10 + 1, false, headless);
        std::printf("quiet:  %.1f ns per step\n", nanosPerStep(steps, false, headless));
        nanosPerStep(steps / 10 + 1, true, headless);
        std::printf("events: %.1f ns per step (a key and a button event each)\n",
                    nanosPerStep(steps, true, headless));
        if (game->_state) game->_state->destroy();
    }
    voruda::VorG::initStatics();
    platform::Lib::reset();
    platform::ui::Mouse::reset();
    return 0;
}
