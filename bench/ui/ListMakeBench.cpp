// A scrolling list made at once with many members: `--items` 40 × 20 blocks handed to the
// constructor of a vertical list with a 50-high window, in a started game. Prints the time of
// the construction (the adds and the first layout); the construction is the function
// listMakeRun, for an instruction count of it alone (callgrind's --toggle-collect). Fails when
// the list does not show its first two members with the rest counted after them.
//
//   ListMakeBench [--items 10000]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/ui/ToolkitBench.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/util/VorColor.h"

using voruda::addons::ui::VorUIList;

__attribute__((noinline)) runtime::Ref<VorUIList> listMakeRun(const std::vector<VorUIList::Sprite>& blocks) {
    return runtime::make<VorUIList>(250, 60, blocks, 0, 50);
}

int main(int argc, char** argv) {
    const int32_t items = bench::intOption(argc, argv, "--items", 10000);
    if (items < 3) return 2;

    bench::ToolkitBench toolkit;
    voruda::addons::registerToolkitClasses();
    auto game = toolkit.startGame();
    game->update();
    std::vector<VorUIList::Sprite> blocks;
    for (int32_t i = 0; i < items; ++i) {
        auto s = runtime::make<voruda::VorSprite>();
        s->makeGraphic(40, 20, voruda::util::VorColor(0xFF40C040u));
        blocks.push_back(s);
    }
    const auto start = std::chrono::steady_clock::now();
    auto list = listMakeRun(blocks);
    const double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const bool shown = blocks[0]->visible && blocks[1]->visible && !blocks[2]->visible;
    if (!shown || list->amountNext != items - 2) {
        std::fprintf(stderr, "the list does not show members 0 and 1 (%d after them)\n", list->amountNext);
        return 1;
    }
    std::printf("list of %d members made in %10.3f ms\n", items, millis);
    list->destroy();
    toolkit.endGame();
    return 0;
}
