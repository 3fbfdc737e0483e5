/*
 * Hands the reflection descriptions of the input classes to the runtime's class registry, so that
 * they can be found by name. One call covers the states, keys, key lists, keyboard, pointer, swipe
 * and mouse classes, and ends by calling the gamepad classes' own registration.
 */
#include "voruda/input/InputClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/input/VorInput.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/VorKeyManager.h"
#include "voruda/input/VorPointer.h"
#include "voruda/input/VorSwipe.h"
#include "voruda/input/gamepad/GamepadClasses.h"
#include "voruda/input/keyboard/VorBaseKeyList.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/input/keyboard/VorKeyList.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/input/mouse/GraphicCursor.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/input/mouse/VorMouseButton.h"

namespace voruda::input {

void registerInputClasses() {
    using runtime::ClassRegistry;
    // staticClassInfo returns a reference to one description that is built on the first call, so
    // this line also triggers the building.
    ClassRegistry::add(VorInputState::staticClassInfo());
    ClassRegistry::add(VorInput::staticClassInfo());
    ClassRegistry::add(VorKeyManager::staticClassInfo());
    ClassRegistry::add(keyboard::VorKey::staticClassInfo());
    ClassRegistry::add(keyboard::VorBaseKeyList::staticClassInfo());
    ClassRegistry::add(keyboard::VorKeyList::staticClassInfo());
    ClassRegistry::add(keyboard::VorKeyboard::staticClassInfo());
    ClassRegistry::add(VorPointer::staticClassInfo());
    ClassRegistry::add(VorSwipe::staticClassInfo());
    ClassRegistry::add(mouse::VorMouseButton::staticClassInfo());
    ClassRegistry::add(mouse::VorMouse::staticClassInfo());
    ClassRegistry::add(mouse::GraphicCursor::staticClassInfo());
    gamepad::registerGamepadClasses();
}

}  // namespace voruda::input
