// One update step and one draw of 500 check boxes (the embedded box and mark, a 100-pixel label,
// in a grid that repeats over the 480 × 270 game) under a pointer moving across them, every
// tenth box changing its text each step (so the update re-lays it out); then 1,000 resize calls
// of one tile test of 64 × 64 tiles, 4 pixels each, with the bitmap cache's size before and
// after. Prints microseconds.
//
//   CheckBoxBench [--steps 300] [--every 10]   (--every 0: no text changes)

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ui/ToolkitBench.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUITileTest.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
    int32_t steps = bench::intOption(argc, argv, "--steps", 300);
    const int32_t every = bench::intOption(argc, argv, "--every", 10);
    if (steps <= 0) steps = 1;

    bench::ToolkitBench toolkit;
    {
        using voruda::VorG;
        using voruda::addons::ui::VorUIAssets;
        using voruda::addons::ui::VorUICheckBox;
        auto game = toolkit.startGame();
        auto state = game->_state;
        std::vector<runtime::Ref<VorUICheckBox>> boxes;
        for (int32_t i = 0; i < 500; ++i) {
            auto box = runtime::make<VorUICheckBox>((i % 4) * 120, (i / 4 % 16) * 16,
                                                    runtime::Value(VorUIAssets::IMG_CHECK_BOX),
                                                    runtime::Value(VorUIAssets::IMG_CHECK_MARK),
                                                    std::string("Option"));
            state->add(box);
            boxes.push_back(box);
        }
        const std::string texts[2] = {"Option", "Another option"};
        const auto times = bench::timeSteps(*state, *toolkit.headless, steps, [&](int32_t i) {
            if (every > 0)
                for (std::size_t k = 0; k < boxes.size(); k += static_cast<std::size_t>(every))
                    boxes[k]->set_text(texts[i % 2]);
        });
        std::printf("500 check boxes, one in %d re-laid out: update %8.1f us, draw %8.1f us per step%s\n", every,
                    times.update, times.draw, boxes[0]->checkbox_dirty ? " (NOT LAID OUT)" : "");

        auto tiles = runtime::make<voruda::addons::ui::VorUITileTest>(0, 0, 4, 4, 64, 64);
        const std::size_t before = VorG::bitmap->size();
        const int32_t resizes = 1000;
        auto t0 = Clock::now();
        for (int32_t r = 0; r < resizes; ++r) tiles->resize(256, 256);
        const double resizeMicros = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        std::printf("VorUITileTest.resize, 64 x 64 tiles: %8.1f us per call; bitmap cache %zu entries before, %zu after\n",
                    resizeMicros / resizes, before, VorG::bitmap->size());
        tiles->destroy();
        toolkit.endGame();
    }
    return 0;
}
