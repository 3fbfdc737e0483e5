/*
 * Checks that the gamepad preference survives the trip to a dynamic runtime value and back, index
 * included. It then registers the toolkit classes and makes enum values and a record by name, as
 * dynamic code would.
 */
#include <gtest/gtest.h>

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EnumInfo.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/CursorWidgetList.h"
#include "voruda/addons/ui/GamepadAutoConnectPreference.h"
#include "voruda/addons/ui/SortMethod.h"

using voruda::addons::ui::GamepadAutoConnectPreference;

TEST(GamepadAutoConnectPreferenceTest, ValuesGoByNameWithThePadIndexAndBack) {
    struct Case {
        GamepadAutoConnectPreference pref;
        const char* text;
    };
    const Case cases[] = {
        {GamepadAutoConnectPreference::Never(), "Never"},
        {GamepadAutoConnectPreference::FirstActive(), "FirstActive"},
        {GamepadAutoConnectPreference::LastActive(), "LastActive"},
        {GamepadAutoConnectPreference::GamepadID(2), "GamepadID(2)"},
    };
    // Each value must print as its constructor's name, with the index in brackets where it has
    // one, and read back equal to itself.
    for (const auto& c : cases) {
        auto v = c.pref.toValue();
        EXPECT_EQ(v.toString(), c.text);
        EXPECT_TRUE(GamepadAutoConnectPreference::fromValue(v) == c.pref) << c.text;
    }
    // Equality covers the index, not just the kind of preference.
    EXPECT_FALSE(GamepadAutoConnectPreference::GamepadID(1) == GamepadAutoConnectPreference::GamepadID(2));
    // Anything else reads as the default.
    EXPECT_TRUE(GamepadAutoConnectPreference::fromValue(runtime::Value(3)) == GamepadAutoConnectPreference::FirstActive());

    // The lookups by name below depend on this registration.
    voruda::addons::registerToolkitClasses();
    auto info = runtime::ClassRegistry::findEnum("voruda.addons.ui.GamepadAutoConnectPreference");
    ASSERT_NE(info, nullptr);
    auto made = runtime::Value(info->create("GamepadID", {runtime::Value(1)}));
    EXPECT_TRUE(GamepadAutoConnectPreference::fromValue(made) == GamepadAutoConnectPreference::GamepadID(1));
    // The index has no default, so leaving it out throws.
    EXPECT_THROW(info->create("GamepadID"), runtime::Exception);
    auto sort = runtime::ClassRegistry::findEnum("voruda.addons.ui.SortMethod");
    ASSERT_NE(sort, nullptr);
    // Positions count from 0, so ID is the second value.
    EXPECT_EQ(sort->indexOf("ID"), 1);
    auto list = runtime::ClassRegistry::find("voruda.addons.ui.CursorWidgetList");
    ASSERT_NE(list, nullptr);
    // The fourth argument is the height; widgets isn't passed and starts as an empty array.
    runtime::Value record(list->create({runtime::Value(1), runtime::Value(2), runtime::Value(3), runtime::Value(4)}));
    EXPECT_EQ(runtime::Reflect::getProperty(record, "height").asInt(), 4);
    EXPECT_EQ(runtime::Reflect::getProperty(record, "widgets").asArray()->length(), 0);
}
