#pragma once

#include <cstdint>

#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::mappings {

// The mapping of a Wii Remote seen through a Mayflash adapter, whose numbers mean different buttons with each attachment: three
// pairs of tables, chosen by `attachment`, and sticks chosen in set_attachment (a mapping made
// without an attachment has none until then). It reports a pointer (supportsPointer); with a nunchuk the Z button stands for the left
// trigger, with a classic controller L and R stand for the two triggers.
class MayflashWiiRemoteMapping : public VorGamepadMapping {
    RUNTIME_CLASS(MayflashWiiRemoteMapping)

public:
    static constexpr int32_t REMOTE_DPAD_X = 16;
    static constexpr int32_t REMOTE_DPAD_Y = 17;
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_X = 18;
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_Y = 19;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_X = 20;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_Y = 21;

    void initValues() override;
    int32_t getID(int32_t rawID) override;
    int32_t getIDClassicController(int32_t rawID);
    int32_t getIDNunchuk(int32_t rawID);
    int32_t getIDDefault(int32_t rawID);
    int32_t getRawID(int32_t id) override;
    int32_t getRawClassicController(int32_t id);
    int32_t getRawNunchuk(int32_t id);
    int32_t getRawDefault(int32_t id);
    int32_t axisIndexToRawID(int32_t axisIndex) override;
    int32_t checkForFakeAxis(int32_t id) override;
    VorGamepadAttachment set_attachment(VorGamepadAttachment value) override;
};

}  // namespace voruda::input::gamepad::mappings
