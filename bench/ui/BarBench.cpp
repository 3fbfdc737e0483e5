// Progress bars in tile batching under one camera: one update and one draw of 1,000 engine bars
// (100 × 10, plain images from the bitmap cache) whose values change every step, and the
// resize of 100 toolkit bars restyled from an unchanged style (cache look-ups only). Prints
// microseconds per step, nanoseconds per bar, and the allocations of one value change.
//
//   BarBench [--steps 2000]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/CountingAllocator.h"
#include "bench/ui/ToolkitBench.h"
#include "runtime/Ref.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/BarStyle.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/ui/VorBar.h"

namespace {

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A started 480 × 270 game on the stage, its state created.
runtime::Ref<voruda::VorGame> startBarGame(bench::ToolkitBench& toolkit) {
    auto game = toolkit.startGame();
    game->update();
    return game;
}

// Both times start as sums over the timed steps and are divided by the step count at the end, so
// they leave as mean microseconds per step.
struct BarTimes {
    double update = 0;
    double draw = 0;
    double allocationsPerChange = 0;
};

// Runs three passes over the same bars: an untimed warm-up, a pass that only sets values to count
// allocations, and a pass that times update and draw apart.
BarTimes timeBars(bench::ToolkitBench& toolkit, int32_t steps) {
    auto game = startBarGame(toolkit);
    auto state = game->_state;
    std::vector<runtime::Ref<voruda::ui::VorBar>> bars;
    const auto directions = 8;
    for (int32_t i = 0; i < 1000; ++i) {
        // The grid has 4 × 27 = 108 places and then repeats, so bar 108 lies exactly on bar 0. The
        // eight fill directions take turns along the index.
        auto bar = runtime::make<voruda::ui::VorBar>((i % 4) * 120, (i / 4 % 27) * 10,
                                                     voruda::ui::VorBarFillDirection(i % directions));
        bars.push_back(bar);
        state->add(bar);
    }
    auto setValues = [&](int32_t step) {
        // Values stay within 0 to 100. A step moves each one by 7 modulo 101, so consecutive steps
        // never repeat a value: bar 0 goes 0, 7, 14, and at step 15 gets 105 % 101 = 4.
        for (std::size_t j = 0; j < bars.size(); ++j) bars[j]->set_value(double((step * 7 + int32_t(j)) % 101));
    };
    // Warm-up: every pool and batch at its working size.
    for (int32_t i = 0; i < steps / 10 + 1; ++i) {
        setValues(i);
        state->update(1.0 / 60);
        game->draw();
    }
    BarTimes t;
    // No update or draw runs between the two readings, so the difference covers the value changes
    // alone.
    const int64_t before = bench::allocations();
    for (int32_t i = 0; i < steps; ++i) setValues(i + 3);
    t.allocationsPerChange = double(bench::allocations() - before) / (double(steps) * double(bars.size()));
    for (int32_t i = 0; i < steps; ++i) {
        // Set before the clock starts, so the cost of the setters stays out of the update time.
        setValues(i);
        auto start = Clock::now();
        state->update(1.0 / 60);
        t.update += microsSince(start);
        start = Clock::now();
        game->draw();
        t.draw += microsSince(start);
    }
    t.update /= steps;
    t.draw /= steps;
    toolkit.endGame();
    return t;
}

// All 100 bars share one style object, which stays unchanged while the passes are timed.
double microsPerRestyle(bench::ToolkitBench& toolkit, int32_t steps) {
    auto game = startBarGame(toolkit);
    auto style = runtime::make<voruda::addons::ui::BarStyle>();
    style->filledColors = std::vector<voruda::util::VorColor>{voruda::util::VorColor(0xFFFF0000u),
                                                             voruda::util::VorColor(0xFF0000FFu)};
    style->borderColor = voruda::util::VorColor(0xFFFFFFFFu);
    style->filledImgSrc = "";
    std::vector<runtime::Ref<voruda::addons::ui::VorUIBar>> bars;
    for (int32_t i = 0; i < 100; ++i) {
        auto bar = runtime::make<voruda::addons::ui::VorUIBar>(0, i * 2, std::nullopt, 120, 12);
        bar->set_style(style);
        bar->set_value(i);
        bars.push_back(bar);
        game->_state->add(bar);
    }
    // Started only once the bars are built, styled and added, which keeps their first styling out
    // of the result.
    auto start = Clock::now();
    for (int32_t i = 0; i < steps; ++i)
        for (const auto& bar : bars) bar->resize(120, 12);
    double micros = microsSince(start) / steps;
    toolkit.endGame();
    return micros;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t steps = bench::intOption(argc, argv, "--steps", 2000);
    // The step count is a divisor in both measurements, so it must be at least 1.
    if (steps <= 0) steps = 1;

    bench::ToolkitBench toolkit;
    voruda::addons::registerToolkitClasses();

    BarTimes bars = timeBars(toolkit, steps);
    // Each mean is passed twice because microseconds per 1,000 bars and nanoseconds per bar are
    // the same number.
    std::printf("1000 bars, one camera: update %8.1f us per step (%5.1f ns per bar), draw %8.1f us per step "
                "(%5.1f ns per bar)\n",
                bars.update, bars.update, bars.draw, bars.draw);
    std::printf("allocations per value change: %.4f\n", bars.allocationsPerChange);
    // A tenth of the steps, plus one so that there is always a pass to divide by: 2000 gives 201.
    double restyle = microsPerRestyle(toolkit, steps / 10 + 1);
    std::printf(" 100 toolkit bars, resize from an unchanged style: %8.1f us per pass (%6.2f us per bar)\n", restyle,
                restyle / 100);
    return 0;
}
