// The focus cursor over 1,000 registered widgets (20 × 10 blocks in a grid over the 480 × 270
// game) in four lists of 250: one update step with the pointer still and with the pointer
// moving every step (so each step runs a jumpToXY over every widget); registering the 1,000
// widgets into one list with addWidget (which sorts the list again after every add) and as four
// lists with addWidgetList; and the grid overlay's createGrid over 480 × 270 with 1 × 1 and with
// 16 × 16 cells. Prints microseconds.
//
//   CursorBench [--steps 2000] [--grids 20]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/ui/ToolkitBench.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/addons/display/VorGridOverlay.h"
#include "voruda/addons/ui/VorUICursor.h"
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

int main(int argc, char** argv) {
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
