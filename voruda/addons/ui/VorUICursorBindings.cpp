/*
 * Builds and keeps the cursor's five binding lists (up, down, left, right, click) from a bit mask
 * of default flags, and chooses the gamepad its pad bindings read. setDefaultKeys is the centre:
 * it drops the old bindings, makes new ones per flag and passes each through _addToKeys, which
 * refuses duplicates. A pad is looked up through getGamepad only while `_gamepad` is null.
 * set_gamepad stores its pad first and then rebuilds from the remembered `_defaultCode`, so the
 * same flags apply to the new pad.
 */
#include "voruda/addons/ui/VorUICursor.h"

#include <optional>
#include <utility>
#include <vector>

#include "voruda/VorG.h"
#include "voruda/addons/ui/StickInput.h"
#include "voruda/addons/ui/VorBaseMultiInput.h"
#include "voruda/addons/ui/VorMultiGamepad.h"
#include "voruda/addons/ui/VorMultiGamepadAnalogStick.h"
#include "voruda/addons/ui/VorMultiKey.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::addons::ui {

using input::gamepad::VorGamepad;
using runtime::Ref;
using runtime::Value;
using Key = input::keyboard::VorKey;
using PadID = input::gamepad::VorGamepadInputID;

namespace {

using CursorIntArray = VorBaseMultiInput::IntArray;

}  // namespace

// ---- Bindings ----

void VorUICursor::_clearKeys() {
    for (auto* list : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick})
        util::VorDestroyUtil::destroyArray(list);
}

void VorUICursor::_newKeys() {
    for (auto* list : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) list->clear();
}

// Takes over the binding: it is either stored or, when an equal one is already listed, destroyed
// here, so a caller must not use it afterwards.
void VorUICursor::_addToKeys(Bindings& list, const Ref<VorBaseMultiInput>& binding) {
    for (const auto& entry : list)
        if (binding->equals(entry)) {
            binding->destroy();
            return;
        }
    list.push_back(binding);
}

void VorUICursor::setDefaultKeys(int32_t code) {
    // Remembered ahead of the destroyed check and the rebuild, since set_gamepad replays this
    // code.
    _defaultCode = code;
    _clearKeys();
    // A destroyed cursor gets its old bindings released but no new ones, nor a pad.
    if (_destroyed) return;
    _newKeys();
    auto key = [](int32_t k, CursorIntArray combos = std::nullopt,
                  CursorIntArray forbiddens = std::nullopt) {
        return runtime::make<VorMultiKey>(k, std::move(combos), std::move(forbiddens));
    };
    // Each row offers ENTER for the click again: with code 0x101 (tab and arrows) it is offered
    // twice, and _addToKeys keeps one of the equal bindings.
    auto keyRow = [&](int32_t up, int32_t down, int32_t left, int32_t right) {
        _addToKeys(keysRight, key(right));
        _addToKeys(keysLeft, key(left));
        _addToKeys(keysDown, key(down));
        _addToKeys(keysUp, key(up));
        _addToKeys(keysClick, key(Key::ENTER));
    };
    if (code & KEYS_TAB) {
        const CursorIntArray shift = std::vector<int32_t>{Key::SHIFT};
        // Shift is forbidden here and required for the left binding; without the ban, shift and
        // tab together would match both directions.
        _addToKeys(keysRight, key(Key::TAB, std::nullopt, shift));
        _addToKeys(keysLeft, key(Key::TAB, shift));
        _addToKeys(keysClick, key(Key::ENTER));
    }
    if (code & KEYS_ARROWS) keyRow(Key::UP, Key::DOWN, Key::LEFT, Key::RIGHT);
    if (code & KEYS_WASD) keyRow(Key::W, Key::S, Key::A, Key::D);
    if (code & KEYS_NUMPAD)
        keyRow(Key::NUMPADEIGHT, Key::NUMPADTWO, Key::NUMPADFOUR, Key::NUMPADSIX);

    // Runs whatever the flags are, and may still leave the pad null; the bindings below are then
    // made with a null pad.
    if (!_gamepad) _gamepad = getGamepad();
    auto pad = [this](int32_t id) { return runtime::make<VorMultiGamepad>(_gamepad, id); };
    auto stick = [this](int32_t id, XY axis, bool positive) {
        return runtime::make<VorMultiGamepadAnalogStick>(
            _gamepad, runtime::make<StickInput>(id, axis, positive));
    };
    if (code & GAMEPAD_DPAD) {
        _addToKeys(keysLeft, pad(PadID::DPAD_LEFT));
        _addToKeys(keysRight, pad(PadID::DPAD_RIGHT));
        _addToKeys(keysDown, pad(PadID::DPAD_DOWN));
        _addToKeys(keysUp, pad(PadID::DPAD_UP));
        _addToKeys(keysClick, pad(PadID::A));
    }
    if (code & GAMEPAD_SHOULDER_BUTTONS) {
        _addToKeys(keysLeft, pad(PadID::LEFT_SHOULDER));
        _addToKeys(keysRight, pad(PadID::RIGHT_SHOULDER));
        _addToKeys(keysClick, pad(PadID::A));
    }
    for (const auto& [flag, id] : {std::pair{GAMEPAD_LEFT_STICK, PadID::LEFT_ANALOG_STICK},
                                   std::pair{GAMEPAD_RIGHT_STICK, PadID::RIGHT_ANALOG_STICK}}) {
        if (!(code & flag)) continue;
        // The flag false picks the negative half of the axis: left on X and up on Y, so Y counts
        // downwards.
        _addToKeys(keysLeft, stick(id, XY::X, false));
        _addToKeys(keysRight, stick(id, XY::X, true));
        _addToKeys(keysUp, stick(id, XY::Y, false));
        _addToKeys(keysDown, stick(id, XY::Y, true));
        _addToKeys(keysClick, pad(PadID::A));
    }
}

Ref<VorGamepad> VorUICursor::getGamepad(bool exhaustive) {
    const auto& manager = VorG::gamepads;
    if (!manager) return nullptr;
    Ref<VorGamepad> pad;
    switch (gamepadAutoConnect.kind) {
        // Leaves the pad null, so with this preference a pad can come only from the exhaustive
        // search below.
        case GamepadAutoConnectPreference::Kind::Never:
            break;
        case GamepadAutoConnectPreference::Kind::FirstActive:
            pad = manager->getFirstActiveGamepad();
            break;
        case GamepadAutoConnectPreference::Kind::LastActive:
            pad = manager->lastActive;
            break;
        case GamepadAutoConnectPreference::Kind::GamepadID:
            pad = manager->getByID(gamepadAutoConnect.id);
            break;
    }
    if (!pad && exhaustive)
        for (int32_t i = 0; i < manager->get_numActiveGamepads() && !pad; ++i)
            pad = manager->getByID(i);
    return pad;
}

Ref<VorGamepad> VorUICursor::set_gamepad(const Ref<VorGamepad>& value) {
    // Must precede the rebuild, which keeps a pad already set. With null, the rebuild chooses one,
    // so the pad returned can differ from the value given.
    _gamepad = value;
    setDefaultKeys(_defaultCode);
    for (auto* list : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick})
        for (const auto& binding : *list)
            if (auto padBinding = std::dynamic_pointer_cast<VorMultiGamepad>(binding))
                padBinding->gamepad = _gamepad;
    return _gamepad;
}

Value VorUICursor::set_gamepadAutoConnectValue(const Value& value) {
    // The pad in use stays; the preference counts the next time getGamepad runs.
    gamepadAutoConnect = GamepadAutoConnectPreference::fromValue(value);
    return gamepadAutoConnect.toValue();
}

bool VorUICursor::_clickKeysJustPressed() {
    // One binding is enough; null entries are passed over, and an empty list gives false.
    for (const auto& binding : keysClick)
        if (binding && binding->justPressed()) return true;
    return false;
}

bool VorUICursor::_clickKeysPressed() {
    for (const auto& binding : keysClick)
        if (binding && binding->pressed()) return true;
    return false;
}

}  // namespace voruda::addons::ui
