/*
 * Checks a tab menu by building it from named records or ready-made buttons, driving it and
 * reading the results back. The free helpers make the inputs, tabs and pages tied together only by
 * equal names, and the fixture class adds the menu to the test state, clicks tabs and reads their
 * order and toggles. Commands reach the menu as direct calls, as properties set by name, or as
 * clicks that follow a step(). Results are read from positions, visibility, the member list and
 * the event log in the shared state.
 */
#include "voruda/addons/ui/VorUITabMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/addons/ui/StrNameLabel.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorTextBorderStyle.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::StrNameLabel;
using voruda::addons::ui::VorUI9SliceSprite;
using voruda::addons::ui::VorUIAssets;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUIGroup;
using voruda::addons::ui::VorUITabMenu;

namespace {

// Keeps the given order, so any sorting seen in a test was done by the menu. Name "a" is paired
// with the text "Tab a".
Ref<runtime::Array> tabMenuNames(const std::vector<std::string>& names) {
    auto records = runtime::Array::make();
    for (const auto& n : names)
        records->push(Value(std::static_pointer_cast<runtime::Object>(make<StrNameLabel>(n, "Tab " + n))));
    return records;
}

// A plain 40 × 20 toggle button named `name`.
Ref<VorUIButton> tabMenuButton(const std::string& name) {
    auto b = make<VorUIButton>(0, 0, name);
    b->loadGraphicSlice9(std::nullopt, 40, 20, std::nullopt, 0, -1, true);
    // The menu sorts and looks up tabs by this field, so it is set apart from the constructor's
    // text.
    b->name = name;
    return b;
}

// The name decides which tab shows the page.
Ref<VorUIGroup> tabMenuPage(const std::string& name) {
    auto g = make<VorUIGroup>(0, 0);
    g->name = name;
    return g;
}

// The tab must implement IVorUIWidget, because the cast result is used unchecked.
std::string tabMenuName(const VorUITabMenu::Tab& tab) {
    return std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIWidget>(tab)->get_name();
}

// Gives null for a tab that is no VorSprite; the tests use the result directly and so rely on
// sprite tabs.
Ref<voruda::VorSprite> tabMenuSpriteOf(const VorUITabMenu::Tab& tab) {
    return std::dynamic_pointer_cast<voruda::VorSprite>(tab);
}

class VorUITabMenuTest : public testsupport::ToolkitButtonFixture {
protected:
    // The null panel makes the menu build its default one, and the missing tab list makes it build
    // buttons from the records.
    Ref<VorUITabMenu> named(const std::vector<std::string>& names, bool stretch = false) {
        return add(make<VorUITabMenu>(nullptr, std::nullopt, tabMenuNames(names), nullptr, stretch));
    }
    // Reads the menu's own list, so the names come in sorted order, not the order given.
    std::vector<std::string> tabOrder(const VorUITabMenu& menu) const {
        std::vector<std::string> out;
        for (const auto& t : menu._tabs) out.push_back(tabMenuName(t));
        return out;
    }
    // Entry i belongs to _tabs[i], after sorting.
    std::vector<bool> toggles(const VorUITabMenu& menu) const {
        std::vector<bool> out;
        for (const auto& t : menu._tabs) out.push_back(t->get_toggled());
        return out;
    }
    // Presses 5 pixels inside the tab's top left corner. The position is read at call time, so a
    // menu moved earlier is still hit.
    void clickTab(const VorUITabMenu::Tab& tab) {
        auto s = tabMenuSpriteOf(tab);
        click(s->x + 5, s->y + 5);
    }
    // Counts over the whole log, which no test here clears, so results add up: a second click
    // gives 2, not 1.
    int count(const std::string& name) const {
        return static_cast<int>(std::count(state->events.begin(), state->events.end(), name));
    }
};

TEST_F(VorUITabMenuTest, NamedTabsAreSortedStyledAndSitOnThePanel) {
    auto menu = named({"b", "a", "c"});
    EXPECT_EQ(menu->get_numTabs(), 3);
    EXPECT_EQ(tabOrder(*menu), (std::vector<std::string>{"a", "b", "c"}));
    // Running left edge: each tab must begin exactly where the one before it ends, as no spacing
    // was given.
    double x = menu->x;
    for (const auto& tab : menu->_tabs) {
        auto s = tabMenuSpriteOf(tab);
        EXPECT_EQ(s->x, x);
        EXPECT_EQ(s->y, menu->y);
        x += s->get_width();
        // The default tab: toggle skin of the tab images, white outlined label.
        auto b = std::dynamic_pointer_cast<VorUIButton>(tab);
        ASSERT_TRUE(b && b->label);
        EXPECT_TRUE(b->has_toggle);
        EXPECT_EQ(b->up_toggle_color, VorUIButton::Color(0xFFFFFF));
        // The mask drops the top byte, so only red, green and blue are compared.
        EXPECT_EQ(b->label->get_color().value & 0xFFFFFFu, 0xFFFFFFu);
        EXPECT_EQ(b->label->get_borderStyle(), voruda::text::VorTextBorderStyle::OUTLINE);
        ASSERT_TRUE(b->_slice9_assets);
        EXPECT_EQ((*b->_slice9_assets)[0].asString(), VorUIAssets::IMG_TAB_BACK);
        EXPECT_EQ((*b->_slice9_assets)[5].asString(), VorUIAssets::IMG_TAB);
    }
    // The default panel, 200 × 200, overlaps the tabs by 2 pixels.
    auto first = tabMenuSpriteOf(menu->getFirstTab());
    ASSERT_TRUE(menu->getBack());
    EXPECT_EQ(menu->getBack()->get_width(), 200);
    EXPECT_EQ(menu->getBack()->y, first->y + first->get_height() - 2);
    EXPECT_EQ(menu->get_width(), 200);
    // The 2 overlapping pixels count once: a tab height h gives h + 198.
    EXPECT_EQ(menu->get_height(), first->get_height() - 2 + 200);
    // No tab is selected before a page or a selection.
    EXPECT_EQ(menu->get_selected_tab(), -1);
    EXPECT_EQ(toggles(*menu), (std::vector<bool>{false, false, false}));
    // Lookups by name fall through to the index; a bad index finds nothing.
    EXPECT_EQ(menu->getTab(std::string("c")), menu->_tabs[2]);
    // The unknown name falls through to the index, and 1.7 is cut to 1, the middle tab.
    EXPECT_EQ(menu->getTab(std::string("nope"), 1.7), menu->_tabs[1]);
    // With three tabs, 3 is the first index past the end.
    EXPECT_EQ(menu->getTab(std::nullopt, 3), nullptr);
    EXPECT_EQ(menu->getTab(std::nullopt, -1), nullptr);
}

TEST_F(VorUITabMenuTest, StretchedAndSpacedRows) {
    // Stretched over 100 pixels: one spare pixel goes to the first tab.
    auto back = make<VorUI9SliceSprite>(0, 0, Value(VorUIAssets::IMG_CHROME_FLAT), platform::geom::Rectangle(0, 0, 100, 80));
    auto stretched = add(make<VorUITabMenu>(back, std::nullopt, tabMenuNames({"a", "b", "c"}), nullptr, true));
    stretched->set_x(10);
    std::vector<double> xs, widths;
    for (const auto& t : stretched->_tabs) {
        // The menu was moved to 10 after building, so its x is taken off to get offsets within the
        // row.
        xs.push_back(tabMenuSpriteOf(t)->x - stretched->x);
        widths.push_back(tabMenuSpriteOf(t)->get_width());
    }
    // 100 / 3 is 33 with 1 left over, so the widths are 34, 33 and 33 and the tabs start at 0, 34
    // and 67. Positions must be exact, while the widths below may differ by a pixel.
    EXPECT_EQ(xs, (std::vector<double>{0, 34, 67}));
    EXPECT_NEAR(widths[0], 100.0 / 3 + 1, 1);
    EXPECT_NEAR(widths[1], 100.0 / 3, 1);
    EXPECT_NEAR(widths[2], 100.0 / 3, 1);

    // Not stretched, spacing 2, 40-pixel tabs given in the order c, a, b, with an offset.
    VorUITabMenu::Tabs tabs{tabMenuButton("c"), tabMenuButton("a"), tabMenuButton("b")};
    auto offset = voruda::math::VorPoint::get(3, 5);
    auto spaced = add(make<VorUITabMenu>(nullptr, tabs, nullptr, offset, false, 2.0));
    xs.clear();
    for (const auto& t : spaced->_tabs) xs.push_back(tabMenuSpriteOf(t)->x);
    // The offset's x starts the row at 3; each further tab adds 40 + 2, giving 45 and 87.
    EXPECT_EQ(xs, (std::vector<double>{3, 45, 87}));
    EXPECT_EQ(tabMenuSpriteOf(spaced->_tabs[0])->y, 5);
    EXPECT_EQ(spaced->getBack()->y, 5 + 20 - 2 - 5) << "the offset's y is taken off the panel's";
    // No stacking was passed, so this is the order the menu fills in itself.
    ASSERT_TRUE(spaced->_tab_stacking);
    EXPECT_EQ(*spaced->_tab_stacking, (std::vector<std::string>{"front", "back"}));
}

TEST_F(VorUITabMenuTest, PagesSelectionAndDrawOrder) {
    auto menu = named({"b", "a", "c"});
    // Moving the menu before adding pages makes the placement check below meaningful, since the
    // pages are built at 0, 0.
    menu->set_x(30);
    menu->set_y(40);
    auto pa = tabMenuPage("a"), pb = tabMenuPage("b"), pc = tabMenuPage("c");
    menu->addGroup(pb);
    // The first page selects the first tab after sorting, and shows only the page named like it.
    EXPECT_EQ(menu->get_selected_tab(), 0);
    EXPECT_EQ(menu->get_selected_tab_id(), "a");
    // Page "b" was added first, yet tab "a" is the selected one, so this page must stay hidden.
    EXPECT_FALSE(pb->visible);
    EXPECT_EQ(pb->y, menu->getBack()->y) << "a page starts at the panel's top";
    // Selecting "b" before the other pages arrive shows whether adding them resets the selection
    // to the first tab.
    menu->set_selected_tab_id("b");
    menu->addGroup(pa);
    menu->addGroup(pc);
    menu->addGroup(menu);  // ignored
    EXPECT_EQ(menu->get_selected_tab_id(), "b") << "later pages keep the selection";
    EXPECT_EQ(toggles(*menu), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(pb->visible && pb->active);
    EXPECT_FALSE(pa->visible || pa->active || pc->visible || pc->active);
    EXPECT_EQ(menu->getTabGroup(std::string("c")), pc);
    // The index counts pages in the order added, b, a, c, so 1 is page "a", although tab 1 is "b".
    EXPECT_EQ(menu->getTabGroup(std::nullopt, 1), pa);

    // Untoggled tabs, the panel, the toggled tab, then the pages in the order added. The first
    // selection moved "a" behind the panel, so "c" now comes first.
    auto members = *menu->get_members();
    // Compares pointers, so these must be the very same objects. Toggling "a" and then "b" puts
    // "a" back among the untoggled tabs after "c". The menu itself is absent, as its own addGroup
    // was ignored.
    std::vector<Ref<voruda::VorBasic>> want{std::dynamic_pointer_cast<voruda::VorBasic>(menu->_tabs[2]),
                                            std::dynamic_pointer_cast<voruda::VorBasic>(menu->_tabs[0]),
                                            menu->getBack(),
                                            std::dynamic_pointer_cast<voruda::VorBasic>(menu->_tabs[1]),
                                            pb, pa, pc};
    EXPECT_EQ(members, want);

    // An index past the end selects nothing, everything off and hidden.
    Value byName(std::static_pointer_cast<runtime::Object>(menu));
    // With three tabs, 5 is out of range; it reads back as -1 instead of being kept or clamped to
    // the last tab.
    runtime::Reflect::setProperty(byName, "selected_tab", Value(5));
    EXPECT_EQ(runtime::Reflect::getProperty(byName, "selected_tab").asInt(), -1);
    EXPECT_EQ(menu->get_selected_tab_id(), "");
    EXPECT_EQ(toggles(*menu), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(pa->visible || pb->visible || pc->visible);
    EXPECT_EQ(runtime::Reflect::getProperty(byName, "numTabs").asInt(), 3);
}

TEST_F(VorUITabMenuTest, ClicksSelectAndReportWithTheTabsParams) {
    auto menu = named({"a", "b"});
    menu->set_x(20);
    menu->set_y(20);
    menu->addGroup(tabMenuPage("a"));
    menu->addGroup(tabMenuPage("b"));
    auto b = std::dynamic_pointer_cast<VorUIButton>(menu->getTab(std::string("b")));
    // Set after the menu was built, so the event must carry what the tab holds at the time of the
    // click.
    b->params = runtime::Array::make({Value("p")});
    step();
    clickTab(b);
    EXPECT_EQ(menu->get_selected_tab_id(), "b");
    ASSERT_EQ(count(VorUITabMenu::CLICK_EVENT), 1);
    // The selected tab clicked again stays selected and reports again.
    clickTab(b);
    EXPECT_EQ(menu->get_selected_tab_id(), "b");
    // Catches a second click that would flip the toggle off.
    EXPECT_TRUE(b->get_toggled());
    ASSERT_EQ(count(VorUITabMenu::CLICK_EVENT), 2);
    // Searches from the end to get the latest click. The assertion above guarantees a match, which
    // the index below needs.
    auto at = std::find(state->events.rbegin(), state->events.rend(), VorUITabMenu::CLICK_EVENT);
    // Turns the reverse position into a forward index: with 4 events and a match on the last, rend
    // - at is 4 and k is 3. The same k then picks the data, sender and params of that event from
    // the parallel lists.
    const auto k = static_cast<std::size_t>(state->events.rend() - at - 1);
    EXPECT_EQ(state->datas[k].asString(), "b");
    EXPECT_EQ(state->senders[k].as<VorUITabMenu>(), menu);
    ASSERT_TRUE(state->paramsSeen[k]);
    EXPECT_EQ(state->paramsSeen[k]->get(0).asString(), "p");

    // Without broadcasting a click still switches the tab.
    menu->broadcastToVorUI = false;
    clickTab(menu->getTab(std::string("a")));
    EXPECT_EQ(menu->get_selected_tab_id(), "a");
    EXPECT_EQ(count(VorUITabMenu::CLICK_EVENT), 2);
}

TEST_F(VorUITabMenuTest, AClickReportsTheNameTheTabHadWhenBuilt) {
    auto menu = named({"a", "b"});
    menu->addGroup(tabMenuPage("a"));
    auto b = std::dynamic_pointer_cast<VorUIButton>(menu->getTab(std::string("b")));
    // Renamed after the menu was built, so the name kept for reporting and the name used for
    // lookup now differ.
    b->name = "renamed";
    step();
    clickTab(b);
    ASSERT_EQ(count(VorUITabMenu::CLICK_EVENT), 1);
    EXPECT_EQ(state->datas[static_cast<std::size_t>(
                  std::find(state->events.begin(), state->events.end(), VorUITabMenu::CLICK_EVENT) -
                  state->events.begin())]
                  .asString(),
              "b");
    // Adding page "a" had selected tab 0, so -1 is the effect of the click: it looks for "b" and
    // clears the selection.
    EXPECT_EQ(menu->get_selected_tab(), -1) << "no tab bears that name any more";
}

TEST_F(VorUITabMenuTest, ReplaceBackResizeAndSuppression) {
    auto menu = named({"a", "b"});
    menu->set_x(10);
    auto oldBack = menu->getBack();
    // Position and member slot are noted now, because the replacement destroys the old panel.
    const double backY = oldBack->y;
    const auto slot = std::find(menu->get_members()->begin(), menu->get_members()->end(), oldBack) -
                      menu->get_members()->begin();
    auto next = make<VorUI9SliceSprite>(0, 0, Value(VorUIAssets::IMG_CHROME), platform::geom::Rectangle(0, 0, 50, 50));
    menu->replaceBack(next);
    EXPECT_EQ(menu->getBack(), next);
    EXPECT_EQ((*menu->get_members())[static_cast<std::size_t>(slot)], next);
    // The new panel was built at 0, 0 and has to take over the menu's x.
    EXPECT_EQ(next->x, 10);
    EXPECT_EQ(next->y, backY);
    EXPECT_EQ(next->get_width(), 200) << "resized to the old panel";
    EXPECT_FALSE(oldBack->exists) << "the old panel is destroyed";
    // A panel taken out of the members is not replaced.
    menu->remove(next, true);
    auto unused = make<VorUI9SliceSprite>(0, 0, Value(VorUIAssets::IMG_CHROME), platform::geom::Rectangle(0, 0, 50, 50));
    menu->replaceBack(unused);
    // Removal from the members does not clear the menu's reference, so the removed panel is still
    // reported.
    EXPECT_EQ(menu->getBack(), next);
    EXPECT_TRUE(unused->exists);
    // Put back so that the resize below works on a panel that is a member again.
    menu->add(next);

    // Resize: the tabs over the width, the panel below them.
    const double tabHeight = tabMenuSpriteOf(menu->getFirstTab())->get_height();
    menu->resize(120, 100);
    EXPECT_EQ(menu->getBack()->get_width(), 120);
    // The panel gets the whole height left under the tabs; the 2 pixel overlap is not added to it.
    EXPECT_EQ(menu->getBack()->get_height(), 100 - tabHeight);

    // skipButtonUpdate reaches the tabs and the pages' clickable members (by name).
    auto page = tabMenuPage("a");
    auto inner = make<VorUIButton>(0, 0, std::string("x"));
    // The button sits inside a page, not directly in the menu, so the flag has to pass through the
    // page to reach it.
    page->add(inner);
    menu->addGroup(page);
    Value byName(std::static_pointer_cast<runtime::Object>(menu));
    runtime::Reflect::setProperty(byName, "skipButtonUpdate", Value(true));
    EXPECT_TRUE(menu->skipButtonUpdate);
    EXPECT_TRUE(inner->skipButtonUpdate);
    for (const auto& tab : menu->_tabs) EXPECT_TRUE(std::dynamic_pointer_cast<VorUIButton>(tab)->skipButtonUpdate);
    menu->set_skipButtonUpdate(false);
    EXPECT_FALSE(inner->skipButtonUpdate);
}

// Runs the same steps on a menu without tabs and on one whose tabs lack the wanted name. In both,
// a page of that name exists, so a menu matching pages alone would wrongly show it.
TEST_F(VorUITabMenuTest, ANameNoTabBearsShowsNoGroupEvenOneOfThatName) {
    struct Case {
        const char* what;
        Ref<VorUITabMenu> menu;
        std::string name;
    };
    const Case cases[] = {
        {"no tabs", add(make<VorUITabMenu>()), "a"},
        {"tabs a and b", named({"a", "b"}), "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto pa = tabMenuPage("a"), pz = tabMenuPage("z");
        c.menu->addGroup(pa);
        c.menu->addGroup(pz);
        // With tabs a and b this selects "a" and shows its page, so the next call must undo a real
        // selection. Without tabs there is nothing to select.
        c.menu->showTabInt(0);
        c.menu->showTabId(c.name);
        EXPECT_EQ(c.menu->get_selected_tab(), -1);
        EXPECT_EQ(c.menu->get_selected_tab_id(), "");
        // Has no entries to check for the menu without tabs.
        for (bool on : toggles(*c.menu)) EXPECT_FALSE(on);
        for (const auto& page : {pa, pz}) EXPECT_FALSE(page->visible || page->active) << page->name;
    }
}

TEST_F(VorUITabMenuTest, AMenuWithoutTabsIsEmpty) {
    auto menu = add(make<VorUITabMenu>());
    EXPECT_EQ(menu->get_numTabs(), 0);
    EXPECT_EQ(menu->getFirstTab(), nullptr);
    EXPECT_EQ(menu->getTab(std::string("a"), 0), nullptr);
    // Only the default panel counts; without a tab row no overlap is taken off.
    EXPECT_EQ(menu->get_height(), 200);
    auto page = tabMenuPage("a");
    menu->addGroup(page);
    EXPECT_TRUE(menu->hasThis(page)) << "pages are still added";
    EXPECT_FALSE(page->visible) << "and hidden";
    EXPECT_EQ(menu->get_selected_tab(), -1);
    menu->showTabInt(0);
    menu->resize(50, 50);
    // With no tabs above it the panel takes the full 50.
    EXPECT_EQ(menu->getBack()->get_height(), 50);
    // Tabs of equal names keep their given order; all of them toggle, the last gives the index.
    VorUITabMenu::Tabs tabs{tabMenuButton("x"), tabMenuButton("x"), tabMenuButton("a")};
    auto twins = add(make<VorUITabMenu>(nullptr, tabs));
    // The menu sorts to a, x, x while the caller's list stays x, x, a, so the first "x" given must
    // be at 1 and the second at 2.
    EXPECT_EQ(twins->_tabs[1], tabs[0]);
    EXPECT_EQ(twins->_tabs[2], tabs[1]);
    twins->showTabId("x");
    EXPECT_EQ(toggles(*twins), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(twins->get_selected_tab(), 2);
    // Destroying twice is harmless.
    twins->destroy();
    twins->destroy();
    EXPECT_EQ(twins->get_numTabs(), 0);
}

}  // namespace
