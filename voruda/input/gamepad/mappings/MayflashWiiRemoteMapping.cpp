#include "voruda/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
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

}  // namespace

void MayflashWiiRemoteMapping::initValues() {
    supportsPointer = true;
}

int32_t MayflashWiiRemoteMapping::getID(int32_t rawID) {
    switch (attachment) {
        case VorGamepadAttachment::WII_NUNCHUCK: return getIDNunchuk(rawID);
        case VorGamepadAttachment::WII_CLASSIC_CONTROLLER: return getIDClassicController(rawID);
        default: return getIDDefault(rawID);
    }
}

int32_t MayflashWiiRemoteMapping::getIDClassicController(int32_t rawID) {
    int32_t id = idOfRow(kMayflashWiiRemoteMappingClassicRows, rawID);
    return id != ID::NONE ? id : getStickDirectionID(rawID);
}

int32_t MayflashWiiRemoteMapping::getIDNunchuk(int32_t rawID) {
    return idOfRow(kMayflashWiiRemoteMappingNunchukRows, rawID);
}

int32_t MayflashWiiRemoteMapping::getIDDefault(int32_t rawID) {
    return idOfRow(kMayflashWiiRemoteMappingDefaultRows, rawID);
}

int32_t MayflashWiiRemoteMapping::getRawID(int32_t id) {
    switch (attachment) {
        case VorGamepadAttachment::WII_NUNCHUCK: return getRawNunchuk(id);
        case VorGamepadAttachment::WII_CLASSIC_CONTROLLER: return getRawClassicController(id);
        default: return getRawDefault(id);
    }
}

int32_t MayflashWiiRemoteMapping::getRawClassicController(int32_t id) {
    int32_t raw = rawOfRow(kMayflashWiiRemoteMappingClassicRows, id);
    return raw != -1 ? raw
                     : getStickDirectionRawID(id, MayflashWiiRemoteID::LEFT_ANALOG_STICK(), MayflashWiiRemoteID::RIGHT_ANALOG_STICK());
}

int32_t MayflashWiiRemoteMapping::getRawNunchuk(int32_t id) {
    if (id == ID::POINTER_X) return MayflashWiiRemoteID::NUNCHUK_POINTER_X;
    if (id == ID::POINTER_Y) return MayflashWiiRemoteID::NUNCHUK_POINTER_Y;
    int32_t raw = rawOfRow(kMayflashWiiRemoteMappingNunchukRows, id);
    // Only the left stick's directions, and only in this direction.
    return raw != -1 ? raw : getStickDirectionRawID(id, MayflashWiiRemoteID::LEFT_ANALOG_STICK(), nullptr);
}

int32_t MayflashWiiRemoteMapping::getRawDefault(int32_t id) {
    return rawOfRow(kMayflashWiiRemoteMappingDefaultRows, id);
}

int32_t MayflashWiiRemoteMapping::axisIndexToRawID(int32_t axisIndex) {
    const bool alone = attachment == VorGamepadAttachment::NONE;
    int32_t raw = getStickAxisRawID(axisIndex, alone ? REMOTE_DPAD_X : LEFT_ANALOG_STICK_FAKE_X,
                                    alone ? REMOTE_DPAD_Y : LEFT_ANALOG_STICK_FAKE_Y,
                                    RIGHT_ANALOG_STICK_FAKE_X, RIGHT_ANALOG_STICK_FAKE_Y);
    return raw != -1 ? raw : axisIndex;
}

int32_t MayflashWiiRemoteMapping::checkForFakeAxis(int32_t id) {
    if (attachment == VorGamepadAttachment::WII_NUNCHUCK && id == ID::LEFT_TRIGGER) return MayflashWiiRemoteID::NUNCHUK_Z;
    if (attachment == VorGamepadAttachment::WII_CLASSIC_CONTROLLER) {
        if (id == ID::LEFT_TRIGGER) return MayflashWiiRemoteID::LEFT_TRIGGER_FAKE;
        if (id == ID::RIGHT_TRIGGER) return MayflashWiiRemoteID::RIGHT_TRIGGER_FAKE;
    }
    return -1;
}

VorGamepadAttachment MayflashWiiRemoteMapping::set_attachment(VorGamepadAttachment value) {
    switch (value) {
        case VorGamepadAttachment::WII_NUNCHUCK:
            leftStick = MayflashWiiRemoteID::LEFT_ANALOG_STICK();
            rightStick = nullptr;
            break;
        case VorGamepadAttachment::WII_CLASSIC_CONTROLLER:
            leftStick = MayflashWiiRemoteID::LEFT_ANALOG_STICK();
            rightStick = MayflashWiiRemoteID::RIGHT_ANALOG_STICK();
            break;
        default:
            leftStick = MayflashWiiRemoteID::REMOTE_DPAD();
            rightStick = nullptr;
            break;
    }
    return VorGamepadMapping::set_attachment(value);
}

runtime::ClassInfo& MayflashWiiRemoteMapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.mappings.MayflashWiiRemoteMapping", &VorGamepadMapping::staticClassInfo());
        i.addStatic("REMOTE_DPAD_X", [] { return runtime::Value(MayflashWiiRemoteMapping::REMOTE_DPAD_X); });
        i.addStatic("REMOTE_DPAD_Y", [] { return runtime::Value(MayflashWiiRemoteMapping::REMOTE_DPAD_Y); });
        i.addStatic("LEFT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(MayflashWiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_X); });
        i.addStatic("LEFT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(MayflashWiiRemoteMapping::LEFT_ANALOG_STICK_FAKE_Y); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(MayflashWiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_X); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(MayflashWiiRemoteMapping::RIGHT_ANALOG_STICK_FAKE_Y); });
        runtime::ClassBuilder<MayflashWiiRemoteMapping>(i)
            .method("getIDClassicController", &MayflashWiiRemoteMapping::getIDClassicController)
            .method("getIDNunchuk", &MayflashWiiRemoteMapping::getIDNunchuk)
            .method("getIDDefault", &MayflashWiiRemoteMapping::getIDDefault)
            .method("getRawClassicController", &MayflashWiiRemoteMapping::getRawClassicController)
            .method("getRawNunchuk", &MayflashWiiRemoteMapping::getRawNunchuk)
            .method("getRawDefault", &MayflashWiiRemoteMapping::getRawDefault)
            .constructor<std::optional<VorGamepadAttachment>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
