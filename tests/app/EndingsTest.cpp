// Every ending played end to end on the headless stage, as a player plays it: the program
// started as main starts it, less the window, then the disclaimer, the title, the case file and
// the dialogue by a script of choices, the report, and the title again. Each run checks the
// report, the path of dialogue ids, the sounds and the music, and that every screen left
// behind is released.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/AssetPaths.h"
#include "game/DisclaimerState.h"
#include "game/EndingPopup.h"
#include "game/FileOpening.h"
#include "game/PlayState.h"
#include "tests/support/EndingRun.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/system/ui/VorFocusLostScreen.h"
#include "voruda/system/ui/VorSoundTray.h"

namespace {

using testsupport::EndingRun;
using Ids = std::vector<std::string>;

// The case's dialogue around its six choice points: the ids each choice leads through, and the
// ids that follow every choice of a point up to the next one.
const Ids kOpening = {"Intro 1", "Intro 2", "Intro 3", "Intro 4", "Intro 5", "Intro 6", "Intro 7"};
const std::vector<std::vector<Ids>> kBranches = {
    {{"Smooth 1", "JH 1"}, {"Smash 1", "S1", "JB 1"}, {}},
    {{"Smooth 2", "JH 2"}, {"Smash 2", "S2", "JB 2"}, {"Punch 1", "P1", "JK 1"}},
    {{"Smooth 3", "JH 3"}, {"Smash 3", "S3", "JB 3"}, {"Punch 2", "P2", "JK 2"}},
    {{"Smooth 4", "JH 4"}, {"S4", "JB 4"}, {"P3", "JK 3"}},
    {{"Smooth 5", "JH 5"}, {"Smash 5", "S5", "JB 5"}, {"Punch 4", "P4", "JK 4"}},
    {{"Smooth 6", "JH 6", "Intro 21a", "Intro 22", "Intro 23", "Intro 24"}, {"Smash 6", "S6"}, {"Punch 5", "P5"}},
};
const std::vector<Ids> kJoins = {
    {"Intro 8"},
    {"Intro 9", "Intro 10", "Intro 11", "Intro 12", "Intro 13"},
    {"Intro 14", "Intro 15", "Intro 16"},
    {"Intro 17", "Intro 18", "Choice 19"},
    {"Intro 20"},
    {},
};

// The punch and smash nodes: "P1" … "P5", "S1" … "S6".
bool isAction(const std::string& id) {
    return id.size() == 2 && (id[0] == 'P' || id[0] == 'S') && id[1] >= '1' && id[1] <= '9';
}

// The ids a script visits when its last choice ends the case: the last branch stops at its
// punch or smash, whose start opens the report.
Ids pathOf(const EndingRun::Script& script) {
    Ids path = kOpening;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const Ids& branch = kBranches[i][static_cast<std::size_t>(script[i] - 1)];
        const bool last = i + 1 == script.size();
        for (const auto& id : branch) {
            path.push_back(id);
            if (last && isAction(id)) return path;
        }
        if (!last) path.insert(path.end(), kJoins[i].begin(), kJoins[i].end());
    }
    return path;
}

const std::string kHeading = "\n\n\n\n\n\n\n\n\n\n\nINTEROGATION REPORT\n\n";
constexpr const char* kUnused[] = {"assets/images/credits.png", "assets/images/panelbutton.png",
                                   "assets/images/sample.png", "assets/images/titlescreensample.png",
                                   "assets/music/BGM_game_start_loop.wav"};

struct Case {
    const char* name;
    EndingRun::Script script;
    const char* ending;
    int32_t soft, punch, smash;
};

// Test names and failures name the case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += "\n  " + line;
    return all;
}

const EndingRun::Music* musicAt(const EndingRun& run, const std::string& moment, std::size_t nth = 0) {
    for (const auto& music : run.musicLog)
        if (music.moment == moment && nth-- == 0) return &music;
    return nullptr;
}

bool plays(const EndingRun::Music& music, const std::string& id) {
    return std::find(music.playing.begin(), music.playing.end(), id) != music.playing.end();
}

// The frames at which voices of the id started.
std::vector<int64_t> startsOf(const EndingRun& run, const std::string& id) {
    std::vector<int64_t> frames;
    for (const auto& sound : run.soundLog)
        if (sound.id == id && !sound.resumed) frames.push_back(sound.frame);
    return frames;
}

// The report and the path of one case.
void expectReport(const EndingRun::Report& report, const Case& c) {
    EXPECT_EQ(report.choices, static_cast<int32_t>(c.script.size()));
    EXPECT_EQ(report.path, pathOf(c.script)) << joined(report.path);
    // The report keeps no id; its text names the ending (ENDING1 and ENDING2 share one, and
    // the path's last node, P3 or P4, tells them apart).
    EXPECT_EQ(report.text, kHeading + game::EndingPopup::getEndingText(c.ending));
    EXPECT_EQ(report.text.find("ID NOT FOUND:"), std::string::npos);
    EXPECT_EQ(report.soft, c.soft);
    EXPECT_EQ(report.punch, c.punch);
    EXPECT_EQ(report.smash, c.smash);
    EXPECT_EQ(report.softIcons, c.soft);
    EXPECT_EQ(report.smashIcons, c.smash);
    EXPECT_EQ(report.punchIcons, c.punch);
    const bool knockOut = std::string(c.ending) == "ENDING4";
    EXPECT_EQ(report.stars, knockOut ? 5 : 0);
    if (knockOut) {
        EXPECT_EQ(report.face, "assets/images/dukun_mati.png");
    }
}

// The rules every run keeps, over all its cases.
void expectRunRules(const EndingRun& run, int32_t cases) {
    EXPECT_TRUE(run.problems.empty()) << joined(run.problems);

    // One click per press where the screen answers one: the title's sheet, the scene and the
    // report over it (the scene plays it); none on the disclaimer and the case file.
    for (std::size_t i = 0; i < run.pressLog.size(); ++i) {
        const auto& press = run.pressLog[i];
        const int64_t until = i + 1 < run.pressLog.size() ? run.pressLog[i + 1].frame : INT64_MAX;
        int32_t clicks = 0;
        for (const auto& sound : run.soundLog)
            clicks += sound.id == game::AssetPaths::SFX_click__wav && !sound.resumed &&
                      sound.frame >= press.frame && sound.frame < until;
        const bool answers = press.screen == "title" || press.screen == "scene" || press.screen == "report";
        EXPECT_EQ(clicks, answers ? 1 : 0) << "press " << i << " on the " << press.screen << " at " << press.frame;
    }
    // Each click plays to its end; none is cut off in the frame it starts.
    for (const auto& sound : run.soundLog)
        if (sound.id == game::AssetPaths::SFX_click__wav) {
            EXPECT_NE(sound.stopped, sound.frame) << sound.frame;
        }
    EXPECT_EQ(run.started(game::AssetPaths::SFX_paper__wav), cases);
    const auto typing = startsOf(run, game::AssetPaths::SFX_typing__wav);
    EXPECT_FALSE(typing.empty());
    for (std::size_t i = 1; i < typing.size(); ++i) EXPECT_GE(typing[i] - typing[i - 1], 5) << "typing " << i;

    // One impact sound per punch at its flash's peak, 1.05 s or 63 steps in (the first step is
    // the one the punch starts in); one table hit per smash after the slam's two passes of
    // 0.5 s. Thirty steps of 1/60 s add up to a little less than 0.5 s, so each pass ends a
    // step late and the hit comes up to two steps after 1.0 s.
    std::vector<int64_t> impacts = startsOf(run, game::AssetPaths::SFX_punch1__wav);
    const auto second = startsOf(run, game::AssetPaths::SFX_punch2__wav);
    impacts.insert(impacts.end(), second.begin(), second.end());
    std::sort(impacts.begin(), impacts.end());
    const auto hits = startsOf(run, game::AssetPaths::SFX_table_hit__wav);
    std::vector<int64_t> punchesAt, smashesAt;
    for (const auto& action : run.actions) (action.type == 4 ? punchesAt : smashesAt).push_back(action.frame);
    ASSERT_EQ(impacts.size(), punchesAt.size());
    for (std::size_t i = 0; i < impacts.size(); ++i) EXPECT_EQ(impacts[i] - punchesAt[i], 62) << i;
    ASSERT_EQ(hits.size(), smashesAt.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_GE(hits[i] - smashesAt[i], 59) << i;
        EXPECT_LE(hits[i] - smashesAt[i], 61) << i;
    }

    // Every punch and smash node of the paths ran its action, and nothing else did.
    Ids ran, actionNodes;
    for (const auto& action : run.actions) ran.push_back(action.node);
    for (const auto& report : run.reports)
        for (const auto& id : report.path)
            if (isAction(id)) actionNodes.push_back(id);
    EXPECT_EQ(ran, actionNodes);

    // The music: the start track as a plain sound when a scene begins, the slot emptied.
    for (int32_t k = 0; k < cases; ++k) {
        const auto* scene = musicAt(run, "scene", static_cast<std::size_t>(k));
        ASSERT_NE(scene, nullptr) << k;
        EXPECT_EQ(scene->slot, "") << k;
        EXPECT_TRUE(plays(*scene, game::AssetPaths::BGM_game_start__wav)) << k;
        EXPECT_TRUE(scene->firstSoundPlaying) << k;
    }
    // The first punch of a case puts the after-hit loop in the slot; "Intro 23" the confession,
    // not looped. Both end the start track's first play.
    const struct {
        const char* moment;
        const char* slot;
        bool looped;
    } changes[] = {{"punch 1", game::AssetPaths::BGM_after_hit_loop__wav, true},
                   {"Intro 23", game::AssetPaths::BGM_secret_story__wav, false}};
    for (const auto& change : changes)
        for (std::size_t k = 0; const auto* music = musicAt(run, change.moment, k); ++k) {
            EXPECT_EQ(music->slot, change.slot) << change.moment;
            EXPECT_EQ(music->slotLooped, change.looped) << change.moment;
            EXPECT_FALSE(music->firstSoundPlaying) << change.moment;
            EXPECT_FALSE(plays(*music, game::AssetPaths::BGM_game_start__wav)) << change.moment;
        }

    // What the screens loaded is the game's catalogue, less the five files nobody uses.
    for (const auto& id : run.assetsAsked) {
        if (!id.starts_with("assets/")) continue;
        const auto& all = game::AssetPaths::all();
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&id](const auto& e) { return e.path == id; })) << id;
    }
    for (const char* unused : kUnused) EXPECT_FALSE(run.assetsAsked.count(unused)) << unused;
    for (const auto& trace : run.traces) EXPECT_EQ(trace.find("assets/"), std::string::npos) << trace;
}

class EndingsTest : public ::testing::TestWithParam<Case> {};

TEST_P(EndingsTest, PlaysFromTheDisclaimerToItsReportAndBackToTheTitle) {
    const auto& c = GetParam();
    EndingRun::HeadlessHost host;
    EndingRun run(host);
    const auto report = run.playEnding(c.script);
    expectReport(report, c);
    expectRunRules(run, 1);
    EXPECT_EQ(run.screens, (Ids{"DisclaimerState", "TitleState", "PlayState", "TitleState"}));
    const Ids checkpoints = run.checkpoints;
    for (const char* name : {"disclaimer", "title", "case file", "first line", "choice point 2", "report",
                             "title again"})
        EXPECT_NE(std::find(checkpoints.begin(), checkpoints.end(), name), checkpoints.end()) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, EndingsTest,
    ::testing::Values(Case{"Ending1", {1, 3, 3, 3}, "ENDING1", 1, 3, 0},
                      Case{"Ending2", {1, 3, 3, 1, 3}, "ENDING2", 2, 3, 0},
                      Case{"Ending3", {1, 3, 3, 1, 1, 3}, "ENDING3", 3, 3, 0},
                      Case{"Ending4", {1, 1, 1, 1, 1, 3}, "ENDING4", 5, 1, 0},
                      Case{"Ending5", {2, 2, 2, 2, 2}, "ENDING5", 0, 0, 5},
                      Case{"Ending6", {1, 1, 1, 1, 1, 2}, "ENDING6", 5, 0, 1},
                      Case{"Ending7", {1, 1, 1, 1, 1, 1}, "ENDING7", 6, 0, 0},
                      // "P3" as the second punch ends nothing: "JK 3" follows.
                      Case{"SecondPunchAtP3", {1, 1, 3, 3, 1, 1}, "ENDING7", 4, 2, 0},
                      // "S5" as the fourth smash ends nothing.
                      Case{"FourthSmashAtS5", {1, 2, 2, 2, 2, 1}, "ENDING7", 2, 0, 4},
                      // A second punch at the last choice point knocks him out.
                      Case{"SecondPunchAtP5", {1, 3, 1, 1, 1, 3}, "ENDING4", 4, 2, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(EndingsReentryTest, TwoCasesBackToBackThroughTheTitle) {
    EndingRun::HeadlessHost host;
    EndingRun run(host);
    const Case first{"Ending1", {1, 3, 3, 3}, "ENDING1", 1, 3, 0};
    const Case second{"Ending5", {2, 2, 2, 2, 2}, "ENDING5", 0, 0, 5};
    expectReport(run.playEnding(first.script), first);
    const auto transIn = voruda::addons::transition::VorTransitionableState::defaultTransIn;
    const auto transOut = voruda::addons::transition::VorTransitionableState::defaultTransOut;
    // The scene's music goes on under the title's introduction.
    const auto* title = musicAt(run, "title again");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->slot, game::AssetPaths::BGM_after_hit_loop__wav);
    EXPECT_TRUE(plays(*title, game::AssetPaths::BGM_title_screen__wav));

    // A fresh scenario with the counters at 0; the default transitions are not built again.
    expectReport(run.playEnding(second.script), second);
    EXPECT_TRUE(game::DisclaimerState::hasInit);
    EXPECT_EQ(voruda::addons::transition::VorTransitionableState::defaultTransIn, transIn);
    EXPECT_EQ(voruda::addons::transition::VorTransitionableState::defaultTransOut, transOut);
    EXPECT_EQ(run.screens, (Ids{"DisclaimerState", "TitleState", "PlayState", "TitleState", "PlayState", "TitleState"}));
    expectRunRules(run, 2);
}

TEST(EndingsEngineTest, VolumeKeysOnTheTitleAndInTheSceneAndAFocusLossInTheScene) {
    using voruda::VorG;
    using voruda::input::keyboard::VorKey;
    EndingRun::HeadlessHost host;
    EndingRun run(host);
    run.passDisclaimer();
    const double volume = VorG::sound->get_volume();
    run.key(VorKey::MINUS);
    EXPECT_TRUE(VorG::game->soundTray->active);
    EXPECT_NEAR(VorG::sound->get_volume(), volume - 0.1, 1e-9);
    run.runFor(3);
    EXPECT_FALSE(VorG::game->soundTray->active);

    run.enterCase();
    run.runUntil([&run] { return run.scene() && runtime::cast<game::FileOpening>(run.scene()->subState); }, 5,
                 "the case file");
    run.key(VorKey::PLUS);
    EXPECT_TRUE(VorG::game->soundTray->active);
    EXPECT_NEAR(VorG::sound->get_volume(), volume, 1e-9);

    // Paused: no steps (the lamp and the case file's fade stand still), the focus-lost screen,
    // the start track paused; then on from where it was.
    {
        auto scene = run.scene();
        ASSERT_NE(scene, nullptr);
        const double angle = scene->lamp->angle;
        const auto file = runtime::cast<game::FileOpening>(scene->subState);
        const double alpha = file->text->get_alpha();
        run.focus(false);
        run.runFor(1);
        EXPECT_EQ(scene->lamp->angle, angle);
        EXPECT_EQ(file->text->get_alpha(), alpha);
        EXPECT_TRUE(VorG::game->_focusLostScreen->get_visible());
        EXPECT_FALSE(scene->firstSound->get_playing());
        run.focus(true);
        run.runFor(0.5);
        EXPECT_NE(scene->lamp->angle, angle);
        EXPECT_FALSE(VorG::game->_focusLostScreen->get_visible());
        EXPECT_TRUE(scene->firstSound->get_playing());
    }
    const Case c{"Ending1", {1, 3, 3, 3}, "ENDING1", 1, 3, 0};
    expectReport(run.play(c.script), c);
    run.backToTitle();
    expectRunRules(run, 1);
}

}  // namespace
