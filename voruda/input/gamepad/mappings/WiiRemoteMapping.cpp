#include "voruda/input/gamepad/mappings/WiiRemoteMapping.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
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

}  // namespace

void WiiRemoteMapping::initValues() {
    supportsMotion = true;
}

int32_t WiiRemoteMapping::getID(int32_t rawID) {
    switch (attachment) {
        case VorGamepadAttachment::WII_NUNCHUCK: return getIDNunchuk(rawID);
        case VorGamepadAttachment::WII_CLASSIC_CONTROLLER: return getIDClassicController(rawID);
        default: return getIDDefault(rawID);
    }
}

int32_t WiiRemoteMapping::getIDClassicController(int32_t rawID) {
    int32_t id = idOfRow(kWiiRemoteMappingClassicRows, rawID);
    return id != ID::NONE ? id : getStickDirectionID(rawID);
}

int32_t WiiRemoteMapping::getIDNunchuk(int32_t rawID) {
    return idOfRow(kWiiRemoteMappingNunchukRows, rawID);
}

int32_t WiiRemoteMapping::getIDDefault(int32_t rawID) {
    return idOfRow(kWiiRemoteMappingDefaultRows, rawID);
}

int32_t WiiRemoteMapping::getRawID(int32_t id) {
    switch (attachment) {
        case VorGamepadAttachment::WII_NUNCHUCK: return getRawNunchuk(id);
        case VorGamepadAttachment::WII_CLASSIC_CONTROLLER: return getRawClassicController(id);
        default: return getRawDefault(id);
    }
}

int32_t WiiRemoteMapping::getRawClassicController(int32_t id) {
    int32_t raw = rawOfRow(kWiiRemoteMappingClassicRows, id);
    return raw != -1 ? raw
                     : getStickDirectionRawID(id, WiiRemoteID::LEFT_ANALOG_STICK(), WiiRemoteID::RIGHT_ANALOG_STICK());
}

int32_t WiiRemoteMapping::getRawNunchuk(int32_t id) {
    if (id == ID::TILT_PITCH) return WiiRemoteID::NUNCHUK_TILT_PITCH;
    if (id == ID::TILT_ROLL) return WiiRemoteID::NUNCHUK_TILT_ROLL;
    int32_t raw = rawOfRow(kWiiRemoteMappingNunchukRows, id);
    // Only the left stick's directions, and only in this direction.
    return raw != -1 ? raw : getStickDirectionRawID(id, WiiRemoteID::LEFT_ANALOG_STICK(), nullptr);
}

int32_t WiiRemoteMapping::getRawDefault(int32_t id) {
    if (id == ID::TILT_PITCH) return WiiRemoteID::REMOTE_TILT_PITCH;
    if (id == ID::TILT_ROLL) return WiiRemoteID::REMOTE_TILT_ROLL;
    return rawOfRow(kWiiRemoteMappingDefaultRows, id);
}

bool WiiRemoteMapping::isAxisForMotion(int32_t axisIndex) {
    switch (attachment) {
        case VorGamepadAttachment::NONE:
            return axisIndex == WiiRemoteID::REMOTE_TILT_PITCH || axisIndex == WiiRemoteID::REMOTE_TILT_ROLL;
        case VorGamepadAttachment::WII_NUNCHUCK:
            return axisIndex == WiiRemoteID::NUNCHUK_TILT_PITCH || axisIndex == WiiRemoteID::NUNCHUK_TILT_ROLL;
        default: return false;
    }
}

bool WiiRemoteMapping::isAxisFlipped(int32_t axisIndex) {
    return axisIndex == WiiRemoteID::REMOTE_NULL_AXIS;
}

int32_t WiiRemoteMapping::axisIndexToRawID(int32_t axisIndex) {
    if ((attachment == VorGamepadAttachment::NONE || attachment == VorGamepadAttachment::WII_NUNCHUCK) &&
        axisIndex == WiiRemoteID::REMOTE_NULL_AXIS)
        return -1;
    const bool alone = attachment == VorGamepadAttachment::NONE;
    int32_t raw = getStickAxisRawID(axisIndex, alone ? WiiRemoteID::REMOTE_DPAD_X : LEFT_ANALOG_STICK_FAKE_X,
                                    alone ? WiiRemoteID::REMOTE_DPAD_Y : LEFT_ANALOG_STICK_FAKE_Y,
                                    RIGHT_ANALOG_STICK_FAKE_X, RIGHT_ANALOG_STICK_FAKE_Y);
    return raw != -1 ? raw : axisIndex;
}

int32_t WiiRemoteMapping::checkForFakeAxis(int32_t id) {
    if (attachment == VorGamepadAttachment::WII_NUNCHUCK && id == ID::LEFT_TRIGGER) return WiiRemoteID::NUNCHUK_Z;
    return -1;
}

VorGamepadAttachment WiiRemoteMapping::set_attachment(VorGamepadAttachment value) {
    switch (value) {
        case VorGamepadAttachment::WII_NUNCHUCK:
            leftStick = WiiRemoteID::LEFT_ANALOG_STICK();
            rightStick = nullptr;
            break;
        case VorGamepadAttachment::WII_CLASSIC_CONTROLLER:
            leftStick = WiiRemoteID::LEFT_ANALOG_STICK();
            rightStick = WiiRemoteID::RIGHT_ANALOG_STICK();
            break;
        default:
            leftStick = WiiRemoteID::REMOTE_DPAD();
            rightStick = nullptr;
            break;
    }
    return VorGamepadMapping::set_attachment(value);
}

runtime::ClassInfo& WiiRemoteMapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.mappings.WiiRemoteMapping", &VorGamepadMapping::staticClassInfo());
        i.addStatic("LEFT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(WiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_X); });
        i.addStatic("LEFT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(WiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_Y); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(WiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_X); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(WiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_Y); });
        runtime::ClassBuilder<WiiRemoteMapping>(i)
            .method("getIDClassicController", &WiiRemoteMapping::getIDClassicController)
            .method("getIDNunchuk", &WiiRemoteMapping::getIDNunchuk)
            .method("getIDDefault", &WiiRemoteMapping::getIDDefault)
            .method("getRawClassicController", &WiiRemoteMapping::getRawClassicController)
            .method("getRawNunchuk", &WiiRemoteMapping::getRawNunchuk)
            .method("getRawDefault", &WiiRemoteMapping::getRawDefault)
            .constructor<std::optional<VorGamepadAttachment>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
