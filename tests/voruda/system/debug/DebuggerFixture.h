#pragma once

#include <string>

#include "assets/EmbeddedResources.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/net/SharedObject.h"
#include "runtime/Ref.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PngOutput.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/util/VorSave.h"
#include "voruda/system/debug/Window.h"
#include "voruda/system/debug/log/LogStyle.h"

namespace testsupport {

// The game fixture (a headless 960 × 540 stage, fresh engine statics, a save store in the test's
// own folder) with the engine's names and embedded images, and the debugger's statics reset.
class DebuggerFixture : public GameFixture {
protected:
    void SetUp() override {
        platform::net::SharedObject::reset();
        GameFixture::SetUp();
        assets::registerEmbeddedResources();
        voruda::registerEngineClasses();
        voruda::system::debug::Window::reset();
        voruda::system::debug::log::LogStyle::reset();
        // The game object binds the store when it starts; these tests start none.
        ASSERT_TRUE(voruda::VorG::save->bind("voruda"));
    }
    void TearDown() override {
        voruda::system::debug::Window::reset();
        voruda::system::debug::log::LogStyle::reset();
        GameFixture::TearDown();
        platform::net::SharedObject::reset();
    }

    const runtime::Ref<platform::display::Stage>& stage() { return headless->stage(); }
    // Writes the picture under the test folder for a look at it; returns the path.
    static std::string writePng(const platform::display::BitmapData& picture, const std::string& name) {
        return testsupport::writeTestPng(picture, "debugger", name);
    }
};

}  // namespace testsupport
