/*
 * Feeds keyboard, gamepad button and analog stick events into a headless stage and checks how the
 * bindings built over those devices answer pressed, justPressed and justReleased. A test sends an
 * event, advances the game with step() where a state has to age, then queries the binding, which
 * looks at the current device state when asked. Held keys, pad buttons and axis values carry over
 * from one check to the next inside a test, so the order of events and steps is part of what is
 * tested. Equality, name lookup and reflective access are covered at the end.
 */
#include <gtest/gtest.h>

#include "platform/events/JoystickEvent.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/StickInput.h"
#include "voruda/addons/ui/VorMultiGamepad.h"
#include "voruda/addons/ui/VorMultiGamepadAnalogStick.h"
#include "voruda/addons/ui/VorMultiKey.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"
#include "voruda/input/keyboard/VorKey.h"

using platform::events::JoystickEvent;
using runtime::Ref;
using voruda::VorG;
using voruda::addons::ui::StickInput;
using voruda::addons::ui::VorBaseMultiInput;
using voruda::addons::ui::VorMultiGamepad;
using voruda::addons::ui::VorMultiGamepadAnalogStick;
using voruda::addons::ui::VorMultiKey;
using voruda::addons::ui::XY;
using voruda::input::gamepad::VorGamepad;
using Key = voruda::input::keyboard::VorKey;
using ID = voruda::input::gamepad::VorGamepadInputID;

namespace {

// Bindings over the started game's keyboard and the first pad the headless stage reports.
struct VorMultiInputTest : testsupport::ToolkitButtonFixture {
    using Arr = VorBaseMultiInput::IntArray;
    // Translates the logical id through the pad's own mapping, since the stage reports raw ids.
    // Evaluating pad() connects the device before the button event goes out.
    void padDown(int32_t id) {
        headless->joystick(JoystickEvent::BUTTON_DOWN, 0, pad()->mapping->getRawID(id));
    }
    void padUp(int32_t id) { headless->joystick(JoystickEvent::BUTTON_UP, 0, pad()->mapping->getRawID(id)); }
    // Sends a whole axis sample at once for device 0. The tests here vary the first value, the
    // left stick's X.
    void axes(std::vector<double> v) { headless->joystick(JoystickEvent::AXIS_MOVE, 0, 0, 0, 0, std::move(v)); }
    // Connects device 0 on first use and reuses slot 0 afterwards. The slot is read right after
    // the event, so the manager has to fill it while the event is being dispatched.
    Ref<VorGamepad> pad() {
        if (VorG::gamepads->_gamepads.empty() || !VorG::gamepads->_gamepads[0])
            headless->joystick(JoystickEvent::DEVICE_ADDED, 0, 0);
        return VorG::gamepads->_gamepads[0];
    }
};

}  // namespace

TEST_F(VorMultiInputTest, KeyBindingsApplyCombosAndForbiddens) {
    struct Case {
        const char* name;
        Arr combos, forbiddens;
        bool shiftHeld;
        bool justPressed;
    };
    const Arr shift = std::vector<int32_t>{Key::SHIFT};
    const Arr either = std::vector<int32_t>{Key::SHIFT, Key::CONTROL};
    // An empty array is not the same as nullopt: as combos it can never be satisfied, while as
    // forbiddens it blocks nothing.
    const Arr empty = std::vector<int32_t>{};
    const Case cases[] = {
        {"forbidden shift, tab alone", std::nullopt, shift, false, true},
        {"forbidden shift, shift held", std::nullopt, shift, true, false},
        {"combo shift, tab alone", shift, std::nullopt, false, false},
        {"combo shift, shift held", shift, std::nullopt, true, true},
        {"combo shift or control, shift held", either, std::nullopt, true, true},
        {"empty combo array never passes", empty, std::nullopt, true, false},
        {"empty forbidden array forbids nothing", std::nullopt, empty, true, true},
    };
    for (const auto& c : cases) {
        auto binding = runtime::make<VorMultiKey>(Key::TAB, c.combos, c.forbiddens);
        if (c.shiftHeld) headless->keyDown(Key::SHIFT);
        headless->keyDown(Key::TAB, '\t');
        // Checked before any step: for keys, pressed() is already true in the just-pressed state,
        // unlike the pad buttons tested further down.
        EXPECT_EQ(binding->justPressed(), c.justPressed) << c.name;
        EXPECT_EQ(binding->pressed(), c.justPressed) << c.name;
        // Two steps age Tab from just pressed to held, so justPressed() drops while pressed()
        // still follows the combo and forbidden verdict.
        step();
        step();
        EXPECT_FALSE(binding->justPressed()) << c.name;
        EXPECT_EQ(binding->pressed(), c.justPressed) << c.name << " (held)";
        // Both keys go up and settle before the next row; a Tab left held would not give that row
        // a fresh press.
        headless->keyUp(Key::TAB, '\t');
        headless->keyUp(Key::SHIFT);
        step();
        step();
    }
}

TEST_F(VorMultiInputTest, KeyReleaseIgnoresCombosButNotForbiddensAndADestroyedBindingHasNoSets) {
    auto combo = runtime::make<VorMultiKey>(Key::TAB, Arr(std::vector<int32_t>{Key::SHIFT}));
    auto forbid = runtime::make<VorMultiKey>(Key::TAB, std::nullopt, Arr(std::vector<int32_t>{Key::CONTROL}));
    headless->keyDown(Key::SHIFT);
    headless->keyDown(Key::TAB, '\t');
    EXPECT_TRUE(combo->justPressed());
    step();
    // Shift let go before Tab: the release still counts.
    headless->keyUp(Key::SHIFT);
    // Control goes down before Tab is released, so the forbidden key is active when forbid is
    // asked about the release.
    headless->keyDown(Key::CONTROL);
    headless->keyUp(Key::TAB, '\t');
    EXPECT_TRUE(combo->justReleased());
    EXPECT_FALSE(forbid->justReleased());
    step();
    step();
    EXPECT_FALSE(combo->justReleased());

    // Destroying clears both sets but keeps the key code, so the binding still answers for Tab.
    // Control is still held here and has no effect, because no forbidden set remains.
    combo->destroy();
    EXPECT_EQ(combo->input, Key::TAB);
    EXPECT_FALSE(combo->combos.has_value());
    EXPECT_FALSE(combo->forbiddens.has_value());
    headless->keyDown(Key::TAB, '\t');
    EXPECT_TRUE(combo->justPressed());  // no sets left: Tab alone passes
}

TEST_F(VorMultiInputTest, PadBindingsReadTheExactStateAndANullPadAnswersFalse) {
    // With a combo set there must be a pad to ask, so a null pad fails the check. The binding
    // without sets below has nothing to look up and passes.
    auto none = runtime::make<VorMultiGamepad>(nullptr, ID::A, Arr(std::vector<int32_t>{ID::B}));
    EXPECT_FALSE(none->justPressed());
    EXPECT_FALSE(none->pressed());
    EXPECT_FALSE(none->justReleased());
    EXPECT_FALSE(none->passCombosAndForbiddens());
    auto bare = runtime::make<VorMultiGamepad>(nullptr, ID::A);
    EXPECT_TRUE(bare->passCombosAndForbiddens());

    auto a = runtime::make<VorMultiGamepad>(pad(), ID::A);
    auto forbid = runtime::make<VorMultiGamepad>(pad(), ID::A, std::nullopt, Arr(std::vector<int32_t>{ID::B}));
    padDown(ID::A);
    EXPECT_TRUE(a->justPressed());
    EXPECT_FALSE(a->pressed());  // exact state: not pressed in the just-pressed step
    step();
    step();
    EXPECT_FALSE(a->justPressed());
    EXPECT_TRUE(a->pressed());
    // A is held by now, so the false answer comes from B, which is only just pressed: a forbidden
    // button counts from its first moment, not only once it is held.
    padDown(ID::B);
    EXPECT_FALSE(forbid->pressed());
    padUp(ID::A);
    EXPECT_TRUE(a->justReleased());
    EXPECT_FALSE(forbid->justReleased());

    // A destroyed pad answers as an idle one; a destroyed binding drops its pad.
    padDown(ID::A);
    // A has just gone down again, so a false answer below comes from the pad being destroyed and
    // not from an idle button.
    auto held = pad();
    held->destroy();
    EXPECT_FALSE(a->justPressed());
    a->destroy();
    EXPECT_EQ(a->gamepad, nullptr);
    EXPECT_FALSE(a->pressed());
}

TEST_F(VorMultiInputTest, StickBindingsTestTheDeadZoneStrictlyAndReleaseEitherDirection) {
    auto p = pad();
    p->set_deadZone(0.15);
    auto plus = runtime::make<VorMultiGamepadAnalogStick>(
        p, VorMultiGamepadAnalogStick::getStickInput("left_analog_stick_x_plus"));
    auto minus = runtime::make<VorMultiGamepadAnalogStick>(
        p, VorMultiGamepadAnalogStick::getStickInput("left_analog_stick_x_minus"));
    struct Case {
        double x;
        bool plusPressed, minusPressed;
    };
    // The threshold itself does not count: 0.15 against a dead zone of 0.15 presses neither
    // direction, 0.16 presses plus, and -0.9 lies beyond -0.15 and presses minus. No step is
    // needed, as pressed() follows the latest sample.
    for (const Case& c : {Case{0.15, false, false}, Case{0.16, true, false}, Case{-0.9, false, true}}) {
        axes({c.x, 0, -1, 0, 0, -1});
        EXPECT_EQ(plus->pressed(), c.plusPressed) << c.x;
        EXPECT_EQ(minus->pressed(), c.minusPressed) << c.x;
    }
    // Centres the stick and lets the movement from the loop settle, so the next push is a fresh
    // one.
    axes({0, 0, -1, 0, 0, -1});
    step();
    step();
    axes({0.9, 0, -1, 0, 0, -1});
    // Stick edges are checked one step after the sample, whereas button edges are checked straight
    // after the event.
    step();
    EXPECT_TRUE(plus->justPressed());
    EXPECT_FALSE(minus->justPressed());
    step();
    EXPECT_FALSE(plus->justPressed());
    EXPECT_TRUE(plus->pressed());
    // Back at 0 the axis has no sign left to tell the directions apart, so minus reports a release
    // although only plus was pushed.
    axes({0, 0, -1, 0, 0, -1});
    step();
    EXPECT_TRUE(plus->justReleased());
    EXPECT_TRUE(minus->justReleased());  // the direction is not tested

    // Only the two sticks answer.
    auto other = runtime::make<VorMultiGamepadAnalogStick>(p, runtime::make<StickInput>(ID::DPAD, XY::X, true));
    // 0.9 is far past the dead zone and presses plus in the same sample, so other stays false
    // because of its id.
    axes({0.9, 0, -1, 0, 0, -1});
    step();
    EXPECT_FALSE(other->pressed());
    EXPECT_FALSE(other->justPressed());
    EXPECT_TRUE(plus->pressed());
    plus->destroy();
    EXPECT_EQ(plus->sInput, nullptr);
    EXPECT_FALSE(plus->pressed());
}

TEST_F(VorMultiInputTest, EqualsTestsContainmentOneWayAndStickNamesAreLookedUpLowerCased) {
    auto keys = [](Arr combos) { return runtime::make<VorMultiKey>(Key::TAB, std::move(combos)); };
    const Arr shift = std::vector<int32_t>{Key::SHIFT};
    const Arr both = std::vector<int32_t>{Key::SHIFT, Key::CONTROL};
    // The receiver's combos must all occur in the argument's: Shift is in {Shift, Control}, but
    // Control is missing the other way round. Swapping the operands can therefore change the
    // answer.
    EXPECT_TRUE(keys(shift)->equals(keys(both)));
    EXPECT_FALSE(keys(both)->equals(keys(shift)));
    // Missing and empty sets are unequal, while two missing sets match.
    EXPECT_FALSE(keys(std::nullopt)->equals(keys(std::vector<int32_t>{})));
    EXPECT_TRUE(keys(std::nullopt)->equals(keys(std::nullopt)));
    EXPECT_FALSE(keys(std::nullopt)->equals(nullptr));
    EXPECT_FALSE(keys(std::nullopt)->equals(runtime::make<VorMultiKey>(Key::ENTER)));
    // The button carries the left stick's own id, so a shared id does not make bindings of
    // different classes equal, whichever side is asked.
    auto button = runtime::make<VorMultiGamepad>(nullptr, ID::LEFT_ANALOG_STICK);
    auto stick = runtime::make<VorMultiGamepadAnalogStick>(
        nullptr, VorMultiGamepadAnalogStick::getStickInput("left_analog_stick_y_plus"));
    EXPECT_FALSE(button->equals(stick));
    EXPECT_FALSE(stick->equals(button));

    auto upper = VorMultiGamepadAnalogStick::getStickInput("RIGHT_ANALOG_STICK_Y_MINUS");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->id, ID::RIGHT_ANALOG_STICK);
    EXPECT_EQ(upper->axis, XY::Y);
    EXPECT_FALSE(upper->positive);
    // A name without axis and direction matches no entry and yields null, so callers need to check
    // the result.
    EXPECT_EQ(VorMultiGamepadAnalogStick::getStickInput("left_analog_stick"), nullptr);

    // By name: the classes with their constructors, the record's fields, the enumeration.
    voruda::addons::registerToolkitClasses();
    auto cls = runtime::ClassRegistry::find("voruda.addons.ui.VorMultiKey");
    ASSERT_NE(cls, nullptr);
    // The key code alone is enough here; combos and forbiddens may be left out through the
    // reflective constructor too.
    runtime::Value made(cls->create({runtime::Value(Key::TAB)}));
    EXPECT_EQ(runtime::Reflect::getProperty(made, "input").asInt(), Key::TAB);
    auto record = runtime::Reflect::callMethod(
        runtime::Value(runtime::ClassRegistry::find("voruda.addons.ui.VorMultiGamepadAnalogStick")), "getStickInput",
        {runtime::Value("left_analog_stick_x_plus")});
    // Written as a plain number, so the test also pins the value that reflective callers see.
    EXPECT_EQ(runtime::Reflect::getProperty(record, "id").asInt(), 19);
    EXPECT_EQ(runtime::Reflect::getProperty(record, "axis").toString(), "X");
    EXPECT_TRUE(runtime::Reflect::getProperty(record, "positive").asBool());
    EXPECT_NE(runtime::ClassRegistry::findEnum("voruda.addons.ui.XY"), nullptr);
}
