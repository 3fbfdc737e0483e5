#pragma once

#include <cstdint>

#include "voruda/input/gamepad/mappings/WiiAttachmentMapping.h"

namespace voruda::input::gamepad::id {
class MayflashWiiRemoteID;
}

namespace voruda::input::gamepad::mappings {

// The mapping of a Wii Remote seen through a Mayflash adapter (tables and sticks by attachment:
// see WiiAttachmentMapping). It reports a pointer (supportsPointer); with a nunchuk the Z button
// stands for the left trigger, with a classic controller L and R stand for the two triggers.
class MayflashWiiRemoteMapping : public WiiAttachmentMapping<id::MayflashWiiRemoteID> {
    RUNTIME_CLASS(MayflashWiiRemoteMapping)

public:
    static constexpr int32_t REMOTE_DPAD_X = 16;
    static constexpr int32_t REMOTE_DPAD_Y = 17;
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_X = 18;
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_Y = 19;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_X = 20;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_Y = 21;

    MayflashWiiRemoteMapping();

    void initValues() override;
};

}  // namespace voruda::input::gamepad::mappings
