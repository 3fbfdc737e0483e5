#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Value.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/text/VorText.h"
#include "voruda/util/VorColor.h"

namespace examples {

// The settings screen, read from the layout file "assets/xml/settings.xml": a name field, a
// colour drop-down, a speed stepper with a bar that shows it, a tab menu with a check box on one
// page and a radio group on the other, a Play button with a tooltip and a Quit button; and,
// made in code, a scrolling list of buttons that choose how many enemies walk the maze. The
// keyboard's Tab key moves a focus cursor between the widgets. The widgets' events keep the
// choices up to date; Play stores the name in the save slot and goes to the maze, Quit ends the
// program's loop.
class SettingsState : public voruda::addons::ui::VorUIState {
    RUNTIME_CLASS(SettingsState)

public:
    void construct();
    void create() override;
    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const runtime::Ref<runtime::Array>& params) override;

    // The choices, as the events last reported them.
    std::string playerName = "Pia";
    std::string colour = "gold";
    double speed = 2;
    bool beep = true;
    bool running = false;
    int32_t enemies = 2;
    // Every event heard, as "name" or "name:data".
    std::vector<std::string> heard;

    static voruda::util::VorColor colourOf(const std::string& id);

    runtime::Ref<voruda::addons::ui::VorUIList> enemyList;
    // The line that says why the layout could not be loaded; null when it was.
    runtime::Ref<voruda::text::VorText> problem;

    void chooseEnemies(int32_t count);

private:
    // The shared screen transitions, made by the first settings screen.
    void makeTransitions();
    void showLayoutProblem();
    void play();
    void quit();
};

}  // namespace examples
