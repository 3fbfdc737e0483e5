/*
 * Drives a radio group through clicks, setters and reflection, then compares its radios, its list
 * and its reports with expected values. A click takes two routes out: the callback stores the
 * chosen id in `picked`, and the broadcast lands in the fixture's event log, where sender, data
 * and parameters share one position. Neither record is emptied between the steps of a test, so the
 * expected counts are running totals. Check marks are read from the radios themselves and the
 * selected index from the group, which lets a test see the two disagree.
 */
#include "voruda/addons/ui/VorUIRadioGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/DeferredRelease.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/CheckStyle.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::BorderDef;
using voruda::addons::ui::CheckStyle;
using voruda::addons::ui::FontDef;
using voruda::addons::ui::VorUIAssets;
using voruda::addons::ui::VorUICheckBox;
using voruda::addons::ui::VorUIRadioGroup;
using voruda::text::VorTextBorderStyle;

namespace {

// Makes a new array on every call. A test that checks whether the group shares its caller's array
// has to keep the returned reference and pass that same one in.
Ref<runtime::Array> radioGroupStrings(const std::vector<std::string>& items) {
    auto a = runtime::Array::make();
    for (const auto& s : items) a->push(Value(s));
    return a;
}

// Radio groups at (10, 20): 11 × 11 radios 25 apart, so radio i's box covers (15, 25 + 25 i).
class VorUIRadioGroupTest : public testsupport::ToolkitButtonFixture {
protected:
    // The base fixture is set up first, then the callback that the groups made by `group()`
    // receive.
    void SetUp() override {
        ToolkitButtonFixture::SetUp();
        // A call without arguments is stored as a null value, so it still adds to `picked` and
        // cannot pass unnoticed where the test expects no call.
        onPick = runtime::Function::make([this](const runtime::Values& args) {
            picked.push_back(args.empty() ? Value() : args[0]);
            return Value();
        });
    }
    // The two lists may differ in length; a test passes fewer labels than ids to see the fallback
    // text. All groups made here share `onPick`, so picks from several groups in one test end up
    // in the same vector.
    Ref<VorUIRadioGroup> group(const std::vector<std::string>& ids = {"a", "b", "c"},
                               const std::vector<std::string>& labels = {"Alpha", "Beta", "Gamma"}) {
        return add(make<VorUIRadioGroup>(10, 20, radioGroupStrings(ids), radioGroupStrings(labels), onPick));
    }
    // Radio 2 is clicked at (15, 75), inside its box from y 70 to 81. The formula fits a group
    // that has not been scrolled, since scrolling moves the radios away from these places.
    void clickRadio(int32_t i) { click(15, 25 + 25 * i); }
    // Reads the mark of each radio instead of deriving it from the selected index, so two marks at
    // once or none at all become visible to the caller.
    static std::vector<bool> checks(const Ref<VorUIRadioGroup>& g) {
        std::vector<bool> out;
        for (int32_t i = 0; i < g->get_numRadios(); ++i)
            out.push_back(g->getRadios()->get(i).as<VorUICheckBox>()->checked);
        return out;
    }
    static Ref<VorUICheckBox> radio(const Ref<VorUIRadioGroup>& g, int32_t i) {
        return g->getRadios()->get(i).as<VorUICheckBox>();
    }
    // Counts exact matches in the whole log so far, not just those since the last click.
    int count(const std::string& name) const {
        return static_cast<int>(std::count(state->events.begin(), state->events.end(), name));
    }

    Ref<runtime::Function> onPick;
    std::vector<Value> picked;
};

// One label for three ids: radios 1 and 2 have no label of their own and show their id in angle
// brackets.
TEST_F(VorUIRadioGroupTest, LabelsRebuildsAndTheColumn) {
    auto g = group({"a", "b", "c"}, {"Alpha"});
    ASSERT_EQ(g->get_numRadios(), 3);
    EXPECT_EQ(radio(g, 0)->get_text().value_or(""), "Alpha");
    EXPECT_EQ(radio(g, 1)->get_text().value_or(""), "<b>");
    EXPECT_EQ(radio(g, 2)->get_text().value_or(""), "<c>");
    // The radios stand at y 20, 45 and 70, all at the group's own x. They have broadcasting
    // switched off, which leaves the reporting of a click to the group.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(radio(g, i)->x, 10);
        EXPECT_EQ(radio(g, i)->y, 20 + 25 * i);
        EXPECT_FALSE(radio(g, i)->broadcastToVorUI);
        ASSERT_TRUE(radio(g, i)->box->graphic && radio(g, i)->box->graphic->assetsKey);
        EXPECT_EQ(*radio(g, i)->box->graphic->assetsKey, VorUIAssets::IMG_RADIO);
        EXPECT_EQ(*radio(g, i)->mark->graphic->assetsKey, VorUIAssets::IMG_RADIO_DOT);
    }
    EXPECT_EQ(radio(g, 1)->params->get(0).asString(), "b");
    // Without a fixed size the list grows to hold the column, +5.
    EXPECT_EQ(g->_list->get_height(), 50 + 11 + 5) << "measured while the group stood at (0, 0)";
    // The index starts at 0 although no radio is checked, so an index of 0 alone does not prove
    // that something was selected.
    EXPECT_EQ(g->get_selectedIndex(), 0);
    EXPECT_TRUE(radio(g, 0)->checked == false) << "construction checks nothing";

    // Two ids for three existing radios: the surplus radio is hidden, not removed, so the count
    // stays 3. Code that loops up to the count must therefore expect hidden radios. Asking for the
    // visibility of an index outside the range gives false.
    g->updateRadios(radioGroupStrings({"a", "b"}), radioGroupStrings({"A", "B"}));
    EXPECT_EQ(g->get_numRadios(), 3);
    EXPECT_TRUE(g->getIsVisible(0));
    EXPECT_TRUE(g->getIsVisible(1));
    EXPECT_FALSE(g->getIsVisible(2));
    EXPECT_FALSE(g->getIsVisible(-1));
    EXPECT_FALSE(g->getIsVisible(9));
    EXPECT_EQ(radio(g, 1)->get_text().value_or(""), "B");

    // The hidden third radio is used again for the third id. With an empty label array its text
    // falls back to the id, not to the "Gamma"-like text of an earlier build.
    g->updateRadios(radioGroupStrings({"x", "y", "z"}), radioGroupStrings({}));
    EXPECT_EQ(g->get_numRadios(), 3);
    EXPECT_TRUE(g->getIsVisible(2));
    EXPECT_EQ(radio(g, 2)->y, 20 + 50) << "back at the next slot";
    EXPECT_EQ(radio(g, 2)->get_text().value_or(""), "<z>");

    // The caller's arrays are shared.
    auto ids = radioGroupStrings({"p", "q"});
    // A null label array works like an empty one. The id array is kept by reference, so the
    // `updateId` below also changes the array that the test still holds.
    g->updateRadios(ids, nullptr);
    EXPECT_EQ(g->_ids, ids);
    EXPECT_EQ(radio(g, 0)->get_text().value_or(""), "<p>");
    EXPECT_TRUE(g->updateId(1, "r"));
    EXPECT_EQ(ids->get(1).asString(), "r");
    EXPECT_EQ(radio(g, 1)->params->get(0).asString(), "b") << "the parameters keep the old id";
}

// Runs index, id and label setters through one set of checks, because marks, index, id and label
// must agree after whichever setter was used.
TEST_F(VorUIRadioGroupTest, SelectionSettersOnOneTable) {
    // A row that ends with nothing selected expects index -1 and no value for both id and label.
    struct Case {
        const char* what;
        std::function<void(VorUIRadioGroup&)> set;
        std::vector<bool> checked;
        int32_t index;
        std::optional<std::string> id, label;
    };
    // "Same" stands at 1 and 2, which separates the setters. Choosing by label checks both radios
    // and leaves the index at the later match, 2, so the id reads "c". Choosing index 1 or id "c"
    // checks a single radio even though its label is repeated.
    const std::vector<Case> cases = {
        {"index 1", [](VorUIRadioGroup& g) { g.set_selectedIndex(1); }, {false, true, false}, 1, "b", "Same"},
        {"index 5 of three", [](VorUIRadioGroup& g) { g.set_selectedIndex(5); }, {false, false, false}, -1,
         std::nullopt, std::nullopt},
        {"index -1", [](VorUIRadioGroup& g) { g.set_selectedIndex(-1); }, {false, false, false}, -1, std::nullopt,
         std::nullopt},
        {"id c", [](VorUIRadioGroup& g) { g.set_selectedId(std::string("c")); }, {false, false, true}, 2, "c", "Same"},
        {"missing id", [](VorUIRadioGroup& g) { g.set_selectedId(std::string("nope")); }, {false, false, false}, -1,
         std::nullopt, std::nullopt},
        {"repeated label", [](VorUIRadioGroup& g) { g.set_selectedLabel(std::string("Same")); }, {false, true, true}, 2,
         "c", "Same"},
        {"label Alpha", [](VorUIRadioGroup& g) { g.set_selectedLabel(std::string("Alpha")); }, {true, false, false}, 0,
         "a", "Alpha"},
    };
    auto g = group({"a", "b", "c"}, {"Alpha", "Same", "Same"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts with radio 0 checked. A row that expects no marks thus proves that the
        // old one was taken away, and no result carries over from the row before.
        g->set_selectedIndex(0);
        c.set(*g);
        EXPECT_EQ(checks(g), c.checked);
        EXPECT_EQ(g->get_selectedIndex(), c.index);
        EXPECT_EQ(g->get_selectedId(), c.id);
        EXPECT_EQ(g->get_selectedLabel(), c.label);
    }
    EXPECT_TRUE(picked.empty()) << "setters call nothing back";
    EXPECT_EQ(count("click_radio_group"), 0);
}

// One click passes through the inner button, the check box and the group. The button and the group
// report it, while the check box stays silent, so a listener does not get the same choice twice
// from the toolkit's radios.
TEST_F(VorUIRadioGroupTest, AClickSelectsCallsBackAndReportsOnce) {
    auto g = group();
    g->params = runtime::Array::make({Value("p")});
    clickRadio(1);
    EXPECT_EQ(checks(g), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(g->get_selectedIndex(), 1);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].asString(), "b");
    EXPECT_EQ(count("click_radio_group"), 1);
    EXPECT_EQ(count("click_check_box"), 0);
    EXPECT_EQ(count("click_button"), 1) << "the inner button still reports";
    // The position of the first group report is used to look up its sender, data and parameters,
    // which are logged in step with the event names.
    auto at = std::find(state->events.begin(), state->events.end(), "click_radio_group") - state->events.begin();
    EXPECT_EQ(state->senders[static_cast<size_t>(at)].asObject(), g);
    EXPECT_EQ(state->datas[static_cast<size_t>(at)].asString(), "b");
    EXPECT_EQ(state->paramsSeen[static_cast<size_t>(at)], g->params);

    // A click on the selected radio leaves it checked.
    clickRadio(1);
    EXPECT_EQ(checks(g), (std::vector<bool>{false, true, false}));
    clickRadio(2);
    EXPECT_EQ(checks(g), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(picked.back().asString(), "c");

    // Without broadcasting: the callback alone.
    g->broadcastToVorUI = false;
    clickRadio(0);
    EXPECT_EQ(picked.back().asString(), "a");
    // The three reports come from the clicks on radios 1, 1 and 2, so clicking the selected radio
    // again is reported too. The fourth click, on radio 0, adds none.
    EXPECT_EQ(count("click_radio_group"), 3);
}

TEST_F(VorUIRadioGroupTest, AGroupThatTakesNoClicksShowsNoneWhateverRebuildsIt) {
    // Each change runs after the group was made unclickable and touches the radios in a way that
    // could switch them on again. The first row changes nothing and serves as the baseline.
    const std::vector<std::pair<const char*, std::function<void(VorUIRadioGroup&)>>> cases = {
        {"nothing more", [](VorUIRadioGroup&) {}},
        {"a rebuild", [](VorUIRadioGroup& g) { g.updateRadios(g._ids, g._labels); }},
        {"setRadioActive", [](VorUIRadioGroup& g) { g.setRadioActive(1, true); }},
        {"a style change", [](VorUIRadioGroup& g) { g.set_activeStyle(make<CheckStyle>(0xFF0000)); }},
        {"new graphics", [](VorUIRadioGroup& g) { g.loadGraphics(Value(), Value()); }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        auto g = group();
        g->set_clickable(false);
        change(*g);
        for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(radio(g, i)->active) << i;
        clickRadio(1);
        EXPECT_EQ(checks(g), (std::vector<bool>{false, false, false}));
        // This is the starting index, not a choice made by the click; the empty marks above
        // confirm it.
        EXPECT_EQ(g->get_selectedIndex(), 0);
        // Calling the handler directly goes past the inactive radio, so the group itself must
        // refuse the click and return false.
        EXPECT_FALSE(g->_onClick(radio(g, 1), true));
        EXPECT_TRUE(picked.empty());
        EXPECT_EQ(count("click_radio_group"), 0);
        // The next round puts its group at the same place, so this one is removed first.
        g->destroy();
    }
    // Clickable again: the radios marked active take clicks.
    auto g = group();
    g->set_clickable(false);
    g->set_clickable(true);
    // The group being clickable and a radio being active are separate conditions: radio 2 is off
    // although the group takes clicks again.
    g->setRadioActive(2, false);
    EXPECT_TRUE(radio(g, 1)->active);
    EXPECT_FALSE(radio(g, 2)->active);
    // Indexes outside the range are ignored, and radio 0 stays active.
    g->setRadioActive(7, false);
    g->setRadioActive(-1, false);
    EXPECT_TRUE(radio(g, 0)->active);
    clickRadio(1);
    EXPECT_EQ(g->get_selectedIndex(), 1);
}

// Groups of zero, one and two radios show when the active style appears: it is still unset with
// one and present with two. With no radio there is no label to take values from, and
// `makeActiveStyle` returns nothing.
TEST_F(VorUIRadioGroupTest, StylesMadeWithTheSecondRadioAndAppliedByActivity) {
    auto none = group({}, {});
    EXPECT_EQ(none->get_numRadios(), 0);
    EXPECT_FALSE(none->makeActiveStyle());
    auto one = group({"a"}, {"A"});
    EXPECT_FALSE(one->activeStyle);
    auto g = group({"a", "b"}, {"A", "B"});
    ASSERT_TRUE(g->activeStyle);
    EXPECT_EQ(g->activeStyle->checkColor, 0xFFFFFF);
    // Apart from the white check colour, the style's alignment and text colour match the first
    // radio's label.
    auto label = radio(g, 0)->getLabel();
    EXPECT_EQ(g->activeStyle->align, label->get_alignment());
    EXPECT_EQ(g->activeStyle->color, label->get_color().value);
    ASSERT_TRUE(g->activeStyle->border);
    EXPECT_EQ(g->activeStyle->border->style, VorTextBorderStyle::OUTLINE);
    ASSERT_TRUE(g->activeStyle->font);

    // An inactive radio takes the inactive style, an active one the active style.
    g->set_inactiveStyle(make<CheckStyle>(static_cast<int32_t>(0xFF804020u)));
    g->setRadioActive(1, false);
    EXPECT_EQ(radio(g, 1)->box->color.value & 0xFFFFFF, 0x804020);
    EXPECT_EQ(radio(g, 1)->getLabel()->get_color().value & 0xFFFFFF, 0x804020);
    g->setRadioActive(1, true);
    EXPECT_EQ(radio(g, 1)->box->color.value & 0xFFFFFF, 0xFFFFFF);
}

// Three radios in a list that grows to hold them all: scrolling by one line hides the first
// and shows the other two, nothing after them.
TEST_F(VorUIRadioGroupTest, ScrollingByALineHidesTheFirstRadioWhereAllWouldFit) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed size" : "growing list");
        auto g = group();
        // Set after the group was built, so in both rounds the list has already grown around the
        // three radios before it scrolls.
        g->fixedSize = fixed;
        auto p = g->setLineScroll(1, 2);
        ASSERT_TRUE(p);
        // The returned point holds counts, not a position: x is the number of entries scrolled
        // away before the view and y the number left after it.
        EXPECT_EQ(p->x, 1);
        EXPECT_EQ(p->y, 0);
        EXPECT_EQ(g->_list->scrollIndex, 1);
        EXPECT_FALSE(g->getIsVisible(0));
        EXPECT_TRUE(g->getIsVisible(1));
        EXPECT_TRUE(g->getIsVisible(2));
        p->put();
        g->destroy();
    }
}

TEST_F(VorUIRadioGroupTest, SizesScrollingAndSingleEntries) {
    auto g = group({"a", "b", "c", "d"}, {"A", "B", "C", "D"});
    g->fixedSize = true;
    // Two radios take 22 of the 30, and a third would need 33, so radio 2 is hidden.
    g->set_height(30);
    EXPECT_EQ(g->_list->get_height(), 30);
    // The list stacks the radios by their own heights: two of 11 fit in 30.
    EXPECT_TRUE(g->getIsVisible(1));
    EXPECT_FALSE(g->getIsVisible(2));
    auto p = g->setLineScroll(1, 2);
    ASSERT_TRUE(p);
    // Two lines at the spacing of 25, plus 1, give 51. The list stacks by the radios' height of
    // 11, so three of them (33) fit where two lines were asked for.
    EXPECT_EQ(g->_list->get_height(), 2 * 25 + 1);
    EXPECT_EQ(p->x, g->_list->amountPrevious);
    EXPECT_EQ(p->y, g->_list->amountNext);
    // Radios 1 to 3 fit into the 51 the two lines give; the first stays scrolled away.
    EXPECT_EQ(g->_list->scrollIndex, 1);
    EXPECT_EQ(p->x, 1);
    EXPECT_EQ(p->y, 0);
    EXPECT_FALSE(g->getIsVisible(0));
    p->put();
    g->set_height(30);
    p = g->setLineScroll(1);
    EXPECT_EQ(g->_list->scrollIndex, 1);
    EXPECT_EQ(p->x, 1);
    p->put();
    // The width reaches the list while the size is fixed. Once `fixedSize` is off, the later 200
    // leaves the list at 60.
    g->set_width(60);
    EXPECT_EQ(g->_list->get_width(), 60);
    g->fixedSize = false;
    g->set_width(200);
    EXPECT_EQ(g->_list->get_width(), 60) << "not fixed: the list keeps its own size";

    // Single entries: past the end and negative change nothing.
    EXPECT_FALSE(g->updateLabel(7, "X"));
    EXPECT_FALSE(g->updateLabel(-1, "X"));
    // Index 4 is the first one past the end of four entries. The unchanged lengths below show that
    // a refused update does not stretch the arrays.
    EXPECT_FALSE(g->updateId(4, "X"));
    EXPECT_FALSE(g->updateId(-1, "X"));
    EXPECT_EQ(g->_labels->length(), 4);
    EXPECT_EQ(g->_ids->length(), 4);
    EXPECT_FALSE(g->getLabel(-1));
    EXPECT_FALSE(g->getId(9));
    EXPECT_TRUE(g->updateLabel(2, "Changed"));
    EXPECT_EQ(g->getLabel(2), "Changed");
    EXPECT_EQ(radio(g, 2)->get_text().value_or(""), "Changed");

    g->show(false);
    for (int32_t i = 0; i < 4; ++i) EXPECT_FALSE(radio(g, i)->visible);
}

// The five arguments all have different values, so two of them swapped in the constructor would
// show up.
TEST_F(VorUIRadioGroupTest, CheckStyleOrderAndApplyToCheck) {
    auto font = make<FontDef>("sans");
    auto border = make<BorderDef>(VorTextBorderStyle::SHADOW, 0x22);
    auto style = make<CheckStyle>(static_cast<int32_t>(0xFF00FF00u), font, std::string("right"),
                                  static_cast<int32_t>(0xFF112233u), border);
    EXPECT_EQ(style->checkColor, static_cast<int32_t>(0xFF00FF00u));
    EXPECT_EQ(style->font, font);
    EXPECT_EQ(style->align, "right");
    EXPECT_EQ(style->color, static_cast<int32_t>(0xFF112233u));
    EXPECT_EQ(style->border, border);

    auto check = make<VorUICheckBox>(0, 0, Value(), Value(), std::string("Label"));
    style->applyToCheck(check);
    EXPECT_EQ(check->box->color.value & 0xFFFFFF, 0x00FF00);
    // The check colour alone would also tint the label, giving 0x00FF00 here. The label's own
    // colour must therefore be applied last to end at 0x112233.
    EXPECT_EQ(check->getLabel()->get_color().value & 0xFFFFFF, 0x112233) << "the label style after the colour";
    EXPECT_EQ(check->getLabel()->get_alignment(), "right");
    EXPECT_EQ(check->getLabel()->get_borderStyle(), VorTextBorderStyle::SHADOW);

    // Without a check colour the check box keeps its own.
    auto plain = make<CheckStyle>(std::nullopt, nullptr, std::nullopt, static_cast<int32_t>(0xFF445566u));
    auto other = make<VorUICheckBox>(0, 0, Value(), Value(), std::string("Label"));
    // Taken as a copy before the style is applied, so it still holds the old colour for the
    // comparison.
    const auto before = other->box->color;
    plain->applyToCheck(other);
    EXPECT_EQ(other->box->color, before);
    EXPECT_EQ(other->getLabel()->get_color().value & 0xFFFFFF, 0x445566);
    // A null check box is accepted and nothing happens.
    plain->applyToCheck(nullptr);
    check->destroy();
    other->destroy();
}

TEST_F(VorUIRadioGroupTest, CreatedAndSetByNameAndFreedWithoutDestroy) {
    voruda::addons::registerToolkitClasses();
    const auto* cls = runtime::ClassRegistry::find("voruda.addons.ui.VorUIRadioGroup");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(runtime::Reflect::getProperty(Value(cls), "CLICK_EVENT").asString(), "click_radio_group");
    ASSERT_NE(runtime::ClassRegistry::find("voruda.addons.ui.CheckStyle"), nullptr);
    // Labels are passed as null and the spacing and label width are left out, so the defaults of
    // 25 and 100 checked below come into play.
    Value made = cls->create({Value(0), Value(0), Value(radioGroupStrings({"a", "b", "c"})), Value(), Value(onPick)});
    auto g = made.as<VorUIRadioGroup>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->_y_space, 25);
    EXPECT_EQ(g->_label_width, 100);
    EXPECT_EQ(runtime::Reflect::getProperty(made, "numRadios").asInt(), 3);
    // Setting a property by name must run the setter and not just store a number, which the
    // changed check marks prove.
    runtime::Reflect::setProperty(made, "selectedIndex", Value(2));
    EXPECT_EQ(checks(g), (std::vector<bool>{false, false, true}));
    runtime::Reflect::setProperty(made, "selectedId", Value("a"));
    EXPECT_EQ(g->get_selectedIndex(), 0);
    // Labels match over the label array: a shown "<b>" has no entry there.
    runtime::Reflect::setProperty(made, "selectedLabel", Value("<b>"));
    EXPECT_TRUE(runtime::Reflect::getProperty(made, "selectedId").isNull());
    EXPECT_EQ(checks(g), (std::vector<bool>{false, false, false}));
    runtime::Reflect::setProperty(made, "clickable", Value(false));
    EXPECT_FALSE(radio(g, 0)->active);
    runtime::Reflect::setProperty(made, "clickable", Value(true));
    // The flag is handed down through the radio to its inner button.
    runtime::Reflect::setProperty(made, "skipButtonUpdate", Value(true));
    EXPECT_TRUE(radio(g, 1)->button->skipButtonUpdate);
    runtime::Reflect::setProperty(made, "inactiveStyle", Value(std::static_pointer_cast<runtime::Object>(
                                                              make<CheckStyle>(static_cast<int32_t>(0xFF0000FFu)))));
    runtime::Reflect::callMethod(made, "setRadioActive", {Value(0), Value(false)});
    EXPECT_EQ(radio(g, 0)->box->color.value & 0xFFFFFF, 0x0000FF);
    runtime::Reflect::setProperty(made, "activeStyle", Value());
    EXPECT_FALSE(g->activeStyle);

    // Dropped without destroy: the radios' callbacks hold the group weakly.
    std::weak_ptr<VorUIRadioGroup> weak = g;
    std::weak_ptr<VorUICheckBox> firstRadio = radio(g, 0);
    g.reset();
    made = Value();
    EXPECT_TRUE(weak.expired());
    // The radios go with the group's destructor, at the end of the body's event.
    runtime::DeferredRelease::drain();
    EXPECT_TRUE(firstRadio.expired());

    // destroy empties the radios and is safe twice.
    auto d = group();
    // Holding one radio keeps it alive after the group lets go of it. Its missing box then shows
    // that `destroy` reached the radio and did not merely drop it.
    auto r = radio(d, 0);
    d->destroy();
    EXPECT_FALSE(d->_list);
    EXPECT_FALSE(d->getRadios());
    EXPECT_EQ(d->get_numRadios(), 0);
    EXPECT_FALSE(r->box);
    EXPECT_FALSE(d->getLabel(0));
    d->destroy();
}

}  // namespace
