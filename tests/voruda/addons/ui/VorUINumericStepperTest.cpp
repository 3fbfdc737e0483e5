/*
 * Drives a numeric stepper through its setters, its button and text handlers, and real key presses
 * in a headless game. Whichever way a number comes in, it is held between min and max, stored in
 * value, and written to text_field rounded to the allowed decimals, so the tests compare the
 * stored number and the shown text separately. Events land in the fixture's state->events, which
 * the tests clear first so that only the action under test is compared. The remaining tests cover
 * refused numbers, button layout, colours, creation by class name and release.
 */
#include "voruda/addons/ui/VorUINumericStepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUIText.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUIInputText;
using voruda::addons::ui::VorUINumericStepper;

namespace {

class VorUINumericStepperTest : public testsupport::ToolkitButtonFixture {};

TEST_F(VorUINumericStepperTest, Display) {
    struct Case {
        double value;
        int32_t decimals;
        bool percent;
        std::string shown;
    };
    // Rounding affects the text alone and adds no trailing zeros: 2 with two decimals shows "2". A
    // percentage is multiplied by 100 before it is rounded, so 0.255 becomes 25.5 and shows "26%".
    // 3e9 does not fit in 32 bits and must still print in full.
    const Case cases[] = {{1.5, 2, false, "1.5"},   {2, 2, false, "2"},         {1.26, 1, false, "1.3"},
                          {0.5, 0, true, "50%"},     {0.255, 0, true, "26%"},    {1e-7, 9, false, "1e-07"},
                          {3e9, 0, false, "3000000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The arguments are x, y, step, starting value, min, max and decimals. The bounds are wide
        // enough that no case is clamped.
        auto s = make<VorUINumericStepper>(0, 0, 1, 0, -1e12, 1e12, c.decimals);
        s->set_isPercent(c.percent);
        s->set_value(c.value);
        EXPECT_EQ(s->text_field->text, c.shown);
    }
    // The clamp: min first, then max.
    auto s = make<VorUINumericStepper>();
    // Written straight to the fields, so the bounds can cross without passing through set_min or
    // set_max. 4 is first raised to 5, then cut to 3; the other order would give 5.
    s->min = 5;
    s->max = 3;
    EXPECT_EQ(s->set_value(4), 3);
}

TEST_F(VorUINumericStepperTest, TypedInput) {
    struct Case {
        std::string typed;
        int32_t decimals;
        bool percent;
        double value;
        std::string shown;
    };
    // Empty text goes to the minimum, and text with no leading number keeps the old value, 7. A
    // number followed by letters counts up to the letters. "12.5" with no decimals is stored whole
    // and only shown as "13".
    const Case cases[] = {{"", 0, false, -999, "-999"},  {"12.", 0, false, 7, "7"},
                          {"12.5", 0, false, 12.5, "13"}, {"12.5", 1, false, 12.5, "12.5"},
                          {"12abc", 0, false, 12, "12"},  {"abc", 0, false, 7, "7"},
                          {"50%", 0, true, 0.5, "50%"},   {"05", 0, false, 5, "5"},
                          // In percent mode a typed number is the percentage shown, so it reads
                          // back as the value shown (not 50 shown as 5000 %).
                          {"50", 0, true, 0.5, "50%"},    {"12.5", 1, true, 0.125, "12.5%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto s = make<VorUINumericStepper>(0, 0, 1, 7, -999, 999, c.decimals);
        s->set_isPercent(c.percent);
        // The starting 7 would be 700 % in percent mode, so these cases start from 0.07 instead.
        if (c.percent) s->set_value(0.07);
        state->events.clear();
        s->_onInputTextEvent(c.typed, "input");
        // A trailing point means a number still being typed: the value stays at 7 and nothing is
        // reported. Every other text reports both events, even "abc", which changes no value.
        if (c.typed == "12.") {
            EXPECT_TRUE(state->events.empty());
        } else {
            EXPECT_EQ(state->events, (std::vector<std::string>{"edit_numeric_stepper", "change_numeric_stepper"}));
        }
        EXPECT_DOUBLE_EQ(s->value, c.value);
        if (c.typed != "12.") {
            EXPECT_EQ(s->text_field->text, c.shown);
        }
    }
    // Typing into the field reaches the stepper.
    auto s = make<VorUINumericStepper>();
    auto field = std::dynamic_pointer_cast<VorUIInputText>(s->text_field);
    ASSERT_TRUE(field);
    // The field takes typed keys only while it has the focus.
    field->set_hasFocus(true);
    headless->textInput("4");
    EXPECT_EQ(s->value, 4);
}

// The value follows every key, but the text is left as typed while it is an unfinished number,
// such as "-" or "1.0". Rewriting it at once would lose the sign or the zeros before the next key.
// It is tidied on Enter, on loss of focus, or when the number passes a bound or the allowed
// decimals.
TEST_F(VorUINumericStepperTest, TypedNumbersKeepTheirSignAndZeros) {
    // Keys typed into the focused field, the whole text selected first. "\n" is Enter, "\x01"
    // Home, "~" a click away from the field; any other key types itself.
    struct Step {
        std::string key;
        double value;
        std::string shown;
    };
    struct Case {
        std::string name;
        int32_t decimals;
        double max;
        std::vector<Step> steps;
    };
    // In "rounded", 1.006 is stored but has three decimals, so the text becomes "1.01". In "the
    // maximum", "12" is cut to 10 and the text follows. In "a bound under zeros", Home puts the 9
    // in front of "4.0"; the resulting 94 is cut to 5, and the kept zero goes with it.
    const Case cases[] = {
        {"a minus sign", 0, 999, {{"-", 0, "-"}, {"5", -5, "-5"}}},
        {"a zero after the point", 2, 999, {{"1", 1, "1"}, {".", 1, "1."}, {"0", 1, "1.0"}, {"5", 1.05, "1.05"}}},
        {"below one", 2, 999, {{"0", 0, "0"}, {".", 0, "0."}, {"0", 0, "0.0"}, {"5", 0.05, "0.05"}}},
        {"minus zero", 1, 999, {{"-", 0, "-"}, {"0", 0, "-0"}, {".", 0, "-0."}, {"5", -0.5, "-0.5"}}},
        {"rounded", 2, 999, {{"1", 1, "1"}, {".", 1, "1."}, {"0", 1, "1.0"}, {"0", 1, "1.00"}, {"6", 1.006, "1.01"}}},
        {"the maximum", 0, 10, {{"1", 1, "1"}, {"2", 10, "10"}}},
        {"a bound under zeros", 1, 5, {{"4", 4, "4"}, {".", 4, "4."}, {"0", 4, "4.0"}, {"\x01", 4, "4.0"}, {"9", 5, "5"}}},
        {"enter", 2, 999, {{"-", 0, "-"}, {"\n", 0, "0"}, {"7", 7, "7"}, {".", 7, "7."}, {"\n", 7, "7"}}},
        {"the focus lost", 2, 999, {{"2", 2, "2"}, {".", 2, "2."}, {"0", 2, "2.0"}, {"~", 2, "2"}}},
        {"plain numbers", 1, 999, {{"4", 4, "4"}, {"2", 42, "42"}, {".", 42, "42."}, {"5", 42.5, "42.5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = add(make<VorUINumericStepper>(10, 10, 1, 0, -999, c.max, c.decimals));
        auto field = std::dynamic_pointer_cast<VorUIInputText>(s->text_field);
        ASSERT_TRUE(field);
        field->set_hasFocus(true);
        step();
        // Control and A select the starting "0", so the first key replaces it. Without this a
        // typed "-" would join the "0" instead of starting a new number.
        headless->keyDown(17);
        headless->keyDown(65, 'a');
        headless->keyUp(65, 'a');
        headless->keyUp(17);
        for (const auto& k : c.steps) {
            SCOPED_TRACE("after " + k.key);
            if (k.key == "\n") {
                headless->keyDown(13);
                headless->keyUp(13);
            } else if (k.key == "\x01") {
                headless->keyDown(36);
                headless->keyUp(36);
            } else if (k.key == "~") {
                click(400, 250);
                EXPECT_FALSE(field->hasFocus);
            } else {
                headless->textInput(k.key);
            }
            // Checked after each key and not just at the end, since the states in between are what
            // this test is about. A typed "-0" passes as 0 because the two compare equal.
            EXPECT_DOUBLE_EQ(s->value, k.value);
            EXPECT_EQ(field->text, k.shown);
        }
        // Each case puts its stepper at the same place, so this one has to go before the next is
        // added.
        state->remove(s);
        s->destroy();
    }
}

TEST_F(VorUINumericStepperTest, NumbersThatAreNoNumbersAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        std::function<void(VorUINumericStepper&)> act;
        double value, min, max;
        std::string shown;
    };
    // Each case starts at 2 with step 1 and bounds -9 and 9. An infinite value is cut to a finite
    // bound, but with both bounds infinite nothing can hold it, so 2 stays. With the huge step the
    // first click gives 1e308; the second would overflow to infinity and is refused. A refused
    // step leaves 1 in place, hence 3 after plus and 1 after minus.
    const std::vector<Case> cases = {
        {"NaN", [&](auto& s) { s.set_value(nan); }, 2, -9, 9, "2"},
        {"+Infinity", [&](auto& s) { s.set_value(inf); }, 9, -9, 9, "9"},
        {"-Infinity", [&](auto& s) { s.set_value(-inf); }, -9, -9, 9, "-9"},
        {"a NaN minimum", [&](auto& s) { s.set_min(nan); }, 2, -9, 9, "2"},
        {"a NaN maximum", [&](auto& s) { s.set_max(nan); }, 2, -9, 9, "2"},
        {"a minimum of +Infinity", [&](auto& s) { s.set_min(inf); }, 2, -9, 9, "2"},
        {"a maximum of -Infinity", [&](auto& s) { s.set_max(-inf); }, 2, -9, 9, "2"},
        {"no bounds, an infinity", [&](auto& s) { s.set_min(-inf); s.set_max(inf); s.set_value(inf); }, 2, -inf, inf, "2"},
        {"no bounds, a huge step", [&](auto& s) { s.set_max(inf); s.set_stepSize(1e308); s._onPlus(); s._onPlus(); },
         1e308, -9, inf, "1e+308"},
        {"400 decimals", [&](auto& s) { s.set_decimals(400); }, 2, -9, 9, "2"},
        {"a third with 400 decimals", [&](auto& s) { s.set_decimals(400); s.set_value(1.0 / 3); }, 1.0 / 3, -9, 9,
         "0.333333333333333"},
        {"a NaN step", [&](auto& s) { s.set_stepSize(nan); s._onPlus(); }, 3, -9, 9, "3"},
        {"an infinite step", [&](auto& s) { s.set_stepSize(-inf); s._onMinus(); }, 1, -9, 9, "1"},
        {"NaN by name", [&](auto& s) {
             // Setting the property by name must refuse NaN just as set_value does, or scripts of
             // names and values could get round the check.
             runtime::Reflect::setProperty(Value(std::static_pointer_cast<runtime::Object>(s.shared_from_this())), "value", Value(nan));
         }, 2, -9, 9, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = make<VorUINumericStepper>(0, 0, 1, 2, -9, 9);
        c.act(*s);
        EXPECT_EQ(s->value, c.value);
        EXPECT_EQ(s->min, c.min);
        EXPECT_EQ(s->max, c.max);
        EXPECT_EQ(s->text_field->text, c.shown);
        EXPECT_LE(s->decimals, VorUINumericStepper::MAX_DECIMALS);
        EXPECT_TRUE(std::isfinite(s->stepSize));
        // Comparisons with NaN are false, so this also fails if any of the three has become NaN.
        EXPECT_TRUE(s->min <= s->value && s->value <= s->max);
    }
    // At construction: a default that is no number starts at the minimum; a bound or a step
    // that is no number keeps the one before.
    auto made = make<VorUINumericStepper>(0, 0, nan, nan, 3, nan, 400);
    EXPECT_EQ(made->value, 3);
    EXPECT_EQ(made->max, 10);
    EXPECT_EQ(made->stepSize, 0);
    EXPECT_EQ(made->decimals, 15);
    EXPECT_EQ(made->text_field->text, "3");
}

TEST_F(VorUINumericStepperTest, ClicksBoundsEventsAndLayout) {
    auto s = add(make<VorUINumericStepper>(0, 0, 1, 0, 0, 2));
    state->events.clear();
    // From 0 with a maximum of 2, the three clicks give 1, 2 and 2. Each click adds two events, so
    // indices 4 and 5 belong to the one made at the bound.
    s->_onPlus();
    s->_onPlus();
    s->_onPlus();
    EXPECT_EQ(s->value, 2);
    ASSERT_EQ(state->events.size(), 6u) << "both events on every click, at the bound too";
    EXPECT_EQ(state->events[4], "click_numeric_stepper");
    EXPECT_EQ(state->events[5], "change_numeric_stepper");
    // The change event carries the value after clamping.
    EXPECT_EQ(state->datas[5].asFloat(), 2);
    s->_onMinus();
    EXPECT_EQ(s->value, 1);

    // A bound past the value moves it without an event.
    state->events.clear();
    s->set_min(1.5);
    EXPECT_EQ(s->value, 1.5);
    EXPECT_TRUE(state->events.empty());

    // Nothing reported with broadcasting off, by the stepper or its parts.
    s->broadcastToVorUI = false;
    s->_onPlus();
    // The flag is tested on the typing path as well as on the click before it, since each reports
    // its own pair of events.
    s->_onInputTextEvent("1", "input");
    EXPECT_TRUE(state->events.empty());
    EXPECT_FALSE(s->button_plus->broadcastToVorUI);
    EXPECT_FALSE(std::dynamic_pointer_cast<VorUIInputText>(s->text_field)->broadcastToVorUI);

    // Button sizes for a 12-pixel text widget.
    auto text = make<voruda::addons::ui::VorUIText>(0, 0, 30, std::string("1"));
    text->set_height(12);
    auto v = make<VorUINumericStepper>(0, 0, 1, 0, -9, 9, 0, VorUINumericStepper::STACK_VERTICAL, text);
    EXPECT_EQ(v->button_plus->get_width(), 7);
    EXPECT_EQ(v->button_minus->get_height(), 7);
    // The lower button ends level with the text: 12 - 7 puts it 5 pixels below the text's top.
    EXPECT_EQ(v->button_minus->y, text->y + text->get_height() - 7);
    // Changing the stack lays the buttons out again at once, with no frame in between. They now
    // sit side by side, starting at the text's right edge.
    v->set_stack(VorUINumericStepper::STACK_HORIZONTAL);
    EXPECT_EQ(v->button_plus->get_width(), 14);
    EXPECT_EQ(v->button_minus->x, v->button_plus->x + 14);
    EXPECT_EQ(v->button_plus->x, text->x + text->get_width());
    // An editable field moves the buttons by one pixel.
    EXPECT_EQ(s->button_plus->x, s->text_field->x + s->text_field->get_width() + 1);
    EXPECT_EQ(s->button_plus->y, s->text_field->y - 1);
}

TEST_F(VorUINumericStepperTest, ColourByNameAndDroppedStepperIsFreed) {
    auto s = make<VorUINumericStepper>();
    s->set_color(voruda::util::VorColor(0xFF112233u));
    // The colour is above the largest signed 32-bit number, so the expected value is cast to the
    // field's signed type before comparing.
    EXPECT_EQ(std::dynamic_pointer_cast<VorUIInputText>(s->text_field)->backgroundColor,
              static_cast<int32_t>(0xFF112233u));
    EXPECT_EQ(s->button_plus->color.value, static_cast<int32_t>(0xFF112233u));
    EXPECT_EQ(s->button_minus->color.value, static_cast<int32_t>(0xFF112233u));

    // The classes have to be registered before the lookup, because the result of find is used
    // without a check.
    voruda::addons::registerToolkitClasses();
    Value made = runtime::ClassRegistry::find("voruda.addons.ui.VorUINumericStepper")
                     ->create({Value(0), Value(0), Value(2), Value(3), Value(-9), Value(9)});
    ASSERT_TRUE(made.as<VorUINumericStepper>());
    EXPECT_EQ(made.as<VorUINumericStepper>()->value, 3);

    runtime::WeakRef<VorUINumericStepper> weak;
    {
        // Neither added to the state nor destroyed, so t is its only outside owner. If its
        // buttons, field or callbacks held a strong reference back to it, the weak one would not
        // expire after the block.
        auto t = make<VorUINumericStepper>();
        weak = t;
    }
    EXPECT_TRUE(weak.expired());
}

}  // namespace
