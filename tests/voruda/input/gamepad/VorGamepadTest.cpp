/*
 * Drives a gamepad object without hardware: the tests write axis values or press buttons directly,
 * step the pad with update(), and read the outcome back through its state lists, raw checks and
 * reflection. A changed axis reaches the button states at the next update(), and one further
 * update() ages a just-pressed state into a held one, so the number of steps between two checks
 * matters. The pad starts on the XInput model, whose mapping turns logical ids into raw button and
 * axis numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadButton.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogList.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogStateList.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogValueList.h"
#include "voruda/input/gamepad/lists/VorGamepadButtonList.h"
#include "voruda/input/gamepad/lists/VorGamepadMotionValueList.h"
#include "voruda/input/gamepad/lists/VorGamepadPointerValueList.h"
#include "voruda/input/gamepad/mappings/PS4Mapping.h"
#include "voruda/input/gamepad/mappings/XInputMapping.h"
#include "voruda/math/VorPoint.h"

using runtime::Ref;
using voruda::input::VorInputState;
using voruda::input::gamepad::VorGamepad;
using voruda::input::gamepad::VorGamepadManager;
using voruda::input::gamepad::VorGamepadModel;
using ID = voruda::input::gamepad::VorGamepadInputID;

namespace {

// A pad of its own manager, outside any stage.
struct VorGamepadTest : ::testing::Test {
    // Googletest builds a new fixture for each test, so presses, axes and a swapped mapping do not
    // carry over to the next one.
    void SetUp() override {
        manager = runtime::make<VorGamepadManager>();
        pad = manager->createByID(0);
    }
    // Axis values as the manager stores them; then one step.
    void setAxes(std::vector<double> values) { pad->axis = std::move(values); }

    Ref<VorGamepadManager> manager;
    Ref<VorGamepad> pad;
};

}  // namespace

TEST_F(VorGamepadTest, ANewPadIsIdle) {
    EXPECT_TRUE(pad->buttons.empty());
    // Six axes make 0 to 5 the valid indexes; the two getAxisValue checks below ask just outside
    // either end and get 0.
    EXPECT_EQ(pad->axis, std::vector<double>(6, 0.0));
    EXPECT_EQ(pad->get_deadZone(), 0.15);
    EXPECT_EQ(pad->deadZoneMode, voruda::input::gamepad::VorGamepadDeadZoneMode::INDEPENDENT_AXES);
    EXPECT_EQ(pad->model, VorGamepadModel::XINPUT);
    EXPECT_EQ(pad->detectedModel, VorGamepadModel::XINPUT);
    EXPECT_TRUE(pad->connected);
    EXPECT_FALSE(pad->anyInput());
    EXPECT_FALSE(pad->anyButton());
    // -1 stands for no button, since 0 is itself a valid raw id.
    EXPECT_EQ(pad->firstPressedRawID(), -1);
    EXPECT_EQ(pad->getAxis(ID::LEFT_TRIGGER), 0);
    EXPECT_EQ(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0);
    EXPECT_EQ(pad->getXAxis(ID::DPAD), 0);
    EXPECT_EQ(pad->getAxisValue(-1), 0);
    EXPECT_EQ(pad->getAxisValue(6), 0);
    EXPECT_FALSE(pad->pressed->get_ANY());
    EXPECT_FALSE(pad->justReleased->get_A());
    // On XInput there is no tilt or pointer, whatever the axes hold; the value list still reads
    // the pointer axis.
    setAxes({0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    // The axes sit at 0.5, well beyond the dead zone of 0.15, so these zeros come from the model
    // and not from the dead zone.
    EXPECT_EQ(pad->motion->get_TILT_PITCH(), 0);
    EXPECT_EQ(pad->motion->get_TILT_ROLL(), 0);
    EXPECT_EQ(pad->pointer->get_X(), 0);
    EXPECT_EQ(pad->pointer->get_Y(), 0);
    EXPECT_FALSE(pad->motion->get_isSupported());
    EXPECT_FALSE(pad->pointer->get_isSupported());
    EXPECT_EQ(pad->analog->value->get_POINTER_X(), 0);  // XInput has no pointer axis (-1)
}

TEST_F(VorGamepadTest, ButtonsComeIntoBeingOnFirstUse) {
    auto button = pad->getButton(5);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ID, 5);
    // The count is 1 although the id is 5, so the list's length says how many buttons were made,
    // not the highest id.
    EXPECT_EQ(pad->buttons.size(), 1u);
    EXPECT_EQ(pad->getButton(5), button);
    // A negative id gives null and must not add an entry, which the unchanged count confirms.
    EXPECT_EQ(pad->getButton(-1), nullptr);
    EXPECT_EQ(pad->buttons.size(), 1u);
    // Reflection hands the buttons out as a runtime array, and its entry must be the very same
    // object, not a copy.
    auto byName = runtime::Reflect::getProperty(runtime::Value(pad), "buttons").asArray();
    ASSERT_EQ(byName->items.size(), 1u);
    EXPECT_EQ(byName->items[0].as<voruda::input::gamepad::VorGamepadButton>(), button);
}

TEST_F(VorGamepadTest, HeldTriggerButtonsAndResetAndFakeAxes) {
    // Axis 2 is the left trigger on XInput, and 0.9 is beyond the dead zone, so update() presses
    // the button that stands in for it, raw 19.
    setAxes({0, 0, 0.9, 0, 0, 0});
    pad->update();
    const int32_t leftTrigger = voruda::input::gamepad::mappings::XInputMapping::LEFT_TRIGGER_FAKE;
    EXPECT_TRUE(pad->checkStatusRaw(leftTrigger, VorInputState::JUST_PRESSED));
    // The raw check compares the exact state: a button in its first step is JUST_PRESSED and does
    // not count as PRESSED.
    EXPECT_FALSE(pad->checkStatusRaw(leftTrigger, VorInputState::PRESSED));
    // The trigger property reads the fake id (22 -> raw 19), not the analog id (17 -> axis 2).
    EXPECT_TRUE(pad->justPressed->get_LEFT_TRIGGER());
    EXPECT_FALSE(pad->justPressed->check(ID::LEFT_TRIGGER));
    pad->update();
    EXPECT_TRUE(pad->pressed->get_LEFT_TRIGGER());
    EXPECT_EQ(pad->getAxis(ID::LEFT_TRIGGER), 0.9);
    // reset() clears the axis values as well as the states, and goes straight to RELEASED. The
    // step after it therefore reports no release.
    pad->reset();
    EXPECT_EQ(pad->getAxis(ID::LEFT_TRIGGER), 0);
    EXPECT_TRUE(pad->checkStatusRaw(leftTrigger, VorInputState::RELEASED));
    pad->update();
    EXPECT_FALSE(pad->justReleased->get_LEFT_TRIGGER());
    // An axis the mapping gives no button makes none.
    pad->set_model(VorGamepadModel::PSVITA);
    setAxes({0.9, 0.9, 0.9, 0.9});
    // The count already includes raw 19 from the XInput steps, and changing the model keeps it, so
    // a difference could only come from the new mapping.
    const auto before = pad->buttons.size();
    pad->update();
    EXPECT_EQ(pad->buttons.size(), before);
}

TEST_F(VorGamepadTest, SetModelSwapsTheMappingAndKeepsTheButtons) {
    // Raw 1 is B on XInput. The state belongs to the raw number, so after the model change the
    // same press is read as A.
    pad->getButton(1)->press();
    pad->set_model(VorGamepadModel::PS4);
    EXPECT_NE(runtime::cast<voruda::input::gamepad::mappings::PS4Mapping>(pad->mapping), nullptr);
    // detectedModel stays as it was, so the model first found is still known after an override.
    EXPECT_EQ(pad->detectedModel, VorGamepadModel::XINPUT);
    EXPECT_EQ(pad->buttons.size(), 1u);
    // Raw 1 is A on a PS4 controller.
    pad->update();
    EXPECT_TRUE(pad->justPressed->get_A());
    EXPECT_FALSE(pad->justPressed->get_B());
    // By name the model goes through its setter, and a mapping must be a mapping.
    runtime::Reflect::setProperty(runtime::Value(pad), "model", runtime::toValue(VorGamepadModel::OUYA));
    // The mapping's class shows that the write by name rebuilt the mapping as well as storing the
    // model.
    EXPECT_EQ(pad->mapping->classInfo().name(), "voruda.input.gamepad.mappings.OUYAMapping");
    EXPECT_THROW(runtime::Reflect::setProperty(runtime::Value(pad), "mapping", runtime::Value()), runtime::Exception);
}

TEST_F(VorGamepadTest, StickStateListsReadTheAxisButtons) {
    auto& justMoved = *pad->analog->justMoved;
    // x out and y out together: the stick just moved.
    setAxes({0.5, 0.5, 0, 0, 0, 0});
    pad->update();
    EXPECT_TRUE(justMoved.get_LEFT_STICK_X());
    EXPECT_TRUE(justMoved.get_LEFT_STICK());
    // With the axes unchanged, the second step turns both axis buttons from just pressed to held,
    // and the stick no longer counts as just moved.
    pad->update();
    EXPECT_FALSE(justMoved.get_LEFT_STICK());
    // Back in: just released.
    setAxes({0, 0, 0, 0, 0, 0});
    pad->update();
    EXPECT_TRUE(pad->analog->justReleased->get_LEFT_STICK());
    // This step ages the release away, so that the next part starts from a stick at rest.
    pad->update();
    // x just out while y was held out from an earlier step: false.
    setAxes({0, 0.5, 0, 0, 0, 0});
    pad->update();
    // The second step makes y held rather than just pressed before x joins it.
    pad->update();
    setAxes({0.5, 0.5, 0, 0, 0, 0});
    pad->update();
    EXPECT_TRUE(justMoved.get_LEFT_STICK_X());
    EXPECT_FALSE(justMoved.get_LEFT_STICK());
    EXPECT_FALSE(justMoved.get_RIGHT_STICK());
    // A mapping without a left stick answers false.
    pad->mapping->leftStick = nullptr;
    EXPECT_FALSE(justMoved.get_LEFT_STICK_X());
    EXPECT_FALSE(justMoved.get_LEFT_STICK());
}

TEST_F(VorGamepadTest, ListsOfAGonePadAnswerFalse) {
    // These references keep the two lists alive, but not the pad they read from.
    auto list = pad->pressed;
    auto values = pad->analog->value;
    // Raw 0 is A on XInput. Pressing it first means the false answers below do not come from a pad
    // that was idle anyway.
    pad->getButton(0)->press();
    pad = nullptr;
    manager->destroy();
    manager = nullptr;
    EXPECT_FALSE(list->get_ANY());
    EXPECT_FALSE(list->get_A());
    EXPECT_EQ(values->get_LEFT_TRIGGER(), 0);
}
