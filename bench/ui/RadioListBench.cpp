// The scrolling list and the radio group at size: `refreshList` of a list of 1,000 members
// (40 × 20 blocks stacked vertically) with a 50-high window scrolled to the middle (both arrows
// shown, their counts re-labelled) and with no height limit (every member shown); then
// `updateRadios` with 1,000 ids, the first time (every radio made) and again with the labels
// changing on every call (the radios re-labelled, none made). Prints microseconds per call.
//
//   RadioListBench [--calls 200]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ui/ToolkitBench.h"
#include "runtime/Array.h"
#include "runtime/Value.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/util/VorColor.h"

namespace {

using Clock = std::chrono::steady_clock;
using voruda::addons::ui::VorUIList;
using voruda::addons::ui::VorUIRadioGroup;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A list of 1,000 blocks in the state, its window `height` high (0: no limit), scrolled to
// `scroll`; microseconds per refreshList over `calls` calls after a tenth more as warm-up.
double microsPerRefresh(voruda::VorState& state, double height, int32_t scroll, int32_t calls) {
    std::vector<VorUIList::Sprite> blocks;
    for (int32_t i = 0; i < 1000; ++i) {
        auto s = runtime::make<voruda::VorSprite>();
        s->makeGraphic(40, 20, voruda::util::VorColor(0xFF40C040u));
        blocks.push_back(s);
    }
    auto list = runtime::make<VorUIList>(250, 60, blocks, 0, height);
    list->set_scrollIndex(scroll);
    state.add(list);
    for (int32_t i = 0; i < calls / 10 + 1; ++i) list->refreshList();
    auto start = Clock::now();
    for (int32_t i = 0; i < calls; ++i) list->refreshList();
    double micros = microsSince(start) / calls;
    state.remove(list, true);
    list->destroy();
    return micros;
}

runtime::Ref<runtime::Array> radioListStrings(const std::string& stem, int32_t count) {
    auto out = runtime::Array::make();
    for (int32_t i = 0; i < count; ++i) out->push(runtime::Value(stem + std::to_string(i)));
    return out;
}

struct RadioTimes {
    double first = 0;
    double again = 0;
};

// A radio group given 1,000 ids at once, then again with alternating labels.
RadioTimes timeRadios(voruda::VorState& state, int32_t calls) {
    RadioTimes t;
    auto group = runtime::make<VorUIRadioGroup>(20, 20);
    state.add(group);
    auto ids = radioListStrings("id", 1000);
    const runtime::Ref<runtime::Array> labels[2] = {radioListStrings("Option ", 1000), radioListStrings("Choice ", 1000)};
    auto start = Clock::now();
    group->updateRadios(ids, labels[0]);
    t.first = microsSince(start);
    for (int32_t i = 0; i < calls / 10 + 1; ++i) group->updateRadios(ids, labels[(i + 1) % 2]);
    start = Clock::now();
    for (int32_t i = 0; i < calls; ++i) group->updateRadios(ids, labels[i % 2]);
    t.again = microsSince(start) / calls;
    state.remove(group, true);
    group->destroy();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t calls = bench::intOption(argc, argv, "--calls", 200);
    if (calls <= 0) calls = 1;

    bench::ToolkitBench toolkit;
    voruda::addons::registerToolkitClasses();
    auto game = toolkit.startGame();
    game->update();
    auto& state = *game->_state;
    const double window = microsPerRefresh(state, 50, 500, calls);
    const double unlimited = microsPerRefresh(state, 0, 0, calls);
    std::printf("refreshList, 1000 members, 50-high window at 500: %10.1f us per call\n", window);
    std::printf("refreshList, 1000 members, no height limit:       %10.1f us per call\n", unlimited);
    const auto radios = timeRadios(state, calls);
    std::printf("updateRadios, 1000 ids, first (radios made):      %10.1f us\n", radios.first);
    std::printf("updateRadios, 1000 ids, labels changed:           %10.1f us per call\n", radios.again);
    toolkit.endGame();
    return 0;
}
