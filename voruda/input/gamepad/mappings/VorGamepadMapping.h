#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/input/gamepad/VorGamepadAttachment.h"
#include "voruda/input/gamepad/mappings/Manufacturer.h"

namespace voruda::input::gamepad {
class VorGamepadAnalogStick;
}

namespace voruda::input::gamepad::mappings {

// The dictionary of one controller model between the engine's logical ids (VorGamepadInputID)
// and the raw button numbers and axis indices its device reports, with the model's sticks.
// Lookups never fail: an id outside the tables answers NONE (-1), -1, null or false. The base
// knows no ids at all; every model derives from it directly.
class VorGamepadMapping : public runtime::Object {
    RUNTIME_CLASS(VorGamepadMapping)

public:
    // One row of a model's table: a raw id and the logical id it stands for.
    struct Row {
        int32_t raw;
        int32_t id;
    };

    // Attachment NONE (without the setter), no motion or pointer, then the attachment given
    // through the model's set_attachment, then the model's own initValues.
    void construct(std::optional<VorGamepadAttachment> attachment = std::nullopt);

    virtual void initValues() {}
    // LEFT_ANALOG_STICK gives leftStick, RIGHT_ANALOG_STICK rightStick, any other id null.
    runtime::Ref<VorGamepadAnalogStick> getAnalogStick(int32_t id);
    virtual int32_t getID(int32_t rawID);
    virtual int32_t getRawID(int32_t id);
    virtual bool isAxisForMotion(int32_t axisIndex);
    virtual bool isAxisFlipped(int32_t axisIndex);
    virtual int32_t axisIndexToRawID(int32_t axisIndex);
    virtual int32_t checkForFakeAxis(int32_t id);
    virtual VorGamepadAttachment set_attachment(VorGamepadAttachment value);
    VorGamepadAttachment get_attachment() const { return attachment; }

    bool supportsMotion = false;
    bool supportsPointer = false;
    runtime::Ref<VorGamepadAnalogStick> leftStick;
    runtime::Ref<VorGamepadAnalogStick> rightStick;
    VorGamepadAttachment attachment = VorGamepadAttachment::NONE;
    std::optional<Manufacturer> manufacturer;

protected:
    // The logical id of the first row with the raw id (NONE when none has it), and the raw id of
    // the first row with the logical id (-1 when none has it).
    static int32_t idOfRow(std::span<const Row> rows, int32_t rawID);
    static int32_t rawOfRow(std::span<const Row> rows, int32_t id);
    // The digital direction of one of this mapping's own sticks that the raw id names
    // (left up, down, left, right, then the right stick's), or NONE.
    int32_t getStickDirectionID(int32_t rawID) const;
    // The raw id of a logical stick direction on the given sticks (a model's shared ones), or -1.
    static int32_t getStickDirectionRawID(int32_t id, const runtime::Ref<VorGamepadAnalogStick>& left,
                                          const runtime::Ref<VorGamepadAnalogStick>& right);
    // The axis-to-button rule: this mapping's stick axes give the four fake ids in the order
    // left x, left y, right x, right y; -1 when the index is no stick axis.
    int32_t getStickAxisRawID(int32_t axisIndex, int32_t leftX, int32_t leftY, int32_t rightX,
                              int32_t rightY) const;
};

}  // namespace voruda::input::gamepad::mappings
