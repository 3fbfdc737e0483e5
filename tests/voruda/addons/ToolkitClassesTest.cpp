/*
 * Fills the process-wide class registry from the toolkit's own table, then checks that classes are
 * found by dotted name and that static routines run through reflection with dynamically typed
 * arguments. Each test resets the registry first, because a failed ASSERT_NE returns before the
 * closing reset.
 */
#include "voruda/addons/ToolkitClasses.h"

#include <gtest/gtest.h>

#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"

namespace {

TEST(ToolkitClassesTest, TheUtilityRoutinesAreReachableByName) {
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    voruda::addons::registerToolkitClasses();  // a second call changes nothing
    const auto* u = runtime::ClassRegistry::find("voruda.addons.ui.U");
    ASSERT_NE(u, nullptr);
    runtime::Value cls(u);
    auto call = [&](const char* name, const runtime::Values& args) {
        return runtime::Reflect::callMethod(cls, name, args);
    };
    // The second argument becomes a subfolder, and the name is lower-cased with its hyphen turned
    // into an underscore.
    EXPECT_EQ(call("gfx", {"Bg-Main", "ui"}).asString(), "assets/gfx/ui/bg_main.png");
    EXPECT_TRUE(call("boolify", {"TRUE"}).asBool());
    // Omitted arguments take the routines' own defaults.
    EXPECT_EQ(call("font", {"vera", "b"}).asString(), "assets/fonts/verab.ttf");
    EXPECT_EQ(call("padDigits", {7, 3}).asString(), "007");
    EXPECT_TRUE(call("compareStringVars", {"1", "1", "int"}).asBool());
    // Text that is not hex yields the last argument, here 5.
    EXPECT_EQ(call("parseHex", {"nope", false, true, 5}).asInt(), 5);
    EXPECT_EQ(call("blendModeFromString", {"screen"}).toString(), "SCREEN");
    // A null array comes back as null, not as an empty copy.
    auto copy = call("copy_shallow_arr_i", {runtime::Value()});
    EXPECT_TRUE(copy.isNull());
    // The range is inclusive: "1-3" gives three entries.
    EXPECT_EQ(call("intStr_to_arr", {"1-3"}).asArray()->length(), 3);
    EXPECT_TRUE(call("json", {"missing"}).isNull());
    runtime::ClassRegistry::reset();
}

TEST(ToolkitClassesTest, TheToolkitTypesAreRegisteredUnderTheirDottedNames) {
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    // EXPECT_NE keeps the loop going, so one run reports each missing name.
    for (const char* name : {"voruda.addons.ui.FontDef", "voruda.addons.ui.BorderDef", "voruda.addons.ui.ButtonLabelStyle",
                             "voruda.addons.ui.Anchor", "voruda.addons.ui.AnchorPoint", "voruda.addons.ui.VorUIGroup",
                             "voruda.addons.ui.VorUI"})
        EXPECT_NE(runtime::ClassRegistry::find(name), nullptr) << name;
    runtime::ClassRegistry::reset();
}

}  // namespace
