// The open drop-down menu's step at size: one `update` of a menu of 100 items opening
// downwards whose panel is open, the pointer moving over the game (over the items part of the
// time, so they change state), and the same with the left button just pressed on the panel's
// left edge beside the items every step (the outside test walks the members; the menu stays
// open). Prints microseconds per update.
//
//   DropDownBench [--steps 2000]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ui/ToolkitBench.h"
#include "platform/display/Stage.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

namespace {

using Clock = std::chrono::steady_clock;
using voruda::addons::ui::VorUIDropDownMenu;

// Microseconds per update of the open menu over `steps` steps after a tenth more as warm-up;
// with `pressing`, the left button goes down on the panel beside the items before each step and
// up after it.
double microsPerUpdate(bench::ToolkitBench& toolkit, VorUIDropDownMenu& menu, int32_t steps, bool pressing) {
    auto& headless = *toolkit.headless;
    double total = 0;
    for (int32_t i = 0; i < steps + steps / 10; ++i) {
        const double x = pressing ? 20 : i * 7 % 480, y = pressing ? 55 + i * 20 % 200 : i * 3 % 270;
        headless.mouseMove(x * 2, y * 2);
        if (pressing) headless.mouseDown(x * 2, y * 2, platform::display::Stage::MouseButton::Left);
        voruda::VorG::inputs->update();
        const auto start = Clock::now();
        menu.update(1.0 / 60);
        if (i >= steps / 10) total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (pressing) headless.mouseUp(x * 2, y * 2, platform::display::Stage::MouseButton::Left);
    }
    return total / steps;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t steps = bench::intOption(argc, argv, "--steps", 2000);
    if (steps <= 0) steps = 1;

    bench::ToolkitBench toolkit;
    voruda::addons::registerToolkitClasses();
    auto game = toolkit.startGame();
    game->update();
    std::vector<std::string> labels;
    for (int32_t i = 0; i < 100; ++i) labels.push_back("Item " + std::to_string(i));
    auto menu = runtime::make<VorUIDropDownMenu>(20, 30, VorUIDropDownMenu::makeStrIdLabelArray(labels, true));
    menu->set_dropDirection(voruda::addons::ui::VorUIDropDownMenuDropDirection::Down);
    game->_state->add(menu);
    menu->showList(true);
    const double moving = microsPerUpdate(toolkit, *menu, steps, false);
    const double pressed = microsPerUpdate(toolkit, *menu, steps, true);
    if (!menu->dropPanel->visible) {
        std::fprintf(stderr, "the menu closed on a press inside it\n");
        return 1;
    }
    std::printf("open drop-down, 100 items, update, pointer moving:      %8.2f us per update\n", moving);
    std::printf("open drop-down, 100 items, update, pressed inside:      %8.2f us per update\n", pressed);
    toolkit.endGame();
    return 0;
}
