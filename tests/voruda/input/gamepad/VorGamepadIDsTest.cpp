/*
 * Checks the fixed vocabulary of gamepads: input names and their ids, the enums, the settings of
 * an analog stick and the button type. The id test asks both through C++ and by name through the
 * runtime's reflection, because both paths have to give matching answers. Classes and enums must
 * be registered before they are looked up by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EnumInfo.h"
#include "runtime/Reflect.h"
#include "voruda/EngineClasses.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorAnalogToDigitalMode.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadAttachment.h"
#include "voruda/input/gamepad/VorGamepadButton.h"
#include "voruda/input/gamepad/VorGamepadDeadZoneMode.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadModel.h"

using runtime::Value;
using voruda::input::gamepad::VorAnalogToDigitalMode;
using voruda::input::gamepad::VorGamepadAnalogStick;
using ID = voruda::input::gamepad::VorGamepadInputID;

TEST(VorGamepadInputID, NamesAndIdsBothWays) {
    ID::reset();
    // ANY has an entry and NONE has none, so fromString falls back to -1 for text it does not
    // find, and toString has no answer for -1.
    EXPECT_EQ(ID::fromStringMap().size(), 43u);
    EXPECT_EQ(ID::toStringMap().size(), 43u);
    const struct {
        const char* text;
        int32_t id;
    } from[] = {{"ANY", -2}, {"any", -2}, {"a", 0}, {"start", 7}, {"Right_Stick_Digital_Left", 41},
                {"NONE", -1}, {"none", -1}, {"", -1}, {"A ", -1}, {"LEFT_TRIGGER_FAKE", 22}};
    // Case is ignored but nothing is trimmed: "Right_Stick_Digital_Left" gives 41, while "A " with
    // its space gives NONE, as the empty text does.
    for (const auto& row : from) EXPECT_EQ(ID::fromString(row.text), row.id) << row.text;
    EXPECT_EQ(ID::toString(-1), std::nullopt);
    EXPECT_EQ(ID::toString(42), std::nullopt);
    EXPECT_EQ(ID::toString(41), "RIGHT_STICK_DIGITAL_LEFT");
    EXPECT_EQ(ID::toString(-2), "ANY");
    // Every name but NONE reads back to itself.
    for (const auto& [name, id] : ID::names()) {
        if (id == ID::NONE) continue;
        EXPECT_EQ(ID::toString(id), std::string(name));
    }

    // The enum test registers too, so this call has to stand being repeated within one process.
    voruda::registerEngineClasses();
    Value holder(&runtime::ClassRegistry::require("voruda.input.gamepad._VorGamepadInputID.VorGamepadInputID_Impl_"));
    EXPECT_EQ(runtime::Reflect::field(holder, "DPAD_LEFT").asInt(), 13);
    EXPECT_EQ(runtime::Reflect::callMethod(holder, "fromString", {Value(std::string("guide"))}).asInt(), 10);
    // The missing name, nullopt in C++, arrives as a null value when asked by name.
    EXPECT_TRUE(runtime::Reflect::callMethod(holder, "toString", {Value(-1)}).isNull());
}

TEST(VorGamepadEnums, ReadWithTheirShortNameAndKeepTheirOrder) {
    using voruda::input::gamepad::VorGamepadModel;
    EXPECT_EQ(runtime::enumValue(VorGamepadModel::XINPUT)->toString(), "VorGamepadModel.XINPUT");
    // The numbers follow the order of the constants, so putting a new one in before these would
    // shift them.
    EXPECT_EQ(static_cast<int>(VorGamepadModel::UNKNOWN), 8);
    EXPECT_EQ(runtime::enumValue(voruda::input::gamepad::VorGamepadAttachment::NONE)->index(), 2);
    EXPECT_EQ(runtime::enumValue(VorAnalogToDigitalMode::ONLY_ANALOG)->toString(),
              "VorAnalogToDigitalMode.ONLY_ANALOG");
    EXPECT_EQ(runtime::enumValue(voruda::input::gamepad::VorGamepadDeadZoneMode::CIRCULAR)->toString(),
              "VorGamepadDeadZoneMode.CIRCULAR");
    voruda::registerEngineClasses();
    EXPECT_NE(runtime::ClassRegistry::findEnum("voruda.input.gamepad.mappings.Manufacturer"), nullptr);
    EXPECT_NE(runtime::ClassRegistry::findEnum("voruda.input.gamepad.VorGamepadModel"), nullptr);
}

TEST(VorGamepadAnalogStick, SettingsReadByNameWithDefaultsForAbsentOrNullMembers) {
    auto bare = runtime::make<VorGamepadAnalogStick>(3, 4);
    EXPECT_EQ(bare->x, 3);
    EXPECT_EQ(bare->y, 4);
    // -1 marks a direction that has no raw button id.
    EXPECT_EQ(bare->rawUp, -1);
    EXPECT_EQ(bare->rawDown, -1);
    EXPECT_EQ(bare->rawLeft, -1);
    EXPECT_EQ(bare->rawRight, -1);

    auto settings = runtime::AnonObject::make();
    settings->set("up", Value(21));
    // Fractions are cut off, so 22.9 gives 22. A null member ("left") and one never set ("right")
    // both fall back to -1.
    settings->set("down", Value(22.9));
    settings->set("left", Value());
    auto partial = runtime::make<VorGamepadAnalogStick>(0, 1, Value(settings));
    EXPECT_EQ(partial->rawUp, 21);
    EXPECT_EQ(partial->rawDown, 22);
    EXPECT_EQ(partial->rawLeft, -1);
    EXPECT_EQ(partial->rawRight, -1);
    EXPECT_EQ(partial->digitalThreshold, 0.5);
    EXPECT_EQ(partial->mode, VorAnalogToDigitalMode::BOTH);

    // The settings member is named threshold, while the field it fills is digitalThreshold.
    settings->set("threshold", Value(0.25));
    settings->set("mode", runtime::toValue(VorAnalogToDigitalMode::ONLY_DIGITAL));
    auto full = runtime::make<VorGamepadAnalogStick>(0, 1, Value(settings));
    EXPECT_EQ(full->digitalThreshold, 0.25);
    EXPECT_EQ(full->mode, VorAnalogToDigitalMode::ONLY_DIGITAL);
    EXPECT_EQ(full->toString(),
              "(x: 0 | y: 1 | rawUp: 21 | rawDown: 22 | rawLeft: -1 | rawRight: -1 | digitalThreshold: 0.25 | "
              "mode: VorAnalogToDigitalMode.ONLY_DIGITAL)");
}

TEST(VorGamepadButton, IsAPressStateWithANumberSlot) {
    auto button = runtime::make<voruda::input::gamepad::VorGamepadButton>(-5);
    EXPECT_EQ(button->ID, -5);
    EXPECT_EQ(button->value, 0);
    EXPECT_EQ(button->current, voruda::input::VorInputState::RELEASED);
    button->press();
    // The press sets just pressed at once and the first step keeps it, so that code running in
    // that step can see it.
    button->update();
    EXPECT_TRUE(button->get_justPressed());
}
