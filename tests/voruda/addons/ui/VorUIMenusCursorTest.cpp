#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/events/JoystickEvent.h"
#include "runtime/ClassBuilder.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/addons/ui/StrNameLabel.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"
#include "voruda/input/keyboard/VorKey.h"

using runtime::make;
using runtime::Ref;
using voruda::addons::ui::VorUICursor;
using voruda::addons::ui::VorUIDropDownMenu;
using voruda::addons::ui::VorUITabMenu;

namespace {

// A recording screen whose layout gets its members from `fill` as it is made, before the
// layout loads and the cursor registers its widgets.
class MenusCursorScreen : public testsupport::RecordingUIScreen {
    RUNTIME_CLASS(MenusCursorScreen)

public:
    using Fill = std::function<void(const Ref<voruda::addons::ui::VorUI>&)>;
    Ref<voruda::addons::ui::VorUI> createUI(const Element& data,
                                            const Ref<voruda::addons::ui::interfaces::IEventGetter>& owner,
                                            const Ref<voruda::addons::ui::VorUI>& superIndex,
                                            const Ref<voruda::addons::ui::interfaces::IFireTongue>& tongue,
                                            const std::string& liveFilePath) override {
        auto ui = testsupport::RecordingUIScreen::createUI(data, owner, superIndex, tongue, liveFilePath);
        if (fill) fill(ui);
        return ui;
    }
    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const Ref<runtime::Array>& params) override {
        eventData.push_back(data.isString() ? data.asString() : std::string());
        testsupport::RecordingUIScreen::getEvent(name, sender, data, params);
    }
    Fill fill;
    std::vector<std::string> eventData;  // beside the recorded event names
};

runtime::ClassInfo& MenusCursorScreen::staticClassInfo() {
    static runtime::ClassInfo info("tests.MenusCursorScreen", &testsupport::RecordingUIScreen::staticClassInfo());
    return info;
}

class VorUIMenusCursorTest : public testsupport::UIStateFixture {
protected:
    void tapTab() {
        headless->keyDown(voruda::input::keyboard::VorKey::TAB, '\t');
        step();
        headless->keyUp(voruda::input::keyboard::VorKey::TAB, '\t');
        step();
    }
    // A tab menu of the tabs "a" and "b", without pages.
    static Ref<VorUITabMenu> tabsAt(double x, double y) {
        auto names = runtime::Array::make();
        for (const char* n : {"a", "b"})
            names->push(runtime::Value(std::static_pointer_cast<runtime::Object>(
                make<voruda::addons::ui::StrNameLabel>(n, n))));
        auto tabs = make<VorUITabMenu>(nullptr, std::nullopt, names);
        tabs->set_x(x);
        tabs->set_y(y);
        return tabs;
    }
    // Enter held for `held` steps (at least one), then released for one step.
    void enter(int held) {
        headless->keyDown(voruda::input::keyboard::VorKey::ENTER, '\r');
        for (int i = 0; i < std::max(held, 1); ++i) step();
        headless->keyUp(voruda::input::keyboard::VorKey::ENTER, '\r');
        step();
    }
    // The click of one kind held for `held` steps (at least one), then released for one step:
    // Enter, or button A of the pad that `connectPad` connected.
    void press(bool pad, int held) {
        if (!pad) return enter(held);
        auto raw = voruda::VorG::gamepads->getByID(0)->mapping->getRawID(
            voruda::input::gamepad::VorGamepadInputID::A);
        headless->joystick(platform::events::JoystickEvent::BUTTON_DOWN, 0, raw);
        for (int i = 0; i < std::max(held, 1); ++i) step();
        headless->joystick(platform::events::JoystickEvent::BUTTON_UP, 0, raw);
        step();
    }
    void connectPad() {
        headless->joystick(platform::events::JoystickEvent::DEVICE_ADDED, 0, 0);
        step();
    }
    // The screen shown with the real pointer parked away from its widgets; its cursor.
    Ref<VorUICursor> showParked(const Ref<MenusCursorScreen>& screen) {
        pointer(470, 260);
        show(screen);
        return screen->cursor;
    }
    // Tab until the cursor stands on the widget; whether it got there within 20 presses.
    template <class W>
    bool tabTo(const Ref<VorUICursor>& cursor, const Ref<W>& widget) {
        for (int k = 0; k < 20 && cursor->getCurrentWidget() != widget; ++k) tapTab();
        return cursor->getCurrentWidget() == widget;
    }
};

// A tab menu at (20, 20) of the tabs "a" and "b", each page holding one button, page "a" shown;
// a closed drop-down of two items at (260, 150).
TEST_F(VorUIMenusCursorTest, TheCursorVisitsTheShownPartsOfTheMenusFirst) {
    Ref<VorUITabMenu> tabs;
    Ref<VorUIDropDownMenu> menu;
    Ref<voruda::addons::ui::VorUIButton> onA, onB;
    auto screen = make<MenusCursorScreen>();
    screen->_makeCursor = true;
    screen->fill = [&](const Ref<voruda::addons::ui::VorUI>& ui) {
        auto names = runtime::Array::make();
        for (const char* n : {"a", "b"})
            names->push(runtime::Value(std::static_pointer_cast<runtime::Object>(
                make<voruda::addons::ui::StrNameLabel>(n, n))));
        tabs = make<VorUITabMenu>(nullptr, std::nullopt, names);
        for (const char* n : {"a", "b"}) {
            auto page = make<voruda::addons::ui::VorUIGroup>(0, 0);
            page->name = n;
            auto button = make<voruda::addons::ui::VorUIButton>(10, 10, std::string(n));
            page->add(button);
            (std::string(n) == "a" ? onA : onB) = button;
            tabs->addGroup(page);
        }
        tabs->set_x(20);
        tabs->set_y(20);
        menu = make<VorUIDropDownMenu>(260, 150, VorUIDropDownMenu::makeStrIdLabelArray({"one", "two"}));
        ui->add(tabs);
        ui->add(menu);
    };
    show(screen);
    auto cursor = screen->cursor;
    ASSERT_TRUE(cursor);
    ASSERT_EQ(tabs->get_selected_tab_id(), "a");
    auto widget = [](const auto& thing) { return std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIWidget>(thing); };
    const std::vector<VorUICursor::WidgetRef> expected{
        widget(tabs->_tabs[0]), widget(tabs->_tabs[1]), onA,       widget(menu->header->button),
        onB,                    menu->list[0],          menu->list[1]};
    ASSERT_TRUE(cursor->widgets());
    EXPECT_EQ(*cursor->widgets(), expected);
    EXPECT_EQ(cursor->getCurrentWidget(), expected[0]);
    // Tab visits the shown ones in that order and comes round again.
    for (std::size_t k = 1; k <= 4; ++k) {
        tapTab();
        EXPECT_EQ(cursor->getCurrentWidget(), expected[k % 4]) << k;
    }
}

// An open drop-down driven by the keyboard alone, the real pointer parked away from it: the
// cursor opens the list with Enter on its header, goes to the third item by Tab, and Enter
// chooses that item, whichever of the layout and the cursor updates first and whether Enter is
// tapped or held. With that item lying over a tab of a tab menu, the tab beneath is not
// clicked.
TEST_F(VorUIMenusCursorTest, EnterOnAnOpenListsItemChoosesItWhereverThePointerIs) {
    const struct {
        const char* name;
        bool overTab, cursorFirst;
        int held;
    } cases[] = {
        {"alone, layout first, tapped", false, false, 1},
        {"alone, cursor first, tapped", false, true, 1},
        {"alone, layout first, held", false, false, 4},
        {"over a tab, layout first, tapped", true, false, 1},
        {"over a tab, layout first, held", true, false, 4},
        {"over a tab, cursor first, tapped", true, true, 1},
        {"over a tab, cursor first, held", true, true, 4},
    };
    for (const auto& c : cases) {
        Ref<VorUITabMenu> tabs;
        Ref<VorUIDropDownMenu> menu;
        auto screen = make<MenusCursorScreen>();
        screen->_makeCursor = true;
        screen->fill = [&](const Ref<voruda::addons::ui::VorUI>& ui) {
            tabs = tabsAt(20, 150);
            double x = 300, y = 40;
            if (c.overTab) {
                // The third item (60 below the menu's top, 118 × 19 from x + 1) centred on the
                // first tab.
                auto tab = std::dynamic_pointer_cast<voruda::VorObject>(tabs->_tabs[0]);
                x = int(tab->x + tab->get_width() / 2 - 60);
                y = int(tab->y + tab->get_height() / 2 - 69);
            }
            menu = make<VorUIDropDownMenu>(
                x, y, VorUIDropDownMenu::makeStrIdLabelArray({"one", "two", "three"}));
            ui->add(tabs);
            ui->add(menu);
        };
        auto cursor = showParked(screen);
        ASSERT_TRUE(cursor) << c.name;
        if (c.cursorFirst) {
            screen->remove(cursor, true);
            screen->insert(0, cursor);
        }
        ASSERT_TRUE(tabTo(cursor, menu->header->button)) << c.name;
        enter(1);
        ASSERT_TRUE(menu->dropPanel->visible) << c.name << ": Enter on the header opens the list";
        ASSERT_TRUE(tabTo(cursor, menu->list[2])) << c.name;
        screen->events.clear();
        screen->eventData.clear();
        const std::string tabBefore = tabs->get_selected_tab_id();
        enter(c.held);
        step();
        EXPECT_EQ(menu->get_selectedId(), std::optional<std::string>("three")) << c.name;
        EXPECT_FALSE(menu->dropPanel->visible) << c.name;
        const auto chosen =
            std::find(screen->events.begin(), screen->events.end(), "click_dropdown");
        ASSERT_NE(chosen, screen->events.end()) << c.name;
        EXPECT_EQ(screen->eventData[std::size_t(chosen - screen->events.begin())], "three")
            << c.name;
        EXPECT_EQ(std::count(screen->events.begin(), screen->events.end(), "tab_menu_click"), 0)
            << c.name;
        EXPECT_EQ(tabs->get_selected_tab_id(), tabBefore) << c.name;
    }
}

}  // namespace

namespace {

// The click bound to a pad's A works as Enter does, whether tapped for one step or held: on a
// plain button, and on the item of an open drop-down (the real pointer parked away from it).
// The pad is connected after the screen started; the cursor takes it at its next update.
TEST_F(VorUIMenusCursorTest, PadAPressesAsEnterDoesTappedOrHeld) {
    const struct {
        const char* name;
        bool pad;
        int held;
    } cases[] = {
        {"A held", true, 3}, {"A tapped", true, 1}, {"Enter tapped", false, 1}, {"Enter held", false, 3}};
    for (const auto& c : cases) {
        Ref<VorUIDropDownMenu> menu;
        Ref<voruda::addons::ui::VorUIButton> button;
        int clicks = 0;
        auto screen = make<MenusCursorScreen>();
        screen->_makeCursor = true;
        screen->fill = [&](const Ref<voruda::addons::ui::VorUI>& ui) {
            button = make<voruda::addons::ui::VorUIButton>(
                40, 40, std::string("go"), runtime::Function::make([&clicks](const runtime::Values&) {
                    ++clicks;
                    return runtime::Value();
                }));
            menu = make<VorUIDropDownMenu>(300, 40,
                                           VorUIDropDownMenu::makeStrIdLabelArray({"easy", "normal", "hard"}));
            ui->add(button);
            ui->add(menu);
        };
        auto cursor = showParked(screen);
        ASSERT_TRUE(cursor) << c.name;
        cursor->setDefaultKeys(VorUICursor::KEYS_TAB | VorUICursor::GAMEPAD_DPAD);
        if (c.pad) connectPad();

        ASSERT_TRUE(tabTo(cursor, button)) << c.name;
        press(c.pad, c.held);
        EXPECT_EQ(clicks, 1) << c.name << ": the button";

        ASSERT_TRUE(tabTo(cursor, menu->header->button)) << c.name;
        press(c.pad, c.held);
        ASSERT_TRUE(menu->dropPanel->visible) << c.name << ": the header opens the list";
        ASSERT_TRUE(tabTo(cursor, menu->list[2])) << c.name;
        screen->eventData.clear();
        press(c.pad, c.held);
        step();
        EXPECT_EQ(menu->get_selectedId(), std::optional<std::string>("hard")) << c.name;
        EXPECT_FALSE(menu->dropPanel->visible) << c.name;
        EXPECT_NE(std::find(screen->eventData.begin(), screen->eventData.end(), "hard"), screen->eventData.end())
            << c.name << ": click_dropdown with the item";
    }
}

}  // namespace
