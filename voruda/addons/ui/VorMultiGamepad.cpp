/*
 * Answers a gamepad binding's checks from the pad it holds. The three button checks go through
 * inputStatus(), which turns the bound id into the pad's raw id by way of the mapping; the combo
 * and forbidden checks hand their whole id set to the pad at once.
 */
#include "voruda/addons/ui/VorMultiGamepad.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::addons::ui {

void VorMultiGamepad::construct(const runtime::Ref<input::gamepad::VorGamepad>& gamepad_, int32_t input_,
                                IntArray combos_, IntArray forbiddens_) {
    VorBaseMultiInput::construct(input_, std::move(combos_), std::move(forbiddens_));
    gamepad = gamepad_;
}

void VorMultiGamepad::destroy() {
    VorBaseMultiInput::destroy();
    gamepad = nullptr;
}

bool VorMultiGamepad::inputStatus(int32_t status) {
    // The mapping is tested as well as the pad because the next line follows both.
    if (!gamepad || !gamepad->mapping) return false;
    return gamepad->checkStatusRaw(gamepad->mapping->getRawID(input), status);
}

bool VorMultiGamepad::checkJustPressed() { return inputStatus(input::VorInputState::JUST_PRESSED); }

bool VorMultiGamepad::checkJustReleased() { return inputStatus(input::VorInputState::JUST_RELEASED); }

bool VorMultiGamepad::checkPressed() { return inputStatus(input::VorInputState::PRESSED); }

// The pad gives one answer for the whole set, which is compared with `value`. Without a set the
// result is false for either `value`, so checkCombos(false) does not hold just because there are
// no combos.
bool VorMultiGamepad::checkCombos(bool value) {
    if (!gamepad || !combos) return false;
    return gamepad->anyPressed(*combos) == value;
}

bool VorMultiGamepad::checkForbiddens(bool value) {
    if (!gamepad || !forbiddens) return false;
    return gamepad->anyPressed(*forbiddens) == value;
}

runtime::ClassInfo& VorMultiGamepad::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorMultiGamepad", &VorBaseMultiInput::staticClassInfo());
        runtime::ClassBuilder<VorMultiGamepad>(i)
            .field("gamepad", &VorMultiGamepad::gamepad)
            .constructor<runtime::Ref<input::gamepad::VorGamepad>, int32_t, IntArray, IntArray>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
