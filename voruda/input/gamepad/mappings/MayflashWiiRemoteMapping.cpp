/*
 * Describes a Wii Remote behind a Mayflash adapter as data and leaves the lookups to
 * WiiAttachmentMapping. There is one button table for the bare remote, one for the nunchuk and one
 * for the classic controller, plus small axis tables, all gathered in a single layout that the
 * constructor hands to the base. Only the pointer flag is set in code. To change what a button
 * means, edit the row in the table of each attachment concerned.
 */
#include "voruda/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/id/MayflashWiiRemoteID.h"

namespace voruda::input::gamepad::mappings {

using ID = VorGamepadInputID;
using id::MayflashWiiRemoteID;

namespace {

// Rows that hold in both directions, one table per attachment.
constexpr VorGamepadMapping::Row kMayflashWiiRemoteMappingDefaultRows[] = {
    {MayflashWiiRemoteID::REMOTE_ONE, ID::X},
    {MayflashWiiRemoteID::REMOTE_TWO, ID::Y},
    {MayflashWiiRemoteID::REMOTE_A, ID::A},
    {MayflashWiiRemoteID::REMOTE_B, ID::B},
    {MayflashWiiRemoteID::REMOTE_MINUS, ID::BACK},
    {MayflashWiiRemoteID::REMOTE_PLUS, ID::START},
    {MayflashWiiRemoteID::REMOTE_HOME, ID::GUIDE},
    {MayflashWiiRemoteID::REMOTE_DPAD_UP, ID::DPAD_UP},
    {MayflashWiiRemoteID::REMOTE_DPAD_DOWN, ID::DPAD_DOWN},
    {MayflashWiiRemoteID::REMOTE_DPAD_LEFT, ID::DPAD_LEFT},
    {MayflashWiiRemoteID::REMOTE_DPAD_RIGHT, ID::DPAD_RIGHT},
};

// The nunchuk has raw ids of its own even for the buttons on the remote, so the default rows
// cannot be reused. Z and C fill the left trigger and left shoulder; no row gives a right shoulder
// or right trigger.
constexpr VorGamepadMapping::Row kMayflashWiiRemoteMappingNunchukRows[] = {
    {MayflashWiiRemoteID::NUNCHUK_ONE, ID::X},
    {MayflashWiiRemoteID::NUNCHUK_TWO, ID::Y},
    {MayflashWiiRemoteID::NUNCHUK_A, ID::A},
    {MayflashWiiRemoteID::NUNCHUK_B, ID::B},
    {MayflashWiiRemoteID::NUNCHUK_MINUS, ID::BACK},
    {MayflashWiiRemoteID::NUNCHUK_PLUS, ID::START},
    {MayflashWiiRemoteID::NUNCHUK_Z, ID::LEFT_TRIGGER},
    {MayflashWiiRemoteID::NUNCHUK_C, ID::LEFT_SHOULDER},
    {MayflashWiiRemoteID::NUNCHUK_HOME, ID::GUIDE},
    {MayflashWiiRemoteID::NUNCHUK_DPAD_DOWN, ID::DPAD_DOWN},
    {MayflashWiiRemoteID::NUNCHUK_DPAD_UP, ID::DPAD_UP},
    {MayflashWiiRemoteID::NUNCHUK_DPAD_LEFT, ID::DPAD_LEFT},
    {MayflashWiiRemoteID::NUNCHUK_DPAD_RIGHT, ID::DPAD_RIGHT},
};

// The face buttons cross over: classic B becomes logical A and classic A becomes B, with X and Y
// swapped in the same way. L and R are the triggers, which leaves ZL and ZR as the shoulders.
constexpr VorGamepadMapping::Row kMayflashWiiRemoteMappingClassicRows[] = {
    {MayflashWiiRemoteID::CLASSIC_Y, ID::X},
    {MayflashWiiRemoteID::CLASSIC_X, ID::Y},
    {MayflashWiiRemoteID::CLASSIC_B, ID::A},
    {MayflashWiiRemoteID::CLASSIC_A, ID::B},
    {MayflashWiiRemoteID::CLASSIC_L, ID::LEFT_TRIGGER},
    {MayflashWiiRemoteID::CLASSIC_R, ID::RIGHT_TRIGGER},
    {MayflashWiiRemoteID::CLASSIC_ZL, ID::LEFT_SHOULDER},
    {MayflashWiiRemoteID::CLASSIC_ZR, ID::RIGHT_SHOULDER},
    {MayflashWiiRemoteID::CLASSIC_SELECT, ID::BACK},
    {MayflashWiiRemoteID::CLASSIC_START, ID::START},
    {MayflashWiiRemoteID::CLASSIC_HOME, ID::GUIDE},
    {MayflashWiiRemoteID::CLASSIC_DPAD_DOWN, ID::DPAD_DOWN},
    {MayflashWiiRemoteID::CLASSIC_DPAD_UP, ID::DPAD_UP},
    {MayflashWiiRemoteID::CLASSIC_DPAD_LEFT, ID::DPAD_LEFT},
    {MayflashWiiRemoteID::CLASSIC_DPAD_RIGHT, ID::DPAD_RIGHT},
};


// The pointer, with a nunchuk.
constexpr VorGamepadMapping::Row kMayflashWiiRemoteMappingNunchukAxes[] = {
    {MayflashWiiRemoteID::NUNCHUK_POINTER_X, ID::POINTER_X},
    {MayflashWiiRemoteID::NUNCHUK_POINTER_Y, ID::POINTER_Y},
};

// Z is a plain button that also stands in for the trigger axis, so its logical id here must agree
// with its row in the nunchuk button table.
constexpr VorGamepadMapping::Row kMayflashWiiRemoteMappingNunchukFakeAxes[] = {
    {MayflashWiiRemoteID::NUNCHUK_Z, ID::LEFT_TRIGGER},
};

// These rows use separate fake raw ids, not CLASSIC_L and CLASSIC_R, which the button table
// already ties to the same two logical triggers.
constexpr VorGamepadMapping::Row kMayflashWiiRemoteMappingClassicFakeAxes[] = {
    {MayflashWiiRemoteID::LEFT_TRIGGER_FAKE, ID::LEFT_TRIGGER},
    {MayflashWiiRemoteID::RIGHT_TRIGGER_FAKE, ID::RIGHT_TRIGGER},
};

// Designated initializers must keep the order in which WiiAttachmentLayout declares its fields.
// The bare remote has no axis rows, hence the empty defaultAxes. The fake ids run from 16 and 17
// for the remote's d-pad axes to 18 to 21 for the sticks, with no number used twice.
constexpr WiiAttachmentLayout kMayflashWiiRemoteLayout{
    .defaultRows = kMayflashWiiRemoteMappingDefaultRows,
    .nunchukRows = kMayflashWiiRemoteMappingNunchukRows,
    .classicRows = kMayflashWiiRemoteMappingClassicRows,
    .defaultAxes = {},
    .nunchukAxes = kMayflashWiiRemoteMappingNunchukAxes,
    .nunchukFakeAxes = kMayflashWiiRemoteMappingNunchukFakeAxes,
    .classicFakeAxes = kMayflashWiiRemoteMappingClassicFakeAxes,
    .remoteDpadX = MayflashWiiRemoteMapping::REMOTE_DPAD_X,
    .remoteDpadY = MayflashWiiRemoteMapping::REMOTE_DPAD_Y,
    .leftStickFakeX = MayflashWiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_X,
    .leftStickFakeY = MayflashWiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_Y,
    .rightStickFakeX = MayflashWiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_X,
    .rightStickFakeY = MayflashWiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_Y,
};

}  // namespace

// The layout is a constant that lives as long as the program, so it outlives every mapping built
// from it.
MayflashWiiRemoteMapping::MayflashWiiRemoteMapping() : WiiAttachmentMapping(kMayflashWiiRemoteLayout) {}

// The flag is set whatever the attachment, although only the nunchuk layout has pointer rows.
// Unlike the mappings with fixed sticks, this one assigns no stick here, since the sticks depend
// on the attachment.
void MayflashWiiRemoteMapping::initValues() {
    supportsPointer = true;
}

runtime::ClassInfo& MayflashWiiRemoteMapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        // The runtime parent skips the C++ template base and names VorGamepadMapping directly;
        // addTableOperations below is therefore called with this class to register the table
        // operations on it.
        runtime::ClassInfo i("voruda.input.gamepad.mappings.MayflashWiiRemoteMapping", &VorGamepadMapping::staticClassInfo());
        i.addStatic("REMOTE_DPAD_X", [] { return runtime::Value(MayflashWiiRemoteMapping::REMOTE_DPAD_X); });
        i.addStatic("REMOTE_DPAD_Y", [] { return runtime::Value(MayflashWiiRemoteMapping::REMOTE_DPAD_Y); });
        i.addStatic("LEFT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(MayflashWiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_X); });
        i.addStatic("LEFT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(MayflashWiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_Y); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(MayflashWiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_X); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(MayflashWiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_Y); });
        addTableOperations<MayflashWiiRemoteMapping>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
