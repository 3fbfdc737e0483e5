/*
 * Registers the engine's classes and checks that a list of dotted names can then be looked up in
 * the static ClassRegistry, classes through find and enums through findEnum. The registry is
 * shared state, so the test resets it before registering and again after its last check.
 */
#include "voruda/EngineClasses.h"

#include <gtest/gtest.h>

#include "runtime/ClassRegistry.h"

namespace {

TEST(EngineClassesTest, EveryLayerOfTheEngineIsReachableByName) {
    runtime::ClassRegistry::reset();
    voruda::registerEngineClasses();
    voruda::registerEngineClasses();  // a second call changes nothing
    // One name from each listed area stands for a class that registration must reach; a class left
    // out of registration makes find return null here.
    for (const char* name :
         {"voruda.VorBasic", "voruda.VorState", "voruda.VorSubState", "voruda.VorObject", "voruda.VorG",
          "voruda.util.VorTimer", "voruda.util.VorSave", "voruda.tweens.VorTween", "voruda.tweens.VorEase",
          "voruda.system.frontEnds.PluginFrontEnd", "voruda.system.frontEnds.SignalFrontEnd",
          "voruda.system.scaleModes.RatioScaleMode", "voruda.graphics.VorGraphic",
          "voruda.graphics.frames.VorTileFrames", "voruda.math.VorPoint", "voruda.VorGame", "voruda.VorCamera",
          "voruda.system.frontEnds.CameraFrontEnd", "voruda.graphics.tile.VorDrawBaseItem",
          "voruda.graphics.tile.VorDrawTilesItem", "voruda.graphics.tile.VorDrawTrianglesItem",
          "voruda.system.VorSound", "voruda.system.VorSoundGroup", "voruda.system.frontEnds.SoundFrontEnd",
          "voruda.system.ui.VorSoundTray", "voruda.system.ui.VorFocusLostScreen",
          "voruda.graphics.tile.VorTilesheet"}) {
        // EXPECT lets the loop go on after a failure, so one run reports each missing name, and
        // the streamed name tells which it was.
        EXPECT_NE(runtime::ClassRegistry::find(name), nullptr) << name;
    }
    EXPECT_NE(runtime::ClassRegistry::findEnum("voruda.system.VorRenderMethod"), nullptr);
    EXPECT_NE(runtime::ClassRegistry::findEnum("voruda.VorCameraFollowStyle"), nullptr);
    for (const char* name : {"voruda.tile.VorBaseTilemap", "voruda.util.VorPath", "voruda.system.VorQuadTree",
                             "voruda.system.VorLinkedList"})
        EXPECT_NE(runtime::ClassRegistry::find(name), nullptr) << name;
    EXPECT_NE(runtime::ClassRegistry::findEnum("voruda.tile.VorTilemapAutoTiling"), nullptr);
    runtime::ClassRegistry::reset();
}

}  // namespace
