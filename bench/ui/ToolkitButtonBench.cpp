// One update step and one draw of 200 labelled toolkit buttons (80 × 20, the default skin, in a
// grid that repeats over the 480 × 270 game) under a moving pointer on one camera, and a text
// widget's resize that grows a size-8 label to 60 pixels high. Prints microseconds.
//
//   ToolkitButtonBench [--steps 500]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/ui/ToolkitBench.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIText.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
    int32_t steps = bench::intOption(argc, argv, "--steps", 500);
    if (steps <= 0) steps = 1;

    bench::ToolkitBench toolkit;
    {
        using voruda::VorG;
        auto game = toolkit.startGame();
        auto state = game->_state;
        for (int32_t i = 0; i < 200; ++i)
            state->add(runtime::make<voruda::addons::ui::VorUIButton>((i % 6) * 80, (i / 6 % 13) * 20,
                                                                      std::string("Ask")));
        const auto times = bench::timeSteps(*state, *toolkit.headless, steps, [](int32_t) {});
        std::printf("200 toolkit buttons, one camera: update %8.1f us, draw %8.1f us per step\n",
                    times.update, times.draw);

        double resizeMicros = 0;
        const int32_t rounds = 20;
        int32_t finalSize = 0;
        for (int32_t r = 0; r < rounds; ++r) {
            auto text = runtime::make<voruda::addons::ui::VorUIText>(0, 0, 0, std::string("Ask the witness"), 8);
            auto t0 = Clock::now();
            text->resize(400, 60);
            resizeMicros += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            finalSize = text->get_size();
        }
        std::printf("VorUIText.resize from size 8 to 60 px high: %8.1f us (size %d)\n", resizeMicros / rounds,
                    finalSize);
        toolkit.endGame();
    }
    return 0;
}
