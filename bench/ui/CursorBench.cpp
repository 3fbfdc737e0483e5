// The focus cursor over 1,000 registered widgets (20 × 10 blocks in a grid over the 480 × 270
// game) in four lists of 250: one update step with the pointer still and with the pointer
// moving every step (so each step runs a jumpToXY over every widget); registering the 1,000
// widgets into one list with addWidget (which sorts the list again after every add) and as four
// lists with addWidgetList; and the grid overlay's createGrid over 480 × 270 with 1 × 1 and with
// 16 × 16 cells. Prints microseconds.
//
// With --hidden N it does one thing only: one navigation step (--dy 1, Down, the default; --dy 0,
// Tab) from one visible widget over N hidden ones, each in a row of its own, round to the visible
// one. With --group N: one addWidget of a group of N widgets. Both are for instruction counts
// (callgrind with --toggle-collect on _doInput or addWidget); the widgets are made untimed.
//
//   CursorBench [--steps 2000] [--grids 20]
//   CursorBench --hidden 100000 [--dy 1]
//   CursorBench --group 10000

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/ui/ToolkitBench.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/addons/display/VorGridOverlay.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/interfaces/ICursorPointable.h"
#include "voruda/input/mouse/VorMouse.h"

namespace {

using Clock = std::chrono::steady_clock;
using voruda::addons::ui::VorUICursor;

// A plain cursor-pointable block.
class CursorBenchWidget : public voruda::addons::ui::VorUISprite,
                          public voruda::addons::ui::interfaces::ICursorPointable {
    RUNTIME_CLASS(CursorBenchWidget)
};

runtime::ClassInfo& CursorBenchWidget::staticClassInfo() {
    static runtime::ClassInfo info("bench.CursorBenchWidget",
                                   &voruda::addons::ui::VorUISprite::staticClassInfo());
    return info;
}

double microsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

}  // namespace

// The step past `hidden` hidden widgets, or the group's registering; microseconds.
double cursorBenchOne(int32_t hidden, int32_t dy, int32_t group) {
    std::vector<VorUICursor::WidgetRef> widgets;
    const int32_t count = hidden > 0 ? hidden + 1 : group;
    for (int32_t i = 0; i < count; ++i) {
        auto w = runtime::make<CursorBenchWidget>();
        if (hidden > 0) {
            w->set_x(100 + i % 7);
            w->set_y(i);
            w->set_visible(i == 0);
        } else {
            w->set_x((i * 37) % 480);
            w->set_y((i * 53) % 270);
        }
        widgets.push_back(w);
    }
    auto cursor = runtime::make<VorUICursor>();
    Clock::time_point t0;
    if (hidden > 0) {
        cursor->widgets()->assign(widgets.begin(), widgets.end());
        cursor->findVisibleLocation(0);
        t0 = Clock::now();
        cursor->_doInput(dy == 0 ? 1 : 0, dy);
    } else {
        auto members = runtime::make<voruda::addons::ui::VorUIGroup>();
        members->autoBounds = false;
        for (const auto& w : widgets) members->add(std::dynamic_pointer_cast<voruda::VorSprite>(w));
        t0 = Clock::now();
        cursor->addWidget(members);
    }
    const double micros = microsSince(t0);
    if (cursor->location != 0 && hidden > 0) std::printf("the step did not come round\n");
    cursor->destroy();
    return micros;
}

int main(int argc, char** argv) {
    const int32_t hidden = bench::intOption(argc, argv, "--hidden", 0);
    const int32_t group = bench::intOption(argc, argv, "--group", 0);
    if (hidden > 0 || group > 0) {
        const int32_t dy = bench::intOption(argc, argv, "--dy", 1);
        bench::ToolkitBench toolkit;
        auto game = toolkit.startGame();
        const double micros = cursorBenchOne(hidden, dy, group);
        if (hidden > 0)
            std::printf("%s past %d hidden widgets: %10.1f us\n",
                        dy == 0  ? "Tab"
                        : dy > 0 ? "Down"
                                 : "Up",
                        hidden, micros);
        else
            std::printf("addWidget of a group of %d: %10.1f us\n", group, micros);
        toolkit.endGame();
        return 0;
    }
    int32_t steps = bench::intOption(argc, argv, "--steps", 2000);
    int32_t grids = bench::intOption(argc, argv, "--grids", 20);
    if (steps <= 0) steps = 1;
    if (grids <= 0) grids = 1;

    bench::ToolkitBench toolkit;
    {
        using voruda::VorG;
        auto game = toolkit.startGame();
        std::vector<VorUICursor::WidgetRef> widgets;
        for (int32_t i = 0; i < 1000; ++i) {
            auto w = runtime::make<CursorBenchWidget>();
            w->makeGraphic(20, 10);
            // 40 columns of 12 pixels, 25 rows of 10: the widgets overlap a little.
            w->set_x((i % 40) * 12);
            w->set_y((i / 40) * 10.8);
            widgets.push_back(w);
        }

        auto t0 = Clock::now();
        auto single = runtime::make<VorUICursor>();
        for (const auto& w : widgets) single->addWidget(w);
        std::printf("addWidget of 1,000 widgets into one list: %10.1f us in all\n",
                    microsSince(t0));
        single->destroy();

        auto cursor = runtime::make<VorUICursor>();
        t0 = Clock::now();
        for (int32_t l = 0; l < 4; ++l)
            cursor->addWidgetList(std::vector<VorUICursor::WidgetRef>(
                widgets.begin() + l * 250, widgets.begin() + (l + 1) * 250));
        std::printf("addWidgetList of four lists of 250:       %10.1f us in all\n",
                    microsSince(t0));
        cursor->findVisibleLocation(0);

        for (bool moving : {false, true}) {
            auto& mouse = *VorG::mouse;
            for (int32_t i = 0; i < steps / 10; ++i) cursor->update(1.0 / 60);
            t0 = Clock::now();
            for (int32_t i = 0; i < steps; ++i) {
                if (moving) {
                    mouse.x = (i * 7) % 480;
                    mouse.y = (i * 3) % 270;
                }
                cursor->update(1.0 / 60);
            }
            std::printf(
                "VorUICursor.update, 1,000 widgets in 4 lists, pointer %s: %8.2f us per step\n",
                moving ? "moving" : "still ", microsSince(t0) / steps);
        }
        cursor->destroy();

        for (int32_t cell : {1, 16}) {
            t0 = Clock::now();
            for (int32_t g = 0; g < grids; ++g)
                voruda::addons::display::VorGridOverlay::createGrid(cell, cell, 480, 270, true,
                                                                    0xffe7e6e6, 0xffd9d5d5);
            std::printf(
                "VorGridOverlay.createGrid 480 x 270, %2d x %2d cells: %10.1f us per call\n", cell,
                cell, microsSince(t0) / grids);
        }
        toolkit.endGame();
    }
    return 0;
}
