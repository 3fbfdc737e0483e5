#pragma once

#include <cstdint>

#include "voruda/input/gamepad/mappings/WiiAttachmentMapping.h"

namespace voruda::input::gamepad::id {
class WiiRemoteID;
}

namespace voruda::input::gamepad::mappings {

// The mapping of a Wii Remote (tables and sticks by attachment: see WiiAttachmentMapping). Alone
// it reports tilt (supportsMotion) and its d-pad is a digital-only stick; with a nunchuk the Z
// button stands for the left trigger; the classic controller's faces cross over.
class WiiRemoteMapping : public WiiAttachmentMapping<id::WiiRemoteID> {
    RUNTIME_CLASS(WiiRemoteMapping)

public:
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_X = 20;
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_Y = 21;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_X = 22;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_Y = 23;

    WiiRemoteMapping();

    void initValues() override;
    bool isAxisForMotion(int32_t axisIndex) override;
    bool isAxisFlipped(int32_t axisIndex) override;
    int32_t axisIndexToRawID(int32_t axisIndex) override;
};

}  // namespace voruda::input::gamepad::mappings
