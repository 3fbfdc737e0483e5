/*
 * Holds the state of one gamepad: buttons keyed by raw ID, axis values, hat and ball. The mapping
 * translates logical IDs to the raw IDs of the current model, so logical queries pass through it
 * while raw queries go straight to the stored state. Axis movement also reaches the buttons:
 * handleAxisMove turns stick directions into presses, and update does the same for stick and
 * trigger axes before it advances the buttons. Analog reads share one dead zone, which the manager
 * can override. construct must run first, because most methods use the mapping without checking
 * it.
 */
#include "voruda/input/gamepad/VorGamepad.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadButton.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogList.h"
#include "voruda/input/gamepad/lists/VorGamepadButtonList.h"
#include "voruda/input/gamepad/lists/VorGamepadMotionValueList.h"
#include "voruda/input/gamepad/lists/VorGamepadPointerValueList.h"
#include "voruda/input/gamepad/mappings/LogitechMapping.h"
#include "voruda/input/gamepad/mappings/MFiMapping.h"
#include "voruda/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "voruda/input/gamepad/mappings/OUYAMapping.h"
#include "voruda/input/gamepad/mappings/PS4Mapping.h"
#include "voruda/input/gamepad/mappings/PSVitaMapping.h"
#include "voruda/input/gamepad/mappings/WiiRemoteMapping.h"
#include "voruda/input/gamepad/mappings/XInputMapping.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorVector.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::input::gamepad {

using ID = VorGamepadInputID;
using mappings::VorGamepadMapping;
using runtime::Ref;

// Puts the pad in its starting state: connected, six axes at rest and a dead zone of 0.15. A
// missing model means XINPUT and a missing attachment means NONE.
void VorGamepad::construct(int32_t id_, const Ref<VorGamepadManager>& manager_,
                           std::optional<VorGamepadModel> model_,
                           std::optional<VorGamepadAttachment> attachment_) {
    buttons.clear();
    _deadZone = 0.15;
    axisActive = false;
    axis.assign(6, 0.0);
    ball = math::VorPoint::get(0, 0);
    hat = math::VorPoint::get(0, 0);
    deadZoneMode = VorGamepadDeadZoneMode::INDEPENDENT_AXES;
    id = id_;
    connected = true;
    manager = manager_;
    // The lists are given a reference to this pad, so they can be made just after the pad itself
    // exists as a managed object.
    auto self = selfAs<VorGamepad>();
    pressed = runtime::make<lists::VorGamepadButtonList>(VorInputState::PRESSED, self);
    justPressed = runtime::make<lists::VorGamepadButtonList>(VorInputState::JUST_PRESSED, self);
    justReleased = runtime::make<lists::VorGamepadButtonList>(VorInputState::JUST_RELEASED, self);
    analog = runtime::make<lists::VorGamepadAnalogList>(self);
    motion = runtime::make<lists::VorGamepadMotionValueList>(self);
    pointer = runtime::make<lists::VorGamepadPointerValueList>(self);
    // The attachment is kept before the mapping is made, so the mapping is made with it (the
    // Wii models take their sticks from it).
    attachment = attachment_.value_or(VorGamepadAttachment::NONE);
    set_model(model_.value_or(VorGamepadModel::XINPUT));
    // Remembers the model given at construction. A later set_model changes model but leaves this
    // one alone.
    detectedModel = model;
}

// Buttons are made on first use, so the map holds just the raw IDs that were asked for here. Null
// comes back for -1, the mark for no button, and after destroy, where making a button would refill
// the cleared map. Callers must check the result.
Ref<VorGamepadButton> VorGamepad::getButton(int32_t rawID) {
    if (rawID == -1 || _destroyed) return nullptr;
    auto& button = buttons[rawID];
    if (!button) button = runtime::make<VorGamepadButton>(rawID);
    return button;
}

double VorGamepad::applyAxisFlip(double value, int32_t axisID) {
    return mapping->isAxisFlipped(axisID) ? -value : value;
}

// A trigger's raw ID is compared with the axis index directly, so a trigger counts here when the
// mapping gives both the same number.
bool VorGamepad::drivesAxisButton(int32_t axisIndex) {
    if (isAxisForAnalogStick(axisIndex)) return true;
    return axisIndex == mapping->getRawID(ID::LEFT_TRIGGER) || axisIndex == mapping->getRawID(ID::RIGHT_TRIGGER);
}

// Advances the pad by one step: the axes press or release their buttons first, then the buttons
// themselves are updated. After destroy both collections are empty and the call does nothing.
void VorGamepad::update() {
    const std::size_t count = axis.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<int32_t>(i);
        const int32_t rawID = mapping->axisIndexToRawID(index);
        // Only stick and trigger axes hold buttons: any other axis rests at 0.5 once rescaled,
        // which would hold a real button down for good.
        if (rawID != -1 && drivesAxisButton(index)) {
            double value = std::fabs(axis[i]);
            if (mapping->isAxisFlipped(index)) value = -value;
            // A NaN or infinite axis value leaves the button in the state it had.
            if (std::isfinite(value)) {
                auto button = getButton(rawID);
                const double deadZone = get_deadZone();
                // The two comparisons are strict, so a value exactly on the dead zone changes
                // nothing. On an axis that isn't flipped, with a dead zone of 0.15, 0.2 presses,
                // 0.1 releases and 0.15 keeps the button as it is.
                if (button && value > deadZone)
                    button->press();
                else if (button && value < deadZone)
                    button->release();
            }
        }
        axisActive = false;
    }
    // Must follow the axis loop, so that buttons made or pressed there are part of the same
    // update.
    for (auto& [rawID, button] : buttons)
        if (button) button->update();
}

// Axis values are zeroed in place and the array keeps its length, so axis indexes stay valid. The
// hat and ball are checked because destroy gives them up.
void VorGamepad::reset() {
    for (auto& [rawID, button] : buttons)
        if (button) button->reset();
    for (double& value : axis) value = 0;
    if (hat) hat->set(0, 0);
    if (ball) ball->set(0, 0);
}

// The flag is set first so that getButton makes no new buttons from here on. The mapping is kept,
// so later queries by logical ID still work: they find no button and read axes as 0.
void VorGamepad::destroy() {
    _destroyed = true;
    connected = false;
    buttons.clear();
    axis.clear();
    manager.reset();
    // The points came from the pool in construct and go back to it here.
    hat = util::VorDestroyUtil::put(hat);
    ball = util::VorDestroyUtil::put(ball);
}

bool VorGamepad::checkStatus(int32_t id_, int32_t status) {
    return checkStatusRaw(mapping->getRawID(id_), status);
}

// Compares the exact state, so asking for PRESSED is false while the button is still JUST_PRESSED;
// anyPressed accepts both. A button that was never made matches no status, and find is used so
// that asking doesn't create it.
bool VorGamepad::checkStatusRaw(int32_t rawID, int32_t status) {
    auto it = buttons.find(rawID);
    return it != buttons.end() && it->second && it->second->current == status;
}

// Shared by the any... queries. With logical set, each entry is translated by the mapping first;
// otherwise it is taken as a raw ID. orJust lets JUST_PRESSED count as well, which the pressed
// queries need because a fresh press is also held. An empty list gives false, and IDs without a
// button are skipped.
bool VorGamepad::anyWithState(const IDArray& ids, bool logical, int32_t state, bool orJust) {
    for (int32_t entry : ids) {
        const int32_t rawID = logical ? mapping->getRawID(entry) : entry;
        auto it = buttons.find(rawID);
        if (it == buttons.end() || !it->second) continue;
        const int32_t current = it->second->current;
        if (current == state || (orJust && current == VorInputState::JUST_PRESSED)) return true;
    }
    return false;
}

bool VorGamepad::anyPressed(const IDArray& ids) {
    return anyWithState(ids, true, VorInputState::PRESSED, true);
}
bool VorGamepad::anyPressedRaw(const IDArray& rawIDs) {
    return anyWithState(rawIDs, false, VorInputState::PRESSED, true);
}
bool VorGamepad::anyJustPressed(const IDArray& ids) {
    return anyWithState(ids, true, VorInputState::JUST_PRESSED, false);
}
bool VorGamepad::anyJustPressedRaw(const IDArray& rawIDs) {
    return anyWithState(rawIDs, false, VorInputState::JUST_PRESSED, false);
}
bool VorGamepad::anyJustReleased(const IDArray& ids) {
    return anyWithState(ids, true, VorInputState::JUST_RELEASED, false);
}
bool VorGamepad::anyJustReleasedRaw(const IDArray& rawIDs) {
    return anyWithState(rawIDs, false, VorInputState::JUST_RELEASED, false);
}

// Returns the raw ID of the first match in the map's own iteration order, which isn't the order of
// pressing. The result is -1 when no button matches.
int32_t VorGamepad::firstRawWithState(int32_t state, bool orJust) const {
    for (const auto& [rawID, button] : buttons) {
        if (!button) continue;
        if (button->current == state || (orJust && button->current == VorInputState::JUST_PRESSED))
            return button->ID;
    }
    return -1;
}

// The logical variants translate the raw result, so when nothing matches the mapping is asked for
// the ID of -1.
int32_t VorGamepad::firstPressedID() { return mapping->getID(firstPressedRawID()); }
int32_t VorGamepad::firstPressedRawID() { return firstRawWithState(VorInputState::PRESSED, true); }
int32_t VorGamepad::firstJustPressedID() { return mapping->getID(firstJustPressedRawID()); }
int32_t VorGamepad::firstJustPressedRawID() { return firstRawWithState(VorInputState::JUST_PRESSED, false); }
int32_t VorGamepad::firstJustReleasedID() { return mapping->getID(firstJustReleasedRawID()); }
int32_t VorGamepad::firstJustReleasedRawID() { return firstRawWithState(VorInputState::JUST_RELEASED, false); }

// Some logical axes are backed by a button on certain models. For those the mapping returns the
// button's raw ID and the result is 1 while it is pressed, else 0. A result of -1 means a real
// axis, read with the dead zone applied.
double VorGamepad::getAxis(int32_t id_) {
    const int32_t fakeRawID = mapping->checkForFakeAxis(id_);
    if (fakeRawID == -1) {
        double value = getAxisRaw(mapping->getRawID(id_));
        // Asked with the logical id, as the tables are written for it.
        if (mapping->isAxisFlipped(id_)) value = -value;
        return value;
    }
    auto button = getButton(fakeRawID);
    return button && button->get_pressed() ? 1 : 0;
}

double VorGamepad::getAxisRaw(int32_t axisIndex) {
    const double value = getAxisValue(axisIndex);
    return std::fabs(value) > get_deadZone() ? value : 0;
}

// Either stick may be missing from a mapping, hence the null checks before its axes are compared.
bool VorGamepad::isAxisForAnalogStick(int32_t axisIndex) {
    const auto& left = mapping->leftStick;
    const auto& right = mapping->rightStick;
    return (left && (axisIndex == left->x || axisIndex == left->y)) ||
           (right && (axisIndex == right->x || axisIndex == right->y));
}

// Gives the stick itself where isAxisForAnalogStick gives a yes or no. The left stick wins if both
// claim the axis, and null means the axis belongs to neither.
VorGamepad::Stick VorGamepad::getAnalogStickByAxis(int32_t axisIndex) {
    const auto& left = mapping->leftStick;
    if (left && (axisIndex == left->x || axisIndex == left->y)) return left;
    const auto& right = mapping->rightStick;
    if (right && (axisIndex == right->x || axisIndex == right->y)) return right;
    return nullptr;
}

// The four stick readers differ in how the stick is named: by ID through the mapping, or as the
// stick itself. The Raw ones still apply the dead zone, and a missing stick reads 0.
double VorGamepad::getXAxis(int32_t stickID) { return getAnalogXAxisValue(mapping->getAnalogStick(stickID)); }
double VorGamepad::getXAxisRaw(const Stick& stick) { return getAnalogXAxisValue(stick); }
double VorGamepad::getYAxis(int32_t stickID) { return getAnalogYAxisValue(mapping->getAnalogStick(stickID)); }
double VorGamepad::getYAxisRaw(const Stick& stick) { return getAnalogYAxisValue(stick); }

bool VorGamepad::anyButton(int32_t state) {
    for (const auto& [rawID, button] : buttons)
        if (button && button->hasState(state)) return true;
    return false;
}

// Looks at the stored axis values without the dead zone, so even a drift of 0.01 counts as input.
bool VorGamepad::anyInput() {
    if (anyButton(VorInputState::PRESSED)) return true;
    // NaN counts as moved.
    for (double value : axis)
        if (value != 0) return true;
    if (ball && (ball->x != 0 || ball->y != 0)) return true;
    if (hat && (hat->x != 0 || hat->y != 0)) return true;
    return false;
}

// An index outside the array reads 0, which covers the -1 of an unmapped axis and the empty array
// after destroy. The flip is applied to stick axes alone; other axes come back as stored.
double VorGamepad::getAxisValue(int32_t axisIndex) {
    if (axisIndex < 0 || static_cast<std::size_t>(axisIndex) >= axis.size()) return 0;
    double value = axis[static_cast<std::size_t>(axisIndex)];
    if (isAxisForAnalogStick(axisIndex) && mapping->isAxisFlipped(axisIndex)) value = -value;
    return value;
}

// CIRCULAR judges the stick by both axes together, while the other modes judge this axis alone.
double VorGamepad::getAnalogXAxisValue(const Stick& stick) {
    if (!stick) return 0;
    return deadZoneMode == VorGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->x)
                                                            : getAnalogAxisValueIndependant(stick->x);
}

double VorGamepad::getAnalogYAxisValue(const Stick& stick) {
    if (!stick) return 0;
    return deadZoneMode == VorGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->y)
                                                            : getAnalogAxisValueIndependant(stick->y);
}

// The dead zone is tested against the stick's distance from its centre. With 0.15, a stick at
// (0.12, 0.12) has length about 0.17, so both axes pass, whereas the independent test would make
// both 0.
double VorGamepad::getAnalogAxisValueCircular(const Stick& stick, int32_t axisIndex) {
    if (!stick) return 0;
    auto vector = math::VorVector::get(getAxisValue(stick->x), getAxisValue(stick->y));
    const double length = vector->get_length();
    // The vector is pooled, so its length has to be read before it is given back.
    vector->put();
    return length > get_deadZone() ? getAxisValue(axisIndex) : 0;
}

// Tests one axis without regard to the other, so a stick at (0.5, 0.1) reads 0.5 and 0 with a dead
// zone of 0.15.
double VorGamepad::getAnalogAxisValueIndependant(int32_t axisIndex) {
    const double value = getAxisValue(axisIndex);
    return std::fabs(value) > get_deadZone() ? value : 0;
}

// Turns a change of a stick axis into presses and releases of its direction buttons. Both values
// are flipped alike, so that the crossing is judged in one orientation. Axes outside the sticks
// and sticks in ONLY_ANALOG mode press nothing here.
void VorGamepad::handleAxisMove(int32_t axisIndex, double newValue, double oldValue) {
    newValue = applyAxisFlip(newValue, axisIndex);
    oldValue = applyAxisFlip(oldValue, axisIndex);
    auto stick = getAnalogStickByAxis(axisIndex);
    if (!stick) return;
    if (stick->mode == VorAnalogToDigitalMode::ONLY_DIGITAL || stick->mode == VorAnalogToDigitalMode::BOTH) {
        // Both directions are checked for each move, since a fast swing can leave one side and
        // enter the other in a single change.
        handleAxisMoveSub(stick, axisIndex, newValue, oldValue, 1);
        handleAxisMoveSub(stick, axisIndex, newValue, oldValue, -1);
    }
}

// Handles one direction of one axis: sign 1 is right or down, -1 is left or up. It acts just when
// the value crosses the threshold, so a stick held past it isn't pressed again.
void VorGamepad::handleAxisMoveSub(const Stick& stick, int32_t axisIndex, double value, double oldValue,
                                   double sign) {
    if (!stick) return;
    // A value that is no number presses and releases nothing.
    if (!std::isfinite(value) || !std::isfinite(oldValue)) return;
    // Stays -1 when the axis isn't one of this stick's, and getButton then returns null.
    int32_t rawID = -1;
    if (axisIndex == stick->x)
        rawID = sign < 0 ? stick->rawLeft : stick->rawRight;
    else if (axisIndex == stick->y)
        rawID = sign < 0 ? stick->rawUp : stick->rawDown;
    const double threshold = stick->digitalThreshold;
    // Multiplying by the sign lets the same comparison serve both directions. With a threshold of
    // 0.5, a move from 0.8 to -0.9 gives -0.9 against 0.8 for sign 1, which releases right, and
    // 0.9 against -0.8 for sign -1, which presses left.
    const double v = sign * value;
    const double o = sign * oldValue;
    if (v > threshold && o <= threshold) {
        if (auto button = getButton(rawID)) button->press();
    } else if (v <= threshold && o > threshold) {
        if (auto button = getButton(rawID)) button->release();
    }
}

// Makes a mapping without installing it; set_model does that. A model without a case of its own,
// XINPUT included, gets the XInput mapping.
Ref<VorGamepadMapping> VorGamepad::createMappingForModel(VorGamepadModel model_) {
    const std::optional<VorGamepadAttachment> with = attachment;
    switch (model_) {
        case VorGamepadModel::LOGITECH: return runtime::make<mappings::LogitechMapping>(with);
        case VorGamepadModel::OUYA: return runtime::make<mappings::OUYAMapping>(with);
        case VorGamepadModel::PS4: return runtime::make<mappings::PS4Mapping>(with);
        case VorGamepadModel::PSVITA: return runtime::make<mappings::PSVitaMapping>(with);
        case VorGamepadModel::MAYFLASH_WII_REMOTE: return runtime::make<mappings::MayflashWiiRemoteMapping>(with);
        case VorGamepadModel::WII_REMOTE: return runtime::make<mappings::WiiRemoteMapping>(with);
        case VorGamepadModel::MFI: return runtime::make<mappings::MFiMapping>(with);
        default: return runtime::make<mappings::XInputMapping>(with);
    }
}

// Buttons are kept by raw ID and survive the change, but logical IDs are looked up through the new
// mapping from now on.
VorGamepadModel VorGamepad::set_model(VorGamepadModel value) {
    model = value;
    // Made with the pad's attachment, which reaches the mapping through its set_attachment.
    mapping = createMappingForModel(value);
    return value;
}

// The value is stored on the pad as well as in the mapping, so a mapping made by a later set_model
// starts with it too. No value means NONE.
VorGamepadAttachment VorGamepad::set_attachment(std::optional<VorGamepadAttachment> value) {
    attachment = value.value_or(VorGamepadAttachment::NONE);
    mapping->set_attachment(attachment);
    return attachment;
}

// The manager's global dead zone wins when it is set. The manager is held weakly, so once it is
// gone the pad's own value applies.
double VorGamepad::get_deadZone() {
    auto owner = manager.lock();
    return owner && owner->globalDeadZone ? *owner->globalDeadZone : _deadZone;
}

// Changes the pad's own value, which get_deadZone doesn't return while a global dead zone is set.
double VorGamepad::set_deadZone(double value) { return _deadZone = value; }

// Builds a new list on each call, so adding to it or removing from it doesn't affect the pad.
std::vector<Ref<VorGamepadButton>> VorGamepad::get_buttons() const {
    std::vector<Ref<VorGamepadButton>> out;
    out.reserve(buttons.size());
    for (const auto& [rawID, button] : buttons)
        if (button) out.push_back(button);
    return out;
}

std::string VorGamepad::toString() const {
    using util::LabelValuePair;
    auto owner = manager.lock();
    // Repeats the rule of get_deadZone, which can't be called here because it isn't const. The two
    // must be kept in step.
    const double deadZone = owner && owner->globalDeadZone ? *owner->globalDeadZone : _deadZone;
    return util::VorStringUtil::getDebugString({LabelValuePair::weak("id", runtime::Value(id)),
                                                LabelValuePair::weak("model", runtime::toValue(model)),
                                                LabelValuePair::weak("deadZone", runtime::Value(deadZone))});
}

runtime::ClassInfo& VorGamepad::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.VorGamepad", &runtime::Object::staticClassInfo());
        // The model and attachment are registered with their setters, because a change has to
        // reach the mapping and not just the field.
        runtime::ClassBuilder<VorGamepad>(i)
            .field("id", &VorGamepad::id)
            .property("model", &VorGamepad::get_model, &VorGamepad::set_model, &VorGamepad::model)
            .field("detectedModel", &VorGamepad::detectedModel)
            .field("connected", &VorGamepad::connected)
            .property("attachment", &VorGamepad::get_attachment, &VorGamepad::set_attachment,
                      &VorGamepad::attachment)
            .field("deadZoneMode", &VorGamepad::deadZoneMode)
            .field("pressed", &VorGamepad::pressed)
            .field("justPressed", &VorGamepad::justPressed)
            .field("justReleased", &VorGamepad::justReleased)
            .field("analog", &VorGamepad::analog)
            .field("motion", &VorGamepad::motion)
            .field("pointer", &VorGamepad::pointer)
            .field("hat", &VorGamepad::hat)
            .field("ball", &VorGamepad::ball)
            .field("axis", &VorGamepad::axis)
            .field("axisActive", &VorGamepad::axisActive)
            .field("_deadZone", &VorGamepad::_deadZone)
            .property("deadZone", &VorGamepad::get_deadZone, &VorGamepad::set_deadZone)
            .property("buttons", &VorGamepad::get_buttons)
            .method("getButton", &VorGamepad::getButton)
            .method("applyAxisFlip", &VorGamepad::applyAxisFlip)
            .method("update", &VorGamepad::update)
            .method("reset", &VorGamepad::reset)
            .method("destroy", &VorGamepad::destroy)
            .method("checkStatus", &VorGamepad::checkStatus)
            .method("checkStatusRaw", &VorGamepad::checkStatusRaw)
            .method("anyPressed", &VorGamepad::anyPressed)
            .method("anyPressedRaw", &VorGamepad::anyPressedRaw)
            .method("anyJustPressed", &VorGamepad::anyJustPressed)
            .method("anyJustPressedRaw", &VorGamepad::anyJustPressedRaw)
            .method("anyJustReleased", &VorGamepad::anyJustReleased)
            .method("anyJustReleasedRaw", &VorGamepad::anyJustReleasedRaw)
            .method("firstPressedID", &VorGamepad::firstPressedID)
            .method("firstPressedRawID", &VorGamepad::firstPressedRawID)
            .method("firstJustPressedID", &VorGamepad::firstJustPressedID)
            .method("firstJustPressedRawID", &VorGamepad::firstJustPressedRawID)
            .method("firstJustReleasedID", &VorGamepad::firstJustReleasedID)
            .method("firstJustReleasedRawID", &VorGamepad::firstJustReleasedRawID)
            .method("getAxis", &VorGamepad::getAxis)
            .method("getAxisRaw", &VorGamepad::getAxisRaw)
            .method("isAxisForAnalogStick", &VorGamepad::isAxisForAnalogStick)
            .method("getAnalogStickByAxis", &VorGamepad::getAnalogStickByAxis)
            .method("getXAxis", &VorGamepad::getXAxis)
            .method("getXAxisRaw", &VorGamepad::getXAxisRaw)
            .method("getYAxis", &VorGamepad::getYAxis)
            .method("getYAxisRaw", &VorGamepad::getYAxisRaw)
            .method("anyButton", &VorGamepad::anyButton)
            .method("anyInput", &VorGamepad::anyInput)
            .method("getAxisValue", &VorGamepad::getAxisValue)
            .method("getAnalogXAxisValue", &VorGamepad::getAnalogXAxisValue)
            .method("getAnalogYAxisValue", &VorGamepad::getAnalogYAxisValue)
            .method("getAnalogAxisValueCircular", &VorGamepad::getAnalogAxisValueCircular)
            .method("getAnalogAxisValueIndependant", &VorGamepad::getAnalogAxisValueIndependant)
            .method("handleAxisMove", &VorGamepad::handleAxisMove)
            .method("handleAxisMoveSub", &VorGamepad::handleAxisMoveSub)
            .method("createMappingForModel", &VorGamepad::createMappingForModel)
            .method("set_model", &VorGamepad::set_model)
            .method("set_attachment", &VorGamepad::set_attachment)
            .method("get_deadZone", &VorGamepad::get_deadZone)
            .method("set_deadZone", &VorGamepad::set_deadZone)
            .method("toString", &VorGamepad::toString)
            .constructor<int32_t, Ref<VorGamepadManager>, std::optional<VorGamepadModel>,
                         std::optional<VorGamepadAttachment>>();
        // The manager is held weakly; the mapping must be a mapping.
        i.addProperty("manager", [](runtime::Object& o) {
            // Reads as null once the manager no longer exists.
            return runtime::Value(static_cast<VorGamepad&>(o).manager.lock());
        }, [](runtime::Object& o, const runtime::Value& v) {
            static_cast<VorGamepad&>(o).manager = runtime::fromValue<Ref<VorGamepadManager>>(v);
        });
        i.addProperty("mapping", [](runtime::Object& o) {
            return runtime::Value(static_cast<VorGamepad&>(o).mapping);
        }, [](runtime::Object& o, const runtime::Value& v) {
            auto mapping = v.as<VorGamepadMapping>();
            // Null and objects of another type are refused, because the pad's methods use the
            // mapping without a null check.
            if (!mapping) throw runtime::Error("VorGamepad: a gamepad mapping is expected");
            // Replaces the mapping alone; model and attachment keep their values, and a later
            // set_model replaces this mapping again.
            static_cast<VorGamepad&>(o).mapping = mapping;
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad
