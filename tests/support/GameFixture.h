#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/display/Sprite.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/ui/Mouse.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "tests/support/BodyDeferral.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDir.h"
#include "voruda/VorBasic.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/input/IVorInputManager.h"
#include "voruda/system/VorSplash.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/VorTimer.h"

namespace testsupport {

using GameLog = std::vector<std::string>;

// Where the recording pieces below write; a fixture points it at its own log.
inline GameLog*& gameLog() {
    static GameLog* log = nullptr;
    return log;
}
inline void record(const std::string& entry) {
    if (gameLog()) gameLog()->push_back(entry);
}

// A state made by class (as the game object makes its initial state) that records its hooks.
class RecordingState : public voruda::VorState {
    RUNTIME_CLASS(RecordingState)

public:
    void create() override { record("create"); }
    void update(double elapsed) override {
        record("state update");
        voruda::VorState::update(elapsed);
    }
    void draw() override {
        record("state draw");
        voruda::VorState::draw();
    }
    void onResize(int32_t width, int32_t height) override {
        record("state resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void destroy() override {
        record("destroy");
        voruda::VorState::destroy();
    }
};

inline runtime::ClassInfo& RecordingState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.RecordingState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<RecordingState>(i).constructor<>();
        return i;
    }();
    return info;
}

struct RecordingInputs : voruda::input::IVorInputManager {
    void reset() override { record("inputs reset"); }
    void update() override { record("inputs update"); }
    void onFocus() override { record("inputs focus"); }
    void onFocusLost() override { record("inputs focus lost"); }
    void destroy() override {}
};

struct RecordingPlugin : voruda::VorBasic {
    void update(double) override { record("plugin update"); }
    void draw() override { record("plugin draw"); }
};

// A headless 960 × 540 stage with the platform root on it, fresh engine statics, and a game
// object driven by a clock of the fixture's own (integer milliseconds).
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        log.clear();
        now = 1000;
        gameLog() = &log;
        // The save slot (and the volume and mute the sound front end reads back) in a folder
        // of the test's own.
        storageDir = makeTestDir("game");
        storage = std::make_unique<ScopedEnv>("VORUDA_STORAGE_DIR", storageDir);
        voruda::util::VorTimer::resetStatics();
        voruda::tweens::VorTween::reset();
        voruda::system::VorSplash::reset();
        voruda::VorG::initStatics();
        headless = std::make_unique<platform::headless::HeadlessStage>(960, 540);
        platform::Lib::attach(headless->stage());
        deferral.open();
    }
    void TearDown() override {
        deferral.close();
        if (game && game->_state) game->_state->destroy();
        game = nullptr;
        voruda::VorG::initStatics();
        voruda::util::VorTimer::resetStatics();
        voruda::tweens::VorTween::reset();
        voruda::system::VorSplash::reset();
        platform::assets::Assets::reset();
        platform::Lib::reset();
        platform::ui::Mouse::reset();
        headless.reset();
        gameLog() = nullptr;
        storage.reset();
    }

    // Makes the game object (480 × 270, RecordingState) and puts it on the stage, which
    // creates the first state; without skipSplash that is the engine's splash.
    runtime::Ref<voruda::VorGame> start(int32_t updateRate = 60, int32_t drawRate = 60, int32_t width = 480,
                                        int32_t height = 270, bool skipSplash = true) {
        return start(RecordingState::staticClassInfo(), updateRate, drawRate, width, height, skipSplash);
    }
    // The same with the initial state's class given (a class registered with a constructor).
    runtime::Ref<voruda::VorGame> start(const runtime::ClassInfo& initialState, int32_t updateRate = 60,
                                        int32_t drawRate = 60, int32_t width = 480, int32_t height = 270,
                                        bool skipSplash = true) {
        game = runtime::make<voruda::VorGame>(width, height, &initialState, 1.0, updateRate, drawRate, skipSplash,
                                              false);
        game->getTimer = [this] { return now; };
        platform::Lib::get_current()->addChild(game);
        return game;
    }
    // One frame event after `ms` milliseconds of the fixture's clock.
    void frame(int32_t ms) {
        now += ms;
        headless->stage()->onEnterFrame();
    }
    int32_t count(const std::string& entry) const {
        int32_t n = 0;
        for (const auto& e : log) n += e == entry;
        return n;
    }

    GameLog log;
    int32_t now = 1000;
    std::unique_ptr<platform::headless::HeadlessStage> headless;
    runtime::Ref<voruda::VorGame> game;
    std::string storageDir;
    std::unique_ptr<ScopedEnv> storage;
    testsupport::BodyDeferral deferral;
};

}  // namespace testsupport
