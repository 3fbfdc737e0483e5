// The interrogation scene on the headless stage: its set-up, the clicks on the panels, the
// shadows and the suspect's face, the lamp's sway, the dialogue's ending rules, the choice
// buttons, and the punch and smash as timelines.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/EndingPopup.h"
#include "game/FileOpening.h"
#include "game/PlayState.h"
#include "game/Scenario1En.h"
#include "tests/game/ScreenFixture.h"
#include "tests/support/PixelAssert.h"
#include "platform/assets/Assets.h"
#include "voruda/VorCamera.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRandom.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"

namespace {

using game::PlayState;
using voruda::VorG;

constexpr int32_t kSeed = 4242;

// The fake back end, keeping the buffer of every voice started.
class RecordingSoundBackend : public gametest::CountingSoundBackend {
public:
    using CountingSoundBackend::CountingSoundBackend;
    uint32_t startVoice(std::shared_ptr<const platform::media::SoundBuffer> buffer, int64_t startFrame,
                        int32_t loops, const VoiceSettings& settings) override {
        buffers.push_back(buffer);
        return CountingSoundBackend::startVoice(std::move(buffer), startFrame, loops, settings);
    }
    std::vector<std::shared_ptr<const platform::media::SoundBuffer>> buffers;
};

class PlayStateTest : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        voruda::addons::transition::VorTransitionableState::reset();
        voruda::addons::ui::VorUIState::reset();
        recorder = std::make_shared<RecordingSoundBackend>([this] { return double(now); });
        sounds = recorder;
        platform::media::SoundBackend::install(recorder);
        startGame();
        // Something in the music slot, which the scene empties.
        VorG::sound->playMusic(runtime::Value("assets/music/BGM_title_screen_loop.wav"));
        oldMusic = VorG::sound->music;
        PlayState::data = runtime::make<game::Scenario1En>();
        VorG::random->set_initialSeed(kSeed);
        VorG::switchState(runtime::make<PlayState>());
        frame(17);
        began = seconds();
        startLength = scene().firstSound->get_length();
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        PlayState::reset();
        voruda::addons::transition::VorTransitionableState::reset();
        voruda::addons::ui::VorUIState::reset();
    }
    PlayState& scene() const { return *dynamic_cast<PlayState*>(game->_state.get()); }
    // Puts the dialogue at a node, as if it had just been reached.
    void at(const std::string& id) {
        scene().currentId = id;
        scene().currentIndex = PlayState::data->getIndex(id);
    }
    // Lets the case file open and puts the scene back in charge, with no dialogue running.
    void closeFile() {
        runUntil(began + 1.4);
        auto file = runtime::cast<game::FileOpening>(scene().subState);
        ASSERT_NE(file, nullptr);
        file->closeCallback = nullptr;
        scene().closeSubState();
        frame(17);
    }
    // The case file closed and a long suspect line still typing.
    void typingALongLine() {
        closeFile();
        at("Intro 4");
        scene().executeData();
        runFor(0.1);
        ASSERT_TRUE(scene().isEnemyPanelActive);
    }
    std::string face() const {
        return scene().character->get_graphic()->assetsKey.value_or("");
    }
    // The report's text once it is shown (5 s after it opens).
    std::string reportText() {
        runFor(5.1);
        auto report = runtime::cast<game::EndingPopup>(scene().subState);
        if (!report) return "";
        return report->text ? report->text->get_text() : "";
    }

    // How many times the sound of that id has started.
    int32_t played(const std::string& id) const {
        auto sound = VorG::sound->cache(id);
        int32_t n = 0;
        for (const auto& b : recorder->buffers) n += sound && b == sound->buffer();
        return n;
    }
    // Whether a plain sound plays the start track (destroyed sounds are recycled for others).
    bool startTrackPlays() const {
        bool found = false;
        VorG::sound->list->forEach([&found, this](const runtime::Ref<voruda::VorBasic>& m) {
            auto sound = runtime::cast<voruda::system::VorSound>(m);
            found = found || (sound && sound->get_playing() && sound->get_length() == startLength);
        });
        return found;
    }
    int32_t clicks() const { return played("assets/sounds/SFX_click.wav"); }
    int32_t punches() const {
        return played("assets/sounds/SFX_punch1.wav") + played("assets/sounds/SFX_punch2.wav");
    }

    // Game time as the engine's managers see it: every step lasts VorG::elapsed.
    double gameTime() const { return counter->steps * VorG::elapsed; }
    // Steps until `t` seconds of game time have passed since `from`.
    void runTo(double from, double t) {
        while (gameTime() < from + t - 1e-9) {
            frame(17);
            platform::media::SoundCompletion::poll();
        }
    }

    std::shared_ptr<RecordingSoundBackend> recorder;
    runtime::Ref<voruda::system::VorSound> oldMusic;
    double startLength = 0;
    double began = 0;
};

TEST_F(PlayStateTest, CreateBuildsTheRoomInDrawingOrderAndStartsTheMusicTheSwayAndTheCaseFile) {
    auto& s = scene();
    struct Member {
        const char* name;
        runtime::Ref<voruda::VorSprite> sprite;
        double x, y;
    };
    const std::vector<Member> members = {
        {"bg", s.bg, 0, 0},          {"chair", s.chair, 215, 120},   {"character", s.character, 189, 91},
        {"table", s.table, 0, 200},  {"file1", s.file1, 44, 144},    {"file2", s.file2, 68, 149},
        {"ashtray", s.ashtray, 110, 225}, {"mug", s.mug, 380, 205},  {"gun", s.gun, 330, 235},
        {"cigs", s.cigs, 105, 250},  {"match", s.match, 140, 245},   {"rightHand", s.rightHand, 280, 222},
        {"leftHand", s.leftHand, 150, 222}, {"shadow1", s.shadow1, 0, 0}, {"shadow2", s.shadow2, 0, 0},
        {"shadow3", s.shadow3, 0, 0}, {"lamp", s.lamp, 216, -17}};
    int32_t previous = -1;
    for (const auto& m : members) {
        SCOPED_TRACE(m.name);
        ASSERT_NE(m.sprite, nullptr);
        EXPECT_GT(s.indexOf(m.sprite), previous);
        previous = s.indexOf(m.sprite);
        EXPECT_EQ(m.sprite->y, m.y);
        if (m.sprite != s.shadow1 && m.sprite != s.shadow2 && m.sprite != s.shadow3) {
            EXPECT_EQ(m.sprite->x, m.x);
        }
    }
    // Panels, buttons, their bubbles and the flash come after the room.
    const std::vector<runtime::Ref<voruda::VorBasic>> after = {
        s.playerPanel, s.enemyPanel, s.button1, s.button2, s.button3,
        s.button1Tooltip, s.button2Tooltip, s.button3Tooltip, s.punchSplash};
    for (const auto& m : after) {
        EXPECT_GT(s.indexOf(m), previous);
        previous = s.indexOf(m);
    }
    EXPECT_EQ(s.button1->x, 160);
    EXPECT_EQ(s.button2->x, 222);
    EXPECT_EQ(s.button3->x, 284);
    for (const auto& b : {s.button1, s.button2, s.button3}) {
        EXPECT_EQ(b->y, 220);
        EXPECT_EQ(b->alpha, 0);
    }
    EXPECT_FALSE(s.punchSplash->visible);
    EXPECT_EQ(s.lamp->origin->x, 25);
    EXPECT_EQ(s.shadow2->origin->x, 240);
    EXPECT_EQ(s.shadow3->scale->y, 1.1);
    EXPECT_EQ(static_cast<uint32_t>(VorG::camera->bgColor), 0xFFD2DBB5u);
    EXPECT_EQ(s.swayDirection, -1);

    // The old music is gone; the start track plays once as a plain sound, looped, at most 1.
    EXPECT_FALSE(oldMusic->get_playing());
    ASSERT_NE(s.firstSound, nullptr);
    EXPECT_TRUE(s.firstSound->get_playing());
    EXPECT_TRUE(s.firstSound->looped);
    EXPECT_EQ(s.firstSound->get_volume(), 1);
    EXPECT_NE(VorG::sound->music, s.firstSound);

    runUntil(began + 1.25);
    EXPECT_EQ(s.subState, nullptr);
    runUntil(began + 1.35);
    EXPECT_NE(runtime::cast<game::FileOpening>(s.subState), nullptr);
}

TEST_F(PlayStateTest, TheFirstPlayOfTheStartTrackMovesIntoTheMusicSlotWhenItEnds) {
    auto& s = scene();
    const double length = s.firstSound->get_length() / 1000.0;
    ASSERT_GT(length, 10);
    closeFile();
    // The sound plays on the fixture's clock, which runs a little ahead of the steps.
    runUntil(began + length * 0.95);
    EXPECT_NE(s.firstSound, nullptr);
    runUntil(began + length * 1.02);
    EXPECT_EQ(s.firstSound, nullptr);
    ASSERT_NE(VorG::sound->music, nullptr);
    EXPECT_TRUE(VorG::sound->music->get_playing());
    EXPECT_TRUE(VorG::sound->music->looped);
}

TEST_F(PlayStateTest, TheFirstDrawsAreTheSmokesStartFramesThenTheLeftSwingsTargetAndDuration) {
    auto reference = runtime::make<voruda::math::VorRandom>(kSeed);
    for (int32_t last : {10, 10, 10, 11}) reference->int_(0, last);
    const double target = reference->float_(-3, 2.1);
    const double duration = reference->float_(3, 5);
    EXPECT_GE(target, -3);
    EXPECT_LE(target, 2.1);
    // The swing ends on target: just before its end the lamp has not reached it yet.
    runUntil(began + duration - 0.1);
    EXPECT_NE(scene().lamp->angle, target);
    EXPECT_EQ(scene().swayDirection, -1);
    runUntil(began + duration + 0.02);
    EXPECT_EQ(scene().swayDirection, 1);
    // The right swing starts from the left one's target.
    EXPECT_NEAR(scene().lamp->angle, target, 0.5);
}

TEST_F(PlayStateTest, TheForceFallsBySteps3AfterAPunchAndASmashAndStaysAtTheMinimum) {
    auto& s = scene();
    auto forces = [&s](double start) {
        s.swayForce = start;
        std::vector<double> seen;
        for (int32_t i = 0; i < 10; ++i) {
            seen.push_back(s.swayForce);
            s.decrementSway();
        }
        return seen;
    };
    const std::vector<double> punch = {30, 21, 14.7, 10.29, 7.203, 5.0421, 3.52947, 2.470629, 3, 3};
    const std::vector<double> smash = {20, 14, 9.8, 6.86, 4.802, 3.3614, 2.35298, 3, 3, 3};
    const auto p = forces(PlayState::SWAY_PUNCH);
    const auto m = forces(PlayState::SWAY_SMASH);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(p[i], punch[i], 1e-9) << i;
        EXPECT_NEAR(m[i], smash[i], 1e-9) << i;
    }
}

TEST_F(PlayStateTest, APunchOrSmashRestartsTheSwingInItsDirectionWithItsForce) {
    auto& s = scene();
    struct Case {
        int32_t direction;
        bool punch;
        double low, high;
    };
    for (const Case& c : {Case{-1, true, -30, 21}, Case{1, true, 30, 39}, Case{-1, false, -20, 14},
                          Case{1, false, 20, 26}}) {
        SCOPED_TRACE(std::to_string(c.direction) + (c.punch ? " punch" : " smash"));
        s.swayDirection = c.direction;
        auto old = s.currentSwayTween;
        auto reference = runtime::make<voruda::math::VorRandom>();
        reference->set_currentSeed(VorG::random->get_currentSeed());
        c.punch ? s.punchSway() : s.smashSway();
        EXPECT_FALSE(old->active);
        EXPECT_EQ(s.swayDirection, c.direction);
        EXPECT_NEAR(s.swayForce, (c.punch ? 30 : 20) * 0.7, 1e-9);
        const double target = reference->float_(c.low, c.high);
        const double duration = reference->float_(3, 5);
        // The swing ends on its target after its duration, and the other way round starts.
        runFor(duration - 0.05);
        EXPECT_EQ(s.swayDirection, c.direction);
        runFor(0.07);
        EXPECT_EQ(s.swayDirection, -c.direction);
        EXPECT_NEAR(s.lamp->angle, target, 0.3);
    }
}

TEST_F(PlayStateTest, ClicksCompleteALineThenCloseItAndOtherwiseOnlyPlayTheClick) {
    auto& s = scene();
    typingALongLine();
    int32_t before = clicks();
    click(10, 130);
    EXPECT_TRUE(s.isEnemyPanelActive);
    EXPECT_EQ(s.enemyPanel->text->get_text(), PlayState::data->array[s.currentIndex]->text);
    click(10, 130);
    EXPECT_FALSE(s.isEnemyPanelActive);
    EXPECT_EQ(s.currentId, "Intro 5");
    EXPECT_EQ(clicks(), before + 2);
    // Between nodes, nothing moves.
    before = clicks();
    click(10, 130);
    EXPECT_EQ(s.currentId, "Intro 5");
    EXPECT_EQ(clicks(), before + 1);
    runFor(0.3);
    EXPECT_TRUE(s.isPlayerPanelActive);
    // A choice waits: a click beside the buttons changes nothing.
    s.isPlayerPanelActive = false;
    at("Intro 7");
    s.executeData();
    before = clicks();
    click(10, 130);
    EXPECT_TRUE(s.isChoiceActive);
    EXPECT_EQ(s.currentId, "Intro 7");
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(PlayStateTest, TheShadowsLagTheLampByOneAndTwoSteps) {
    auto& s = scene();
    std::vector<double> angles;
    for (int32_t i = 0; i < 4; ++i) {
        frame(17);
        angles.push_back(s.lamp->angle);
    }
    // The lamp moved between the last steps' updates; each shadow shows an earlier angle.
    EXPECT_EQ(s.shadow1->x, s.angle1);
    EXPECT_EQ(s.shadow2->x, s.angle2);
    EXPECT_EQ(s.shadow3->x, s.angle3);
    EXPECT_NE(s.angle1, s.angle3);
}

TEST_F(PlayStateTest, TheFaceBlinksAndTalksByItsCountersAndStopsAfterTheFirstPunch) {
    auto& s = scene();
    closeFile();
    s.blinkCount = 0;
    struct Step {
        bool talking;
        int32_t counter;
        const char* face;
    };
    // Each row: the counter that the next update step reaches, and the face it shows.
    for (const Step& st : {Step{false, 10, "assets/images/dukun_ketip.png"}, Step{false, 40, "assets/images/dukun_normal.png"},
                           Step{true, 30, "assets/images/dukun_ngomong1.png"}, Step{true, 60, "assets/images/dukun_ngomong2.png"}}) {
        SCOPED_TRACE(st.counter);
        s.isEnemyPanelActive = st.talking;
        (st.talking ? s.talkCount : s.blinkCount) = st.counter - 1;
        frame(17);
        EXPECT_EQ(face(), st.face);
    }
    // 61 and 210 start the counters again; the other counter is kept meanwhile.
    s.isEnemyPanelActive = true;
    s.talkCount = 60;
    s.blinkCount = 123;
    frame(17);
    EXPECT_EQ(s.talkCount, 0);
    EXPECT_EQ(s.blinkCount, 123);
    s.isEnemyPanelActive = false;
    s.blinkCount = 209;
    frame(17);
    EXPECT_EQ(s.blinkCount, 0);
    // After the first punch nothing counts any more.
    s.punchCount = 1;
    s.blinkCount = 9;
    frame(17);
    EXPECT_EQ(s.blinkCount, 9);
}

// Each row: the level, the arguments of readNext, the counters, and the report that opens
// ("" for an ordinary move to the id).
struct Rule {
    int32_t level;
    std::optional<std::string> next;
    std::optional<std::string> prevId;
    int32_t prevType, punches, smashes;
    std::string report;
};

// Under its ending report the room goes on moving (and sounds the report's clicks), but the
// player's clicks are the report's: a line under it neither completes nor closes.
TEST_F(PlayStateTest, NothingUnderTheEndingReportAnswersThePlayer) {
    auto& s = scene();
    typingALongLine();
    s.openEnding("ENDING1");
    runFor(0.05);
    ASSERT_TRUE(s.subState);
    click(10, 130);
    click(10, 130);
    EXPECT_TRUE(s.isEnemyPanelActive);
    EXPECT_EQ(s.currentId, "Intro 4");
}

TEST_F(PlayStateTest, TheEndingRulesGiveAReportOrAnOrdinaryMove) {
    closeFile();
    const std::vector<Rule> rules = {
        {1, "ENDING7", std::nullopt, -1, 0, 0, "ENDING7"},
        {1, "JK 3", "P3", 4, 3, 0, "ENDING1"},
        {1, "JK 3", "P4", 4, 3, 0, "ENDING2"},
        {1, "JK 3", "P5", 4, 3, 0, "ENDING3"},
        {1, "JK 3", "P5", 4, 2, 0, "ENDING4"},
        {1, "JK 3", "P3", 4, 2, 0, ""},
        {1, "JB 1", "S5", 5, 0, 5, "ENDING5"},
        {1, "JB 1", "S5", 5, 0, 4, ""},
        {1, "JB 1", "S6", 5, 0, 1, "ENDING6"},
        {1, "JB 1", "P5", 5, 2, 5, ""},
        {2, "JK 3", "P5", 4, 3, 0, ""},
        {2, "ENDING7", std::nullopt, -1, 0, 0, "ENDING7"},  // no such node: its report
        {2, "CB", std::nullopt, -1, 0, 0, "ID NOT FOUND:CB"},
        {1, "CB", std::nullopt, -1, 0, 0, "ID NOT FOUND:CB"},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.next.value_or("null") + " after " + r.prevId.value_or("-") + " level " +
                     std::to_string(r.level));
        PlayState::data->level = r.level;
        VorG::switchState(runtime::make<PlayState>());
        frame(17);
        began = seconds();
        closeFile();
        auto& s = scene();
        s.punchCount = r.punches;
        s.smashCount = r.smashes;
        s.readNext(r.next, 0.25, r.prevId, r.prevType);
        if (r.report.empty()) {
            EXPECT_FALSE(s.hasEnd);
            EXPECT_EQ(s.currentId, *r.next);
            EXPECT_EQ(s.currentIndex, PlayState::data->getIndex(*r.next));
            continue;
        }
        EXPECT_TRUE(s.hasEnd);
        EXPECT_TRUE(s.persistentUpdate);
        const std::string text = reportText();
        const std::string expected = r.report.rfind("ID", 0) == 0 ? r.report : game::EndingPopup::getEndingText(r.report);
        EXPECT_NE(text.find(expected), std::string::npos) << text;
    }
    // A null id schedules nothing.
    PlayState::data->level = 1;
    auto& s = scene();
    const std::string id = s.currentId;
    s.readNext(std::nullopt);
    runFor(0.5);
    EXPECT_EQ(s.currentId, id);
}

TEST_F(PlayStateTest, ButtonsShowTheirLabelsAndButton3StaysInertAtTwoLabels) {
    auto& s = scene();
    closeFile();
    struct Case {
        const char* node;
        std::size_t labels;
    };
    for (const Case& c : {Case{"Intro 7", 2}, Case{"Intro 8", 3}}) {
        SCOPED_TRACE(c.node);
        at(c.node);
        auto old1 = s.button1Tooltip;
        auto old3 = s.button3Tooltip;
        s.executeData();
        runFor(0.3);
        ASSERT_TRUE(s.isChoiceActive);
        EXPECT_EQ(s.button1->alpha, 1);
        EXPECT_EQ(s.button2->alpha, 1);
        EXPECT_EQ(s.button3->alpha, c.labels == 3 ? 1 : 0);
        // The old bubble is destroyed but stays a member; the new one is added above.
        EXPECT_NE(s.button1Tooltip, old1);
        EXPECT_GE(s.indexOf(old1), 0);
        EXPECT_GT(s.indexOf(s.button1Tooltip), s.indexOf(old1));
        const auto& labels = *PlayState::data->array[s.currentIndex]->choice;
        EXPECT_EQ(s.button1Tooltip->tf->get_text(), labels[0]);
        EXPECT_EQ(s.button3Tooltip == old3, c.labels == 2);
        EXPECT_EQ(s.button3Tooltip->enableTooltip, c.labels == 3);
        // Hover shows only an enabled bubble.
        s.onOverButton3();
        runFor(0.3);
        EXPECT_EQ(s.button3Tooltip->tf->alpha, c.labels == 3 ? 1 : 0);
        s.onOutButton3();
        if (c.labels == 2) {
            s.onClickButton3();
            EXPECT_TRUE(s.isChoiceActive);
            s.hideButtons(true);
            s.isChoiceActive = false;
        }
    }
    // Button 3 at three labels; a second click while the buttons fade does nothing.
    s.onClickButton3();
    EXPECT_FALSE(s.isChoiceActive);
    EXPECT_EQ(s.currentId, "Punch 1");
    s.onClickButton1();
    s.onClickButton2();
    EXPECT_EQ(s.currentId, "Punch 1");
    EXPECT_EQ(s.softCount, 0);
    runFor(0.3);
    EXPECT_EQ(s.button1->alpha, 0);
    EXPECT_EQ(s.button3->alpha, 0);
    // Hidden buttons still take clicks that do nothing while no choice waits.
    s.isPlayerPanelActive = false;
    const std::string id = s.currentId;
    click(178, 238);
    EXPECT_EQ(s.currentId, id);
    EXPECT_EQ(s.softCount, 0);
}

// A choice is taken once: whichever button takes it, a second click of any button while the
// buttons fade moves the dialogue no further and counts nothing.
TEST_F(PlayStateTest, EachButtonTakesAChoiceOnce) {
    using Click = void (PlayState::*)();
    const std::vector<Click> buttons = {&PlayState::onClickButton1, &PlayState::onClickButton2, &PlayState::onClickButton3};
    closeFile();
    for (std::size_t taken = 0; taken < 3; ++taken) {
        SCOPED_TRACE(taken + 1);
        auto& s = scene();
        at("Intro 8");
        s.executeData();
        runFor(0.3);
        ASSERT_TRUE(s.isChoiceActive);
        const auto next = PlayState::data->array[s.currentIndex]->next;
        ASSERT_GT(next.size(), taken);
        const int32_t before = s.softCount;
        (s.*buttons[taken])();
        EXPECT_FALSE(s.isChoiceActive);
        const int32_t soft = s.softCount;
        EXPECT_EQ(soft - before, taken == 0 ? 1 : 0);
        for (Click again : buttons) (s.*again)();
        EXPECT_EQ(s.softCount, soft);
        runFor(1);
        EXPECT_EQ(s.currentId, next[taken]);
        EXPECT_EQ(s.softCount, soft);
        s.hideButtons(true);
        s.isPlayerPanelActive = s.isEnemyPanelActive = false;
    }
}

TEST_F(PlayStateTest, APunchRunsOnItsTimeline) {
    auto& s = scene();
    closeFile();
    at("P1");
    const double t0 = gameTime();
    s.executeData();
    auto first = s.firstSound;
    EXPECT_EQ(s.punchCount, 1);
    EXPECT_EQ(s.currentId, "JK 1");  // the rules ran at the start
    runTo(t0, 0.5);
    EXPECT_NEAR(s.rightHand->angle, 30, 0.5);
    runTo(t0, 1.02);
    EXPECT_NEAR(s.rightHand->x, 200, 0.5);
    EXPECT_NEAR(s.rightHand->y, 152, 1);
    runTo(t0, 0.95);
    EXPECT_EQ(punches(), 0);
    EXPECT_TRUE(VorG::camera->_fxShakeDuration > 0);
    EXPECT_EQ(face(), "assets/images/dukun_normal.png");
    runTo(t0, 1.1);
    // The impact: one punch sound, the sway at 30, the wounded face, the after-hit music.
    EXPECT_EQ(punches(), 1);
    EXPECT_EQ(played("assets/music/BGM_after_hit_loop.wav"), 1);
    EXPECT_NEAR(s.swayForce, 21, 1e-9);
    EXPECT_EQ(face(), "assets/images/dukun_luka1.png");
    EXPECT_FALSE(startTrackPlays());
    ASSERT_NE(VorG::sound->music, nullptr);
    EXPECT_TRUE(VorG::sound->music->get_playing());
    EXPECT_TRUE(VorG::sound->music->looped);
    EXPECT_TRUE(s.punchSplash->visible);
    runTo(t0, 1.81);
    EXPECT_FALSE(s.punchSplash->visible);
    runTo(t0, 2.02);
    EXPECT_EQ(s.rightHand->x, 280);
    EXPECT_EQ(s.rightHand->y, 222);
    EXPECT_EQ(s.rightHand->angle, 0);
    EXPECT_EQ(s.rightHand->get_graphic()->assetsKey.value_or(""), "assets/images/righthand.png");
    EXPECT_EQ(punches(), 1);
    runTo(t0, 4.1);
    EXPECT_FALSE(s.isEnemyPanelActive);
    runTo(t0, 4.3);
    EXPECT_TRUE(s.isEnemyPanelActive);
}

TEST_F(PlayStateTest, TheThirdPunchShowsTheDeadFaceAndTheGrowingMark) {
    auto& s = scene();
    closeFile();
    at("P1");
    s.punchCount = 2;
    const int32_t members = s.length;
    const double t0 = gameTime();
    s.executeData();
    runTo(t0, 1.1);
    EXPECT_EQ(face(), "assets/images/dukun_mati.png");
    ASSERT_EQ(s.length, members + 1);
    auto mark = runtime::cast<voruda::VorSprite>((*s.members)[s.length - 1]);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->x, 189 + 110);
    EXPECT_EQ(mark->y, 91 - 10);
    EXPECT_EQ(mark->alpha, 0);
    EXPECT_EQ(mark->scale->x, 0.6);
    runTo(t0, 2.4);
    EXPECT_EQ(mark->alpha, 1);
    EXPECT_EQ(mark->scale->x, 1);
}

TEST_F(PlayStateTest, ASmashRunsOnItsTimeline) {
    auto& s = scene();
    closeFile();
    at("S1");
    const double t0 = gameTime();
    s.executeData();
    EXPECT_EQ(s.smashCount, 1);
    runTo(t0, 0.5);
    EXPECT_NEAR(s.rightHand->angle, 20, 0.5);
    runTo(t0, 1.02);
    EXPECT_EQ(played("assets/sounds/SFX_table_hit.wav"), 1);
    EXPECT_NEAR(s.swayForce, 14, 1e-9);
    EXPECT_EQ(s.rightHand->angle, 0);
    const auto mark = runtime::cast<voruda::VorSprite>((*s.members)[s.length - 1]);
    ASSERT_NE(mark, nullptr);
    runTo(t0, 0.8 + 0.5);
    // The props in the air: each by its height.
    struct Prop {
        runtime::Ref<voruda::VorSprite> sprite;
        double y, jump;
    };
    const std::vector<Prop> props = {{s.mug, 205, 7},      {s.gun, 235, 3.5},  {s.file1, 144, 2.1},
                                     {s.file2, 149, 2.1},  {s.cigs, 250, 10.5}, {s.match, 245, 14}};
    for (const auto& p : props) EXPECT_NEAR(p.sprite->y, p.y - p.jump, 0.3);
    EXPECT_EQ(s.table->x, 0);  // the table's shake is over
    runTo(t0, 1.52);
    EXPECT_NEAR(s.character->y, 91, 1e-2);
    runTo(t0, 1.82);
    for (const auto& p : props) EXPECT_NEAR(p.sprite->y, p.y, 1e-2);
    runTo(t0, 2.05);
    EXPECT_FALSE(mark->exists);
    EXPECT_GE(s.indexOf(mark), 0);
    EXPECT_EQ(s.rightHand->get_graphic()->assetsKey.value_or(""), "assets/images/righthand.png");
    runTo(t0, 3.1);
    EXPECT_FALSE(s.isEnemyPanelActive);
    runTo(t0, 3.3);
    EXPECT_TRUE(s.isEnemyPanelActive);
}

TEST_F(PlayStateTest, TheKnockOutComesOneAndAHalfSecondsAfterEnding4Opens) {
    auto& s = scene();
    closeFile();
    s.punchCount = 1;
    s.readNext("JK 5", 4.25, "P5", game::DialogData::PUNCH);
    ASSERT_TRUE(s.hasEnd);
    const int32_t members = s.length;
    runFor(1.45);
    EXPECT_EQ(s.length, members);
    const int32_t seed = VorG::random->get_currentSeed();
    runFor(0.1);
    ASSERT_EQ(s.length, members + 5);
    auto reference = runtime::make<voruda::math::VorRandom>();
    reference->set_currentSeed(seed);
    for (int32_t i = 0; i < 5; ++i) {
        auto star = runtime::cast<voruda::VorSprite>((*s.members)[members + i]);
        ASSERT_NE(star, nullptr);
        const double dx = reference->float_(-30, 30);
        const double dy = reference->float_(0, 30);
        EXPECT_EQ(star->x, 189 + dx);
        EXPECT_EQ(star->y, 91 + dy);
        reference->int_(0, 4);  // the star's start frame
    }
    EXPECT_EQ(face(), "assets/images/dukun_mati.png");
    // The scene goes on under the report and sounds its clicks.
    const int32_t before = clicks();
    click(10, 130);
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(PlayStateTest, Intro23PlaysTheConfessionMusicOnceAndEndsTheStartTracksFirstPlay) {
    auto& s = scene();
    closeFile();
    auto first = s.firstSound;
    ASSERT_TRUE(first->get_playing());
    s.readNext("Intro 23");
    EXPECT_EQ(s.currentId, "Intro 23");
    EXPECT_FALSE(startTrackPlays());
    ASSERT_NE(VorG::sound->music, nullptr);
    EXPECT_TRUE(VorG::sound->music->get_playing());
    EXPECT_FALSE(VorG::sound->music->looped);
    EXPECT_TRUE(library->asked.count("assets/music/BGM_secret_story.wav"));
    // The first play's end never comes back as the start track in the slot.
    runFor(0.5);
    EXPECT_FALSE(VorG::sound->music->looped);
}

}  // namespace

namespace {

TEST_F(PlayStateTest, TheRoomDrawsWithItsButtonsAndThePunchFlashCoversIt) {
    auto& s = scene();
    closeFile();
    at("Intro 8");
    s.executeData();
    runFor(0.3);
    headless->mouseMove(240 * 2, 238 * 2);
    runFor(0.4);
    auto choice = shot("scene-choice");
    // The soft button's icon stands where the button is, over the table.
    const auto icon = platform::assets::Assets::getBitmapData("assets/images/icon1.png");
    EXPECT_TRUE(testsupport::pixelNear(pixel(choice, 160 + 10, 220 + 10), icon->getPixel32(10, 10), 8));
    EXPECT_EQ(s.button2Tooltip->tf->alpha, 1);

    s.onOutButton2();
    s.onClickButton3();
    runFor(0.3);
    at("P1");
    const double t0 = gameTime();
    s.executeData();
    runTo(t0, 1.1);
    auto flash = shot("scene-punch");
    // At its peak the flash lights the middle of the screen, shaken or not.
    const uint32_t middle = pixel(flash, 240, 135);
    for (int shift : {0, 8, 16}) EXPECT_GT((middle >> shift) & 0xFF, 0xC0u) << std::hex << middle;
}

}  // namespace
