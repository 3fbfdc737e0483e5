#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "tests/support/PngOutput.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/input/keyboard/VorKey.h"

using runtime::make;
using runtime::Ref;
using voruda::addons::ui::VorUICursor;
using voruda::addons::ui::VorUIDropDownMenu;
using voruda::addons::ui::VorUITabMenu;
using Key = voruda::input::keyboard::VorKey;

namespace {

// A title screen played without the mouse: a tab menu of three pages, the options page with a
// drop-down above a stepper and a check box, a button beside the menu.
constexpr const char* kMenuLayout = R"(<data>
	<tab_menu id="tabs" x="20" y="20" width="240" height="180">
		<tab name="play" label="Play"/>
		<tab name="options" label="Options"/>
		<tab name="credits" label="Credits"/>
		<group name="play">
			<button id="start" label="Start" x="20" y="20"/>
		</group>
		<group name="options">
			<dropdown id="difficulty" x="20" y="10">
				<data name="easy" label="Easy"/>
				<data name="normal" label="Normal"/>
				<data name="hard" label="Hard"/>
			</dropdown>
			<num_stepper id="volume" x="20" y="40" value="3" min="0" max="9" step="1"/>
			<checkbox id="subtitles" label="Subtitles" x="20" y="70"/>
			<input_text id="player" text="Pia" x="20" y="95" width="80"/>
			<radio_group id="hand" x="120" y="40">
				<radio id="left" label="Left"/>
				<radio id="right" label="Right"/>
			</radio_group>
		</group>
		<group name="credits">
			<button id="thanks" label="Thanks" x="120" y="20"/>
		</group>
	</tab_menu>
	<button id="quit" label="Quit" x="300" y="30"/>
</data>)";

class VorUIMenuScreenTest : public testsupport::UIStateFixture {
protected:
    Ref<testsupport::RecordingUIScreen> menuScreen() {
        layouts->layouts["assets/xml/menu.xml"] = kMenuLayout;
        auto screen = make<testsupport::RecordingUIScreen>();
        screen->_xml_id = "menu";
        screen->_makeCursor = true;
        return show(screen);
    }
    void tapTab() {
        headless->keyDown(Key::TAB, '\t');
        step();
        headless->keyUp(Key::TAB, '\t');
        step();
    }
    static std::string nameOf(const VorUICursor::WidgetRef& w) {
        return w ? w->get_name() : std::string("(none)");
    }
};

std::vector<VorUICursor::WidgetRef> cursorHolds(const VorUICursor& cursor);

// Every object the group holds, nested groups walked.
void collectBelow(const Ref<voruda::VorBasic>& thing, std::vector<const void*>& into) {
    auto group = voruda::group::VorTypedGroup::resolveGroup(thing);
    if (!group || !group->members) return;
    for (const auto& member : *group->members) {
        if (!member) continue;
        into.push_back(dynamic_cast<const void*>(member.get()));
        collectBelow(member, into);
    }
}

// The cursor passes over the widgets of the tab pages not shown (the radios of a radio group
// on one among them, which keep their own visibility), and once another page is chosen it
// visits that page's widgets in their places by position: a round of Tab from the first tab
// meets the widgets in rows from the top, never one of a hidden page, and every widget of the
// shown page that it can stop at.
TEST_F(VorUIMenuScreenTest, TheCursorPassesOverTheWidgetsOfTabPagesNotShown) {
    auto screen = menuScreen();
    auto cursor = screen->cursor;
    ASSERT_TRUE(cursor);
    auto tabs = std::dynamic_pointer_cast<VorUITabMenu>(screen->_ui->getAsset("tabs"));
    ASSERT_TRUE(tabs);
    for (const char* page : {"credits", "options", "play"}) {
        if (tabs->get_selected_tab_id() != page) {
            for (int k = 0; k < 30 && nameOf(cursor->getCurrentWidget()) != page; ++k) tapTab();
            ASSERT_EQ(nameOf(cursor->getCurrentWidget()), page);
            headless->keyDown(Key::ENTER, '\r');
            step();
            headless->keyUp(Key::ENTER, '\r');
            step();
            step();
        }
        ASSERT_EQ(tabs->get_selected_tab_id(), page);
        std::vector<const void*> shownPage, hiddenPages;
        for (const auto& group : tabs->_tab_groups)
            collectBelow(group, group->name == page ? shownPage : hiddenPages);
        // From the first tab round once.
        for (int k = 0; k < 30 && cursor->getCurrentWidget() != std::dynamic_pointer_cast<
                                                                     voruda::addons::ui::interfaces::IVorUIWidget>(
                                                                     tabs->_tabs[0]);
             ++k)
            tapTab();
        std::vector<VorUICursor::WidgetRef> round;
        do {
            round.push_back(cursor->getCurrentWidget());
            tapTab();
        } while (cursor->getCurrentWidget() != round.front() && round.size() < 40);
        std::size_t onPage = 0;
        for (std::size_t i = 0; i < round.size(); ++i) {
            const void* at = dynamic_cast<const void*>(round[i].get());
            EXPECT_EQ(std::count(hiddenPages.begin(), hiddenPages.end(), at), 0)
                << page << ": stopped on a widget of a hidden page, " << nameOf(round[i]);
            onPage += std::count(shownPage.begin(), shownPage.end(), at) > 0;
            if (i > 0) {
                const auto& before = round[i - 1];
                EXPECT_TRUE(before->get_y() < round[i]->get_y() ||
                            (before->get_y() == round[i]->get_y() && before->get_x() <= round[i]->get_x()))
                    << page << ": " << nameOf(before) << " before " << nameOf(round[i]);
            }
        }
        std::size_t stops = 0;
        for (const auto& w : cursorHolds(*cursor))
            if (std::count(shownPage.begin(), shownPage.end(), dynamic_cast<const void*>(w.get())) &&
                cursor->isShown(w))
                ++stops;
        EXPECT_EQ(onPage, stops) << page << ": every widget of the shown page";
        EXPECT_GT(onPage, 0u) << page;
    }
}

// The open list of a drop-down is drawn over the widgets that come after it in the layout (the
// stepper, the radios and the check box of the options page lie under it), and its box is
// the same flat colour into its corners (the game drawn at twice its size).
TEST_F(VorUIMenuScreenTest, AnOpenListIsDrawnOverTheWidgetsAfterIt) {
    auto screen = menuScreen();
    auto tabs = std::dynamic_pointer_cast<VorUITabMenu>(screen->_ui->getAsset("tabs"));
    ASSERT_TRUE(tabs);
    tabs->showTabId("options");
    auto menu = std::dynamic_pointer_cast<VorUIDropDownMenu>(screen->_ui->getAsset("difficulty"));
    ASSERT_TRUE(menu);
    menu->showList(true);
    step();
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "open-list", "open-list");
    const auto& panel = *menu->dropPanel;
    const int left = int(2 * panel.x), top = int(2 * panel.y);
    const int right = int(2 * (panel.x + panel.get_width())) - 1, bottom = int(2 * (panel.y + panel.get_height())) - 1;
    // The box's fill, away from the labels at the items' left.
    const uint32_t fill = frame->getPixel32(right - 12, bottom - 6);
    auto at = [&](int x, int y) { return frame->getPixel32(x, y); };
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {left + 3, top + 3}, {right - 3, top + 3}, {left + 3, bottom - 3}, {right - 3, bottom - 3}})
        EXPECT_TRUE(testsupport::pixelNear(at(x, y), fill, 8)) << "a corner " << x << "," << y << " " << std::hex << at(x, y);
    // Under the list: the widgets of the options page that lie there (the stepper's buttons,
    // the radios), at their centres, away from the items' labels.
    int covered = 0;
    screen->cursor->findVisibleLocation(0);  // the cursor sees the page shown
    for (const auto& widget : cursorHolds(*screen->cursor)) {
        auto part = std::dynamic_pointer_cast<voruda::VorObject>(widget);
        if (!part || !screen->cursor->isShown(widget) || part.get() == menu->header->button.get()) continue;
        if (std::find(menu->list.begin(), menu->list.end(), widget) != menu->list.end()) continue;
        const int x = int(2 * (part->x + part->get_width() / 2)), y = int(2 * (part->y + part->get_height() / 2));
        if (x <= left + 60 || x >= right - 2 || y <= top + 2 || y >= bottom - 2) continue;
        ++covered;
        EXPECT_TRUE(testsupport::pixelNear(at(x, y), fill, 8))
            << nameOf(widget) << " shows through at " << x << "," << y << " " << std::hex << at(x, y);
    }
    EXPECT_GE(covered, 2);
}

// A screen's layout finds the widgets of its tab pages and of the layouts nested in it, the
// nearest first; its own widgets and those above come before; a position placed once the
// elements are loaded reaches them too.
TEST_F(VorUIMenuScreenTest, ALayoutFindsTheWidgetsOfItsTabPagesAndNestedLayouts) {
    layouts->layouts["assets/xml/pages.xml"] = R"(<data>
		<tab_menu id="tabs" x="10" y="10">
			<tab name="a" label="A"/>
			<tab name="b" label="B"/>
			<group name="a"><region id="volume" x="4" y="4" width="30" height="10"/></group>
			<group name="b"><region id="twice" x="5" y="5" width="30" height="10"/></group>
		</tab_menu>
		<layout name="inner" x="100" y="100">
			<region id="deep" width="8" height="8"/>
			<region id="twice" width="8" height="8"/>
			<layout name="innermost"><region id="deepest" width="2" height="2"/></layout>
		</layout>
		<region id="after" x="volume.right" width="5" height="5"/>
	</data>)";
    auto screen = make<testsupport::RecordingUIScreen>();
    screen->_xml_id = "pages";
    show(screen);
    auto screenUI = screen->_ui;
    auto tabs = std::dynamic_pointer_cast<VorUITabMenu>(screenUI->getAsset("tabs"));
    ASSERT_TRUE(tabs);
    auto pageA = std::dynamic_pointer_cast<voruda::addons::ui::VorUI>(tabs->getTabGroup("a"));
    auto pageB = std::dynamic_pointer_cast<voruda::addons::ui::VorUI>(tabs->getTabGroup("b"));
    auto inner = std::dynamic_pointer_cast<voruda::addons::ui::VorUI>(screenUI->getAsset("inner"));
    ASSERT_TRUE(pageA && pageB && inner);
    auto innermost = std::dynamic_pointer_cast<voruda::addons::ui::VorUI>(inner->getAsset("innermost"));
    ASSERT_TRUE(innermost);

    EXPECT_EQ(screenUI->getAsset("volume"), pageA->getAsset("volume", false)) << "on a tab page";
    EXPECT_TRUE(screenUI->getAsset("volume"));
    EXPECT_FALSE(screenUI->getAsset("volume", false)) << "not its own";
    EXPECT_EQ(screenUI->getAsset("deepest"), innermost->getAsset("deepest", false)) << "two levels down";
    EXPECT_EQ(screenUI->getAsset("twice"), pageB->getAsset("twice", false))
        << "the pages of the tab menu, made first, before the layout made after it";
    EXPECT_EQ(inner->getAsset("twice"), inner->getAsset("twice", false)) << "its own first";
    EXPECT_EQ(pageA->getAsset("after"), screenUI->getAsset("after", false)) << "those above next";
    EXPECT_FALSE(pageA->getAsset("twice")) << "a page does not reach into its neighbour";
    auto after = std::dynamic_pointer_cast<voruda::addons::ui::VorUIRegion>(screenUI->getAsset("after"));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->x, 44) << "placed once the elements are loaded, a reference reaches the page";

    // Registered, given up and destroyed afterwards: every lookup sees the layouts as they are.
    auto added = runtime::make<voruda::addons::ui::VorUIRegion>(0, 0, 3, 3);
    ASSERT_TRUE(pageB->addAsset(added, "late"));
    EXPECT_EQ(screenUI->getAsset("late"), added);
    pageB->removeAsset("late");
    EXPECT_FALSE(screenUI->getAsset("late"));
    inner->destroy();
    EXPECT_FALSE(screenUI->getAsset("deepest"));
    EXPECT_FALSE(screenUI->getAsset("deep"));
    EXPECT_EQ(screenUI->getAsset("twice"), pageB->getAsset("twice", false));
}

// A row of three buttons above a nested layout of two.
constexpr const char* kRowsLayout = R"(<data>
	<button id="a" label="A" x="20" y="20"/>
	<button id="b" label="B" x="100" y="20"/>
	<button id="c" label="C" x="180" y="20"/>
	<layout name="inner" x="20" y="80">
		<button id="d" label="D" x="0" y="0"/>
		<button id="e" label="E" x="80" y="0"/>
	</layout>
</data>)";

// Every widget the cursor holds, in its lists' order.
std::vector<VorUICursor::WidgetRef> cursorHolds(const VorUICursor& cursor) {
    std::vector<VorUICursor::WidgetRef> held;
    for (const auto& list : cursor._lists)
        if (list) held.insert(held.end(), list->widgets.begin(), list->widgets.end());
    return held;
}

// The cursor follows its screen's widgets: after a reload, a removal (destroyed or given
// back), a replacement, or the destroy of a nested layout it holds none of the widgets that
// left, Tab visits what the screen shows now, and a cursor on a widget that left moves on to
// the next one.
TEST_F(VorUIMenuScreenTest, TheCursorFollowsTheWidgetsOfItsScreen) {
    using Change = std::function<void(testsupport::RecordingUIScreen&)>;
    const struct {
        const char* name;
        const char* standOn;  // where the cursor is when the change comes
        Change change;
        std::vector<std::string> gone, tabOrder;
        const char* standsOn;
    } cases[] = {
        {"reloadUI", "b", [](auto& s) { s.reloadUI(); }, {"a", "b", "c", "d", "e"},
         {"a", "b", "c", "d", "e"}, "a"},
        {"removeAsset", "b", [](auto& s) { s._ui->removeAsset("b"); }, {"b"}, {"a", "c", "d", "e"}, "c"},
        {"removeAsset given back", "a", [](auto& s) { s._ui->removeAsset("b", false); }, {"b"},
         {"a", "c", "d", "e"}, "a"},
        {"replaceAsset", "b",
         [](auto& s) {
             auto other = make<voruda::addons::ui::VorUIButton>(0, 0, std::string("B2"));
             other->name = "b";
             s._ui->replaceAsset("b", other);
         },
         {"b"}, {"a", "b", "c", "d", "e"}, "b"},
        {"removeAsset of a nested layout", "e", [](auto& s) { s._ui->removeAsset("inner"); }, {"d", "e"},
         {"a", "b", "c"}, "c"},
        {"a nested layout destroyed", "c",
         [](auto& s) {
             std::dynamic_pointer_cast<voruda::addons::ui::VorUI>(s._ui->getAsset("inner"))->destroy();
         },
         {"d", "e"}, {"a", "b", "c"}, "c"},
    };
    for (const auto& c : cases) {
        layouts->layouts["assets/xml/rows.xml"] = kRowsLayout;
        auto screen = make<testsupport::RecordingUIScreen>();
        screen->_xml_id = "rows";
        screen->_makeCursor = true;
        show(screen);
        auto cursor = screen->cursor;
        ASSERT_TRUE(cursor) << c.name;
        std::vector<VorUICursor::WidgetRef> before;
        for (const auto& w : cursorHolds(*cursor))
            if (std::find(c.gone.begin(), c.gone.end(), nameOf(w)) != c.gone.end()) before.push_back(w);
        ASSERT_EQ(before.size(), c.gone.size()) << c.name;
        for (int k = 0; k < 8 && nameOf(cursor->getCurrentWidget()) != c.standOn; ++k) tapTab();
        ASSERT_EQ(nameOf(cursor->getCurrentWidget()), c.standOn) << c.name;

        c.change(*screen);
        step();
        for (const auto& w : cursorHolds(*cursor))
            EXPECT_EQ(std::find(before.begin(), before.end(), w), before.end()) << c.name << ": " << nameOf(w);
        EXPECT_EQ(nameOf(cursor->getCurrentWidget()), c.standsOn) << c.name;
        EXPECT_TRUE(cursor->visible) << c.name;
        // Round once from the first widget.
        for (int k = 0; k < 8 && cursor->location != 0; ++k) tapTab();
        ASSERT_EQ(cursor->location, 0) << c.name;
        std::vector<std::string> visited;
        for (std::size_t k = 0; k < c.tabOrder.size(); ++k) {
            const auto widget = cursor->getCurrentWidget();
            visited.push_back(nameOf(widget));
            // What the cursor stands on is what the screen's layout has under that name now.
            EXPECT_EQ(std::dynamic_pointer_cast<runtime::Object>(widget),
                      std::dynamic_pointer_cast<runtime::Object>(screen->_ui->getAsset(nameOf(widget))))
                << c.name << ": " << nameOf(widget);
            tapTab();
        }
        EXPECT_EQ(visited, c.tabOrder) << c.name;
        EXPECT_EQ(nameOf(cursor->getCurrentWidget()), c.tabOrder.front()) << c.name << ": round again";
    }
}

// A screen driven by the keyboard alone that edits a text field: the cursor does not stop at
// the field, so the click of an Edit button beside it gives the field the keys and stops the
// cursor; the Enter that ends the editing starts the cursor again and is swallowed by it.
class EditingScreen : public testsupport::RecordingUIScreen {
    RUNTIME_CLASS(EditingScreen)

public:
    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const Ref<runtime::Array>& params) override {
        auto field = std::dynamic_pointer_cast<voruda::addons::ui::VorUIInputText>(_ui->getAsset("player"));
        auto button = sender.as<voruda::addons::ui::VorUIButton>();
        if (name == voruda::addons::ui::VorUIButton::CLICK_EVENT && button) {
            clicked.push_back(button->name);
            if (button->name == "edit" && field) {
                field->set_hasFocus(true);
                cursor->set_active(false);
            }
        } else if (name == voruda::addons::ui::VorUIInputText::ENTER_EVENT && field) {
            field->set_hasFocus(false);
            cursor->set_active(true);
            cursor->ignoreNextInput = true;
        }
        testsupport::RecordingUIScreen::getEvent(name, sender, data, params);
    }
    std::vector<std::string> clicked;
};

runtime::ClassInfo& EditingScreen::staticClassInfo() {
    static runtime::ClassInfo info("tests.EditingScreen", &testsupport::RecordingUIScreen::staticClassInfo());
    return info;
}

TEST_F(VorUIMenuScreenTest, AFieldIsEditedFromAKeyboardDrivenScreen) {
    layouts->layouts["assets/xml/edit.xml"] = R"(<data>
		<input_text id="player" text="Pia" x="20" y="20" width="80" background="0xffffffff"/>
		<button id="edit" label="Edit" x="120" y="20"/>
		<button id="done" label="Done" x="220" y="20"/>
	</data>)";
    auto screen = make<EditingScreen>();
    screen->_xml_id = "edit";
    screen->_makeCursor = true;
    show(screen);
    auto cursor = screen->cursor;
    ASSERT_TRUE(cursor);
    EXPECT_EQ(nameOf(cursor->getCurrentWidget()), "edit") << "the field is no stop of the cursor";
    auto field = std::dynamic_pointer_cast<voruda::addons::ui::VorUIInputText>(screen->_ui->getAsset("player"));
    ASSERT_TRUE(field);

    headless->keyDown(Key::ENTER, '\r');
    step();
    headless->keyUp(Key::ENTER, '\r');
    step();
    ASSERT_TRUE(field->hasFocus);
    EXPECT_EQ(screen->clicked, std::vector<std::string>{"edit"});
    // Tab and the letters go to the field alone.
    headless->keyDown(Key::TAB, '\t');
    step();
    headless->keyUp(Key::TAB, '\t');
    headless->textInput("bo");
    step();
    EXPECT_EQ(nameOf(cursor->getCurrentWidget()), "edit");
    headless->keyDown(Key::ENTER, '\r');
    step();
    headless->keyUp(Key::ENTER, '\r');
    step();
    step();
    EXPECT_FALSE(field->hasFocus) << testing::PrintToString(screen->events);
    EXPECT_EQ(field->get_text(), "Piabo");
    EXPECT_EQ(screen->clicked, std::vector<std::string>{"edit"}) << "the Enter that ended the editing pressed nothing";
    tapTab();
    EXPECT_EQ(nameOf(cursor->getCurrentWidget()), "done") << "the cursor goes on";
    headless->keyDown(Key::ENTER, '\r');
    step();
    headless->keyUp(Key::ENTER, '\r');
    step();
    EXPECT_EQ(screen->clicked, (std::vector<std::string>{"edit", "done"}));
}

}  // namespace
