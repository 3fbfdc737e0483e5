#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/DefaultAssetLibrary.h"
#include "game/GameClasses.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/SoundBackend.h"
#include "platform/media/SoundCompletion.h"
#include "platform/sys/Args.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Trace.h"
#include "tests/app/ResetAssetLibrary.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestDir.h"
#include "voruda/VorBasic.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/system/frontEnds/PluginFrontEnd.h"

namespace gametest {

// The program's asset library over the written manifest, noting every file a screen asks for.
// Ids in `missing` behave as files absent from the folder; ids in `replaced` are read from the
// file given there instead of their own.
class RecordingAssetLibrary : public app::DefaultAssetLibrary {
    RUNTIME_CLASS(RecordingAssetLibrary)

public:
    bool exists(const std::string& id, std::optional<AssetType> type) override {
        return !missing.count(id) && DefaultAssetLibrary::exists(id, type);
    }
    bool isLocal(const std::string& id, std::optional<AssetType> type) override {
        return !missing.count(id) && DefaultAssetLibrary::isLocal(id, type);
    }
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        asked.insert(id);
        return missing.count(id) ? nullptr : DefaultAssetLibrary::getBitmapData(id);
    }
    runtime::Ref<platform::media::Sound> getSound(const std::string& id) override {
        asked.insert(id);
        return missing.count(id) ? nullptr : DefaultAssetLibrary::getSound(id);
    }
    runtime::Ref<platform::media::Sound> getMusic(const std::string& id) override {
        asked.insert(id);
        return missing.count(id) ? nullptr : DefaultAssetLibrary::getMusic(id);
    }
    std::optional<std::string> getPath(const std::string& id) override {
        if (auto it = replaced.find(id); it != replaced.end()) return it->second;
        return DefaultAssetLibrary::getPath(id);
    }
    std::set<std::string> asked;
    std::set<std::string> missing;
    std::map<std::string, std::string> replaced;
};

inline runtime::ClassInfo& RecordingAssetLibrary::staticClassInfo() {
    static runtime::ClassInfo info("gametest.RecordingAssetLibrary", &app::DefaultAssetLibrary::staticClassInfo());
    return info;
}

// The fake sound back end, counting the voices started.
class CountingSoundBackend : public platform::media::FakeSoundBackend {
public:
    using FakeSoundBackend::FakeSoundBackend;
    uint32_t startVoice(std::shared_ptr<const platform::media::SoundBuffer> buffer, int64_t startFrame, int32_t loops,
                        const VoiceSettings& settings) override {
        ++started;
        return FakeSoundBackend::startVoice(std::move(buffer), startFrame, loops, settings);
    }
    int32_t started = 0;
};

// Counts the engine's update steps; plugins run in every step, also under an open pop-up.
struct StepCounter : voruda::VorBasic {
    void update(double) override { ++steps; }
    int32_t steps = 0;
};

// The game on the headless stage with the game's real files (read through the program's asset
// library from the folder of the test executable), a fake sound back end and the game's classes
// registered. The game is 480 × 270 shown at 2× on the 960 × 540 stage.
class ScreenFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe").parent_path());
        platform::sys::Args::set(std::vector<std::string>{});
        sounds = std::make_shared<CountingSoundBackend>([this] { return double(now); });
        platform::media::SoundBackend::install(sounds);
        library = runtime::make<RecordingAssetLibrary>();
        platform::assets::Assets::initialize([lib = library] { return lib; });
        runtime::Trace::setHandler(
            [this](const runtime::Value& v, const runtime::PosInfos&) { traces.push_back(v.toString()); });
        game::registerGameClasses();
    }
    void TearDown() override {
        // The five files shipped but never loaded stay unloaded.
        for (const char* unused : {"assets/images/credits.png", "assets/images/panelbutton.png",
                                   "assets/images/sample.png", "assets/images/titlescreensample.png",
                                   "assets/music/BGM_game_start_loop.wav"})
            EXPECT_FALSE(library->asked.count(unused)) << unused;
        GameFixture::TearDown();
        platform::media::SoundCompletion::reset();
        platform::media::SoundBackend::reset();
        voruda::addons::ui::VorUI9SliceSprite::reset();
        testsupport::resetAssetLibrary();
        library = nullptr;
        std::filesystem::current_path(previousDir_);
    }

    // The game with a plain host state (or the given screen), created and counting its steps.
    void startGame(const runtime::ClassInfo& initialState = testsupport::RecordingState::staticClassInfo()) {
        start(initialState);
        counter = runtime::make<StepCounter>();
        voruda::VorG::plugins->add(counter);
        frame(17);
    }
    voruda::VorState& host() { return *game->_state; }
    double seconds() const { return counter->steps / 60.0; }
    // Frames until `s` seconds of game time have passed since the counter started.
    void runUntil(double s) {
        while (seconds() < s - 1e-9) {
            frame(17);
            platform::media::SoundCompletion::poll();
        }
    }
    void runFor(double s) { runUntil(seconds() + s); }
    // A fresh press (and its release a step later) at a point of the game.
    void click(double x, double y, platform::display::Stage::MouseButton button = platform::display::Stage::MouseButton::Left) {
        headless->mouseDown(x * 2, y * 2, button);
        frame(17);
        headless->mouseUp(x * 2, y * 2, button);
        frame(17);
    }
    // The stage rendered, and written as "<name>.png" under the test's folder to be looked at.
    runtime::Ref<platform::display::BitmapData> shot(const std::string& name) {
        auto picture = headless->render();
        auto png = picture->encodePng();
        std::ofstream(testsupport::makeTestDir("game-screens") + "/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return picture;
    }
    // The rendered game pixel (x, y).
    uint32_t pixel(const runtime::Ref<platform::display::BitmapData>& picture, int32_t x, int32_t y) const {
        return picture->getPixel32(x * 2, y * 2);
    }

    std::shared_ptr<CountingSoundBackend> sounds;
    runtime::Ref<RecordingAssetLibrary> library;
    runtime::Ref<StepCounter> counter;
    std::vector<std::string> traces;

private:
    std::filesystem::path previousDir_;
};

}  // namespace gametest
