#include "voruda/addons/ToolkitClasses.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "gfx", {"Bg-Main", "ui"}).asString(), "assets/gfx/ui/bg_main.png");
    EXPECT_TRUE(runtime::Reflect::callMethod(cls, "boolify", {"TRUE"}).asBool());
    runtime::ClassRegistry::reset();
}

}  // namespace
