/*
 * Provides the Wii Remote's numbers and the few rules that differ from the shared attachment
 * logic. The constant tables are gathered into one layout, which the constructor hands to the
 * base; the base then does the id lookups with it. What remains here is motion support, the
 * flipped axis and an early exit for the null axis before the base converts an axis to a button.
 * The motion and null axis rules read the current attachment, so their answers change when it
 * does.
 */
#include "voruda/input/gamepad/mappings/WiiRemoteMapping.h"

#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/id/WiiRemoteID.h"

namespace voruda::input::gamepad::mappings {

using ID = VorGamepadInputID;
using id::WiiRemoteID;

namespace {

// Rows that hold in both directions, one table per attachment.
constexpr VorGamepadMapping::Row kWiiRemoteMappingDefaultRows[] = {
    {WiiRemoteID::REMOTE_ONE, ID::X},
    {WiiRemoteID::REMOTE_TWO, ID::Y},
    {WiiRemoteID::REMOTE_A, ID::A},
    {WiiRemoteID::REMOTE_B, ID::B},
    {WiiRemoteID::REMOTE_PLUS, ID::START},
    {WiiRemoteID::REMOTE_MINUS, ID::BACK},
    {WiiRemoteID::REMOTE_HOME, ID::GUIDE},
    {WiiRemoteID::REMOTE_DPAD_UP, ID::DPAD_UP},
    {WiiRemoteID::REMOTE_DPAD_DOWN, ID::DPAD_DOWN},
    {WiiRemoteID::REMOTE_DPAD_LEFT, ID::DPAD_LEFT},
    {WiiRemoteID::REMOTE_DPAD_RIGHT, ID::DPAD_RIGHT},
};

// Besides the buttons the remote has alone, this adds C as the left shoulder and Z as the left
// trigger. Stick directions are not listed, because getRawNunchuk takes them from the stick
// itself.
constexpr VorGamepadMapping::Row kWiiRemoteMappingNunchukRows[] = {
    {WiiRemoteID::NUNCHUK_A, ID::A},
    {WiiRemoteID::NUNCHUK_B, ID::B},
    {WiiRemoteID::NUNCHUK_C, ID::LEFT_SHOULDER},
    {WiiRemoteID::NUNCHUK_Z, ID::LEFT_TRIGGER},
    {WiiRemoteID::NUNCHUK_ONE, ID::X},
    {WiiRemoteID::NUNCHUK_TWO, ID::Y},
    {WiiRemoteID::NUNCHUK_PLUS, ID::START},
    {WiiRemoteID::NUNCHUK_MINUS, ID::BACK},
    {WiiRemoteID::NUNCHUK_HOME, ID::GUIDE},
    {WiiRemoteID::NUNCHUK_DPAD_DOWN, ID::DPAD_DOWN},
    {WiiRemoteID::NUNCHUK_DPAD_UP, ID::DPAD_UP},
    {WiiRemoteID::NUNCHUK_DPAD_LEFT, ID::DPAD_LEFT},
    {WiiRemoteID::NUNCHUK_DPAD_RIGHT, ID::DPAD_RIGHT},
};

// The faces are crossed in pairs: raw CLASSIC_A gives the logical B, and asking for the raw id of
// the logical A gives CLASSIC_B. L and R become the triggers, while ZL and ZR become the
// shoulders. A raw id missing here is tried as a stick direction next.
constexpr VorGamepadMapping::Row kWiiRemoteMappingClassicRows[] = {
    {WiiRemoteID::CLASSIC_A, ID::B},
    {WiiRemoteID::CLASSIC_B, ID::A},
    {WiiRemoteID::CLASSIC_Y, ID::X},
    {WiiRemoteID::CLASSIC_X, ID::Y},
    {WiiRemoteID::CLASSIC_L, ID::LEFT_TRIGGER},
    {WiiRemoteID::CLASSIC_R, ID::RIGHT_TRIGGER},
    {WiiRemoteID::CLASSIC_ZL, ID::LEFT_SHOULDER},
    {WiiRemoteID::CLASSIC_ZR, ID::RIGHT_SHOULDER},
    {WiiRemoteID::CLASSIC_START, ID::START},
    {WiiRemoteID::CLASSIC_SELECT, ID::BACK},
    {WiiRemoteID::CLASSIC_HOME, ID::GUIDE},
    {WiiRemoteID::CLASSIC_ONE, ID::EXTRA_0},
    {WiiRemoteID::CLASSIC_TWO, ID::EXTRA_1},
    {WiiRemoteID::CLASSIC_DPAD_DOWN, ID::DPAD_DOWN},
    {WiiRemoteID::CLASSIC_DPAD_UP, ID::DPAD_UP},
    {WiiRemoteID::CLASSIC_DPAD_LEFT, ID::DPAD_LEFT},
    {WiiRemoteID::CLASSIC_DPAD_RIGHT, ID::DPAD_RIGHT},
};


// Tilt, alone and with a nunchuk.
constexpr VorGamepadMapping::Row kWiiRemoteMappingDefaultAxes[] = {
    {WiiRemoteID::REMOTE_TILT_PITCH, ID::TILT_PITCH},
    {WiiRemoteID::REMOTE_TILT_ROLL, ID::TILT_ROLL},
};

// getRawNunchuk searches these before the buttons, but getIDNunchuk does not read them, so a tilt
// axis index is not turned back into a tilt id.
constexpr VorGamepadMapping::Row kWiiRemoteMappingNunchukAxes[] = {
    {WiiRemoteID::NUNCHUK_TILT_PITCH, ID::TILT_PITCH},
    {WiiRemoteID::NUNCHUK_TILT_ROLL, ID::TILT_ROLL},
};

// With a nunchuk, checkForFakeAxis of LEFT_TRIGGER gives NUNCHUK_Z, the same raw id as its button
// row, and other ids give -1.
constexpr VorGamepadMapping::Row kWiiRemoteMappingNunchukFakeAxes[] = {
    {WiiRemoteID::NUNCHUK_Z, ID::LEFT_TRIGGER},
};

// Mappings keep a reference to this layout and its spans point at the arrays above, so all of them
// must have static lifetime. The empty classicFakeAxes makes checkForFakeAxis answer -1 with a
// classic controller.
constexpr WiiAttachmentLayout kWiiRemoteLayout{
    .defaultRows = kWiiRemoteMappingDefaultRows,
    .nunchukRows = kWiiRemoteMappingNunchukRows,
    .classicRows = kWiiRemoteMappingClassicRows,
    .defaultAxes = kWiiRemoteMappingDefaultAxes,
    .nunchukAxes = kWiiRemoteMappingNunchukAxes,
    .nunchukFakeAxes = kWiiRemoteMappingNunchukFakeAxes,
    .classicFakeAxes = {},
    .remoteDpadX = WiiRemoteID::REMOTE_DPAD_X,
    .remoteDpadY = WiiRemoteID::REMOTE_DPAD_Y,
    .leftStickFakeX = WiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_X,
    .leftStickFakeY = WiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_Y,
    .rightStickFakeX = WiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_X,
    .rightStickFakeY = WiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_Y,
};

}  // namespace

WiiRemoteMapping::WiiRemoteMapping() : WiiAttachmentMapping(kWiiRemoteLayout) {}

// The sticks are left alone on purpose of order: construct has already run set_attachment when an
// attachment was given, and assigning sticks here would overwrite its choice.
void WiiRemoteMapping::initValues() {
    supportsMotion = true;
}

// The tilt indices are separate constants for each attachment, so an index must be judged against
// the current one. With a classic controller no axis counts as motion, although supportsMotion
// stays true.
bool WiiRemoteMapping::isAxisForMotion(int32_t axisIndex) {
    switch (attachment) {
        case VorGamepadAttachment::NONE:
            return axisIndex == WiiRemoteID::REMOTE_TILT_PITCH || axisIndex == WiiRemoteID::REMOTE_TILT_ROLL;
        case VorGamepadAttachment::WII_NUNCHUCK:
            return axisIndex == WiiRemoteID::NUNCHUK_TILT_PITCH || axisIndex == WiiRemoteID::NUNCHUK_TILT_ROLL;
        default: return false;
    }
}

// The null axis is reported as flipped whatever the attachment is.
bool WiiRemoteMapping::isAxisFlipped(int32_t axisIndex) {
    return axisIndex == WiiRemoteID::REMOTE_NULL_AXIS;
}

// The remote's null axis drives no button, alone or with a nunchuk.
int32_t WiiRemoteMapping::axisIndexToRawID(int32_t axisIndex) {
    // This must come before the base call, since the base hands back an unmatched axis index
    // unchanged and that number would then pass for a button. With a classic controller the check
    // is skipped and the index goes straight to the base, where the left stick's x axis becomes
    // 20.
    if ((attachment == VorGamepadAttachment::NONE || attachment == VorGamepadAttachment::WII_NUNCHUCK) &&
        axisIndex == WiiRemoteID::REMOTE_NULL_AXIS)
        return -1;
    return WiiAttachmentMapping::axisIndexToRawID(axisIndex);
}

// The parent named here is VorGamepadMapping, so the template between the two has no description
// of its own. That is why addTableOperations registers the table methods on this class directly,
// along with its constructor.
runtime::ClassInfo& WiiRemoteMapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.mappings.WiiRemoteMapping", &VorGamepadMapping::staticClassInfo());
        i.addStatic("LEFT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(WiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_X); });
        i.addStatic("LEFT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(WiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_Y); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(WiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_X); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(WiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_Y); });
        addTableOperations<WiiRemoteMapping>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
