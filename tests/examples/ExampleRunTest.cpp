#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "examples/ExampleArt.h"
#include "examples/PauseSubState.h"
#include "platform/events/JoystickEvent.h"
#include "tests/examples/ExampleFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/util/VorSave.h"

namespace {

using examples::MazeState;
using examples::SettingsState;
using testsupport::exampleScreen;
using voruda::VorG;
using voruda::input::keyboard::VorKey;
namespace ui = voruda::addons::ui;

class ExampleRunTest : public testsupport::ExampleFixture {
protected:
    template <class T>
    runtime::Ref<T> widget(const std::string& name) {
        auto* settings = exampleScreen<SettingsState>();
        return settings ? std::dynamic_pointer_cast<T>(settings->_ui->getAsset(name)) : nullptr;
    }
    // The centre of a sprite, in game pixels, clicked.
    void clickOn(const voruda::VorSprite& sprite) {
        clickAt(sprite.x + sprite.get_width() / 2, sprite.y + sprite.get_height() / 2);
    }
    // A tab's page: a layout of its own inside the tab menu.
    static runtime::Ref<ui::VorUI> pageOf(ui::VorUITabMenu& tabs, const std::string& tab) {
        return std::dynamic_pointer_cast<ui::VorUI>(tabs.getTabGroup(tab));
    }
    bool heard(const std::string& entry) {
        auto* settings = exampleScreen<SettingsState>();
        return settings && std::find(settings->heard.begin(), settings->heard.end(), entry) !=
                               settings->heard.end();
    }
};

TEST_F(ExampleRunTest, SettingsThenMazeThenBack) {
    steps(40);  // the entry transition (half a second) is over
    auto* settings = exampleScreen<SettingsState>();
    ASSERT_NE(settings, nullptr);
    // Every widget kind of the layout file was built.
    EXPECT_TRUE(widget<ui::VorUIText>("title"));
    EXPECT_TRUE(widget<ui::VorUI9SliceSprite>("back"));
    auto name = widget<ui::VorUIInputText>("name");
    auto colour = widget<ui::VorUIDropDownMenu>("colour");
    auto speed = widget<ui::VorUINumericStepper>("speed");
    auto bar = widget<ui::VorUIBar>("speed_bar");
    auto tabs = widget<ui::VorUITabMenu>("tabs");
    auto play = widget<ui::VorUIButton>("play");
    ASSERT_TRUE(name && colour && speed && bar && tabs && play);
    EXPECT_EQ(speed->get_value(), 2);
    EXPECT_EQ(bar->get_value(), 2);
    EXPECT_EQ(widget<ui::VorUIText>("welcome")->get_text(), "Choose, then press Play")
        << "the default mode";
    // The focus cursor stands on the first tab; Tab takes it to the second.
    ASSERT_TRUE(settings->cursor);
    auto focused = [&] {
        return std::dynamic_pointer_cast<runtime::Object>(settings->cursor->getCurrentWidget());
    };
    EXPECT_EQ(focused(), std::dynamic_pointer_cast<runtime::Object>(tabs->_tabs[0]));
    pressKey(VorKey::TAB);
    EXPECT_EQ(focused(), std::dynamic_pointer_cast<runtime::Object>(tabs->_tabs[1]));

    // The stepper's plus button: one step up, reported with the new value; the bar follows.
    clickOn(*speed->button_plus);
    EXPECT_EQ(speed->get_value(), 3);
    EXPECT_TRUE(heard("change_numeric_stepper:3"));
    EXPECT_EQ(settings->speed, 3);
    EXPECT_EQ(bar->get_value(), 3);

    // The check box on the first page, then the second tab and its radio group.
    auto beep =
        std::dynamic_pointer_cast<ui::VorUICheckBox>(pageOf(*tabs, "sound")->getAsset("beep"));
    ASSERT_TRUE(beep);
    clickOn(*beep->box);
    EXPECT_TRUE(heard("click_check_box:false"));
    EXPECT_FALSE(settings->beep);
    clickOn(*std::dynamic_pointer_cast<voruda::VorSprite>(tabs->_tabs[1]));
    EXPECT_TRUE(heard("tab_menu_click:walk"));
    EXPECT_EQ(tabs->get_selected_tab_id(), "walk");
    auto pace =
        std::dynamic_pointer_cast<ui::VorUIRadioGroup>(pageOf(*tabs, "walk")->getAsset("pace"));
    ASSERT_TRUE(pace);
    ASSERT_EQ(pace->get_numRadios(), 2);
    // The loader takes the radio children last first: "run", written first, is the lower one.
    ASSERT_EQ(pace->getId(1), std::optional<std::string>("run"));
    EXPECT_EQ(pace->get_selectedId(), std::optional<std::string>("stroll"));
    auto run = pace->getRadios()->get(1).as<ui::VorUICheckBox>();
    ASSERT_TRUE(run);
    clickOn(*run->box);
    EXPECT_TRUE(heard("click_radio_group:run"));
    EXPECT_TRUE(settings->running);

    // The drop-down: its header opens the list, an item chooses.
    clickOn(*colour->header->background);
    clickOn(*colour->list[1]);
    EXPECT_TRUE(heard("click_dropdown:sky"));
    EXPECT_EQ(settings->colour, "sky");

    // The name field: focused by a click, then typed into.
    clickOn(*name);
    for (int i = 0; i < 3; ++i) pressKey(VorKey::BACKSPACE);
    headless->textInput("Ada");
    steps(1);
    EXPECT_EQ(settings->playerName, "Ada");
    EXPECT_TRUE(heard("change_input_text:Ada"));

    // Play: the name is saved, the screen fades out and the maze comes in.
    clickOn(*play);
    EXPECT_TRUE(heard("click_button"));
    EXPECT_EQ(VorG::save->data->get("playerName").asString(), "Ada");
    steps(60);
    auto* maze = exampleScreen<MazeState>();
    ASSERT_NE(maze, nullptr);
    EXPECT_EQ(maze->playerName, "Ada");
    EXPECT_EQ(maze->speed, 3 * 80);
    EXPECT_EQ(maze->playerColor, SettingsState::colourOf("sky"));
    EXPECT_FALSE(maze->beep);

    // Right along the top corridor: the gem on the way is taken, the wall in column 12 stops
    // the player flush against it.
    const double startY = maze->player->y;
    headless->keyDown(VorKey::RIGHT);
    steps(90);
    EXPECT_EQ(maze->player->x,
              12 * examples::ExampleArt::TILE_SIZE - examples::ExampleArt::PLAYER_SIZE);
    EXPECT_EQ(maze->player->y, startY);
    EXPECT_TRUE(maze->player->isTouching(voruda::VorObject::RIGHT));
    EXPECT_EQ(maze->collected, 1);
    EXPECT_FALSE((*maze->gems->members)[0]->exists);
    // Down the open column below the wall's end: the camera follows, inside the map.
    headless->keyUp(VorKey::RIGHT);
    headless->keyDown(VorKey::DOWN);
    steps(60);
    headless->keyUp(VorKey::DOWN);
    steps(1);
    EXPECT_GT(maze->player->y, startY + 100);
    EXPECT_GT(VorG::camera->scroll->y, 0);
    EXPECT_LE(VorG::camera->scroll->y, maze->map->get_height() - VorG::height);
    // The clock has counted the seconds and the hint has faded out.
    EXPECT_GE(maze->seconds, 3);
    EXPECT_TRUE(maze->hintGone);
    EXPECT_EQ(maze->hint->alpha, 0);
    EXPECT_NE(maze->score->get_text().find("Ada: 1/3 gems"), std::string::npos);

    // Escape: back to the settings, which greet the saved name in their other mode.
    pressKey(VorKey::ESCAPE);
    steps(60);
    auto* again = exampleScreen<SettingsState>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->playerName, "Ada");
    EXPECT_EQ(widget<ui::VorUIInputText>("name")->get_text(), "Ada");
    EXPECT_EQ(widget<ui::VorUIText>("welcome")->get_text(), "Welcome back");
}

// A suite of its own, so that CTest runs it beside the other.
class ExampleMazeTest : public ExampleRunTest {};

// The maze with its defaults: a gamepad's d-pad walks too, a gem beeps, a click flashes the
// camera, P pauses.
TEST_F(ExampleMazeTest, GamepadSoundClickAndPause) {
    steps(2);
    VorG::switchState(runtime::make<MazeState>());
    steps(60);
    auto* maze = exampleScreen<MazeState>();
    ASSERT_NE(maze, nullptr);
    using platform::events::JoystickEvent;
    headless->joystick(JoystickEvent::DEVICE_ADDED, 0, 0);
    steps(1);
    auto pad = VorG::gamepads->getByID(0);
    ASSERT_TRUE(pad);
    const int32_t right =
        pad->mapping->getRawID(voruda::input::gamepad::VorGamepadInputID::DPAD_RIGHT);
    const int32_t sounds = VorG::sound->list->countLiving();
    headless->joystick(JoystickEvent::BUTTON_DOWN, 0, right);
    steps(150);
    headless->joystick(JoystickEvent::BUTTON_UP, 0, right);
    steps(1);
    EXPECT_EQ(maze->player->x,
              12 * examples::ExampleArt::TILE_SIZE - examples::ExampleArt::PLAYER_SIZE);
    EXPECT_EQ(maze->collected, 1);
    EXPECT_GT(VorG::sound->list->countLiving(), sounds) << "the beep";

    EXPECT_EQ(VorG::camera->_fxFlashAlpha, 0);
    clickAt(240, 135);
    EXPECT_GT(VorG::camera->_fxFlashAlpha, 0);

    // P pauses: the maze stands still under the pause, and P again lets it go on.
    pressKey(VorKey::P, 'p');
    ASSERT_TRUE(std::dynamic_pointer_cast<examples::PauseSubState>(maze->subState));
    const double pausedX = maze->player->x;
    headless->keyDown(VorKey::LEFT);
    steps(30);
    EXPECT_EQ(maze->player->x, pausedX);
    pressKey(VorKey::P, 'p');
    steps(30);
    headless->keyUp(VorKey::LEFT);
    EXPECT_FALSE(maze->subState);
    EXPECT_LT(maze->player->x, pausedX);
}

}  // namespace
