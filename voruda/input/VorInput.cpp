/*
 * Moves one input between released, just pressed, pressed and just released with two fields:
 * current, which readers ask, and last, which tells whether an update has already seen that state.
 * Events change current at once; update ages it and copies it to last, so equal just-states in
 * both mean a step has passed. An up event that would hide its own press waits in _heldRelease.
 */
#include "voruda/input/VorInput.h"

#include "runtime/ClassBuilder.h"

namespace voruda::input {

void VorInput::construct(int32_t id) {
    ID = id;
    current = VorInputState::RELEASED;
    last = VorInputState::RELEASED;
    _heldRelease = HeldRelease::NONE;
    _lateRelease = false;
}

void VorInput::update() {
    _lateRelease = false;
    // Applied before the ageing below: a press of 2 becomes last 2 and current -1, the two differ,
    // and the just-released state survives this update.
    if (_heldRelease == HeldRelease::DUE) {
        applyRelease();
        _lateRelease = current == VorInputState::JUST_RELEASED;
    }
    if (last == VorInputState::JUST_RELEASED && current == VorInputState::JUST_RELEASED)
        current = VorInputState::RELEASED;
    else if (last == VorInputState::JUST_PRESSED && current == VorInputState::JUST_PRESSED)
        current = VorInputState::PRESSED;
    last = current;
    // Comes after the DUE test, so a waiting release outlasts the coming step; promoted earlier,
    // it would be applied in this same call and the press would go unseen.
    if (_heldRelease == HeldRelease::WAITING) _heldRelease = HeldRelease::DUE;
}

void VorInput::applyRelease() {
    _heldRelease = HeldRelease::NONE;
    last = current;
    // An up event for an input that is not down gives plain released, so a repeated one yields no
    // second just-released state.
    current = get_pressed() ? VorInputState::JUST_RELEASED : VorInputState::RELEASED;
}

void VorInput::press() {
    if (_heldRelease == HeldRelease::WAITING) {
        // Down, up and down again before one step: held, as after the first down event.
        _heldRelease = HeldRelease::NONE;
        return;
    }
    // Finishing the old release first makes get_pressed false below, so the new press counts as
    // just pressed instead of continuing the old one.
    if (_heldRelease == HeldRelease::DUE) applyRelease();
    _lateRelease = false;
    last = current;
    current = get_pressed() ? VorInputState::PRESSED : VorInputState::JUST_PRESSED;
}

void VorInput::release() {
    if (_heldRelease != HeldRelease::NONE) return;
    // Once an update has run, last is JUST_PRESSED too, so this tells a press no step has seen
    // from one that may be released at once.
    if (holdsQuickRelease && current == VorInputState::JUST_PRESSED && last != VorInputState::JUST_PRESSED) {
        // Pressed since the last update: the step must see the press first.
        _heldRelease = HeldRelease::WAITING;
        return;
    }
    _lateRelease = false;
    applyRelease();
}

void VorInput::reset() {
    current = VorInputState::RELEASED;
    last = VorInputState::RELEASED;
    _heldRelease = HeldRelease::NONE;
    _lateRelease = false;
}

bool VorInput::hasState(int32_t state) const {
    switch (state) {
        case VorInputState::JUST_RELEASED:
            return current == VorInputState::JUST_RELEASED;
        case VorInputState::RELEASED:
            return current == VorInputState::RELEASED || current == VorInputState::JUST_RELEASED;
        case VorInputState::PRESSED:
            return current == VorInputState::PRESSED || current == VorInputState::JUST_PRESSED;
        case VorInputState::JUST_PRESSED:
            return current == VorInputState::JUST_PRESSED;
        default:
            return false;
    }
}

runtime::ClassInfo& VorInput::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.VorInput", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorInput>(i)
            .field("ID", &VorInput::ID)
            .field("current", &VorInput::current)
            .field("last", &VorInput::last)
            .field("holdsQuickRelease", &VorInput::holdsQuickRelease)
            .property("justReleased", &VorInput::get_justReleased)
            .property("released", &VorInput::get_released)
            .property("pressed", &VorInput::get_pressed)
            .property("justPressed", &VorInput::get_justPressed)
            .method("update", &VorInput::update)
            .method("press", &VorInput::press)
            .method("release", &VorInput::release)
            .method("reset", &VorInput::reset)
            .method("hasState", &VorInput::hasState)
            .method("get_justReleased", &VorInput::get_justReleased)
            .method("get_released", &VorInput::get_released)
            .method("get_pressed", &VorInput::get_pressed)
            .method("get_justPressed", &VorInput::get_justPressed)
            .constructor<int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input
