/*
 * Drives check boxes with a simulated pointer and checks what they toggle, report, lay out and
 * release. Toolkit events and the toggle callback write into one log, so their relative order can
 * be tested, while the fixture's state keeps the sender, data and parameters of each event. The
 * layout tests work with plain numbers: box width, a gap of 2 and the label width make up the
 * clickable width. The last tests cover a destroyed check box, one without a label, and creation
 * and property access by name.
 */
#include "voruda/addons/ui/VorUICheckBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/TextField.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/graphics/VorGraphic.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorSprite;
using voruda::addons::ui::VorUIAssets;
using voruda::addons::ui::VorUICheckBox;
using voruda::addons::ui::VorUIText;
using voruda::util::VorColor;

namespace {

// Check boxes at (100, 50): the 16 × 16 box, then the text; (105, 55) lies on the box.
class VorUICheckBoxTest : public testsupport::ToolkitButtonFixture {
protected:
    // The base SetUp runs first because the event hook is set on the fixture's state. The hook and
    // the callback push to the same vector, which is what makes their order comparable.
    void SetUp() override {
        ToolkitButtonFixture::SetUp();
        state->onEvent = [this](const std::string& name, const Value&) { log.push_back(name); };
        onToggle = runtime::Function::make([this](const runtime::Values&) {
            log.push_back("callback");
            return Value();
        });
    }
    // The label width of 100 gives a clickable width of 16 + 2 + 100 = 118. Passing nullopt makes
    // a check box with no label at all, which is not the same as an empty text.
    Ref<VorUICheckBox> checkBox(std::optional<std::string> text = std::string("Check me")) {
        return add(make<VorUICheckBox>(100, 50, Value(VorUIAssets::IMG_CHECK_BOX), Value(VorUIAssets::IMG_CHECK_MARK),
                                       text, 100, nullptr, onToggle));
    }
    // A step follows every pointer change, so hover, press, release and leaving are each seen by
    // an update of their own. The pointer ends at (400, 250), off the check box, so the next click
    // starts from outside again.
    void click(double x, double y) {
        pointer(x, y);
        step();
        press(x, y);
        step();
        release(x, y);
        step();
        pointer(400, 250);
        step();
    }
    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
    // Searches backwards for the latest event of that name; events and datas share their indices.
    // The result is a null Value when the event never came, so callers test isBool before reading
    // it.
    Value lastDataOf(const std::string& name) const {
        for (size_t i = state->events.size(); i-- > 0;)
            if (state->events[i] == name) return state->datas[i];
        return Value();
    }
    // Accepts only a record whose value is the boolean false. The isBool test comes first so that
    // a null or a number cannot pass for false.
    static bool isCheckedRecord(const Value& v) {
        auto record = v.asAnonObject();
        return record && record->get("name").toString() == "checked" && record->get("value").isBool() &&
               !record->get("value").asBool();
    }

    // Event names and "callback" entries in the order they happened.
    std::vector<std::string> log;
    Ref<runtime::Function> onToggle;
};

TEST_F(VorUICheckBoxTest, AClickTogglesCallsBackThenReportsBeforeTheInnerButton) {
    auto cb = checkBox();
    EXPECT_FALSE(cb->checked);
    EXPECT_FALSE(cb->mark->visible);

    click(105, 55);
    EXPECT_TRUE(cb->checked);
    EXPECT_TRUE(cb->mark->visible);
    EXPECT_EQ(count("callback"), 1);
    // std::search wants these three next to each other, so any other event in between fails the
    // test too.
    const std::vector<std::string> order = {"callback", "click_check_box", "click_button"};
    auto at = std::search(log.begin(), log.end(), order.begin(), order.end());
    ASSERT_NE(at, log.end()) << "callback, then the check box's event, then the inner button's";
    auto checkEvent = std::find(state->events.begin(), state->events.end(), "click_check_box") - state->events.begin();
    // In range, since the search above has already found the event in the log. The senders, datas
    // and parameters of one event sit at the same index.
    auto index = static_cast<size_t>(checkEvent);
    EXPECT_EQ(state->senders[index].asObject(), cb);
    EXPECT_TRUE(state->datas[index].isBool() && state->datas[index].asBool());
    EXPECT_EQ(state->paramsSeen[index], cb->params);
    ASSERT_EQ(state->events[index + 1], "click_button");
    EXPECT_EQ(state->senders[index + 1].asObject(), cb->button);
    EXPECT_TRUE(state->datas[index + 1].isNull());

    // The second click unchecks, with false as the data.
    click(105, 55);
    EXPECT_FALSE(cb->checked);
    EXPECT_FALSE(cb->mark->visible);
    const Value lastData = lastDataOf("click_check_box");
    EXPECT_TRUE(lastData.isBool() && !lastData.asBool());

    // set_checked: the mark, no callback, no event.
    const size_t events = state->events.size();
    cb->set_checked(true);
    EXPECT_TRUE(cb->mark->visible);
    // Still 2, one for each click so far.
    EXPECT_EQ(count("callback"), 2);
    EXPECT_EQ(state->events.size(), events);

    // Hiding and showing leave the mark as it is.
    for (bool on : {true, false}) {
        // The check box's own visibility must not be passed on to the mark: showing it again would
        // otherwise put a mark on an unchecked box.
        cb->set_checked(on);
        cb->set_visible(false);
        EXPECT_FALSE(cb->visible);
        EXPECT_EQ(cb->mark->visible, on);
        EXPECT_TRUE(cb->box->visible);
        cb->set_visible(true);
        EXPECT_EQ(cb->mark->visible, on);
    }

    // An invisible check box ignores the click.
    cb->set_visible(false);
    // The loop ended unchecked, so a click that got through would turn checked to true and raise
    // both counts above 2.
    click(105, 55);
    EXPECT_FALSE(cb->checked);
    EXPECT_EQ(count("callback"), 2);
    EXPECT_EQ(count("click_check_box"), 2);
    cb->set_visible(true);

    // Without broadcasting (as a radio group has it): the callback and the inner button's event.
    cb->broadcastToVorUI = false;
    // Taken as a baseline, so that only the next click is measured.
    const int buttonClicks = count("click_button");
    click(105, 55);
    EXPECT_TRUE(cb->checked);
    EXPECT_EQ(count("callback"), 3);
    EXPECT_EQ(count("click_check_box"), 2);
    EXPECT_EQ(count("click_button"), buttonClicks + 1);
}

TEST_F(VorUICheckBoxTest, EachSetParamsAppendsOneCheckedRecordToTheGivenList) {
    auto cb = checkBox();
    ASSERT_TRUE(cb->params);
    ASSERT_EQ(cb->params->length(), 1) << "made with no parameters";
    EXPECT_TRUE(isCheckedRecord(cb->params->items[0]));

    // Null stands for a new list, which then holds just the one record.
    auto fresh = cb->set_params(nullptr);
    EXPECT_EQ(fresh, cb->params);
    ASSERT_EQ(fresh->length(), 1);
    // Handing the current list back does not replace or clear it: a second record, a separate
    // object, is added to the first.
    cb->set_params(cb->params);
    ASSERT_EQ(cb->params->length(), 2);
    EXPECT_TRUE(isCheckedRecord(cb->params->items[1]));
    EXPECT_NE(cb->params->items[0].asAnonObject(), cb->params->items[1].asAnonObject());

    // The caller's own list is kept and changed, not copied: its two entries stay in front and the
    // record makes three.
    auto mine = runtime::Array::make({Value("id"), Value(7)});
    EXPECT_EQ(cb->set_params(mine), mine);
    EXPECT_EQ(cb->params, mine);
    ASSERT_EQ(mine->length(), 3);
    EXPECT_EQ(mine->items[1].asInt(), 7);
    EXPECT_TRUE(isCheckedRecord(mine->items[2]));
}

TEST_F(VorUICheckBoxTest, LayoutInNumbersAndTheTextReLayout) {
    auto cb = checkBox();
    auto label = cb->getLabel();
    ASSERT_TRUE(label);
    auto& button = *cb->button;
    EXPECT_EQ(cb->box->x, 100);
    EXPECT_EQ(cb->box->y, 50);
    EXPECT_EQ(cb->box->get_width(), 16);
    EXPECT_EQ(cb->mark->x, 100);
    EXPECT_EQ(cb->mark->y, 50);
    EXPECT_EQ(button.x, 100);
    EXPECT_EQ(button.y, 50);
    EXPECT_EQ(button.get_width(), 16 + 2 + 100);
    EXPECT_EQ(button.get_height(), 16);
    // Box 16, gap 2 and label width 100.
    EXPECT_EQ(cb->max_width, 118);
    EXPECT_EQ(button.graphic->bitmap->getPixel32(5, 5) >> 24, 0u) << "a transparent skin";
    // The text is drawn box width + 2 right of the button's edge.
    EXPECT_EQ(label->x, 100);
    // The offset is subtracted when drawing, so -(16 + 2) puts the text at 100 + 18 = 118 while
    // the label's x stays on the button's edge.
    EXPECT_EQ(label->offset->x, -18);
    EXPECT_EQ(label->get_fieldWidth(), 100);
    EXPECT_EQ(label->get_text(), "Check me");
    EXPECT_EQ(label->color.value & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(label->borderStyle, voruda::text::VorTextBorderStyle::OUTLINE);
    // With zero offsets for every status the text does not shift on hover or press.
    for (const auto& p : button.labelOffsets) EXPECT_TRUE(p->x == 0 && p->y == 0);

    // Clickable over the text as far as the label width reaches.
    pointer(100 + 117, 55);
    // x = 217 is the last whole pixel inside the button, which spans 100 to 218.
    step();
    EXPECT_EQ(state->events.back(), "over_button");
    pointer(400, 250);
    step();

    // textX moves only the text, textY the whole button with its text.
    const double labelY = label->y;
    cb->set_textX(5);
    // -(16 + 2 + 5). The button keeps its place and width, so textX does not change the clickable
    // area.
    EXPECT_EQ(label->offset->x, -23);
    EXPECT_EQ(button.x, 100);
    EXPECT_EQ(button.get_width(), 118);
    cb->set_textY(5);
    EXPECT_EQ(button.y, 55);
    EXPECT_EQ(label->y, labelY + 5);
    EXPECT_EQ(cb->box->y, 50);
    cb->set_textY(0);

    // A text change reaches the clickable width at the next update only.
    cb->set_text("Much longer caption text");
    EXPECT_EQ(cb->get_text().value_or(""), "Much longer caption text");
    EXPECT_TRUE(cb->checkbox_dirty);
    EXPECT_EQ(button.get_width(), 118);
    step();
    EXPECT_FALSE(cb->checkbox_dirty);
    // After the update the measured text width replaces the label width of 100; the textX of 5 is
    // not counted.
    const double clickable = cb->box->frameWidth + 2 + label->textField->get_textWidth();
    EXPECT_EQ(button.get_width(), clickable);
    // Makes sure the new width differs from the old one, or the check before the step would prove
    // nothing.
    EXPECT_NE(clickable, 118);
    EXPECT_EQ(label->offset->x, -23);
    // One pixel inside the new right edge, then one pixel outside it.
    pointer(100 + clickable - 1, 55);
    step();
    EXPECT_EQ(state->events.back(), "over_button");
    pointer(100 + clickable + 1, 55);
    step();
    EXPECT_EQ(state->events.back(), "out_button");
}

TEST_F(VorUICheckBoxTest, ColourLabelsAndTheEnd) {
    auto cb = checkBox();
    cb->set_color(VorColor(0xFF00FF00u));
    EXPECT_EQ(cb->getLabel()->color.value & 0xFFFFFF, 0x00FF00);
    EXPECT_EQ(cb->box->color, VorColor(0xFF00FF00u));
    EXPECT_EQ(cb->mark->color, VorColor(0xFF00FF00u));
    EXPECT_EQ(cb->button->color, VorColor(0xFF00FF00u));

    auto other = make<VorUIText>(0, 0, 50, std::string("Other"));
    // The label belongs to the inner button, so replacing it shows through getLabel, the button's
    // label and get_text alike.
    EXPECT_EQ(cb->setLabel(other), other);
    EXPECT_EQ(cb->getLabel(), other);
    EXPECT_EQ(cb->button->label, other);
    EXPECT_EQ(cb->get_text().value_or(""), "Other");

    // Destroying drops the parts. The calls after it must cope with null parts: setLabel gives
    // back null, the anchors and the colour do nothing, and a second destroy is allowed.
    cb->destroy();
    EXPECT_FALSE(cb->box);
    EXPECT_FALSE(cb->mark);
    EXPECT_FALSE(cb->button);
    EXPECT_FALSE(cb->getLabel());
    EXPECT_FALSE(cb->setLabel(other));
    cb->anchorLabelX();
    cb->anchorLabelY();
    cb->set_color(VorColor(0xFFFF0000u));
    EXPECT_FALSE(cb->get_text());
    cb->destroy();
}

TEST_F(VorUICheckBoxTest, WithoutLabelTextTheInnerButtonHasNoLabel) {
    auto cb = checkBox(std::nullopt);
    EXPECT_FALSE(cb->button->label);
    EXPECT_FALSE(cb->getLabel());
    EXPECT_FALSE(cb->get_text());
    // The width comes from the label width of 100, which counts even when there is no label.
    EXPECT_EQ(cb->button->get_width(), 118);
    cb->set_textX(4);
    cb->set_color(VorColor(0xFF0000FFu));
    // The setter returns its argument and marks the layout dirty although there is no label to
    // hold the text.
    EXPECT_EQ(cb->set_text("ignored"), "ignored");
    EXPECT_FALSE(cb->get_text());
    EXPECT_TRUE(cb->checkbox_dirty);
    step();
    // The flag is cleared only when a label is laid out, so here it stays set and the width stays
    // 118.
    EXPECT_TRUE(cb->checkbox_dirty) << "no label to lay out";
    EXPECT_EQ(cb->button->get_width(), 118);
    click(105, 55);
    EXPECT_TRUE(cb->checked);
    EXPECT_EQ(count("click_check_box"), 1);
}

TEST_F(VorUICheckBoxTest, CreatedAndSetByName) {
    // Registration has to come before the lookup by name.
    voruda::addons::registerToolkitClasses();
    const auto* cls = runtime::ClassRegistry::find("voruda.addons.ui.VorUICheckBox");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(runtime::Reflect::getProperty(Value(cls), "CLICK_EVENT").asString(), "click_check_box");

    // With no arguments the default pictures, no label and a label width of 100 apply: 16 + 2 +
    // 100 = 118.
    auto plain = runtime::cast<VorUICheckBox>(cls->create({}));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(plain->box->graphic && plain->box->graphic->assetsKey);
    EXPECT_EQ(*plain->box->graphic->assetsKey, VorUIAssets::IMG_CHECK_BOX);
    EXPECT_EQ(*plain->mark->graphic->assetsKey, VorUIAssets::IMG_CHECK_MARK);
    EXPECT_FALSE(plain->getLabel());
    EXPECT_EQ(plain->max_width, 118);
    // Never added to the state, so the test destroys it itself.
    plain->destroy();

    // A ready sprite instead of an asset key. At 20 × 12 it differs from the default box, so the
    // sizes below must come from this sprite.
    auto box = make<VorSprite>();
    box->makeGraphic(20, 12, VorColor(0xFF445566u));
    auto params = runtime::Array::make({Value("p")});
    Value made = cls->create({Value(10), Value(20), Value(std::static_pointer_cast<runtime::Object>(box)),
                              Value(VorUIAssets::IMG_CHECK_MARK), Value("Named"), Value(50), Value(params),
                              Value(onToggle)});
    auto cb = made.as<VorUICheckBox>();
    ASSERT_TRUE(cb);
    add(cb);
    EXPECT_EQ(cb->box, box);
    EXPECT_EQ(box->x, 10);
    EXPECT_EQ(cb->max_width, 20 + 2 + 50);
    EXPECT_EQ(cb->button->get_height(), 12);
    EXPECT_EQ(cb->params, params);
    // The "p" passed in plus the appended checked record.
    EXPECT_EQ(params->length(), 2);
    EXPECT_EQ(cb->callback, onToggle);
    EXPECT_EQ(cb->getLabel()->get_fieldWidth(), 50);

    runtime::Reflect::setProperty(made, "checked", Value(true));
    EXPECT_TRUE(cb->mark->visible);
    runtime::Reflect::setProperty(made, "textX", Value(3));
    // -(20 + 2 + 3) = -25, from the given sprite's width.
    EXPECT_EQ(cb->getLabel()->offset->x, -(20 + 2 + 3));
    runtime::Reflect::setProperty(made, "textY", Value(4));
    EXPECT_EQ(cb->button->y, 20 + 4);
    runtime::Reflect::setProperty(made, "skipButtonUpdate", Value(true));
    EXPECT_TRUE(cb->button->skipButtonUpdate);
    runtime::Reflect::setProperty(made, "params", Value());
    EXPECT_EQ(cb->params->length(), 1);
    runtime::Reflect::setProperty(made, "text", Value("By name"));
    EXPECT_TRUE(cb->checkbox_dirty);
    EXPECT_EQ(runtime::Reflect::getProperty(made, "text").asString(), "By name");
    // Runs the click handler without a pointer: checked goes from true to false and the callback
    // runs. The count of 1 also shows that setting checked by name did not call it.
    runtime::Reflect::callMethod(made, "_clickCheck", {});
    EXPECT_FALSE(cb->checked);
    EXPECT_EQ(count("callback"), 1);
    // A null argument is accepted, and the button stays at 20 + 4.
    runtime::Reflect::callMethod(made, "anchorTime", {Value()});
    EXPECT_EQ(cb->button->y, 24);
}

}  // namespace
