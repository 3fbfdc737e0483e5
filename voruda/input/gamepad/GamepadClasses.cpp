/*
 * Hands the type descriptions of the gamepad code to the runtime's class registry in a single
 * call. Enumerations go in through addEnum and classes through add, grouped as the core types, the
 * id tables, the mappings and the input lists. The function keeps no state of its own; the
 * descriptions belong to the types that return them.
 */
#include "voruda/input/gamepad/GamepadClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/input/gamepad/VorAnalogToDigitalMode.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadAttachment.h"
#include "voruda/input/gamepad/VorGamepadButton.h"
#include "voruda/input/gamepad/VorGamepadDeadZoneMode.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/gamepad/VorGamepadModel.h"
#include "voruda/input/gamepad/id/LogitechID.h"
#include "voruda/input/gamepad/id/MFiID.h"
#include "voruda/input/gamepad/id/MayflashWiiRemoteID.h"
#include "voruda/input/gamepad/id/OUYAID.h"
#include "voruda/input/gamepad/id/PS4ID.h"
#include "voruda/input/gamepad/id/PSVitaID.h"
#include "voruda/input/gamepad/id/WiiRemoteID.h"
#include "voruda/input/gamepad/id/XInputID.h"
#include "voruda/input/gamepad/lists/VorBaseGamepadList.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogList.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogStateList.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogValueList.h"
#include "voruda/input/gamepad/lists/VorGamepadButtonList.h"
#include "voruda/input/gamepad/lists/VorGamepadMotionValueList.h"
#include "voruda/input/gamepad/lists/VorGamepadPointerValueList.h"
#include "voruda/input/gamepad/mappings/LogitechMapping.h"
#include "voruda/input/gamepad/mappings/MFiMapping.h"
#include "voruda/input/gamepad/mappings/Manufacturer.h"
#include "voruda/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "voruda/input/gamepad/mappings/OUYAMapping.h"
#include "voruda/input/gamepad/mappings/PS4Mapping.h"
#include "voruda/input/gamepad/mappings/PSVitaMapping.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"
#include "voruda/input/gamepad/mappings/WiiRemoteMapping.h"
#include "voruda/input/gamepad/mappings/XInputMapping.h"

namespace voruda::input::gamepad {

// A new gamepad class or enumeration needs its own line here to take part in this registration,
// since the list is written out by hand.
void registerGamepadClasses() {
    using runtime::ClassRegistry;
    // The value-initialised argument serves to pick the enumInfoOf overload by its type. Its value
    // doesn't matter: the overload for VorAnalogToDigitalMode doesn't even name its parameter.
    ClassRegistry::addEnum(enumInfoOf(VorAnalogToDigitalMode{}));
    ClassRegistry::addEnum(enumInfoOf(VorGamepadAttachment{}));
    ClassRegistry::addEnum(enumInfoOf(VorGamepadModel{}));
    ClassRegistry::addEnum(enumInfoOf(VorGamepadDeadZoneMode{}));
    ClassRegistry::addEnum(enumInfoOf(mappings::Manufacturer{}));
    // Asking for a class's info is also what builds it, as VorGamepad::staticClassInfo shows: its
    // description is a local static made on the first call and returned by reference after that.
    // VorGamepad's info asks for its parent's info while being built, so that parent is described
    // first whatever the order of these lines.
    ClassRegistry::add(VorGamepadInputID::staticClassInfo());
    ClassRegistry::add(VorGamepadButton::staticClassInfo());
    ClassRegistry::add(VorGamepadAnalogStick::staticClassInfo());
    ClassRegistry::add(VorGamepad::staticClassInfo());
    ClassRegistry::add(VorGamepadManager::staticClassInfo());
    // The id tables live in their own namespace and are paired by name with the mappings below; a
    // new pad model usually needs a line in both groups.
    ClassRegistry::add(id::XInputID::staticClassInfo());
    ClassRegistry::add(id::PS4ID::staticClassInfo());
    ClassRegistry::add(id::PSVitaID::staticClassInfo());
    ClassRegistry::add(id::OUYAID::staticClassInfo());
    ClassRegistry::add(id::LogitechID::staticClassInfo());
    ClassRegistry::add(id::MFiID::staticClassInfo());
    ClassRegistry::add(id::WiiRemoteID::staticClassInfo());
    ClassRegistry::add(id::MayflashWiiRemoteID::staticClassInfo());
    // The mapping classes include the ones VorGamepad::createMappingForModel can make, so a
    // mapping added there belongs here too.
    ClassRegistry::add(mappings::VorGamepadMapping::staticClassInfo());
    ClassRegistry::add(mappings::XInputMapping::staticClassInfo());
    ClassRegistry::add(mappings::PS4Mapping::staticClassInfo());
    ClassRegistry::add(mappings::PSVitaMapping::staticClassInfo());
    ClassRegistry::add(mappings::OUYAMapping::staticClassInfo());
    ClassRegistry::add(mappings::LogitechMapping::staticClassInfo());
    ClassRegistry::add(mappings::MFiMapping::staticClassInfo());
    ClassRegistry::add(mappings::WiiRemoteMapping::staticClassInfo());
    ClassRegistry::add(mappings::MayflashWiiRemoteMapping::staticClassInfo());
    // VorGamepad::construct makes its button, analog, motion and pointer lists directly, so
    // registering them serves access by name and not their creation there.
    ClassRegistry::add(lists::VorBaseGamepadList::staticClassInfo());
    ClassRegistry::add(lists::VorGamepadButtonList::staticClassInfo());
    ClassRegistry::add(lists::VorGamepadAnalogList::staticClassInfo());
    ClassRegistry::add(lists::VorGamepadAnalogValueList::staticClassInfo());
    ClassRegistry::add(lists::VorGamepadAnalogStateList::staticClassInfo());
    ClassRegistry::add(lists::VorGamepadMotionValueList::staticClassInfo());
    ClassRegistry::add(lists::VorGamepadPointerValueList::staticClassInfo());
}

}  // namespace voruda::input::gamepad
