#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/display/Stage.h"
#include "runtime/ClassBuilder.h"
#include "tests/support/EngineWindowFixture.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/addons/ui/StrNameLabel.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUITabMenu.h"

using runtime::make;
using runtime::Ref;
using voruda::VorG;
using voruda::addons::ui::VorUICursor;

namespace {

// A settings screen of every kind of widget the cursor can point at, made with a cursor:
// a button at (20, 20); a check box at (20, 60) and a radio group of two at (150, 60); a
// stepper at (20, 110); a tab menu of the tabs "a" and "b" at (20, 150); a drop-down of three
// items at (300, 150), opening downwards. It records the events its widgets report.
class CursorWindowScreen : public testsupport::RecordingUIScreen {
    RUNTIME_CLASS(CursorWindowScreen)

public:
    void create() override {
        _makeCursor = true;
        testsupport::RecordingUIScreen::create();
    }
    Ref<voruda::addons::ui::VorUI> createUI(
        const Element& data, const Ref<voruda::addons::ui::interfaces::IEventGetter>& owner,
        const Ref<voruda::addons::ui::VorUI>& superIndex,
        const Ref<voruda::addons::ui::interfaces::IFireTongue>& tongue,
        const std::string& liveFilePath) override {
        namespace ui = voruda::addons::ui;
        auto layout =
            testsupport::RecordingUIScreen::createUI(data, owner, superIndex, tongue, liveFilePath);
        auto strings = [](std::vector<const char*> texts) {
            auto array = runtime::Array::make();
            for (const char* t : texts) array->push(runtime::Value(std::string(t)));
            return array;
        };
        button = make<ui::VorUIButton>(20, 20, std::string("Go"));
        box = make<ui::VorUICheckBox>(20, 60);
        radios = make<ui::VorUIRadioGroup>(150, 60, strings({"left", "right"}),
                                           strings({"Left", "Right"}));
        stepper = make<ui::VorUINumericStepper>(20, 110, 1, 5, 0, 10);
        auto names = runtime::Array::make();
        for (const char* n : {"a", "b"})
            names->push(runtime::Value(
                std::static_pointer_cast<runtime::Object>(make<ui::StrNameLabel>(n, n))));
        tabs = make<ui::VorUITabMenu>(nullptr, std::nullopt, names);
        tabs->set_x(20);
        tabs->set_y(150);
        menu = make<ui::VorUIDropDownMenu>(
            300, 150, ui::VorUIDropDownMenu::makeStrIdLabelArray({"one", "two", "three"}));
        for (const auto& w :
             std::vector<Ref<voruda::VorSprite>>{button, box, radios, stepper, tabs, menu})
            layout->add(w);
        return layout;
    }

    Ref<voruda::addons::ui::VorUIButton> button;
    Ref<voruda::addons::ui::VorUICheckBox> box;
    Ref<voruda::addons::ui::VorUIRadioGroup> radios;
    Ref<voruda::addons::ui::VorUINumericStepper> stepper;
    Ref<voruda::addons::ui::VorUITabMenu> tabs;
    Ref<voruda::addons::ui::VorUIDropDownMenu> menu;
};

runtime::ClassInfo& CursorWindowScreen::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("tests.CursorWindowScreen",
                             &testsupport::RecordingUIScreen::staticClassInfo());
        runtime::ClassBuilder<CursorWindowScreen>(i).constructor<>();
        return i;
    }();
    return info;
}

SDL_Event cursorWindowKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

// The screen in a real 960 × 540 window, driven by keys given to the window alone while the
// pointer stays parked in the window's bottom-right corner, away from every widget.
class VorUICursorWindowTest : public testsupport::EngineWindowFixture {
protected:
    void SetUp() override {
        EngineWindowFixture::SetUp();
        if (IsSkipped()) return;
        testsupport::ToolkitImageFixture::resetToolkit();
        resetScreens();
        platform::assets::Assets::registerLibrary("default",
                                                  make<testsupport::EmbeddedImageLibrary>());
    }
    void TearDown() override {
        EngineWindowFixture::TearDown();
        testsupport::ToolkitImageFixture::resetToolkit();
        resetScreens();
    }
    static void resetScreens() {
        voruda::addons::ui::VorUIState::reset();
        voruda::addons::transition::VorTransitionableState::reset();
    }
    // The screen in a game of width × height (game pixels are then 960 / width window pixels).
    CursorWindowScreen* start(int32_t width, int32_t height) {
        game_ = make<voruda::VorGame>(width, height, &CursorWindowScreen::staticClassInfo(), 1.0,
                                      60, 60, true, false);
        platform::Lib::get_current()->addChild(game_);
        VorG::autoPause = false;
        for (int i = 0; i < 3; ++i) passAtCorner();
        return dynamic_cast<CursorWindowScreen*>(game_->_state.get());
    }
    void passAtCorner() {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    // A key pressed for `held` passes, then released for one.
    void key(SDL_Keycode sym, SDL_Scancode scancode, int held = 1) {
        window_->handleEvent(cursorWindowKey(SDL_KEYDOWN, sym, scancode));
        for (int i = 0; i < held; ++i) passAtCorner();
        window_->handleEvent(cursorWindowKey(SDL_KEYUP, sym, scancode));
        passAtCorner();
    }
    void tab() { key(SDLK_TAB, SDL_SCANCODE_TAB); }
    void enter(int held = 1) { key(SDLK_RETURN, SDL_SCANCODE_RETURN, held); }
    // Tab until the cursor stands on the widget; whether it got there within 40 presses.
    bool tabTo(VorUICursor& cursor, const VorUICursor::WidgetRef& widget) {
        for (int k = 0; k < 40 && cursor.getCurrentWidget() != widget; ++k) tab();
        return cursor.getCurrentWidget() == widget;
    }

    // Reaches each widget of the screen's cursor by the keyboard and presses it with Enter: each
    // press reaches the screen as an event of that widget, and the widgets take the choices.
    void driveByKeys(int32_t width, int32_t height) {
        auto* screen = start(width, height);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->cursor);
        auto& cursor = *screen->cursor;
        cursor.setDefaultKeys(VorUICursor::KEYS_TAB | VorUICursor::KEYS_ARROWS);
        ASSERT_EQ(cursor.getCurrentWidget(), screen->button);

        // The arrows: down to the nearest row below in the nearest column, up again, right
        // along the list as Tab goes.
        key(SDLK_DOWN, SDL_SCANCODE_DOWN);
        EXPECT_EQ(cursor.getCurrentWidget(), screen->box);
        key(SDLK_UP, SDL_SCANCODE_UP);
        EXPECT_EQ(cursor.getCurrentWidget(), screen->button);

        // Every widget shown at the start, in the cursor's order.
        std::vector<VorUICursor::WidgetRef> shown;
        for (const auto& w : *cursor.widgets())
            if (w->get_visible()) shown.push_back(w);
        ASSERT_GE(shown.size(), 9u);  // button, box, two radios, plus, minus, two tabs, header
        const double value = screen->stepper->get_value();
        int pluses = 0, minuses = 0;
        bool chose = false;
        for (const auto& widget : shown) {
            ASSERT_TRUE(tabTo(cursor, widget)) << widget->get_name();
            screen->events.clear();
            enter(widget == shown.front() ? 3 : 1);  // the first one held
            EXPECT_FALSE(screen->events.empty()) << "nothing reported for " << widget->get_name();
            if (widget == screen->stepper->button_plus) ++pluses;
            if (widget == screen->stepper->button_minus) ++minuses;
            if (auto radio = std::dynamic_pointer_cast<voruda::addons::ui::VorUICheckBox>(widget);
                radio && radio != screen->box) {
                EXPECT_TRUE(radio->checked) << "a radio pressed is chosen";
            }
            if (widget != screen->menu->header->button) continue;
            // The open list: the third item, chosen with Enter.
            ASSERT_TRUE(screen->menu->dropPanel->visible);
            ASSERT_TRUE(tabTo(cursor, screen->menu->list[2]));
            screen->events.clear();
            enter();
            EXPECT_NE(std::find(screen->events.begin(), screen->events.end(), "click_dropdown"),
                      screen->events.end());
            EXPECT_FALSE(screen->menu->dropPanel->visible);
            EXPECT_EQ(screen->menu->get_selectedId(), std::optional<std::string>("three"));
            chose = true;
        }
        EXPECT_EQ(pluses, 1);
        EXPECT_EQ(minuses, 1);
        EXPECT_EQ(screen->stepper->get_value(), value);
        EXPECT_TRUE(screen->box->checked);
        EXPECT_EQ(screen->radios->get_selectedId(), std::optional<std::string>("right"));
        EXPECT_EQ(screen->tabs->get_selected_tab_id(), "b");
        EXPECT_TRUE(chose) << "the drop-down's header was not among the widgets reached";
    }
};

}  // namespace

TEST_F(VorUICursorWindowTest, TheKeyboardAloneReachesAndUsesEveryWidgetAtScaleOne) {
    driveByKeys(960, 540);
}

TEST_F(VorUICursorWindowTest, TheKeyboardAloneReachesAndUsesEveryWidgetAtScaleTwo) {
    driveByKeys(480, 270);
}
