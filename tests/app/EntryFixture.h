#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ApplicationMain.h"
#include "app/StartUp.h"
#include "game/DisclaimerState.h"
#include "game/PlayState.h"
#include "platform/Failure.h"
#include "platform/Lib.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/SoundBackend.h"
#include "platform/media/SoundCompletion.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Mouse.h"
#include "tests/app/ResetAssetLibrary.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDir.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/system/VorSplash.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/VorTimer.h"

namespace apptest {

// Removes an environment variable for the lifetime of the object, then puts it back.
class ScopedUnsetEnv {
public:
    explicit ScopedUnsetEnv(std::string name) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) previous_ = old;
        unsetenv(name_.c_str());
    }
    ~ScopedUnsetEnv() {
        if (previous_) setenv(name_.c_str(), previous_->c_str(), 1);
    }
    ScopedUnsetEnv(const ScopedUnsetEnv&) = delete;
    ScopedUnsetEnv& operator=(const ScopedUnsetEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// The program as its entry point starts it, less the window: the start-up sequence, the
// package information, then the ready callback on a 960 × 540 headless stage. The test starts
// in a folder of its own without the game's files, saves go to another folder of its own, the
// exit function, the error stream and the message box are recorded, and sounds go to a fake
// back end on the stage's clock.
class EntryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousDir_ = std::filesystem::current_path();
        storage_ = std::make_unique<testsupport::ScopedEnv>("VORUDA_STORAGE_DIR", testsupport::makeTestDir("entry-saves"));
        elsewhere = std::filesystem::weakly_canonical(testsupport::makeTestDir("entry-elsewhere")).string();
        std::filesystem::current_path(elsewhere);
        platform::Failure::setExitFunction([this](int code) { exitCodes.push_back(code); });
        platform::Failure::setErrorStream([this](const std::string& text) { errors += text; });
        platform::Failure::setMessageBox([this](const std::string& title, const std::string& text) {
            boxes.emplace_back(title, text);
            return true;
        });
        platform::media::SoundBackend::install(std::make_shared<platform::media::FakeSoundBackend>(
            [this] { return headless ? headless->time() : 0.0; }));
    }

    void TearDown() override {
        if (voruda::VorG::game && voruda::VorG::game->_state) voruda::VorG::game->_state->destroy();
        voruda::VorG::initStatics();
        voruda::util::VorTimer::resetStatics();
        voruda::tweens::VorTween::reset();
        voruda::system::VorSplash::reset();
        voruda::addons::transition::VorTransitionableState::reset();
        voruda::addons::ui::VorUI9SliceSprite::reset();
        game::DisclaimerState::reset();
        game::PlayState::reset();
        app::ApplicationMain::reset();
        testsupport::resetAssetLibrary();
        platform::Lib::reset();
        platform::ui::Mouse::reset();
        platform::media::SoundCompletion::reset();
        platform::media::SoundBackend::reset();
        headless.reset();
        platform::sys::FileSystem::reset();
        platform::Failure::reset();
        std::filesystem::current_path(previousDir_);
        storage_.reset();
    }

    // The start-up sequence and the package information, as the entry point gives them.
    void startUp() {
        app::StartUp::run();
        platform::Lib::setPackage(app::ApplicationMain::COMPANY, app::ApplicationMain::FILE,
                                  app::ApplicationMain::PACKAGE_ID, app::ApplicationMain::VERSION);
    }
    // The window's part: a stage of the window's size with the platform's root sprite on it.
    void openStage() {
        headless = std::make_unique<platform::headless::HeadlessStage>(app::ApplicationMain::WINDOW_WIDTH,
                                                                       app::ApplicationMain::WINDOW_HEIGHT);
        platform::Lib::attach(headless->stage());
    }
    void startProgram() {
        startUp();
        openStage();
        app::ApplicationMain::onReady();
    }

    static std::string executableDir() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    }
    static std::string workingDir() { return std::filesystem::current_path().string(); }

    std::unique_ptr<platform::headless::HeadlessStage> headless;
    std::string elsewhere;
    std::vector<int> exitCodes;
    std::string errors;
    std::vector<std::pair<std::string, std::string>> boxes;

private:
    std::filesystem::path previousDir_;
    std::unique_ptr<testsupport::ScopedEnv> storage_;
};

}  // namespace apptest
