/*
 * Tests a drop-down menu widget through simulated input and direct calls: the layout of its panel,
 * item buttons and header, selection, rebuilding from new data, opening and closing, focus, and
 * build cost. Menus made by the first fixture's helper carry a callback that logs the chosen id,
 * while the fixture's state logs broadcast events, so a test can check the two reports separately.
 * Selection is read back by id, by label and from the header's text, which have to agree after a
 * choice. The last test uses a different fixture with a real screen, because layout focus exists
 * only there.
 */
#include "voruda/addons/ui/VorUIDropDownMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Reflect.h"
#include "tests/support/Cost.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/StrNameLabel.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::StrNameLabel;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUIDropDownMenu;
using voruda::addons::ui::VorUIDropDownMenuDropDirection;

namespace {

// Builds the menu's data from id and label pairs in the given order. The order matters, since the
// tests address items by index and expect the first one to start out selected.
VorUIDropDownMenu::Items dropDownItems(const std::vector<std::pair<std::string, std::string>>& pairs) {
    VorUIDropDownMenu::Items items;
    for (const auto& [id, label] : pairs) items.push_back(make<StrNameLabel>(id, label));
    return items;
}

// Ids and labels differ in every pair, so a test that mixed up the two would fail.
const std::vector<std::pair<std::string, std::string>> kDropDownThree{{"a", "Apple"}, {"b", "Banana"}, {"c", "Cherry"}};

// Reads the text the header really shows, which is kept apart from the selected label and can
// differ from it after a label change.
std::string dropDownHeaderText(const VorUIDropDownMenu& menu) { return menu.header->text->get_text(); }

// Menus at (20, 30): the header's 120 × 20 box there, the items 20 apart below it.
class VorUIDropDownMenuTest : public testsupport::ToolkitButtonFixture {
protected:
    // Makes a menu, hands it to the fixture's state and returns it. The callback captures the
    // fixture and appends its first argument to picked, or an empty string when called without
    // arguments, so picked.size() counts the calls in either case.
    Ref<VorUIDropDownMenu> menu(const std::vector<std::pair<std::string, std::string>>& pairs = kDropDownThree,
                                double x = 20, double y = 30) {
        auto callback = runtime::Function::make([this](const runtime::Values& a) {
            picked.push_back(a.empty() ? std::string() : a[0].asString());
            return Value();
        });
        return add(make<VorUIDropDownMenu>(x, y, dropDownItems(pairs), callback));
    }
    // Counts exact matches in the state's event log since the test began. The log is not reset
    // between steps, so later expectations are running totals.
    int count(const std::string& name) const {
        return static_cast<int>(std::count(state->events.begin(), state->events.end(), name));
    }
    // Treats the panel's visibility as the open state. It dereferences dropPanel, which is null
    // once the menu is destroyed, so it may be asked only of a living menu.
    static bool open(const VorUIDropDownMenu& m) { return m.dropPanel->visible; }
    std::vector<std::string> picked;
};

TEST_F(VorUIDropDownMenuTest, ConstructionPartsAndPlacement) {
    auto m = menu();
    // Members in drawing order: the panel, the items, the header.
    auto members = *m->get_members();
    // Five is the panel, three items and the header. This has to be an ASSERT, because the lines
    // below index into members.
    ASSERT_EQ(members.size(), 5u);
    EXPECT_EQ(members[0], m->dropPanel);
    EXPECT_EQ(members[4], m->header);
    for (std::size_t i = 0; i < 3; ++i) {
        auto b = m->list[i];
        EXPECT_EQ(members[i + 1], b);
        EXPECT_EQ(b->name, kDropDownThree[i].first);
        EXPECT_EQ(b->label->get_text(), kDropDownThree[i].second);
        EXPECT_FALSE(b->visible);
        EXPECT_FALSE(b->broadcastToVorUI);
        // Items are inset by one pixel: x is 20 + 1, and the width 118 is the header's 120 less
        // one pixel on each side.
        EXPECT_EQ(b->x, 21);
        // The first item starts under the header at 30 + 20 = 50, and the next ones at 70 and 90.
        // A height of 19 in steps of 20 leaves a one-pixel line between items.
        EXPECT_EQ(b->y, 50 + 20 * static_cast<double>(i));
        EXPECT_EQ(b->get_width(), 118);
        EXPECT_EQ(b->get_height(), 19);
        EXPECT_EQ(b->up_color, VorUIButton::Color(static_cast<int32_t>(0xFF000000u)));
    }
    EXPECT_EQ(m->get_selectedId(), std::optional<std::string>("a"));
    EXPECT_EQ(m->get_selectedLabel(), std::optional<std::string>("Apple"));
    EXPECT_EQ(dropDownHeaderText(*m), "Apple");
    EXPECT_FALSE(open(*m));
    EXPECT_EQ(m->dropPanel->y, 50);
    // Three items of 20 each give 60; the header's own height is not part of the panel.
    EXPECT_EQ(m->dropPanel->get_height(), 60);
    EXPECT_EQ(m->getPanelHeight(), 60);
    // The header: the arrow drawn square at the right end, its hit box the header's width.
    auto& h = *m->header;
    EXPECT_EQ(h.background->x, 20);
    EXPECT_EQ(h.background->get_width(), 120);
    EXPECT_EQ(h.text->x, 22);
    EXPECT_EQ(h.text->y, 34);
    EXPECT_EQ(h.button->x, 20);
    EXPECT_EQ(h.button->get_width(), 120);
    EXPECT_EQ(h.button->frameWidth, 20);
    // The offset is -100, so 20 - (-100) = 120. With a frame 20 wide the arrow covers 120 to 140,
    // the last part of a header that runs from 20 to 140, while the button's x stays at the
    // header's left so the whole width can be clicked.
    EXPECT_EQ(h.button->x - h.button->offset->x, 120) << "drawn at the header's right end";
}

TEST_F(VorUIDropDownMenuTest, TheDirectionDecidesWhereThePanelOpens) {
    // 250 + 3 × 20 passes the game's 270: Automatic opens upwards, ending where the header begins.
    auto m = menu(kDropDownThree, 20, 250);
    EXPECT_TRUE(m->exceedsHeight());
    EXPECT_TRUE(m->dropsUp());
    // The panel's top is 250 - 60 = 190, so its bottom meets the header's top at 250.
    EXPECT_EQ(m->dropPanel->y, 190);
    // Items keep their downward order inside a panel that opens upwards: the third sits at 190 + 2
    // × 20 = 230.
    EXPECT_EQ(m->list[2]->y, 230);
    Value byName(std::static_pointer_cast<runtime::Object>(m));
    // Sets the direction by property name and a string, and expects the matching enum value and an
    // immediate new placement, as the typed setter would give.
    runtime::Reflect::setProperty(byName, "dropDirection", Value("Down"));
    EXPECT_EQ(m->get_dropDirection(), VorUIDropDownMenuDropDirection::Down);
    // Forced down, the panel starts under the header at 250 + 20 = 270, even though that is
    // already the game's lower edge.
    EXPECT_EQ(m->dropPanel->y, 270);
    EXPECT_EQ(m->list[0]->y, 270);
    m->set_dropDirection(VorUIDropDownMenuDropDirection::Up);
    EXPECT_EQ(m->dropPanel->y, 190);
    // Moving the menu later moves the panel with it without deciding again.
    m->set_dropDirection(VorUIDropDownMenuDropDirection::Automatic);
    m->set_y(10);
    // The panel was above the header before the move and keeps that place, at -50.
    EXPECT_EQ(m->dropPanel->y, 10 - 60);
    // dropsUp() judges the present position: 10 + 60 is well within 270, so it answers false
    // although the panel still lies above the header. The answer and the placement may differ
    // until the direction is decided again.
    EXPECT_FALSE(m->dropsUp());
}

TEST_F(VorUIDropDownMenuTest, SelectionSettersOnOneTable) {
    // One row of the table: act is run on a fresh menu, then id and label are what must be
    // selected afterwards.
    struct Case {
        const char* what;
        std::function<void(VorUIDropDownMenu&)> act;
        std::string id, label;
    };
    // Two items share a label on purpose. Selecting by id must still tell them apart, while
    // selecting by label can only settle on the first match.
    const std::vector<std::pair<std::string, std::string>> items{{"a", "Apple"}, {"b", "Same"}, {"c", "Same"}};
    const std::vector<Case> cases = {
        {"unknown id", [](VorUIDropDownMenu& m) { m.set_selectedId(std::string("zz")); }, "a", "Apple"},
        {"unknown label", [](VorUIDropDownMenu& m) { m.set_selectedLabel(std::string("Pear")); }, "a", "Apple"},
        {"id c", [](VorUIDropDownMenu& m) { m.set_selectedId(std::string("c")); }, "c", "Same"},
        {"a label two items bear", [](VorUIDropDownMenu& m) { m.set_selectedLabel(std::string("Same")); }, "b",
         "Same"},
        {"id of one, label of another", [](VorUIDropDownMenu& m) { m.selectSomething(std::string("b"), std::string("Apple")); },
         "a", "Apple"},
        {"by name", [](VorUIDropDownMenu& m) {
             runtime::Reflect::setProperty(Value(std::static_pointer_cast<runtime::Object>(m.shared_from_this())),
                                           "selectedId", Value("c"));
         },
         "c", "Same"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new menu for each row starts with item a selected, so the unknown id and unknown label
        // rows prove that a failed look-up leaves the selection alone.
        auto m = menu(items);
        c.act(*m);
        EXPECT_EQ(m->get_selectedId(), std::optional<std::string>(c.id));
        EXPECT_EQ(m->get_selectedLabel(), std::optional<std::string>(c.label));
        EXPECT_EQ(dropDownHeaderText(*m), c.label);
    }
    // Labels change without touching the selection.
    auto m = menu();
    // Item a is the selected one, so this is the case where the header could have followed the new
    // label; it is expected to go on showing Apple.
    m->changeLabelById("a", "Avocado");
    m->changeLabelByIndex(2, "Cranberry");
    // An index past the end is ignored and neither throws nor adds an item.
    m->changeLabelByIndex(7, "nothing");
    EXPECT_EQ(m->list[0]->label->get_text(), "Avocado");
    EXPECT_EQ(m->list[2]->label->get_text(), "Cranberry");
    EXPECT_EQ(dropDownHeaderText(*m), "Apple");
    // Out-of-range indexes on both sides give null, so callers can test the result instead of
    // checking the range first.
    EXPECT_EQ(m->getBtnByIndex(-1), nullptr);
    EXPECT_EQ(m->getBtnByIndex(3), nullptr);
    EXPECT_EQ(m->getBtnById("b"), m->list[1]);
}

TEST_F(VorUIDropDownMenuTest, SetDataReusesMakesAndDestroysButtons) {
    auto m = menu();
    // These references keep the two buttons alive past setData, so that the reused one can be
    // compared by identity and the dropped one can still be asked whether it exists.
    auto first = m->list[0];
    auto surplus = m->list[2];
    m->setData(dropDownItems({{"x", "Xylo"}, {"y", "Yam"}}));
    ASSERT_EQ(m->list.size(), 2u);
    EXPECT_EQ(m->list[0], first) << "reused";
    EXPECT_EQ(first->name, "x");
    EXPECT_EQ(first->label->get_text(), "Xylo");
    EXPECT_FALSE(m->hasThis(surplus));
    EXPECT_FALSE(surplus->exists) << "the surplus is destroyed";
    EXPECT_EQ(m->dropPanel->get_height(), 40);
    // New data selects its first item again, replacing the former selection, and the header
    // follows.
    EXPECT_EQ(m->get_selectedId(), std::optional<std::string>("x"));
    EXPECT_EQ(dropDownHeaderText(*m), "Xylo");

    m->setData(dropDownItems({{"p", "P"}, {"q", "Q"}, {"r", "R"}, {"s", "S"}}));
    ASSERT_EQ(m->list.size(), 4u);
    EXPECT_TRUE(m->hasThis(m->list[3]));
    EXPECT_FALSE(m->list[3]->visible) << "new buttons are hidden";
    // The fourth item lies three steps below the first: 50 + 3 × 20 = 110. It gets its place even
    // while hidden.
    EXPECT_EQ(m->list[3]->y, 50 + 60);
    EXPECT_EQ(m->dropPanel->get_height(), 80);
    EXPECT_EQ(m->get_selectedId(), std::optional<std::string>("p"));
    // A new button's click selects its own item.
    m->onClickItem(3);
    EXPECT_EQ(m->get_selectedLabel(), std::optional<std::string>("S"));
    // Only the click is in the log. The two setData calls also changed the selection, but they did
    // not run the callback.
    EXPECT_EQ(picked, (std::vector<std::string>{"s"}));
}

TEST_F(VorUIDropDownMenuTest, OpeningClosingAndTheEvents) {
    auto m = menu();
    // Gives the menu parameters of its own, so that the click event can later be shown to carry
    // the same array.
    m->params = runtime::Array::make({Value(7)});
    step();
    click(30, 40);  // the header
    ASSERT_TRUE(open(*m));
    EXPECT_EQ(count("click_button"), 1) << "the arrow keeps its own report";
    for (const auto& b : m->list) EXPECT_TRUE(b->visible && b->active);
    // Hiding and showing the menu leaves the panel open.
    m->set_visible(false);
    // The header disappears with the menu, whereas the panel's open state has to outlast hiding,
    // as the checks after showing it again prove.
    EXPECT_FALSE(m->header->visible);
    m->set_visible(true);
    EXPECT_TRUE(open(*m));
    EXPECT_TRUE(m->list[1]->visible);

    // A press on an item is inside the menu; the item's click closes and selects.
    pointer(30, 75);
    step();
    press(30, 75);
    step();
    EXPECT_TRUE(open(*m));
    release(30, 75);
    step();
    EXPECT_FALSE(open(*m));
    // A closed item must be inactive as well as hidden, or it could still take part in updates.
    EXPECT_FALSE(m->list[1]->visible || m->list[1]->active);
    EXPECT_EQ(m->get_selectedId(), std::optional<std::string>("b"));
    EXPECT_EQ(picked, (std::vector<std::string>{"b"}));
    ASSERT_EQ(count(VorUIDropDownMenu::CLICK_EVENT), 1);
    // The state records each event's name, data, sender and parameters in parallel lists, so the
    // index found here addresses the same event in the others.
    auto k = static_cast<std::size_t>(std::find(state->events.begin(), state->events.end(), VorUIDropDownMenu::CLICK_EVENT) -
                                      state->events.begin());
    EXPECT_EQ(state->datas[k].asString(), "b");
    EXPECT_EQ(state->senders[k].as<VorUIDropDownMenu>(), m);
    EXPECT_EQ(state->paramsSeen[k], m->params);
    EXPECT_EQ(count("click_button"), 1) << "items report nothing of their own";

    // The header again opens, a press outside closes without choosing.
    pointer(400, 250);
    step();
    click(30, 40);
    ASSERT_TRUE(open(*m));
    pointer(300, 200);
    step();
    press(300, 200);
    step();
    // The press alone closes the menu, before any release.
    EXPECT_FALSE(open(*m));
    release(300, 200);
    step();
    // Still one entry, from the earlier choice of b: closing by a press outside runs no callback.
    EXPECT_EQ(picked.size(), 1u);
    // The header clicked twice opens and closes.
    click(30, 40);
    click(30, 40);
    EXPECT_FALSE(open(*m));
    // One click on the header opened the menu at first, one before the outside press, and two more
    // here: 1 + 1 + 2 = 4.
    EXPECT_EQ(count("click_button"), 4);

    // Turning broadcasting off silences only the event. The callback still runs, so picked grows
    // while the event count stays at 1.
    m->broadcastToVorUI = false;
    m->onClickItem(2);
    EXPECT_EQ(count(VorUIDropDownMenu::CLICK_EVENT), 1);
    EXPECT_EQ(picked.back(), "c");
}

// A drop-down of a thousand items, whose panel is taller than a bitmap may be, opens, and its
// items are chosen as in a short one; so does one that setData makes that long.
TEST_F(VorUIDropDownMenuTest, ADropDownOfAThousandItemsOpensAndChooses) {
    std::vector<std::pair<std::string, std::string>> many;
    for (int32_t k = 0; k < 1000; ++k) many.emplace_back("i" + std::to_string(k), "Item " + std::to_string(k));
    auto m = menu(many);
    // Left on Automatic the menu would open upwards, since 30 + 20000 passes the game's height,
    // and its items would lie above the screen out of the pointer's reach.
    m->set_dropDirection(VorUIDropDownMenuDropDirection::Down);
    EXPECT_EQ(m->dropPanel->get_height(), 20000);
    step();
    click(30, 40);
    ASSERT_TRUE(open(*m));
    // Past the header's top at 30 and its height of 20, three items down and half an item further:
    // y = 120, inside the item with index 3, which covers 110 to 129.
    click(30, 30 + 20 + 3 * 20 + 10);
    EXPECT_FALSE(open(*m));
    EXPECT_EQ(m->get_selectedId(), std::optional<std::string>("i3"));

    // Placed at x = 200 so that its header, 200 to 320, does not overlap the first menu's, which
    // ends at 140.
    auto grown = menu(kDropDownThree, 200, 30);
    grown->set_dropDirection(VorUIDropDownMenuDropDirection::Down);
    grown->setData(dropDownItems(many));
    EXPECT_EQ(grown->dropPanel->get_height(), 20000);
    step();
    click(210, 40);
    EXPECT_TRUE(open(*grown));
}

TEST_F(VorUIDropDownMenuTest, SkipButtonUpdateReachesTheArrowOnly) {
    auto m = menu();
    Value byName(std::static_pointer_cast<runtime::Object>(m));
    // The menu hands this property on to its header's button. The items keep their own flag, so
    // setting it blocks opening without marking them.
    runtime::Reflect::setProperty(byName, "skipButtonUpdate", Value(true));
    EXPECT_TRUE(m->header->button->skipButtonUpdate);
    EXPECT_FALSE(m->list[0]->skipButtonUpdate);
    step();
    click(30, 40);
    EXPECT_FALSE(open(*m)) << "a silenced header does not open";
}

TEST_F(VorUIDropDownMenuTest, ReadyMadeButtonsEmptyListsAndTheArrayMaker) {
    // Ready-made item buttons: sized to the header, moved to x = 1, nothing selected.
    int clicks = 0;
    // This button has its own callback and size before the menu receives it, so the checks below
    // show which properties the menu takes over.
    auto own = make<VorUIButton>(0, 0, std::string("Own"), testsupport::countingCallback(clicks));
    own->name = "own";
    auto ready = add(make<VorUIDropDownMenu>(0, 0, std::nullopt, nullptr, nullptr, nullptr,
                                             VorUIDropDownMenu::Buttons{own}));
    EXPECT_EQ(ready->list.size(), 1u);
    EXPECT_EQ(own->x, 1);
    // A ready-made button gets the header's full width of 120, unlike the 118 of a button the menu
    // makes from data.
    EXPECT_EQ(own->get_width(), 120);
    // Without data items there is no id or label to take, so both are absent rather than empty
    // strings, while the header's text is an empty string.
    EXPECT_FALSE(ready->get_selectedId());
    EXPECT_FALSE(ready->get_selectedLabel());
    EXPECT_EQ(dropDownHeaderText(*ready), "");

    // An empty list selects nothing; setData with one still destroys the surplus.
    auto empty = menu({});
    EXPECT_TRUE(empty->list.empty());
    EXPECT_FALSE(empty->get_selectedId());
    EXPECT_EQ(dropDownHeaderText(*empty), "");
    auto full = menu();
    // An empty list is real data: it removes the buttons and clears the selection. It differs from
    // the null passed further down, which stands for no data.
    full->setData(VorUIDropDownMenu::Items{});
    EXPECT_TRUE(full->list.empty());
    EXPECT_FALSE(full->get_selectedId());
    EXPECT_FALSE(full->get_selectedLabel());
    EXPECT_EQ(dropDownHeaderText(*full), "");
    EXPECT_LE(full->dropPanel->get_height(), 1);
    full->setData(std::nullopt);  // null: selection unchanged
    EXPECT_FALSE(full->get_selectedId());

    // The item maker, with and without indexes as ids.
    auto plain = VorUIDropDownMenu::makeStrIdLabelArray({"one", "two"});
    auto indexed = VorUIDropDownMenu::makeStrIdLabelArray({"one", "two"}, true);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[1]->name, std::optional<std::string>("two"));
    EXPECT_EQ(plain[1]->label, std::optional<std::string>("two"));
    EXPECT_EQ(indexed[0]->name, std::optional<std::string>("0"));
    EXPECT_EQ(indexed[1]->name, std::optional<std::string>("1"));
    EXPECT_EQ(indexed[1]->label, std::optional<std::string>("two"));

    // Destroying twice is harmless.
    full->destroy();
    full->destroy();
    EXPECT_EQ(full->dropPanel, nullptr);
}

// A game's item whose overridden set_visible destroys, rebuilds or empties the menu, or drops
// its last holder, while the menu opens or closes: the walk goes on over the items it began
// with, and the item's handler goes on using its captures.
TEST_F(VorUIDropDownMenuTest, AnItemsSetterThatStrikesTheMenuLeavesTheWalkWhole) {
    // An item that runs one action in the middle of the menu's own loop over its items. It also
    // counts its set_visible calls, which shows whether the loop reached it.
    struct StrikingItem : VorUIButton {
        std::function<void()> strike;
        int shown = 0;
        bool set_visible(bool value) override {
            ++shown;
            // The action is moved out before it runs, for two reasons: a nested set_visible caused
            // by the action finds nothing left to run, and the local copy keeps the closure alive
            // even if the item's own state changes meanwhile.
            if (auto s = std::exchange(strike, nullptr)) s();
            return VorUIButton::set_visible(value);
        }
    };
    enum class Deed { Destroy, Rebuild, Empty, DropLastHolder };
    for (Deed deed : {Deed::Destroy, Deed::Rebuild, Deed::Empty, Deed::DropLastHolder}) {
        for (bool opening : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(deed)) + (opening ? " opening" : " closing"));
            VorUIDropDownMenu::Buttons items;
            for (const char* id : {"a", "b", "c"}) {
                auto item = make<StrikingItem>(0, 0, std::string(id));
                item->name = id;
                items.push_back(item);
            }
            auto owned = add(make<VorUIDropDownMenu>(20, 30, std::nullopt, nullptr, nullptr, nullptr, items));
            std::weak_ptr<VorUIDropDownMenu> watch = owned;
            VorUIDropDownMenu& m = *owned;
            // From here the test has only a weak pointer and a plain reference, so that the
            // state's hold on the menu can be the last one in the case that needs it.
            owned = nullptr;
            // The closing case needs an open menu. This happens before the strike is set, so it
            // cannot set it off early.
            if (!opening) m.showList(true);
            std::string log;
            const std::string name = "b struck";
            auto& second = static_cast<StrikingItem&>(*items[1]);
            // The strike sits on the second of three items, so the loop has one item behind it and
            // one still to come. The name is captured by value because appending it after the deed
            // shows that the captures are still intact.
            second.strike = [&, name, deed] {
                // Keeps the menu alive while the handler runs and no longer. Once the handler
                // returns, the rest of the loop has to manage without it.
                auto held = watch.lock();
                if (deed == Deed::Destroy) m.destroy();
                // Rebuilt larger, and emptied with its storage given back: the list's storage moves.
                if (deed == Deed::Rebuild) {
                    std::vector<std::pair<std::string, std::string>> many;
                    for (int k = 0; k < 20; ++k) many.emplace_back(std::to_string(k), "item");
                    m.setData(dropDownItems(many));
                }
                // Swapping with a temporary frees the vector's buffer, which clear() would keep. A
                // loop that still read the menu's own list would then touch released memory.
                if (deed == Deed::Empty) VorUIDropDownMenu::Buttons().swap(m.list);
                if (deed == Deed::DropLastHolder) game->_state->remove(held, true);
                log += name;
            };
            // Building the menu and opening it may already have called set_visible, so the counts
            // start afresh for the pass under test.
            for (const auto& item : items) static_cast<StrikingItem&>(*item).shown = 0;
            // Three of the deeds run with a caller holding the menu, as is usual. For the last
            // deed there is no such holder, so showList has to survive the loss of the state's
            // reference by itself.
            Ref<VorUIDropDownMenu> caller = deed == Deed::DropLastHolder ? nullptr : watch.lock();
            m.showList(opening);
            EXPECT_EQ(log, name);
            // At least one call, not exactly one, because the deed itself may also set an item's
            // visibility. The items vector keeps these buttons alive for the check whatever became
            // of the menu.
            for (const auto& item : items) EXPECT_GE(static_cast<StrikingItem&>(*item).shown, 1) << item->name;
            EXPECT_EQ(items[2]->visible, opening) << "the item after the strike was reached";
            if (caller) {
                game->_state->remove(caller, true);
                // In the Destroy case this is a second destroy, which the menu has to tolerate.
                caller->destroy();
            }
        }
    }
}

// A drop-down in a real screen's layout: opening it gives it the layout's focus, which silences
// every other clickable widget (nested groups and layouts too), and closing it releases them.
// A drop-down of many items builds in work linear in them: each item's picture is found in the
// bitmap cache by one look-up, not a walk of every picture cached before it. Ten times the
// items take within 15 times the look-up work and the allocations.
TEST_F(VorUIDropDownMenuTest, ALongDropDownBuildsInLinearWork) {
    struct Work {
        std::size_t lookUps = 0;
        std::int64_t allocations = 0;
        double seconds = 0;
    };
    // Builds one menu of n items and returns its cost. The data is prepared beforehand, so label
    // strings and item objects do not count towards the measurement.
    auto build = [this](int n) {
        std::vector<std::string> labels;
        for (int i = 0; i < n; ++i) labels.push_back("Item " + std::to_string(i));
        auto items = VorUIDropDownMenu::makeStrIdLabelArray(labels, true);
        Work work;
        // The cache's counter keeps running across builds, so the work of one build is the
        // difference between two readings.
        const std::size_t before = voruda::VorG::bitmap->lookUpWork();
        Ref<VorUIDropDownMenu> made;
        const auto cost = testsupport::Cost::of([&] { made = make<VorUIDropDownMenu>(20, 30, items); });
        work.lookUps = voruda::VorG::bitmap->lookUpWork() - before;
        work.allocations = cost.allocations.value_or(0);
        work.seconds = cost.seconds;
        EXPECT_EQ(made->list.size(), static_cast<std::size_t>(n));
        made->destroy();
        // Drops the pictures this build leaves unused, so the larger build does not start with the
        // smaller one's entries in the cache.
        voruda::VorG::bitmap->clearUnused();
        return work;
    };
    const Work small = build(1000), large = build(10000);
    std::printf("a drop-down of 1,000 items: %zu look-ups, %lld allocations, %.3f s; of 10,000: %zu, %lld, %.3f s\n",
                small.lookUps, static_cast<long long>(small.allocations), small.seconds, large.lookUps,
                static_cast<long long>(large.allocations), large.seconds);
    // Makes sure the build uses the counter at all, since a ratio of counts says something only
    // when the smaller one is above zero.
    EXPECT_GT(small.lookUps, 0u);
    // Linear work grows tenfold from 1,000 to 10,000 items and quadratic work a hundredfold. A
    // bound of 15 leaves room for fixed costs and still catches the latter. The seconds are only
    // printed, as they vary between machines.
    EXPECT_LT(large.lookUps, 15 * small.lookUps);
    EXPECT_LT(large.allocations, 15 * small.allocations);
}

class VorUIDropDownMenuFocusTest : public testsupport::UIStateFixture {};

// Checks the focus first through showList directly and then through real clicks, so that both ways
// of opening and closing take the focus and give it back.
TEST_F(VorUIDropDownMenuFocusTest, TheOpenMenuHoldsTheLayoutsFocus) {
    using voruda::addons::ui::VorUI;
    auto screen = show(make<testsupport::RecordingUIScreen>());
    auto ui = screen->_ui;
    ASSERT_TRUE(ui);
    auto m = make<VorUIDropDownMenu>(20, 30, dropDownItems(kDropDownThree));
    auto other = make<VorUIDropDownMenu>(200, 30, dropDownItems(kDropDownThree));
    auto button = make<VorUIButton>(20, 150, std::string("b"));
    auto group = make<voruda::addons::ui::VorUIGroup>(0, 0);
    auto inGroup = make<voruda::addons::ui::VorUICheckBox>(20, 180);
    // The check box is a member of the group and the later button a member of the nested layout.
    // Neither is added to the outer layout itself, so silencing them requires going down into the
    // containers.
    group->add(inGroup);
    auto nested = make<VorUI>(nullptr, ui, ui);
    auto inNested = make<VorUIButton>(150, 150, std::string("n"));
    nested->add(inNested);
    for (const Ref<voruda::VorSprite>& s : std::vector<Ref<voruda::VorSprite>>{m, other, button, group, nested})
        ui->add(s);
    // Reads the flags in a fixed order: this menu's header, the other menu's header, the plain
    // button, the one in the group, the one in the nested layout. The expected vectors below
    // follow it.
    auto skipping = [&] {
        return std::vector<bool>{m->header->button->skipButtonUpdate, other->header->button->skipButtonUpdate,
                                 button->skipButtonUpdate, inGroup->skipButtonUpdate, inNested->skipButtonUpdate};
    };

    m->showList(true);
    EXPECT_EQ(ui->focus, VorUI::WidgetRef(m));
    // Only the open menu's own header stays responsive, since it must still be able to close the
    // menu.
    EXPECT_EQ(skipping(), (std::vector<bool>{false, true, true, true, true}));
    m->showList(false);
    EXPECT_EQ(ui->focus, nullptr);
    EXPECT_EQ(skipping(), (std::vector<bool>(5, false)));

    // Through the header's click and an item's click.
    step();
    click(30, 40);
    ASSERT_TRUE(m->dropPanel->visible);
    EXPECT_EQ(ui->focus, VorUI::WidgetRef(m));
    EXPECT_TRUE(button->skipButtonUpdate);
    // The point (30, 55) lies in the first item, which begins at y 50. Choosing the item that is
    // already selected still closes the menu and releases the focus.
    click(30, 55);
    EXPECT_FALSE(m->dropPanel->visible);
    EXPECT_EQ(ui->focus, nullptr);
    EXPECT_EQ(skipping(), (std::vector<bool>(5, false)));
    EXPECT_EQ(m->get_selectedId(), std::optional<std::string>("a"));
    // One report in total: the direct showList calls and the header's click open or close the menu
    // without sending the choice event.
    EXPECT_EQ(std::count(screen->events.begin(), screen->events.end(), VorUIDropDownMenu::CLICK_EVENT), 1);
}

}  // namespace
