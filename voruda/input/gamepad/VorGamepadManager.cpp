/*
 * Turns the stage's joystick events into the state of one pad per device, and answers questions
 * about all the pads together. Events other than a removal go through createByID, which finds or
 * makes the device's pad; its buttons, axes, ball or hat then change at once, and update advances
 * the pads step by step. A pad sits both in a map by device id, which the queries over all pads
 * walk, and in a list of creation slots, so adding and removing must change both. construct starts
 * the listening, and destroy ends it and blocks the making of further pads.
 */
#include "voruda/input/gamepad/VorGamepadManager.h"

#include <cmath>

#include "platform/Lib.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/JoystickEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadButton.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::input::gamepad {

using platform::events::JoystickEvent;
using runtime::Ref;

namespace {

// Null when there is no current root or the root has no stage; construct then registers no
// listeners.
runtime::Ref<platform::display::Stage> gamepadManagerStage() {
    auto root = platform::Lib::get_current();
    return root ? root->get_stage() : nullptr;
}

}  // namespace

void VorGamepadManager::construct() {
    _activeGamepads.clear();
    _gamepads.clear();
    firstActive = lastActive = nullptr;
    globalDeadZone.reset();
    if (auto stage = gamepadManagerStage()) {
        // Held weakly, so the manager does not keep the stage alive, and remembered so that
        // destroy takes the listeners off this same stage even if the current one has changed.
        _stage = stage;
        listen(*stage, true);
    }
}

void VorGamepadManager::listen(platform::display::Stage& stage, bool add) {
    using Handler = void (VorGamepadManager::*)(JoystickEvent&);
    // One table serves both adding and removing, so a listener is taken off with exactly the type
    // and handler it was registered with.
    const std::pair<const char*, Handler> listeners[] = {
        {JoystickEvent::AXIS_MOVE, &VorGamepadManager::handleAxisMove},
        {JoystickEvent::BALL_MOVE, &VorGamepadManager::handleBallMove},
        {JoystickEvent::BUTTON_DOWN, &VorGamepadManager::handleButtonDownEvent},
        {JoystickEvent::BUTTON_UP, &VorGamepadManager::handleButtonUpEvent},
        {JoystickEvent::HAT_MOVE, &VorGamepadManager::handleHatMove},
        {JoystickEvent::DEVICE_REMOVED, &VorGamepadManager::handleDeviceRemoved},
        {JoystickEvent::DEVICE_ADDED, &VorGamepadManager::handleDeviceAdded},
    };
    for (const auto& [type, handler] : listeners) {
        if (add)
            stage.addEventListener<VorGamepadManager, JoystickEvent>(type, this, handler);
        else
            stage.removeEventListener<VorGamepadManager, JoystickEvent>(type, this, handler);
    }
}

Ref<VorGamepad> VorGamepadManager::findPad(int32_t deviceID) const {
    auto found = _gamepads.find(deviceID);
    return found == _gamepads.end() ? nullptr : found->second;
}

Ref<VorGamepad> VorGamepadManager::getByID(int32_t id) {
    // An index in range can still give null: once the pad in slot 0 of two is removed, getByID(0)
    // is null while getByID(1) still gives the second pad.
    if (id < 0 || static_cast<std::size_t>(id) >= _activeGamepads.size()) return nullptr;
    return _activeGamepads[static_cast<std::size_t>(id)];
}

void VorGamepadManager::removeByID(int32_t deviceID) {
    // This Ref keeps the pad object in existence after the map entry is erased, so the slots,
    // lastActive and firstActive can still be compared with it.
    auto pad = findPad(deviceID);
    if (!pad) return;
    util::VorDestroyUtil::destroy(pad);
    _gamepads.erase(deviceID);
    for (auto& slot : _activeGamepads)
        if (slot == pad) {
            // The slot is emptied rather than erased, so the other pads keep their indices for
            // getByID. A pad sits in one slot only, hence the break.
            slot = nullptr;
            break;
        }
    if (lastActive == pad) lastActive = nullptr;
    // firstActive is not handed to a remaining pad here. It stays null until the next createByID,
    // which gives it to whichever pad that call names.
    if (firstActive == pad) firstActive = nullptr;
}

Ref<VorGamepad> VorGamepadManager::createByID(int32_t deviceID, std::optional<VorGamepadModel> model) {
    // Negative ids name no device (the pads are indexed by it).
    if (_destroyed || deviceID < 0) return nullptr;
    auto pad = findPad(deviceID);
    // The model counts only at creation: a pad that an earlier event already made is returned as
    // it is, whatever model is passed.
    if (!pad) {
        pad = runtime::make<VorGamepad>(deviceID, selfAs<VorGamepadManager>(), model);
        _gamepads[deviceID] = pad;
        bool placed = false;
        // The first hole is filled before the list grows. With slots {P, null, Q} a new pad takes
        // index 1; with {P, Q} it is appended at index 2.
        for (auto& slot : _activeGamepads)
            if (!slot) {
                slot = pad;
                placed = true;
                break;
            }
        if (!placed) _activeGamepads.push_back(pad);
    }
    // Runs for pads that already existed too, so lastActive follows the device of the latest call,
    // button releases included.
    lastActive = pad;
    if (!firstActive) firstActive = pad;
    return pad;
}

std::vector<int32_t> VorGamepadManager::getActiveGamepadIDs(std::optional<std::vector<int32_t>> ids) {
    std::vector<int32_t> out = ids ? std::move(*ids) : std::vector<int32_t>{};
    // Active here means input right now, not presence in _activeGamepads. Ids already in the given
    // list are not checked for duplicates, so passing a result back in can repeat an id.
    for (const auto& [padID, pad] : _gamepads)
        if (pad && pad->anyInput()) out.push_back(pad->id);
    return out;
}

VorGamepadManager::Pads VorGamepadManager::getActiveGamepads(std::optional<Pads> pads) {
    // The parameter belongs to this call, so the grown list reaches the caller only as the return
    // value.
    Pads out = pads ? std::move(*pads) : Pads{};
    for (const auto& [padID, pad] : _gamepads)
        if (pad && pad->anyInput()) out.push_back(pad);
    return out;
}

int32_t VorGamepadManager::getFirstActiveGamepadID() {
    auto pad = getFirstActiveGamepad();
    return pad ? pad->id : -1;
}

Ref<VorGamepad> VorGamepadManager::getFirstActiveGamepad() {
    for (const auto& [padID, pad] : _gamepads)
        if (pad && pad->anyInput()) return pad;
    return nullptr;
}

bool VorGamepadManager::anyButton(int32_t state) {
    for (const auto& [padID, pad] : _gamepads)
        if (pad && pad->anyButton(state)) return true;
    return false;
}

bool VorGamepadManager::anyInput() {
    for (const auto& [padID, pad] : _gamepads)
        if (pad && pad->anyInput()) return true;
    return false;
}

bool VorGamepadManager::anyPressed(int32_t id) { return anyHasState(id, VorInputState::PRESSED); }
bool VorGamepadManager::anyJustPressed(int32_t id) { return anyHasState(id, VorInputState::JUST_PRESSED); }
bool VorGamepadManager::anyJustReleased(int32_t id) { return anyHasState(id, VorInputState::JUST_RELEASED); }

bool VorGamepadManager::anyHasState(int32_t id, int32_t state) {
    // The logical id is translated for each pad separately, because pads of different models may
    // report the same input under different raw ids.
    for (const auto& [padID, pad] : _gamepads)
        if (pad && pad->checkStatusRaw(pad->mapping->getRawID(id), state)) return true;
    return false;
}

// Gives the first non-zero value in device-id order, not the largest: with pads 0 and 1 at 0.2 and
// -0.9 the result is 0.2. The stick goes to each pad unchanged, without the translation that
// anyHasState does.
double VorGamepadManager::anyMovedXAxis(const Ref<VorGamepadAnalogStick>& stick) {
    for (const auto& [padID, pad] : _gamepads)
        if (pad) {
            const double value = pad->getAnalogXAxisValue(stick);
            if (value != 0) return value;
        }
    return 0;
}

double VorGamepadManager::anyMovedYAxis(const Ref<VorGamepadAnalogStick>& stick) {
    for (const auto& [padID, pad] : _gamepads)
        if (pad) {
            const double value = pad->getAnalogYAxisValue(stick);
            if (value != 0) return value;
        }
    return 0;
}

void VorGamepadManager::destroy() {
    // Every pad goes, from both arrays, and the listeners with them: nothing held here can reach
    // a destroyed pad, and events that still come change nothing.
    _destroyed = true;
    // Assigns into the existing entries and erases none, which keeps the walk valid; the map is
    // cleared only afterwards.
    for (auto& [padID, pad] : _gamepads) pad = util::VorDestroyUtil::destroy(pad);
    _gamepads.clear();
    _activeGamepads.clear();
    firstActive = nullptr;
    lastActive = nullptr;
    // The stage may be gone before the manager. lock then gives null, and there is nothing left to
    // unhook.
    if (auto stage = _stage.lock()) listen(*stage, false);
    _stage.reset();
}

void VorGamepadManager::reset() {
    for (const auto& [padID, pad] : _gamepads)
        if (pad) pad->reset();
}

VorGamepadModel VorGamepadManager::getModelFromJoystick(double value) {
    // Rounds to the nearest whole number, halves going up: 1.5 gives 2 and PS4, 1.4 gives 1 and
    // UNKNOWN, -0.5 gives 0 and XINPUT. NaN equals none of the codes and ends as UNKNOWN.
    const double code = std::floor(value + 0.5);
    if (code == 0) return VorGamepadModel::XINPUT;
    if (code == 2) return VorGamepadModel::PS4;
    if (code == 3) return VorGamepadModel::OUYA;
    if (code == 4) return VorGamepadModel::MAYFLASH_WII_REMOTE;
    if (code == 5) return VorGamepadModel::WII_REMOTE;
    return VorGamepadModel::UNKNOWN;
}

void VorGamepadManager::handleButtonDownEvent(JoystickEvent& event) { handleButtonDown(event.device, event.id); }

// rawID is the device's own number, not a VorGamepadInputID. The pad is made or becomes lastActive
// even when getButton gives null and nothing is pressed.
void VorGamepadManager::handleButtonDown(int32_t deviceID, int32_t rawID) {
    auto pad = createByID(deviceID);
    if (!pad) return;
    if (auto button = pad->getButton(rawID)) button->press();
}

void VorGamepadManager::handleButtonUpEvent(JoystickEvent& event) { handleButtonUp(event.device, event.id); }

// A release can be the first event heard from a device, for instance when the button went down
// before the listening began; it makes the pad just the same.
void VorGamepadManager::handleButtonUp(int32_t deviceID, int32_t rawID) {
    auto pad = createByID(deviceID);
    if (!pad) return;
    if (auto button = pad->getButton(rawID)) button->release();
}

void VorGamepadManager::handleAxisMove(JoystickEvent& event) {
    auto pad = createByID(event.device);
    if (!pad) return;
    // A reference, not a copy: it shows the previous event's values until pad->axis is replaced,
    // so that replacement must stay after the loop.
    const std::vector<double>& oldAxis = pad->axis;
    // The pad keeps a copy of the device's whole axis array, rescaled where it is no stick.
    std::vector<double> newAxis = event.axis;
    const std::size_t count = newAxis.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<int32_t>(i);
        const bool stickAxis = pad->isAxisForAnalogStick(index);
        const bool motionAxis = pad->mapping->isAxisForMotion(index);
        // A stick axis keeps its value and is passed to the pad along with the old one. An index
        // the old array did not have counts as coming from 0.
        if (stickAxis) {
            const double oldValue = i < oldAxis.size() ? oldAxis[i] : 0;
            pad->handleAxisMove(index, newAxis[i], oldValue);
        } else if (!motionAxis) {
            // Maps -1..1 to 0..1, so an axis that rests at -1 rests at 0 afterwards: -1 gives 0, 0
            // gives 0.5 and 1 gives 1. Motion axes keep their raw value.
            newAxis[i] = (newAxis[i] + 1) * 0.5;
        }
    }
    pad->axis = std::move(newAxis);
    pad->axisActive = true;
}

void VorGamepadManager::copyToPointWithDeadzone(const Ref<VorGamepad>& gamepad, const Ref<math::VorPoint>& point,
                                                JoystickEvent& event) {
    if (!gamepad || !point) return;
    const double deadZone = gamepad->get_deadZone();
    // Each axis is cut off on its own, not by the distance from the centre. With a dead zone of
    // 0.15 an x of 0.1 becomes 0, while 0.15 itself passes unscaled, since the test is strict.
    point->set_x(std::fabs(event.x) < deadZone ? 0 : event.x);
    point->set_y(std::fabs(event.y) < deadZone ? 0 : event.y);
}

void VorGamepadManager::handleBallMove(JoystickEvent& event) {
    auto pad = createByID(event.device);
    if (pad) copyToPointWithDeadzone(pad, pad->ball, event);
}

void VorGamepadManager::handleHatMove(JoystickEvent& event) {
    auto pad = createByID(event.device);
    if (!pad || !pad->hat) return;
    // Read before the copy below overwrites the hat, because the button changes come from
    // comparing old and new. x and y are checked separately, so (1, -1) holds right and up
    // together.
    const double oldX = pad->hat->x;
    const double oldY = pad->hat->y;
    copyToPointWithDeadzone(pad, pad->hat, event);
    checkDpadAxisChange(event.device, oldX, pad->hat->x, VorGamepadInputID::DPAD_LEFT, VorGamepadInputID::DPAD_RIGHT);
    checkDpadAxisChange(event.device, oldY, pad->hat->y, VorGamepadInputID::DPAD_UP, VorGamepadInputID::DPAD_DOWN);
}

void VorGamepadManager::checkDpadAxisChange(int32_t deviceID, double oldValue, double newValue, int32_t negativeID,
                                            int32_t positiveID) {
    // Treats one hat axis as two opposite buttons. Going from -1 straight to 1 releases the
    // negative button and then presses the positive one; going from 1 to 0 only releases. An
    // unchanged value stops here, so a repeated event does not press a held button again.
    if (oldValue == newValue) return;
    auto pad = createByID(deviceID);
    if (!pad) return;
    const int32_t negativeRawID = pad->mapping->getRawID(negativeID);
    const int32_t positiveRawID = pad->mapping->getRawID(positiveID);
    // Only exactly -1 and 1 count as held: reaching 0.5 presses nothing, and leaving it releases
    // nothing.
    if (oldValue == -1) {
        if (auto button = pad->getButton(negativeRawID)) button->release();
    } else if (oldValue == 1) {
        handleButtonUp(deviceID, positiveRawID);
    }
    if (newValue == -1) {
        if (auto button = pad->getButton(negativeRawID)) button->press();
    } else if (newValue == 1) {
        handleButtonDown(deviceID, positiveRawID);
    }
}

void VorGamepadManager::handleDeviceAdded(JoystickEvent& event) {
    // In this event x carries the model code, not a position.
    createByID(event.device, getModelFromJoystick(event.x));
}

void VorGamepadManager::handleDeviceRemoved(JoystickEvent& event) { removeByID(event.device); }

// The copied list holds Refs, so a pad that an earlier pad's update removes still gets its call in
// this step, and a pad made during the walk waits for the next one.
void VorGamepadManager::update() {
    // Walked over a copy: an update that removes a pad leaves the walk whole.
    for (const Ref<VorGamepad>& pad : padsInIdOrder())
        if (pad) pad->update();
}

void VorGamepadManager::onFocus() {}

// The pads are reset but stay registered, in the map and in their slots.
void VorGamepadManager::onFocusLost() { reset(); }

int32_t VorGamepadManager::get_numActiveGamepads() const {
    int32_t count = 0;
    for (const auto& [padID, pad] : _gamepads)
        if (pad) ++count;
    return count;
}

VorGamepadManager::Pads VorGamepadManager::padsInIdOrder() const {
    Pads pads;
    for (const auto& [padID, pad] : _gamepads)
        if (pad) pads.push_back(pad);
    return pads;
}

runtime::ClassInfo& VorGamepadManager::staticClassInfo() {
    // Filled once, on the first call. `_gamepads` is read through padsInIdOrder, so callers by
    // name get a list, and changing that list does not reach the map.
    static runtime::ClassInfo info = [] {
        using M = VorGamepadManager;
        runtime::ClassInfo i("voruda.input.gamepad.VorGamepadManager", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<M>(i)
            .field("firstActive", &M::firstActive)
            .field("lastActive", &M::lastActive)
            .property("numActiveGamepads", &M::get_numActiveGamepads)
            .field("globalDeadZone", &M::globalDeadZone)
            .property("_gamepads", &M::padsInIdOrder)
            .field("_activeGamepads", &M::_activeGamepads)
            .method("getByID", &M::getByID)
            .method("removeByID", &M::removeByID)
            .method("createByID", &M::createByID)
            .method("getActiveGamepadIDs", &M::getActiveGamepadIDs)
            .method("getActiveGamepads", &M::getActiveGamepads)
            .method("getFirstActiveGamepadID", &M::getFirstActiveGamepadID)
            .method("getFirstActiveGamepad", &M::getFirstActiveGamepad)
            .method("anyButton", &M::anyButton)
            .method("anyInput", &M::anyInput)
            .method("anyPressed", &M::anyPressed)
            .method("anyJustPressed", &M::anyJustPressed)
            .method("anyJustReleased", &M::anyJustReleased)
            .method("anyHasState", &M::anyHasState)
            .method("anyMovedXAxis", &M::anyMovedXAxis)
            .method("anyMovedYAxis", &M::anyMovedYAxis)
            .method("destroy", &M::destroy)
            .method("reset", &M::reset)
            .staticMethod("getModelFromJoystick", &M::getModelFromJoystick)
            .method("handleButtonDown", &M::handleButtonDown)
            .method("handleButtonUp", &M::handleButtonUp)
            .method("checkDpadAxisChange", &M::checkDpadAxisChange)
            .method("update", &M::update)
            .method("onFocus", &M::onFocus)
            .method("onFocusLost", &M::onFocusLost)
            .method("get_numActiveGamepads", &M::get_numActiveGamepads)
            .constructor<>();
        // Operations on a platform event take the event object; anything else is no event.
        auto eventAt = [](const runtime::Values& args, std::size_t n) -> JoystickEvent& {
            auto event = runtime::detail::argAt(args, n).as<JoystickEvent>();
            // The handlers take the event by reference, so a null must be stopped before it is
            // dereferenced below.
            if (!event) throw runtime::Error("VorGamepadManager: a JoystickEvent is expected");
            return *event;
        };
        using Handler = void (M::*)(JoystickEvent&);
        const std::pair<const char*, Handler> handlers[] = {
            {"handleButtonDownEvent", &M::handleButtonDownEvent},
            {"handleButtonUpEvent", &M::handleButtonUpEvent},
            {"handleAxisMove", &M::handleAxisMove},
            {"handleBallMove", &M::handleBallMove},
            {"handleHatMove", &M::handleHatMove},
            {"handleDeviceAdded", &M::handleDeviceAdded},
            {"handleDeviceRemoved", &M::handleDeviceRemoved},
        };
        for (const auto& [name, handler] : handlers) {
            // A named copy for the lambda to capture by value: the handlers array is gone once
            // this initialiser returns, while the registered methods live on.
            Handler h = handler;
            i.addMethod(name, [=](runtime::Object& o, const runtime::Values& args) {
                (static_cast<M&>(o).*h)(eventAt(args, 0));
                return runtime::Value();
            });
        }
        // Pad and point may be null, and the call then does nothing, but a missing event throws
        // before the method is entered.
        i.addMethod("copyToPointWithDeadzone", [=](runtime::Object& o, const runtime::Values& args) {
            static_cast<M&>(o).copyToPointWithDeadzone(
                runtime::detail::argAt(args, 0).as<VorGamepad>(),
                runtime::detail::argAt(args, 1).as<math::VorPoint>(), eventAt(args, 2));
            return runtime::Value();
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad
