#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "voruda/addons/ui/VorUIList.h"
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
#include "voruda/text/VorText.h"
#include "voruda/util/VorPath.h"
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
    // The maze with that many enemies, once the settings have faded out and `settle` frames
    // after it came (its entry transition takes 30).
    MazeState* startMaze(int32_t enemies = 2, int32_t settle = 30) {
        steps(2);
        auto next = runtime::make<MazeState>();
        next->enemyCount = enemies;
        VorG::switchState(next);
        for (int32_t i = 0; i < 60 && !exampleScreen<MazeState>(); ++i) steps(1);
        steps(settle);
        return exampleScreen<MazeState>();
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

    // The list made in code: buttons 0 to 2 shown, its next arrow scrolls one on, and 3 is
    // chosen. The focus cursor holds the list's buttons beside the layout's widgets.
    auto list = settings->enemyList;
    ASSERT_TRUE(list);
    EXPECT_EQ(settings->_ui->getAsset("enemies"), list);
    auto choice = [&](int32_t count) {
        return std::dynamic_pointer_cast<ui::VorUIButton>(
            (*list->get_members())[static_cast<std::size_t>(count)]);
    };
    auto inCursor = [&](const runtime::Ref<ui::VorUIButton>& button) {
        const auto& widgets = *settings->cursor->widgets();
        return std::find(widgets.begin(), widgets.end(), button) != widgets.end();
    };
    for (int32_t count = 0; count <= MazeState::MAX_ENEMIES; ++count) {
        ASSERT_TRUE(choice(count));
        EXPECT_EQ(choice(count)->visible, count < 3) << count;
        EXPECT_TRUE(inCursor(choice(count))) << count;
    }
    EXPECT_EQ(list->amountNext, 2);
    // The cursor took the members the list had: the next arrow, not the previous one, which
    // joins the list only once it has scrolled.
    EXPECT_TRUE(inCursor(std::dynamic_pointer_cast<ui::VorUIButton>(list->nextButton)));
    EXPECT_FALSE(inCursor(std::dynamic_pointer_cast<ui::VorUIButton>(list->prevButton)));
    clickOn(*list->nextButton);
    EXPECT_EQ(list->get_scrollIndex(), 1);
    ASSERT_TRUE(choice(3)->visible);
    clickOn(*choice(3));
    EXPECT_EQ(settings->enemies, 3);
    EXPECT_EQ(widget<ui::VorUIText>("enemies_label")->get_text(), "Enemies: 3");
    // Quit without a window does nothing: the headless stage has no loop to end.
    auto quit = widget<ui::VorUIButton>("quit");
    ASSERT_TRUE(quit);
    clickOn(*quit);
    EXPECT_TRUE(heard("click_button"));
    ASSERT_EQ(exampleScreen<SettingsState>(), settings);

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
    EXPECT_EQ(maze->enemies->countLiving(), 3);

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
    auto* maze = startMaze();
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

// The maze's bullets: a pool of at most four, each shot recycled from it. Below the maximum a
// shot makes a member; a full pool hands its members out in turn, the oldest first, even while
// it still flies. A bullet dies at a wall and is made alive again by its next shot.
TEST_F(ExampleMazeTest, BulletsComeFromAPoolOfFour) {
    auto* maze = startMaze();
    ASSERT_NE(maze, nullptr);
    auto& bullets = *maze->bullets;
    for (int32_t shot = 1; shot <= MazeState::MAX_BULLETS; ++shot) {
        pressKey(VorKey::SPACE, ' ');
        EXPECT_EQ(bullets.length, shot);
        EXPECT_EQ(bullets.countLiving(), shot);
    }
    auto first = std::static_pointer_cast<voruda::VorObject>((*bullets.members)[0]);
    const double flown = first->x;
    pressKey(VorKey::SPACE, ' ');
    EXPECT_EQ(bullets.length, MazeState::MAX_BULLETS) << "no fifth member";
    EXPECT_LT(first->x, flown) << "the oldest bullet shot again from the player";
    EXPECT_GT(first->velocity->x, 0) << "to the right, the way the player faces";
    // The wall of column 12 stops them all.
    steps(60);
    EXPECT_EQ(bullets.countLiving(), 0);
    EXPECT_EQ(bullets.countDead(), MazeState::MAX_BULLETS);
    pressKey(VorKey::SPACE, ' ');
    EXPECT_EQ(bullets.length, MazeState::MAX_BULLETS);
    EXPECT_EQ(bullets.countLiving(), 1);
}

// The enemies' walks: the first goes round its four nodes (LOOP_FORWARD), the second back and
// forth between its two (YOYO); a path moves its object's centre from node to node.
TEST_F(ExampleMazeTest, EnemiesWalkTheirPaths) {
    auto* maze = startMaze(2, 0);
    ASSERT_NE(maze, nullptr);
    ASSERT_EQ(maze->enemies->length, 2);
    auto enemy = [&](std::size_t i) {
        return std::static_pointer_cast<voruda::VorObject>((*maze->enemies->members)[i]);
    };
    // Each starts at its first node, centred on it, and has taken its first step (2/3 pixel).
    auto near = [&](std::size_t i, double x, double y) {
        auto o = enemy(i);
        return std::abs(o->x + o->get_width() / 2 - x) <= 1 &&
               std::abs(o->y + o->get_height() / 2 - y) <= 1;
    };
    EXPECT_TRUE(near(0, 240, 40));
    EXPECT_TRUE(near(1, 40, 370));
    auto& round = *enemy(0)->path;
    auto& toAndFro = *enemy(1)->path;
    EXPECT_TRUE(round.active);
    EXPECT_EQ(round._mode, voruda::util::VorPath::LOOP_FORWARD);
    EXPECT_EQ(toAndFro._mode, voruda::util::VorPath::YOYO);
    // At 40 pixels a second the loop's sides (140 and 80 pixels) take 3.5 s and 2 s, the
    // corridor (560) 14 s. A node reached, the index moves on to the next node the mode gives:
    // 15 s of frames.
    std::vector<int32_t> roundNodes, toAndFroNodes;
    for (int32_t frame = 0; frame < 15 * 60; ++frame) {
        steps(1);
        if (roundNodes.empty() || roundNodes.back() != round.nodeIndex)
            roundNodes.push_back(round.nodeIndex);
        if (toAndFroNodes.empty() || toAndFroNodes.back() != toAndFro.nodeIndex)
            toAndFroNodes.push_back(toAndFro.nodeIndex);
    }
    // Round the loop and on again past its first node; to the corridor's end, then back.
    EXPECT_EQ(roundNodes, (std::vector<int32_t>{1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(toAndFroNodes, (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(round.active && toAndFro.active) << "neither mode ever finishes";
}

// One VorG::overlap call may report a pair several times: the quad tree keeps an object in every
// quadrant it reaches, and a small bullet over an enemy at the world's middle lies in several.
// The maze's notify counts the hit once all the same: the bullet dies at its first report.
TEST_F(ExampleMazeTest, AnOverlapPairReportedAgainCountsOneHit) {
    auto* maze = startMaze(1);
    ASSERT_NE(maze, nullptr);
    auto enemy = std::static_pointer_cast<voruda::VorObject>((*maze->enemies->members)[0]);
    enemy->path->cancel();
    const double middleX = maze->map->get_width() / 2, middleY = maze->map->get_height() / 2;
    const double half = examples::ExampleArt::ENEMY_SIZE / 2.0;
    enemy->reset(middleX - half, middleY - half);

    pressKey(VorKey::SPACE, ' ');
    ASSERT_EQ(maze->bullets->countLiving(), 1);
    auto bullet = std::static_pointer_cast<voruda::VorObject>((*maze->bullets->members)[0]);
    bullet->reset(middleX - 2, middleY - 2);
    int32_t reports = 0;
    VorG::overlap(bullet, maze->enemies,
                  [&](const runtime::Ref<voruda::VorObject>&,
                      const runtime::Ref<voruda::VorObject>&) { ++reports; });
    EXPECT_GT(reports, 1) << "one pair, reported " << reports << " times";

    steps(1);  // the maze's own overlap, in its update
    EXPECT_EQ(maze->hits, 1);
    EXPECT_EQ(enemy->health, MazeState::ENEMY_HEALTH - 1);
    EXPECT_FALSE(bullet->exists);
    EXPECT_TRUE(enemy->exists);
    // A second bullet finishes it.
    pressKey(VorKey::SPACE, ' ');
    auto second = std::static_pointer_cast<voruda::VorObject>((*maze->bullets->members)[1]);
    second->reset(middleX - 2, middleY - 2);
    steps(1);
    EXPECT_EQ(maze->hits, 2);
    EXPECT_FALSE(enemy->exists);
    // The score pulsed about its top-left corner: its origin stayed where showScore put it.
    EXPECT_NE(maze->score->get_text().find("2 hits"), std::string::npos);
    EXPECT_GT(maze->score->scale->x, 1);
    EXPECT_EQ(maze->score->origin->x, 0);
    EXPECT_EQ(maze->score->origin->y, 0);
}

// A suite of its own, so that CTest runs it beside the others.
class ExampleTextTest : public ExampleRunTest {};

// A text sprite whose size changes centres its origin again when its picture is next made, at
// a draw or a measure; an origin set after the size is known (after get_width) stays.
TEST_F(ExampleTextTest, ANewSizeCentresTheOriginAgain) {
    steps(2);
    auto text = runtime::make<voruda::text::VorText>(6, 6, 0, std::string("SCORE 0"), 8);
    text->origin->set(0, 0);
    text->set_text("SCORE 10");
    text->draw();
    EXPECT_EQ(text->origin->x, text->frameWidth * 0.5);
    EXPECT_EQ(text->origin->y, text->frameHeight * 0.5);

    text->set_text("SCORE 100");
    text->get_width();  // the picture is made at its new size now
    text->origin->set(0, 0);
    text->draw();
    EXPECT_EQ(text->origin->x, 0);
    EXPECT_EQ(text->origin->y, 0);
    // A text of the same size keeps its picture's size, and the origin with it.
    text->set_text("SCORE 101");
    text->draw();
    EXPECT_EQ(text->origin->x, 0);
    text->destroy();
}

// A suite of its own, so that CTest runs it beside the others.
class ExampleEntryTest : public ExampleRunTest {
protected:
    // The share of black pixels (the transition's tiles) in a band of rows of the rendered
    // window, sampled every fourth pixel.
    static double blackShare(const platform::display::BitmapData& frame, int32_t top,
                             int32_t bottom) {
        int32_t black = 0, all = 0;
        for (int32_t y = top; y < bottom; y += 4)
            for (int32_t x = 0; x < frame.get_width(); x += 4, ++all)
                if (frame.getPixel(x, y) == 0) ++black;
        return all ? double(black) / all : 0;
    }
};

// The maze enters with the tiles that the first settings screen made once the game existed:
// they cover the whole game area when the maze comes and sweep away along their direction, so a
// frame part-way through shows tiles over one half of the screen and the maze over the other.
TEST_F(ExampleEntryTest, TheMazesTilesSweepIn) {
    steps(40);
    ASSERT_TRUE(exampleScreen<SettingsState>());
    VorG::switchState(runtime::make<MazeState>());
    for (int32_t i = 0; i < 60 && !exampleScreen<MazeState>(); ++i) steps(1);
    auto* maze = exampleScreen<MazeState>();
    ASSERT_NE(maze, nullptr);
    ASSERT_TRUE(maze->subState) << "the entry transition is open";
    double first = -1, apart = 0;
    int32_t open = 0;
    for (; maze->subState && open < 60; ++open) {
        auto frame = headless->render();
        const double top = blackShare(*frame, 0, 270), bottom = blackShare(*frame, 270, 540);
        if (first < 0) first = (top + bottom) / 2;
        apart = std::max(apart, std::abs(top - bottom));
        steps(1);
    }
    EXPECT_GT(first, 0.9) << "the tiles cover the game area at first";
    EXPECT_GT(apart, 0.5) << "a frame with tiles over one half and the maze over the other";
    EXPECT_GE(open, 15) << "the entry stays open while its tiles sweep";
    EXPECT_FALSE(maze->subState);
    EXPECT_EQ(blackShare(*headless->render(), 0, 540), 0) << "the maze uncovered";
}

}  // namespace
