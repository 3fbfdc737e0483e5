#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ApplicationMain.h"
#include "platform/Failure.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/SoundBackend.h"
#include "tests/app/ProgramStart.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDir.h"

namespace apptest {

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
        testsupport::resetProgram();
        headless.reset();
        platform::Failure::reset();
        std::filesystem::current_path(previousDir_);
        storage_.reset();
    }

    // The start-up sequence and the package information, as the entry point gives them.
    void startUp() { testsupport::startUpAsTheEntryPoint(); }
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
