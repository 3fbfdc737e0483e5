/*
 * Answers lookups for a remote whose raw numbers change meaning with what is plugged into it.
 * getID and getRawID select one of three lookup methods from the current attachment, and those
 * search the tables of the model's layout, in places falling back on stick directions. Axis
 * lookups use the same layout together with the sticks that set_attachment has installed. The
 * attachment and the sticks must change together, so a change has to go through set_attachment and
 * not through the field.
 */
#include "voruda/input/gamepad/mappings/WiiAttachmentMapping.h"

#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/id/MayflashWiiRemoteID.h"
#include "voruda/input/gamepad/id/WiiRemoteID.h"

namespace voruda::input::gamepad::mappings {

using ID = VorGamepadInputID;

namespace {

// The one of three that the attachment picks: with a nunchuk, with a classic controller, alone.
template <class T>
T byAttachment(VorGamepadAttachment attachment, T nunchuk, T classic, T alone) {
    switch (attachment) {
        case VorGamepadAttachment::WII_NUNCHUCK:
            return nunchuk;
        case VorGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return classic;
        // NONE lands here, and so does any attachment value without a case of its own.
        default:
            return alone;
    }
}

}  // namespace

template <class IDs>
int32_t WiiAttachmentMapping<IDs>::getID(int32_t rawID) {
    using W = WiiAttachmentMapping<IDs>;
    // The three candidates are plain member functions of one type, so the choice is a pointer that
    // is then called on this object.
    auto table =
        byAttachment(attachment, &W::getIDNunchuk, &W::getIDClassicController, &W::getIDDefault);
    return (this->*table)(rawID);
}

template <class IDs>
int32_t WiiAttachmentMapping<IDs>::getIDClassicController(int32_t rawID) {
    // Buttons come first, so a number found in the table is not looked up as a stick direction.
    // The fallback reads this mapping's own sticks.
    int32_t id = idOfRow(layout_.classicRows, rawID);
    return id != ID::NONE ? id : getStickDirectionID(rawID);
}

template <class IDs>
int32_t WiiAttachmentMapping<IDs>::getIDNunchuk(int32_t rawID) {
    return idOfRow(layout_.nunchukRows, rawID);
}

template <class IDs>
int32_t WiiAttachmentMapping<IDs>::getIDDefault(int32_t rawID) {
    return idOfRow(layout_.defaultRows, rawID);
}

template <class IDs>
int32_t WiiAttachmentMapping<IDs>::getRawID(int32_t id) {
    using W = WiiAttachmentMapping<IDs>;
    auto table =
        byAttachment(attachment, &W::getRawNunchuk, &W::getRawClassicController, &W::getRawDefault);
    return (this->*table)(id);
}

template <class IDs>
int32_t WiiAttachmentMapping<IDs>::getRawClassicController(int32_t id) {
    int32_t raw = rawOfRow(layout_.classicRows, id);
    // The fallback takes the sticks from the model's id class, not from leftStick and rightStick.
    return raw != -1
               ? raw
               : getStickDirectionRawID(id, IDs::LEFT_ANALOG_STICK(), IDs::RIGHT_ANALOG_STICK());
}

template <class IDs>
int32_t WiiAttachmentMapping<IDs>::getRawNunchuk(int32_t id) {
    // Axes are searched before buttons, so an id present in both tables gives the axis index.
    int32_t raw = rawOfRow(layout_.nunchukAxes, id);
    if (raw == -1) raw = rawOfRow(layout_.nunchukRows, id);
    // Only the left stick's directions, and only in this direction.
    return raw != -1 ? raw : getStickDirectionRawID(id, IDs::LEFT_ANALOG_STICK(), nullptr);
}

template <class IDs>
int32_t WiiAttachmentMapping<IDs>::getRawDefault(int32_t id) {
    int32_t raw = rawOfRow(layout_.defaultAxes, id);
    return raw != -1 ? raw : rawOfRow(layout_.defaultRows, id);
}

template <class IDs>
int32_t WiiAttachmentMapping<IDs>::axisIndexToRawID(int32_t axisIndex) {
    // Alone, the left stick is the remote's d-pad, so its two axes must yield the d-pad's numbers
    // instead of the stick's fake ones.
    const bool alone = attachment == VorGamepadAttachment::NONE;
    int32_t raw = getStickAxisRawID(axisIndex, alone ? layout_.remoteDpadX : layout_.leftStickFakeX,
                                    alone ? layout_.remoteDpadY : layout_.leftStickFakeY,
                                    layout_.rightStickFakeX, layout_.rightStickFakeY);
    // An axis that belongs to no current stick comes back unchanged, not as -1.
    return raw != -1 ? raw : axisIndex;
}

template <class IDs>
int32_t WiiAttachmentMapping<IDs>::checkForFakeAxis(int32_t id) {
    // Alone the table is empty, so the answer is -1 for any id.
    return rawOfRow(byAttachment<std::span<const Row>>(attachment, layout_.nunchukFakeAxes,
                                                       layout_.classicFakeAxes, {}),
                    id);
}

template <class IDs>
VorGamepadAttachment WiiAttachmentMapping<IDs>::set_attachment(VorGamepadAttachment value) {
    // Both sticks are assigned in each case, so a right stick left over from a classic controller
    // is cleared when the attachment changes.
    switch (value) {
        case VorGamepadAttachment::WII_NUNCHUCK:
            leftStick = IDs::LEFT_ANALOG_STICK();
            rightStick = nullptr;
            break;
        case VorGamepadAttachment::WII_CLASSIC_CONTROLLER:
            leftStick = IDs::LEFT_ANALOG_STICK();
            rightStick = IDs::RIGHT_ANALOG_STICK();
            break;
        default:
            leftStick = IDs::REMOTE_DPAD();
            rightStick = nullptr;
            break;
    }
    return VorGamepadMapping::set_attachment(value);
}

// The template's bodies are in this source file, so a further id class needs its own line here or
// its mapping will not link.
template class WiiAttachmentMapping<id::WiiRemoteID>;
template class WiiAttachmentMapping<id::MayflashWiiRemoteID>;

}  // namespace voruda::input::gamepad::mappings
