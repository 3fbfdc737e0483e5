// The title's first case starts the interrogation: a fresh scenario stored, the switch asked,
// then the click sound, in that order; the scene takes over at the switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/DisclaimerState.h"
#include "game/PlayState.h"
#include "game/Scenario1En.h"
#include "game/TitleState.h"
#include "tests/game/ScreenFixture.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"

namespace {

using game::PlayState;
using voruda::VorG;

// The fake back end, running a hook as each voice starts.
class HookedSoundBackend : public gametest::CountingSoundBackend {
public:
    using CountingSoundBackend::CountingSoundBackend;
    uint32_t startVoice(std::shared_ptr<const platform::media::SoundBuffer> buffer, int64_t startFrame,
                        int32_t loops, const VoiceSettings& settings) override {
        if (onStart) onStart(buffer);
        return CountingSoundBackend::startVoice(std::move(buffer), startFrame, loops, settings);
    }
    std::function<void(const std::shared_ptr<const platform::media::SoundBuffer>&)> onStart;
};

class PlayStateEntryTest : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        voruda::addons::transition::VorTransitionableState::reset();
        voruda::addons::ui::VorUIState::reset();
        hooked = std::make_shared<HookedSoundBackend>([this] { return double(now); });
        sounds = hooked;
        platform::media::SoundBackend::install(hooked);
        startGame(game::TitleState::staticClassInfo());
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        PlayState::reset();
        game::DisclaimerState::reset();
        voruda::addons::transition::VorTransitionableState::reset();
        voruda::addons::ui::VorUIState::reset();
    }
    // The title with the game's tiles: the disclaimer builds the default tiles, then the title
    // plays them in (and later out).
    runtime::Ref<game::TitleState> titleWithTheGamesTiles() {
        VorG::switchState(runtime::make<game::DisclaimerState>());
        runFor(1.5);
        VorG::switchState(runtime::make<game::TitleState>());
        runFor(3);
        return runtime::cast<game::TitleState>(game->_state);
    }
    std::shared_ptr<HookedSoundBackend> hooked;
};

TEST_F(PlayStateEntryTest, CaseOneStoresAScenarioAsksTheSwitchThenClicks) {
    auto title = runtime::cast<game::TitleState>(game->_state);
    ASSERT_NE(title, nullptr);
    runFor(1.2);
    std::vector<std::string> order;
    const auto click = VorG::sound->cache("assets/sounds/SFX_click.wav");
    hooked->onStart = [&](const std::shared_ptr<const platform::media::SoundBuffer>& buffer) {
        if (buffer != click->buffer()) return;
        order.push_back(std::string(PlayState::data ? "scenario" : "no scenario") + ", " +
                        (runtime::cast<PlayState>(game->_requestedState) ? "switch" : "no switch"));
    };
    PlayState::data = nullptr;
    title->onClickBtn1();
    ASSERT_EQ(order, std::vector<std::string>{"scenario, switch"});
    auto first = PlayState::data;
    EXPECT_NE(runtime::cast<game::Scenario1En>(first), nullptr);
    EXPECT_EQ(first->level, 1);
    auto asked = game->_requestedState;
    hooked->onStart = nullptr;
    frame(17);
    frame(17);
    EXPECT_EQ(game->_state, asked);
    EXPECT_NE(runtime::cast<PlayState>(game->_state)->character, nullptr);
}

TEST_F(PlayStateEntryTest, WithTheGamesTilesTheSceneComesAfterTheTitlesOutTransition) {
    auto title = titleWithTheGamesTiles();
    ASSERT_NE(title, nullptr);
    title->onClickBtn1();
    runFor(0.8);
    EXPECT_EQ(game->_state, title);
    runFor(1.0);
    auto scene = runtime::cast<PlayState>(game->_state);
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(PlayState::data, nullptr);
}

// Two quick clicks on case 1 with the game's tiles: the second press lands in the step that
// opens the out-transition and is held until the transition has finished and the first scene
// is requested. The transition covers the title: the press ended when it opened, so its release
// clicks nothing (no sound, no fresh scenario), and the first scene is the one that takes over.
TEST_F(PlayStateEntryTest, ASecondClickOnCaseOneLeavesTheFirstSceneToTakeOver) {
    auto title = titleWithTheGamesTiles();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->get_hasTransOut());
    const auto click = VorG::sound->cache("assets/sounds/SFX_click.wav");
    int32_t clicks = 0;
    hooked->onStart = [&](const std::shared_ptr<const platform::media::SoundBuffer>& buffer) {
        if (buffer == click->buffer()) ++clicks;
    };
    const double x = 2 * 160.0, y = 2 * 240.0;  // sheet 1 alone
    // 16 ms frames: never two engine steps in one frame, so every step is followed by events.
    headless->mouseDown(x, y);
    frame(16);
    frame(16);
    headless->mouseUp(x, y);
    ASSERT_EQ(clicks, 1);
    ASSERT_TRUE(title->_exiting);
    auto firstData = PlayState::data;
    headless->mouseDown(x, y);
    for (int32_t n = 0; n < 3 && !title->subState; ++n) frame(16);
    ASSERT_NE(title->subState, nullptr) << "the out-transition is open";
    for (int32_t n = 0; n < 200 && game->_requestedState == title; ++n) frame(16);
    auto first = runtime::cast<PlayState>(game->_requestedState);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(game->_state, title) << "requested, not yet switched";

    headless->mouseUp(x, y);
    EXPECT_EQ(clicks, 1) << "the second release clicks nothing";
    EXPECT_EQ(PlayState::data, firstData) << "and stores no other scenario";
    EXPECT_EQ(game->_requestedState, first) << "the first target wins";
    for (int32_t n = 0; n < 3 && game->_state == title; ++n) frame(16);
    EXPECT_EQ(game->_state, first);
    runFor(0.5);
    EXPECT_EQ(game->_state, first);
    hooked->onStart = nullptr;
}

}  // namespace
