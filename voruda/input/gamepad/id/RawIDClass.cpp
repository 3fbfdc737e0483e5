/*
 * Turns the constant tables of a raw-id class into live objects: a stick from its table row, and a
 * by-name class from its rows and stick slots. The sticks' storage stays with the caller and is
 * reached here only through the slots.
 */
#include "voruda/input/gamepad/id/RawIDClass.h"

#include "runtime/AnonObject.h"
#include "runtime/Convert.h"
#include "runtime/Object.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"

namespace voruda::input::gamepad::id {

using runtime::Ref;

Ref<VorGamepadAnalogStick> makeRawIDStick(const RawIDStick& stick) {
    auto settings = VorGamepadAnalogStick::settings(stick.up, stick.down, stick.left, stick.right);
    // Has to come before the stick is made, since the settings are handed to its constructor.
    if (stick.digitalOnly) {
        settings.asAnonObject()->set("threshold", runtime::Value(0.5));
        settings.asAnonObject()->set("mode",
                                     runtime::toValue(VorAnalogToDigitalMode::ONLY_DIGITAL));
    }
    return runtime::make<VorGamepadAnalogStick>(stick.x, stick.y, settings);
}

runtime::ClassInfo makeRawIDClassInfo(const char* name, std::span<const RawIDConstant> constants,
                                      std::span<const RawIDStick> sticks,
                                      std::span<const RawIDStickSlot> slots) {
    runtime::ClassInfo info(name, &runtime::Object::staticClassInfo());
    for (const auto& constant : constants) {
        // Copied so that the getter holds the number itself and not a reference to the loop's
        // table row.
        const int32_t value = constant.value;
        info.addStatic(constant.name, [value] { return runtime::Value(value); });
    }
    // Names and slots are paired by index, so slots must hold at least as many entries as sticks,
    // in the same order.
    for (std::size_t i = 0; i < sticks.size(); ++i) {
        // A function pointer, called at each access, so building the class makes no stick.
        const RawIDStickSlot slot = slots[i];
        info.addStatic(
            sticks[i].name, [slot] { return runtime::Value(slot()); },
            [slot](const runtime::Value& v) {
                slot() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v);
            });
    }
    return info;
}

}  // namespace voruda::input::gamepad::id
