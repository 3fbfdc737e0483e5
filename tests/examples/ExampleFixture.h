#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "examples/ExampleStartUp.h"
#include "examples/MazeState.h"
#include "examples/SettingsState.h"
#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/net/SharedObject.h"
#include "platform/text/Font.h"
#include "platform/ui/Mouse.h"
#include "runtime/Trace.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/system/VorSplash.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/VorTimer.h"

namespace testsupport {

// The fixture needs nothing beyond the installed engine and GoogleTest, so a game's own tests
// can start from a copy of it. A fresh folder of the test's own, under $VORUDA_TEST_ROOT (else
// the system's temporary folder).
inline std::string exampleTestFolder(const std::string& name) {
    const char* root = std::getenv("VORUDA_TEST_ROOT");
    const std::filesystem::path base = root && *root ? root : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    std::string pattern = (base / (name + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make the folder " + pattern);
    return buffer.data();
}

// The save slot's folder while it lives: the engine reads VORUDA_STORAGE_DIR when a slot binds.
class ExampleStorageFolder {
public:
    explicit ExampleStorageFolder(const std::string& folder) {
        if (const char* old = std::getenv("VORUDA_STORAGE_DIR")) previous = old;
        setenv("VORUDA_STORAGE_DIR", folder.c_str(), 1);
    }
    ~ExampleStorageFolder() {
        if (previous)
            setenv("VORUDA_STORAGE_DIR", previous->c_str(), 1);
        else
            unsetenv("VORUDA_STORAGE_DIR");
    }
    ExampleStorageFolder(const ExampleStorageFolder&) = delete;
    ExampleStorageFolder& operator=(const ExampleStorageFolder&) = delete;

private:
    std::optional<std::string> previous;
};

// The example's statics and the engine's, as a fresh process has them.
inline void resetExampleStatics() {
    voruda::util::VorTimer::resetStatics();
    voruda::tweens::VorTween::reset();
    voruda::system::VorSplash::reset();
    voruda::addons::transition::VorTransitionableState::reset();
    voruda::addons::ui::VorUIState::reset();
    voruda::addons::ui::VorUI9SliceSprite::reset();
    voruda::addons::ui::U::reset();
    voruda::addons::ui::VorUIAssets::reset();
    // The save slot's live stores: a case that bound a slot leaves its data in them.
    platform::net::SharedObject::reset();
    examples::ExampleStartUp::assetRoot = VORUDA_EXAMPLES_DIR;
}

// The state the game object shows, as the class asked for, or null.
template <class State>
State* exampleScreen() {
    return voruda::VorG::game ? dynamic_cast<State*>(voruda::VorG::game->_state.get()) : nullptr;
}

// The example started as its main starts it, less the window: its start-up sequence, then the
// ready callback on a 960 × 540 headless stage (the 480 × 270 game at twice its size), with
// the save slot in a folder of the test's own and the game on a clock of the fixture's.
class ExampleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetExampleStatics();
        if (!assetFolder.empty()) examples::ExampleStartUp::assetRoot = assetFolder;
        examples::ExampleStartUp::run();
        headless = std::make_unique<platform::headless::HeadlessStage>(960, 540);
        platform::Lib::attach(headless->stage());
        examples::ExampleStartUp::onReady();
        // The game's clock is the fixture's: a step is a frame event, with nothing rendered.
        voruda::VorG::game->getTimer = [this] { return now; };
    }
    void TearDown() override {
        if (voruda::VorG::game && voruda::VorG::game->_state) voruda::VorG::game->_state->destroy();
        voruda::VorG::initStatics();
        resetExampleStatics();
        platform::assets::Assets::reset();
        platform::text::Font::reset();
        platform::Lib::reset();
        platform::ui::Mouse::reset();
        headless.reset();
    }

    // Frames of 17 ms: one engine step each, and now and then a second one.
    void steps(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            now += 17;
            headless->stage()->onEnterFrame();
        }
    }
    // A press and a release of the left button at a game pixel, each in a frame of its own.
    void clickAt(double gameX, double gameY) {
        headless->mouseMove(2 * gameX, 2 * gameY);
        steps(1);
        headless->mouseDown(2 * gameX, 2 * gameY);
        steps(1);
        headless->mouseUp(2 * gameX, 2 * gameY);
        steps(1);
    }
    // A letter key needs its character: without one, some key codes read as other keys.
    void pressKey(int32_t keyCode, int32_t charCode = 0) {
        headless->keyDown(keyCode, charCode);
        steps(1);
        headless->keyUp(keyCode, charCode);
        steps(1);
    }

    // The folder the example's "assets/..." files are read from; empty for its sources.
    std::string assetFolder;
    std::string storageDir = exampleTestFolder("example");
    ExampleStorageFolder storage{storageDir};
    std::unique_ptr<platform::headless::HeadlessStage> headless;
    int32_t now = 1000;
};

}  // namespace testsupport
