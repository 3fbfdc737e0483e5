// One tooltip-manager update per step, as every toolkit screen runs it after its members: with
// no registration (the game's screens), and with 1,000 sprites that are not buttons, each
// watched through a proxy button that the update aligns with its sprite every step while the
// sprites move and the pointer wanders. Prints microseconds per update.
//
//   TooltipBench [--steps 500]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/ui/ToolkitBench.h"
#include "runtime/AnonObject.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds per manager update over `steps` steps (after a tenth as warm-up); the state's
// own update (the proxies' hover tests) runs untimed before each.
double timeUpdates(voruda::VorState& state, voruda::addons::ui::VorUITooltipManager& manager,
                   platform::headless::HeadlessStage& headless, int32_t steps) {
    double micros = 0;
    for (int32_t i = 0; i < steps + steps / 10; ++i) {
        headless.mouseMove((i * 7 % 480) * 2.0, (i * 3 % 270) * 2.0);
        voruda::VorG::inputs->update();
        state.update(1.0 / 60);
        for (const auto& entry : manager.list)
            if (auto obj = entry->get_obj()) obj->set_x(obj->x + (i % 2 ? 1 : -1));
        auto t0 = Clock::now();
        manager.update(1.0 / 60);
        if (i >= steps / 10) micros += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    return micros / steps;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t steps = bench::intOption(argc, argv, "--steps", 500);
    if (steps <= 0) steps = 1;

    bench::ToolkitBench toolkit;
    {
        using voruda::VorG;
        auto game = toolkit.startGame();
        auto state = game->_state;
        auto manager = runtime::make<voruda::addons::ui::VorUITooltipManager>(state);
        const double idle = timeUpdates(*state, *manager, *toolkit.headless, steps);
        std::printf("tooltip manager, nothing registered: %8.2f us per update\n", idle);

        for (int32_t i = 0; i < 1000; ++i) {
            auto sprite = runtime::make<voruda::VorSprite>((i % 24) * 20, (i / 24 % 13) * 20);
            sprite->makeGraphic(16, 16, voruda::util::VorColor(0xFF808080u));
            state->add(sprite);
            auto data = runtime::AnonObject::make();
            data->set("title", "Thing " + std::to_string(i));
            manager->add(sprite, data);
        }
        const double busy = timeUpdates(*state, *manager, *toolkit.headless, steps);
        std::printf("tooltip manager, 1,000 sprites through proxies: %8.2f us per update (%zu entries)\n", busy,
                    manager->list.size());
        manager->destroy();
        toolkit.endGame();
    }
    return 0;
}
