/*
 * Drives the gamepad manager with joystick events and whole game steps and checks the pads it
 * keeps. A button or axis event finds or makes the pad of its device and changes it at once; a
 * step moves the press states on and derives the buttons of triggers and axes from stored values.
 * Many checks therefore depend on how many steps have run since the event. Pads are kept twice, by
 * device id in _gamepads and by creation slot in _activeGamepads, with firstActive and lastActive
 * beside them. The last tests cover focus loss, unusual ids and destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/events/JoystickEvent.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "tests/support/Cost.h"
#include "tests/support/GameFixture.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadButton.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/gamepad/id/LogitechID.h"
#include "voruda/input/gamepad/id/WiiRemoteID.h"
#include "voruda/input/gamepad/id/XInputID.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogList.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogStateList.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogValueList.h"
#include "voruda/input/gamepad/lists/VorGamepadButtonList.h"
#include "voruda/input/gamepad/lists/VorGamepadMotionValueList.h"
#include "voruda/input/gamepad/lists/VorGamepadPointerValueList.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"
#include "voruda/input/gamepad/mappings/XInputMapping.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

using platform::events::JoystickEvent;
using runtime::Ref;
using voruda::VorG;
using voruda::input::VorInputState;
using voruda::input::gamepad::VorAnalogToDigitalMode;
using voruda::input::gamepad::VorGamepad;
using voruda::input::gamepad::VorGamepadAnalogStick;
using voruda::input::gamepad::VorGamepadDeadZoneMode;
using voruda::input::gamepad::VorGamepadManager;
using voruda::input::gamepad::VorGamepadModel;
using ID = voruda::input::gamepad::VorGamepadInputID;
namespace gid = voruda::input::gamepad::id;

namespace {

// The gamepad manager of a started game; joystick events go through the headless stage, and a
// step is one frame of the game.
struct VorGamepadManagerTest : testsupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        start();
        pads = VorG::gamepads;
        ASSERT_NE(pads, nullptr);
    }
    void TearDown() override {
        // The XInput ids are static and outlive a test, so they are reset here. The manager
        // reference is dropped before the game is taken down, so that the fixture does not keep it
        // alive past that.
        gid::XInputID::reset();
        pads = nullptr;
        GameFixture::TearDown();
    }
    void step() { frame(17); }
    // For a device being added, x carries the model code. For hat and ball events x and y are the
    // position, and axis events use the vector instead.
    void send(const std::string& type, int32_t device, int32_t id = 0, double x = 0, double y = 0,
              std::vector<double> axis = {}) {
        headless->joystick(type, device, id, x, y, std::move(axis));
    }
    void down(int32_t device, int32_t raw) { send(JoystickEvent::BUTTON_DOWN, device, raw); }
    void up(int32_t device, int32_t raw) { send(JoystickEvent::BUTTON_UP, device, raw); }
    void axes(int32_t device, std::vector<double> values) {
        send(JoystickEvent::AXIS_MOVE, device, 0, 0, 0, std::move(values));
    }
    void hat(int32_t device, double x, double y) { send(JoystickEvent::HAT_MOVE, device, 0, x, y); }
    // The state of the pad's button for a raw id, RELEASED when there is none.
    static int32_t state(const Ref<VorGamepad>& pad, int32_t raw) {
        // find is used because operator[] would insert an empty entry for the asked id and so
        // change the button counts that tests check.
        auto it = pad->buttons.find(raw);
        return it == pad->buttons.end() ? VorInputState::RELEASED : it->second->current;
    }

    Ref<VorGamepadManager> pads;
};

}  // namespace

TEST_F(VorGamepadManagerTest, TheInitMakesTheManagerAfterTheMouseAndItIsReachedByName) {
    auto& list = VorG::inputs->list;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2], Ref<voruda::input::IVorInputManager>(pads));
    voruda::registerEngineClasses();
    auto cls = runtime::ClassRegistry::find("voruda.VorG");
    ASSERT_NE(cls, nullptr);
    down(0, 2);
    auto byName = runtime::Reflect::getProperty(runtime::Value(cls), "gamepads");
    EXPECT_EQ(byName.as<VorGamepadManager>(), pads);
    EXPECT_EQ(runtime::Reflect::getProperty(byName, "numActiveGamepads").asInt(), 1);
    auto pad = runtime::Reflect::callMethod(byName, "getByID", {runtime::Value(0)});
    EXPECT_EQ(runtime::Reflect::getProperty(pad, "model").toString(), "VorGamepadModel.XINPUT");
    auto buttons = runtime::Reflect::getProperty(pad, "buttons").asArray();
    ASSERT_NE(buttons, nullptr);
    // Counted before any step: only the button named by the event exists so far, and steps add
    // buttons for the stick axes.
    EXPECT_EQ(buttons->items.size(), 1u);
    step();
    auto justPressed = runtime::Reflect::getProperty(pad, "justPressed");
    EXPECT_TRUE(runtime::Reflect::getProperty(justPressed, "X").asBool());
    EXPECT_FALSE(runtime::Reflect::getProperty(justPressed, "A").asBool());
    // A handler reached by name wants an event.
    EXPECT_THROW(runtime::Reflect::callMethod(byName, "handleHatMove", {runtime::Value(3)}), runtime::Exception);
}

TEST_F(VorGamepadManagerTest, DevicesTakeTheirIdSlotAndTheFirstFreeCreationSlot) {
    down(3, 0);
    ASSERT_EQ(pads->_gamepads.size(), 1u);
    auto pad3 = pads->_gamepads.at(3);
    ASSERT_NE(pad3, nullptr);
    EXPECT_EQ(pad3->id, 3);
    // getByID takes a creation slot, not a device id, while _gamepads is keyed by device id.
    // Device 3 came first and so sits in slot 0, and getByID(3) finds nothing.
    EXPECT_EQ(pads->getByID(0), pad3);
    EXPECT_EQ(pads->getByID(3), nullptr);
    EXPECT_EQ(pads->getByID(-1), nullptr);
    EXPECT_EQ(pads->get_numActiveGamepads(), 1);
    EXPECT_EQ(pads->firstActive, pad3);
    EXPECT_EQ(pads->lastActive, pad3);

    down(1, 0);
    auto pad1 = pads->_gamepads[1];
    EXPECT_EQ(pads->getByID(1), pad1);
    EXPECT_EQ(pads->lastActive, pad1);
    EXPECT_EQ(pads->firstActive, pad3);
    // Removing a pad that is neither leaves both; removing the first one clears it.
    send(JoystickEvent::DEVICE_REMOVED, 3);
    EXPECT_FALSE(pad3->connected);
    EXPECT_EQ(pads->getByID(0), nullptr);
    EXPECT_EQ(pads->firstActive, nullptr);
    EXPECT_EQ(pads->lastActive, pad1);
    // The removed pad leaves an empty slot instead of shortening the list, so pad1 keeps slot 1.
    ASSERT_EQ(pads->_activeGamepads.size(), 2u);
    // A new device fills the hole.
    send(JoystickEvent::DEVICE_ADDED, 5, 0, 0);
    auto pad5 = pads->_gamepads[5];
    EXPECT_EQ(pads->getByID(0), pad5);
    EXPECT_EQ(pads->_activeGamepads.size(), 2u);
    // The removal left firstActive empty and the next new device fills it, so it names pad5
    // although pad1 is older. Removing pad5 then empties both references; neither falls back to
    // pad1, which is still connected.
    EXPECT_EQ(pads->firstActive, pad5);
    EXPECT_EQ(pads->lastActive, pad5);
    send(JoystickEvent::DEVICE_REMOVED, 5);
    EXPECT_EQ(pads->lastActive, nullptr);
    EXPECT_EQ(pads->firstActive, nullptr);
    send(JoystickEvent::DEVICE_REMOVED, 1);
    EXPECT_EQ(pads->get_numActiveGamepads(), 0);
    // Removing a device without a pad changes nothing.
    send(JoystickEvent::DEVICE_REMOVED, 9);
    EXPECT_TRUE(pads->_gamepads.empty());

    // A device that comes back gets a fresh pad with fresh buttons.
    down(3, 4);
    auto again = pads->_gamepads[3];
    ASSERT_NE(again, nullptr);
    // The test still holds pad3, so its address cannot have been reused and the comparison does
    // prove a new pad.
    EXPECT_NE(again, pad3);
    EXPECT_TRUE(again->connected);
    EXPECT_EQ(again->buttons.size(), 1u);
}

// Device ids are whatever an event carries: large ones take no more room than small ones.
TEST_F(VorGamepadManagerTest, AnyDeviceIdConnectsAnswersAndDisconnects) {
    // The large ids are the point: an array indexed by device id would need 800 MB for id
    // 100000000 at eight bytes a slot, against the limit of 16 << 20 bytes, 16 MB, checked below.
    const int32_t ids[] = {100000000, 3, std::numeric_limits<int32_t>::max(), 0};
    std::vector<Ref<VorGamepad>> made;
    auto cost = testsupport::Cost::of([&] {
        for (int32_t id : ids) {
            down(id, gid::XInputID::A);
            made.push_back(pads->lastActive);
        }
        step();
    });
    // Where no peak was measured, the 0 lets this check pass.
    ASSERT_LT(cost.peakBytes.value_or(0), std::size_t{16} << 20);
    for (std::size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(made[i], nullptr);
        EXPECT_EQ(made[i]->id, ids[i]);
        EXPECT_EQ(pads->getByID(static_cast<int32_t>(i)), made[i]);  // creation order
        EXPECT_EQ(pads->createByID(ids[i]), made[i]);
    }
    EXPECT_EQ(pads->get_numActiveGamepads(), 4);
    // Ids come out in ascending order, not in order of creation, so the first active pad is device
    // 0, which was made last.
    EXPECT_EQ(pads->getActiveGamepadIDs(), (std::vector<int32_t>{0, 3, 100000000, 2147483647}));
    EXPECT_EQ(pads->getFirstActiveGamepad(), made[3]);
    EXPECT_TRUE(pads->anyJustPressed(ID::A));
    for (int32_t id : ids) send(JoystickEvent::DEVICE_REMOVED, id);
    EXPECT_EQ(pads->get_numActiveGamepads(), 0);
    for (const auto& pad : made) EXPECT_FALSE(pad->connected);
    step();
    EXPECT_FALSE(pads->anyInput());
}

// Halves round up: -0.5 gives 0 and XINPUT, 2.5 gives 3 and OUYA. Codes that name no model give
// UNKNOWN. The range has to be checked before converting to a 32-bit number: 4294967296 is 2^32
// and could wrap to 0, which is XINPUT, and converting NaN or infinity to an integer is undefined.
TEST_F(VorGamepadManagerTest, TheModelCodeOfADeviceIsRoundedToTheNearestWholeNumber) {
    const struct {
        double code;
        VorGamepadModel model;
    } table[] = {{0, VorGamepadModel::XINPUT},       {0.4, VorGamepadModel::XINPUT},
                 {-0.5, VorGamepadModel::XINPUT},    {1, VorGamepadModel::UNKNOWN},
                 {1.2, VorGamepadModel::UNKNOWN},    {1.6, VorGamepadModel::PS4},
                 {2.5, VorGamepadModel::OUYA},       {3, VorGamepadModel::OUYA},
                 {4, VorGamepadModel::MAYFLASH_WII_REMOTE}, {5, VorGamepadModel::WII_REMOTE},
                 {6, VorGamepadModel::UNKNOWN},      {-1, VorGamepadModel::UNKNOWN},
                 {4294967296.0, VorGamepadModel::UNKNOWN},
                 {std::numeric_limits<double>::quiet_NaN(), VorGamepadModel::UNKNOWN},
                 {std::numeric_limits<double>::infinity(), VorGamepadModel::UNKNOWN}};
    // Each row gets a device of its own, since a pad keeps the model it was made with. The ids
    // follow the rows, so device 3 has code 1 and device 5 has code 1.6; both are used again after
    // the loop.
    int32_t device = 0;
    for (const auto& row : table) {
        EXPECT_EQ(VorGamepadManager::getModelFromJoystick(row.code), row.model) << row.code;
        send(JoystickEvent::DEVICE_ADDED, device, 0, row.code);
        EXPECT_EQ(pads->_gamepads[device]->model, row.model) << row.code;
        EXPECT_EQ(pads->_gamepads[device]->detectedModel, row.model) << row.code;
        ++device;
    }
    // UNKNOWN reads through the XInput tables.
    EXPECT_NE(runtime::cast<voruda::input::gamepad::mappings::XInputMapping>(pads->_gamepads[3]->mapping), nullptr);
    // A later "deviceAdded" keeps the model and only moves lastActive; a pad made by another event
    // first keeps XINPUT.
    send(JoystickEvent::DEVICE_ADDED, 5, 0, 2);
    EXPECT_EQ(pads->_gamepads[5]->model, VorGamepadModel::PS4);
    EXPECT_EQ(pads->lastActive, pads->_gamepads[5]);
    down(20, 0);
    send(JoystickEvent::DEVICE_ADDED, 20, 0, 2);
    EXPECT_EQ(pads->_gamepads[20]->model, VorGamepadModel::XINPUT);
}

// Each hat axis is compared with its former value: leaving -1 or 1 releases that direction's
// button, and arriving there presses one. On x, -1 is left and 1 is right; on y, -1 is up and 1 is
// down. The event does this itself, so the states have changed before a step runs.
TEST_F(VorGamepadManagerTest, TheHatPressesAndReleasesTheDpadAtEventTime) {
    down(0, 0);
    auto pad = pads->_gamepads[0];
    const int32_t left = gid::XInputID::DPAD_LEFT, right = gid::XInputID::DPAD_RIGHT;
    const int32_t upRaw = gid::XInputID::DPAD_UP, downRaw = gid::XInputID::DPAD_DOWN;
    hat(0, -1, 0);
    EXPECT_EQ(state(pad, left), VorInputState::JUST_PRESSED);
    EXPECT_EQ(pad->hat->x, -1);
    step();
    step();
    EXPECT_EQ(state(pad, left), VorInputState::PRESSED);
    // Straight from -1 to 1: left released and right pressed in the same event.
    hat(0, 1, 0);
    EXPECT_EQ(state(pad, left), VorInputState::JUST_RELEASED);
    EXPECT_EQ(state(pad, right), VorInputState::JUST_PRESSED);
    // Released before any step saw it: the release is held back, so the next step sees it just
    // pressed and the one after just released.
    hat(0, 0, 0);
    EXPECT_EQ(state(pad, right), VorInputState::JUST_PRESSED);
    hat(0, 0, -1);
    EXPECT_EQ(state(pad, upRaw), VorInputState::JUST_PRESSED);
    hat(0, 0, 1);
    EXPECT_EQ(state(pad, upRaw), VorInputState::JUST_PRESSED);
    EXPECT_EQ(state(pad, downRaw), VorInputState::JUST_PRESSED);
    // Down and right are both just pressed in this step, though right has been let go. In the next
    // step down, still held, moves on to pressed, while the held-back releases of right and up
    // arrive.
    step();
    EXPECT_TRUE(pad->justPressed->get_DPAD_DOWN());
    EXPECT_TRUE(pad->justPressed->get_DPAD_RIGHT());
    step();
    EXPECT_TRUE(pad->pressed->get_DPAD_DOWN());
    EXPECT_EQ(state(pad, right), VorInputState::JUST_RELEASED);
    EXPECT_EQ(state(pad, upRaw), VorInputState::JUST_RELEASED);
    EXPECT_TRUE(pad->anyInput());
    // A value between releases the old one and presses nothing; no number changes nothing.
    hat(0, 0, 0.5);
    EXPECT_EQ(state(pad, downRaw), VorInputState::JUST_RELEASED);
    step();
    step();
    hat(0, 0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(state(pad, downRaw), VorInputState::RELEASED);
    EXPECT_EQ(state(pad, upRaw), VorInputState::RELEASED);

    // Beyond a global dead zone of 1.5 the hat stays at 0 and presses nothing.
    pads->globalDeadZone = 1.5;
    down(1, 0);
    auto other = pads->_gamepads[1];
    hat(1, -1, 1);
    EXPECT_EQ(other->hat->x, 0);
    EXPECT_EQ(other->hat->y, 0);
    EXPECT_EQ(state(other, left), VorInputState::RELEASED);
    EXPECT_EQ(state(other, downRaw), VorInputState::RELEASED);
}

TEST_F(VorGamepadManagerTest, BallValuesInsideTheDeadZoneAreStoredAsZero) {
    // The default dead zone is 0.15. A ball value equal to it is kept, so -0.15 stays, whereas an
    // axis value equal to it reads as 0. The ball counts as input without any button or axis.
    send(JoystickEvent::BALL_MOVE, 0, 0, 0.1, -0.15);
    auto pad = pads->_gamepads[0];
    EXPECT_EQ(pad->ball->x, 0);
    EXPECT_EQ(pad->ball->y, -0.15);
    send(JoystickEvent::BALL_MOVE, 0, 0, 0.15, 0);
    EXPECT_EQ(pad->ball->x, 0.15);
    EXPECT_TRUE(pad->anyInput());
}

TEST_F(VorGamepadManagerTest, TriggersAreRescaledAndHoldTheirButtonsFromTheNextStep) {
    // Left stick x, y, left trigger, right x, right y, right trigger, then two axes of no stick.
    axes(0, {0, 0, -1, 0, 0, 1, -1, 0});
    auto pad = pads->_gamepads[0];
    ASSERT_EQ(pad->axis.size(), 8u);
    // An axis outside the sticks is stored as (value + 1) / 2, which maps -1 to 1 onto 0 to 1: -1
    // becomes 0, 0 becomes 0.5 and 1 stays 1.
    EXPECT_EQ(pad->axis[2], 0);
    EXPECT_EQ(pad->axis[5], 1);
    EXPECT_EQ(pad->axis[6], 0);
    EXPECT_EQ(pad->axis[7], 0.5);
    EXPECT_TRUE(pad->axisActive);
    const int32_t rightTrigger = voruda::input::gamepad::mappings::XInputMapping::RIGHT_TRIGGER_FAKE;
    // The event only stores the trigger's value. The step derives the button from it, so the
    // button is untouched here and just pressed one step later. Stick directions differ: they are
    // pressed within the event.
    EXPECT_EQ(state(pad, rightTrigger), VorInputState::RELEASED);
    step();
    EXPECT_FALSE(pad->axisActive);
    EXPECT_EQ(state(pad, rightTrigger), VorInputState::JUST_PRESSED);
    EXPECT_TRUE(pad->justPressed->get_RIGHT_TRIGGER());
    EXPECT_EQ(pad->analog->value->get_RIGHT_TRIGGER(), 1);
    EXPECT_EQ(pad->analog->value->get_LEFT_TRIGGER(), 0);
    step();
    EXPECT_EQ(state(pad, rightTrigger), VorInputState::PRESSED);
    EXPECT_TRUE(pad->pressed->get_RIGHT_TRIGGER());
    EXPECT_TRUE(pads->anyPressed(ID::RIGHT_TRIGGER_FAKE));
    // Let go to rest (-1, rescaled to 0): just released for one step.
    axes(0, {0, 0, -1, 0, 0, -1, -1, 0});
    step();
    EXPECT_EQ(state(pad, rightTrigger), VorInputState::JUST_RELEASED);
    step();
    EXPECT_EQ(state(pad, rightTrigger), VorInputState::RELEASED);
}

TEST_F(VorGamepadManagerTest, EightAxesAtRestPressNoButtonOverSeveralSteps) {
    axes(0, {0, 0, -1, 0, 0, -1, 0, 0});
    auto pad = pads->_gamepads[0];
    // Axes 6 and 7 rest at 0, which is stored as 0.5 and lies beyond the dead zone of 0.15. They
    // belong to no stick or trigger, so they must press nothing. Axis buttons change in steps, and
    // one pressed by mistake would reach pressed only in the second step, hence several rounds.
    for (int i = 0; i < 4; ++i) {
        step();
        EXPECT_FALSE(pad->anyButton(VorInputState::PRESSED)) << "step " << i;
        EXPECT_FALSE(pad->pressed->get_BACK());
        EXPECT_FALSE(pad->pressed->get_START());
        EXPECT_EQ(pad->firstPressedRawID(), -1);
    }
    // Axes 6 and 7 are still stored, rescaled.
    EXPECT_EQ(pad->axis[6], 0.5);
    EXPECT_EQ(pad->axis[7], 0.5);
    // Infinite trigger values press nothing either.
    axes(0, {0, 0, std::numeric_limits<double>::infinity(), 0, 0, -1, 0, 0});
    step();
    EXPECT_FALSE(pad->anyButton(VorInputState::PRESSED));
}

TEST_F(VorGamepadManagerTest, StickCrossingsPressTheDirectionsInEachMode) {
    auto pad = pads->createByID(0);
    const int32_t leftDir = 23, rightDir = 24, downDir = 22;
    // The trigger axes, 2 and 5, are sent at their rest value of -1; a 0 there would read as a
    // half-pulled trigger.
    auto moveX = [&](double x) { axes(0, {x, 0, -1, 0, 0, -1}); };
    moveX(0.2);
    EXPECT_EQ(state(pad, rightDir), VorInputState::RELEASED);
    moveX(0.7);
    EXPECT_EQ(state(pad, rightDir), VorInputState::JUST_PRESSED);
    step();
    // Pressing again here would turn just pressed into pressed ahead of its step, so only a move
    // from below the threshold to beyond it may press.
    moveX(0.9);  // still beyond: no new press
    EXPECT_EQ(state(pad, rightDir), VorInputState::JUST_PRESSED);
    step();
    EXPECT_EQ(state(pad, rightDir), VorInputState::PRESSED);
    moveX(0.3);
    EXPECT_EQ(state(pad, rightDir), VorInputState::JUST_RELEASED);
    moveX(0.7);
    moveX(-0.8);  // back before a step saw it: the release is held back a step
    EXPECT_EQ(state(pad, rightDir), VorInputState::JUST_PRESSED);
    EXPECT_EQ(state(pad, leftDir), VorInputState::JUST_PRESSED);
    EXPECT_EQ(pad->checkStatus(ID::LEFT_STICK_DIGITAL_LEFT, VorInputState::JUST_PRESSED), true);
    moveX(0);
    // Positive y is down.
    axes(0, {0, 0.6, -1, 0, 0, -1});
    EXPECT_EQ(state(pad, downDir), VorInputState::JUST_PRESSED);
    axes(0, {0, 0, -1, 0, 0, -1});

    // Only analog: no direction is touched. Only digital: directions, and the values stay.
    auto analogOnly = runtime::make<VorGamepadAnalogStick>(0, 1, VorGamepadAnalogStick::settings(21, 22, 23, 24));
    // The mode is changed on a stick made for this test, so the mapping's former stick object
    // keeps its own.
    analogOnly->mode = VorAnalogToDigitalMode::ONLY_ANALOG;
    pad->mapping->leftStick = analogOnly;
    // Three steps let the held-back releases run out: just pressed, just released, released.
    step();
    step();
    step();
    moveX(0.9);
    EXPECT_EQ(state(pad, rightDir), VorInputState::RELEASED);
    EXPECT_EQ(pad->analog->value->get_LEFT_STICK_X(), 0.9);
    // The stick goes back to 0 before the mode changes, so that the next 0.9 is a crossing again;
    // staying at 0.9 would press nothing.
    moveX(0);
    analogOnly->mode = VorAnalogToDigitalMode::ONLY_DIGITAL;
    moveX(0.9);
    EXPECT_EQ(state(pad, rightDir), VorInputState::JUST_PRESSED);
    EXPECT_EQ(pad->analog->value->get_LEFT_STICK_X(), 0.9);
}

TEST_F(VorGamepadManagerTest, TheFirstAxisEventComparesWithZerosAndFlipsApply) {
    // Pushed past the threshold in the very event that makes the pad.
    axes(4, {0.9, -0.9, -1, 0, 0, -1});
    // A new pad has no former axis values, so they count as 0 and the first event already holds a
    // crossing. Negative y is up, so -0.9 presses 21.
    auto pad = pads->_gamepads[4];
    EXPECT_EQ(state(pad, 24), VorInputState::JUST_PRESSED);  // right
    EXPECT_EQ(state(pad, 21), VorInputState::JUST_PRESSED);  // up
    // PS Vita flips its vertical axes: pushed "down" reads up.
    auto vita = pads->createByID(6, VorGamepadModel::PSVITA);
    axes(6, {0, 0.9, 0, 0});
    // The flip has to come before the directions are worked out: 0.9 turns into -0.9 and presses
    // up (21), not down (22).
    EXPECT_EQ(state(vita, 21), VorInputState::JUST_PRESSED);
    EXPECT_EQ(vita->getAxisValue(1), -0.9);
    EXPECT_EQ(vita->analog->value->get_LEFT_STICK_Y(), -0.9);
}

TEST_F(VorGamepadManagerTest, DeadZonesIndependentCircularAndGlobal) {
    auto pad = pads->createByID(0);
    auto stick = pad->mapping->leftStick;
    auto values = [&](double x, double y) { axes(0, {x, y, -1, 0, 0, -1}); };
    values(0.1, 0.1);
    EXPECT_EQ(pad->getAnalogXAxisValue(stick), 0);
    EXPECT_EQ(pad->getAnalogYAxisValue(stick), 0);
    // No new axis event is sent: the stored values stay the same and the mode is applied as they
    // are read. CIRCULAR compares the length of both axes together, sqrt(0.1² + 0.1²) = 0.141,
    // with 0.15.
    pad->deadZoneMode = VorGamepadDeadZoneMode::CIRCULAR;
    EXPECT_EQ(pad->getAnalogXAxisValue(stick), 0);  // magnitude 0.141
    values(0.12, 0.12);
    EXPECT_EQ(pad->getAnalogXAxisValue(stick), 0.12);  // magnitude 0.170, unscaled
    EXPECT_EQ(pad->getAnalogYAxisValue(stick), 0.12);
    EXPECT_EQ(pads->anyMovedYAxis(stick), 0.12);
    // Taken singly, 0.12 lies within 0.15, so the same stored pair reads as 0 again.
    pad->deadZoneMode = VorGamepadDeadZoneMode::INDEPENDENT_AXES;
    EXPECT_EQ(pad->getAnalogXAxisValue(stick), 0);
    EXPECT_EQ(pads->anyMovedXAxis(stick), 0);
    // A value equal to the dead zone reads as 0 and leaves its axis button alone.
    values(0.15, 0.5);
    EXPECT_EQ(pad->getAxisRaw(0), 0);
    EXPECT_EQ(pad->getAnalogXAxisValue(stick), 0);
    EXPECT_EQ(pads->anyMovedYAxis(stick), 0.5);
    step();
    // Raw ids 15 and 16 are the buttons of axes 0 and 1, apart from the direction buttons 21 to
    // 24. Axis 0 at 0.15 does not exceed the dead zone, while axis 1 at 0.5 does.
    EXPECT_EQ(state(pad, 15), VorInputState::RELEASED);
    EXPECT_EQ(state(pad, 16), VorInputState::JUST_PRESSED);
    EXPECT_TRUE(pad->analog->justMoved->get_LEFT_STICK_Y());
    EXPECT_TRUE(pad->analog->justMoved->get_LEFT_STICK());  // x rests
    // The global dead zone wins over the pad's own while it is set.
    pads->globalDeadZone = 0.3;
    EXPECT_EQ(pad->get_deadZone(), 0.3);
    // The pad's own value is stored even while the global one hides it, and shows once that is
    // reset.
    pad->set_deadZone(0.2);
    EXPECT_EQ(pad->get_deadZone(), 0.3);
    pads->globalDeadZone.reset();
    EXPECT_EQ(pad->get_deadZone(), 0.2);
    EXPECT_EQ(pad->toString(), "(id: 0 | model: VorGamepadModel.XINPUT | deadZone: 0.2)");
}

TEST_F(VorGamepadManagerTest, ListsCompareExactlyAndTheQueriesSpanEveryPad) {
    down(2, gid::XInputID::A);
    auto pad = pads->_gamepads[2];
    EXPECT_EQ(pads->getFirstActiveGamepadID(), 2);
    step();
    // The just-pressed step: in justPressed only.
    EXPECT_TRUE(pad->justPressed->get_A());
    EXPECT_FALSE(pad->pressed->get_A());
    EXPECT_TRUE(pad->justPressed->get_ANY());
    EXPECT_FALSE(pad->pressed->get_ANY());
    EXPECT_FALSE(pads->anyPressed(ID::A));
    EXPECT_TRUE(pads->anyJustPressed(ID::A));
    EXPECT_TRUE(pads->anyButton());
    // The pad's anyPressed also accepts a button in its just-pressed step, unlike pads->anyPressed
    // above, which compares exactly. firstPressedRawID counts that step too.
    EXPECT_TRUE(pad->anyPressed({ID::B, ID::A}));
    EXPECT_FALSE(pad->anyPressed({}));
    EXPECT_FALSE(pad->anyPressed({ID::Y}));
    EXPECT_EQ(pad->firstPressedRawID(), 0);
    EXPECT_EQ(pad->firstJustPressedID(), ID::A);
    step();
    EXPECT_FALSE(pad->justPressed->get_A());
    EXPECT_TRUE(pad->pressed->get_A());
    EXPECT_TRUE(pads->anyPressed(ID::A));
    EXPECT_TRUE(pads->anyButton());

    down(0, gid::XInputID::B);
    std::vector<int32_t> seven{7};
    // The ids follow those already in the given list, ascending by device: 0 comes before 2
    // although device 2 connected first.
    auto ids = pads->getActiveGamepadIDs(seven);
    EXPECT_EQ(ids, (std::vector<int32_t>{7, 0, 2}));
    EXPECT_EQ(pads->getActiveGamepads().size(), 2u);
    EXPECT_EQ(pads->getFirstActiveGamepad(), pads->_gamepads[0]);
    up(2, gid::XInputID::A);
    step();
    EXPECT_TRUE(pad->justReleased->get_A());
    EXPECT_TRUE(pads->anyJustReleased(ID::A));
    EXPECT_TRUE(pad->justReleased->get_ANY());
    EXPECT_EQ(pad->firstJustReleasedRawID(), 0);
    step();
    EXPECT_FALSE(pad->justReleased->get_ANY());
    // An idle pad is no active pad, though it is still counted.
    up(0, gid::XInputID::B);
    // B has been down for two steps, so its release acts at once: the first step still sees just
    // released, and only the second leaves the pad idle.
    step();
    step();
    EXPECT_EQ(pads->getFirstActiveGamepad(), nullptr);
    EXPECT_EQ(pads->getFirstActiveGamepadID(), -1);
    EXPECT_FALSE(pads->anyInput());
    EXPECT_EQ(pads->get_numActiveGamepads(), 2);
    // An axis event that leaves only axis 3 moved is input.
    axes(0, {0, 0, -1, 0.4, 0, -1});
    EXPECT_TRUE(pads->anyInput());
}

TEST_F(VorGamepadManagerTest, LosingFocusReleasesAtOnceAndZeroesTheAxes) {
    down(0, gid::XInputID::A);
    axes(0, {0.5, 0, -1, 0, 0, 1});
    hat(0, 1, 0);
    auto pad = pads->_gamepads[0];
    step();
    step();
    headless->focus(false);
    // A normal release would leave just released for a step, while losing focus goes straight to
    // released. The axes keep their count of six, and 0 means untouched for the triggers too,
    // since stored values are already rescaled. Button objects are reset, not removed.
    EXPECT_EQ(state(pad, 0), VorInputState::RELEASED);
    EXPECT_EQ(state(pad, gid::XInputID::DPAD_RIGHT), VorInputState::RELEASED);
    EXPECT_EQ(pad->axis, std::vector<double>(6, 0.0));
    EXPECT_EQ(pad->hat->x, 0);
    EXPECT_FALSE(pad->anyInput());
    EXPECT_EQ(pad->buttons.count(0), 1u);
    headless->focus(true);
    EXPECT_FALSE(pad->anyInput());
    // The next axis event brings the value back.
    axes(0, {0, 0, -1, 0, 0, 1});
    EXPECT_EQ(pad->analog->value->get_RIGHT_TRIGGER(), 1);
}

TEST_F(VorGamepadManagerTest, LogitechGuideIsANegativeRawIdThatPressesAndAnswers) {
    // The pad is made with its model before the first button event, which would otherwise make it
    // as XINPUT and read these raw ids through another table.
    auto pad = pads->createByID(0, VorGamepadModel::LOGITECH);
    down(0, gid::LogitechID::LOGITECH);
    down(0, gid::LogitechID::TWO);
    EXPECT_EQ(state(pad, -5), VorInputState::JUST_PRESSED);
    step();
    EXPECT_TRUE(pad->justPressed->get_GUIDE());
    EXPECT_TRUE(pads->anyJustPressed(ID::GUIDE));
    // Buttons are walked in raw-id order: -5 comes first.
    EXPECT_EQ(pad->firstJustPressedRawID(), -5);
    EXPECT_EQ(pad->firstJustPressedID(), ID::GUIDE);
    step();
    EXPECT_TRUE(pad->pressed->get_GUIDE());
    EXPECT_TRUE(pad->checkStatusRaw(-5, VorInputState::PRESSED));
    // With the stick axes' buttons (20 to 23) the steps made.
    auto buttons = pad->get_buttons();
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(buttons[0]->ID, -5);
    EXPECT_EQ(buttons[1]->ID, 1);
    EXPECT_EQ(buttons[2]->ID, 20);
    up(0, -5);
    step();
    EXPECT_TRUE(pad->justReleased->get_GUIDE());
    // -1 still names no button.
    down(0, -1);
    // The queries answer -1 for no button, so no button may carry that id, while other negative
    // ids such as -5 can be used.
    EXPECT_EQ(pad->buttons.count(-1), 0u);
}

TEST_F(VorGamepadManagerTest, AWiiPadMadeWithoutAnAttachmentHasItsDpadStick) {
    auto pad = pads->createByID(0, VorGamepadModel::WII_REMOTE);
    EXPECT_EQ(pad->attachment, voruda::input::gamepad::VorGamepadAttachment::NONE);
    EXPECT_EQ(pad->mapping->leftStick, gid::WiiRemoteID::REMOTE_DPAD());
    // The remote's d-pad comes as axes 0 and 1: right presses the d-pad's right button.
    axes(0, {1, 0, 0, 0, 0});
    step();
    EXPECT_TRUE(pad->justPressed->get_DPAD_RIGHT());
    // Axes at rest hold nothing (the tilt axes 2 and 3 are motion, 4 drives no button).
    axes(0, {0, 0, 0, 0, 0});
    step();
    step();
    EXPECT_FALSE(pad->anyButton(VorInputState::PRESSED));
    // A nunchuk set later gives the stick and the Z button as left trigger.
    pad->set_attachment(voruda::input::gamepad::VorGamepadAttachment::WII_NUNCHUCK);
    EXPECT_EQ(pad->mapping->leftStick, gid::WiiRemoteID::LEFT_ANALOG_STICK());
    down(0, gid::WiiRemoteID::NUNCHUK_Z);
    // A button has no analog range of its own, so the trigger value is taken from its state: held
    // gives 1.
    EXPECT_EQ(pad->analog->value->get_LEFT_TRIGGER(), 1);
    EXPECT_EQ(pad->motion->get_isSupported(), true);
    // set_model keeps the attachment for the new mapping, and the buttons.
    pad->set_model(VorGamepadModel::MAYFLASH_WII_REMOTE);
    EXPECT_EQ(pad->mapping->attachment, voruda::input::gamepad::VorGamepadAttachment::WII_NUNCHUCK);
    // detectedModel records what the pad was made as and does not follow set_model.
    EXPECT_EQ(pad->detectedModel, VorGamepadModel::WII_REMOTE);
    EXPECT_EQ(pad->buttons.count(gid::WiiRemoteID::NUNCHUK_Z), 1u);
    EXPECT_TRUE(pad->pointer->get_isSupported());
}

TEST_F(VorGamepadManagerTest, NegativeDeviceIdsAreIgnored) {
    // Each kind of event, and createByID, must turn a negative device id away without making a
    // pad. getFirstActiveGamepadID answers -1 for no pad, so -1 cannot also be a device.
    down(-1, 0);
    up(-2, 0);
    axes(-1, {1, 1, 1});
    hat(-3, 1, 1);
    send(JoystickEvent::BALL_MOVE, -1, 0, 1, 1);
    send(JoystickEvent::DEVICE_ADDED, -4, 0, 2);
    send(JoystickEvent::DEVICE_REMOVED, -1);
    EXPECT_EQ(pads->createByID(-1), nullptr);
    EXPECT_TRUE(pads->_gamepads.empty());
    EXPECT_TRUE(pads->_activeGamepads.empty());
    EXPECT_EQ(pads->lastActive, nullptr);
    EXPECT_EQ(pads->firstActive, nullptr);
    step();
}

TEST_F(VorGamepadManagerTest, ADestroyedManagerIgnoresEventsAndADestroyedPadAnswersAsIdle) {
    down(0, gid::XInputID::A);
    axes(0, {0.8, 0, -1, 0, 0, 1});
    hat(0, -1, 0);
    auto pad = pads->_gamepads[0];
    step();
    // The game keeps running and events are still sent after this, so the manager has to turn them
    // away itself: neither an event nor createByID may make a pad again.
    pads->destroy();
    EXPECT_TRUE(pads->_gamepads.empty());
    EXPECT_TRUE(pads->_activeGamepads.empty());
    EXPECT_EQ(pads->firstActive, nullptr);
    EXPECT_EQ(pads->lastActive, nullptr);
    EXPECT_EQ(pads->getByID(0), nullptr);
    down(0, 1);
    down(3, 1);
    hat(0, 1, 0);
    send(JoystickEvent::DEVICE_ADDED, 1);
    EXPECT_TRUE(pads->_gamepads.empty());
    EXPECT_EQ(pads->createByID(2), nullptr);
    pads->destroy();  // twice is harmless
    step();

    // The pad a caller still holds answers as an idle pad.
    EXPECT_FALSE(pad->connected);
    // Destruction drops the pad's hat and its link to the manager, so queries have to answer
    // without them: false for states, -1 or NONE for the first button, 0 for axes.
    EXPECT_EQ(pad->getButton(0), nullptr);
    EXPECT_FALSE(pad->anyInput());
    EXPECT_FALSE(pad->anyButton());
    EXPECT_FALSE(pad->checkStatus(ID::A, VorInputState::PRESSED));
    EXPECT_FALSE(pad->pressed->get_A());
    EXPECT_FALSE(pad->justPressed->get_ANY());
    EXPECT_EQ(pad->firstPressedRawID(), -1);
    EXPECT_EQ(pad->firstPressedID(), ID::NONE);
    EXPECT_EQ(pad->getAxis(ID::LEFT_TRIGGER), 0);
    EXPECT_EQ(pad->analog->value->get_LEFT_STICK_X(), 0);
    EXPECT_FALSE(pad->analog->justMoved->get_LEFT_STICK());
    EXPECT_EQ(pad->hat, nullptr);
    EXPECT_EQ(pad->get_manager(), nullptr);
    // Calls on the destroyed pad must neither fail nor bring any input back, which the last check
    // confirms.
    pad->update();
    pad->reset();
    pad->handleAxisMove(0, 1, 0);
    pad->destroy();
    EXPECT_FALSE(pad->anyInput());
}
