/*
 * Answers a key binding's checks from the engine's keyboard, through two helpers: one asks for the
 * state of a single key, the other whether a set of keys is pressed. Both answer false while there
 * is no keyboard.
 */
#include "voruda/addons/ui/VorMultiKey.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/keyboard/VorKeyboard.h"

namespace voruda::addons::ui {

namespace {

bool vorMultiKeyStatus(int32_t key, int32_t status) {
    return VorG::keys && VorG::keys->checkStatus(key, status);
}

bool vorMultiKeyAnyPressed(const VorBaseMultiInput::IntArray& keys) {
    return VorG::keys && VorG::keys->checkKeyArrayState(keys, input::VorInputState::PRESSED);
}

}  // namespace

bool VorMultiKey::checkJustPressed() { return vorMultiKeyStatus(input, input::VorInputState::JUST_PRESSED); }

bool VorMultiKey::checkJustReleased() { return vorMultiKeyStatus(input, input::VorInputState::JUST_RELEASED); }

bool VorMultiKey::checkPressed() { return vorMultiKeyStatus(input, input::VorInputState::PRESSED); }

// The comparison with `value` comes after the helper's answer, so without a keyboard
// checkCombos(false) is true and checkCombos(true) is false. checkForbiddens() works the same way.
bool VorMultiKey::checkCombos(bool value) { return vorMultiKeyAnyPressed(combos) == value; }

bool VorMultiKey::checkForbiddens(bool value) { return vorMultiKeyAnyPressed(forbiddens) == value; }

runtime::ClassInfo& VorMultiKey::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorMultiKey", &VorBaseMultiInput::staticClassInfo());
        runtime::ClassBuilder<VorMultiKey>(i).constructor<int32_t, IntArray, IntArray>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
