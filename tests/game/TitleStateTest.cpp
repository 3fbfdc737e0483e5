// The title menu: its members in drawing order, the sheets' sizes and labels, hover on
// overlapping sheets, the idle cases, and its music: the introduction, then the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/DisclaimerState.h"
#include "game/PlayState.h"
#include "game/TitleState.h"
#include "game/Tooltip.h"
#include "tests/game/ScreenFixture.h"
#include "tests/support/PixelAssert.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"

namespace {

using game::TitleState;
using voruda::addons::transition::VorTransitionableState;

// Runs the real title state on the headless stage. The helpers name its sheets and labels by
// position, so index n in each list belongs to case n + 1.
class TitleStateTest : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // These settings belong to the classes and not to a state object, so they would carry over
        // from an earlier test unless they are reset before the game starts.
        VorTransitionableState::reset();
        voruda::addons::ui::VorUIState::reset();
        startGame(TitleState::staticClassInfo());
        opened = seconds();
    }
    void TearDown() override {
        // The resets come after the fixture's own teardown, so that nothing running there can
        // leave settings behind for the next test.
        ScreenFixture::TearDown();
        VorTransitionableState::reset();
        voruda::addons::ui::VorUIState::reset();
    }
    // Valid only while the running state is a TitleState. After a switch the cast gives null, so
    // tests that leave the menu cast for themselves.
    TitleState& title() const { return *dynamic_cast<TitleState*>(game->_state.get()); }
    std::vector<runtime::Ref<game::Tooltip>> labels() const {
        auto& t = title();
        return {t.btn1Tooltip, t.btn2Tooltip, t.btn3Tooltip, t.btn4Tooltip, t.btn5Tooltip};
    }
    std::vector<runtime::Ref<voruda::ui::VorButton>> buttons() const {
        auto& t = title();
        return {t.btn1, t.btn2, t.btn3, t.btn4, t.btn5};
    }
    // Which labels are fully shown.
    std::vector<bool> shown() const {
        std::vector<bool> out;
        // Only an alpha of exactly 1 counts, so a label that is still fading reads as not shown.
        for (const auto& label : labels()) out.push_back(label->tf->alpha == 1);
        return out;
    }
    // Takes game pixels and doubles them for the window. The 0.4 s leave time for one label to
    // fade in and another to fade out before shown() is asked.
    void hover(double x, double y) {
        headless->mouseMove(x * 2, y * 2);
        runFor(0.4);
    }
    double opened = 0;
};

TEST_F(TitleStateTest, MembersInDrawingOrderSheetsSizedByTheirImagesAndLabelsAboveThem) {
    auto& t = title();
    auto index = [&t](const runtime::Ref<voruda::VorBasic>& m) { return t.indexOf(m); };
    // Sheets 3, 2, 1, 4, 5 must have rising indexes. Later members are drawn on top, so sheet 1
    // covers the edge of sheet 2, and sheet 5 that of sheet 4.
    const std::vector<int32_t> order = {index(t.btn3), index(t.btn2), index(t.btn1), index(t.btn4), index(t.btn5)};
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]);
    // Each label comes after the last sheet, so no sheet can cover a bubble.
    for (const auto& label : labels()) EXPECT_GT(index(label), order.back());
    const std::vector<std::pair<double, double>> places = {{148, 208}, {176, 222}, {208, 218}, {257, 212}, {278, 207}};
    const auto sheets = buttons();
    const auto bubbles = labels();
    for (std::size_t n = 0; n < 5; ++n) {
        SCOPED_TRACE(n + 1);
        const auto& b = sheets[n];
        const auto& label = bubbles[n];
        EXPECT_EQ(b->x, places[n].first);
        EXPECT_EQ(b->y, places[n].second);
        EXPECT_EQ(b->get_width(), 56);
        EXPECT_EQ(b->get_height(), 64);
        EXPECT_EQ(label->tf->get_text(), "Case " + std::to_string(n + 1));
        // The bubble is centred on the sheet, half of whose 56 pixels is 28. For sheet 1 the
        // centre is 148 + 28 = 176, and the 76 pixels of "Case 1" start at x 138.
        EXPECT_EQ(label->bg->x + label->bg->get_width() / 2, b->x + 28);
        EXPECT_EQ(label->bg->y, b->y - 35);
        EXPECT_EQ(label->tf->alpha, 0);
    }
    // The two pictures are checked by the request for their files, not by their pixels.
    EXPECT_TRUE(library->asked.count("assets/images/BGmainmenu.png"));
    EXPECT_TRUE(library->asked.count("assets/images/logotitle.png"));
}

TEST_F(TitleStateTest, HoverShowsTheLabelsOfEverySheetUnderThePointer) {
    runFor(1.2);  // past the tiles coming in
    // Sheet 1 covers x 148 to 203 and y 208 to 271, while sheet 2 begins only at x 176 and y 222.
    hover(160, 215);  // sheet 1 alone
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, false}));
    auto picture = shot("title-hover-1");
    const auto& bubble = title().btn1Tooltip->bg;
    const uint32_t fill = platform::assets::Assets::getBitmapData("assets/images/dialogbox.png")->getPixel32(15, 15);
    // The sample lies at (150, 178), inside the bubble but above the rows of its text, so it meets
    // plain fill.
    EXPECT_TRUE(testsupport::pixelNear(pixel(picture, static_cast<int32_t>(bubble->x + 12), static_cast<int32_t>(bubble->y + 5)), fill));
    hover(195, 245);  // sheets 1 and 2 overlap here
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, false}));
    shot("title-hover-1-2");
    hover(325, 230);  // sheet 5 alone
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true}));
    // A new picture is needed, since the first one shows the bubble still open. The same point
    // must now show what lies behind it.
    picture = headless->render();
    EXPECT_FALSE(testsupport::pixelNear(pixel(picture, static_cast<int32_t>(bubble->x + 12), static_cast<int32_t>(bubble->y + 5)), fill));
    hover(20, 20);
    EXPECT_EQ(shown(), (std::vector<bool>(5, false)));
}

TEST_F(TitleStateTest, CasesTwoToFiveDoNothing) {
    runFor(1.2);
    const int32_t before = sounds->started;
    // A point on each of sheets 5, 4, 3 and 2 alone.
    for (auto [x, y] : {std::pair{325.0, 230.0}, std::pair{270.0, 250.0}, std::pair{245.0, 250.0}, std::pair{190.0, 280.0}})
        click(x, y);
    // Leaves time for a delayed reaction, such as a transition, before the state is compared.
    runFor(1.5);
    EXPECT_EQ(sounds->started, before);
    EXPECT_NE(dynamic_cast<TitleState*>(game->_state.get()), nullptr);
    // The requested state is still the running one, so no switch is waiting either.
    EXPECT_EQ(game->_requestedState, game->_state);
}

// A tap whose press and release arrive before one step (a touchpad's tap, a slow frame) opens
// the first case once, as a click held over a frame does.
TEST_F(TitleStateTest, AQuickTapOnTheFirstCaseOpensItOnce) {
    std::vector<int32_t> soundsStarted;
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick tap" : "held click");
        // The test framework has already called SetUp once and will call TearDown at the end.
        // Calling the pair in this order gives each round a fresh menu and keeps the calls
        // balanced.
        TearDown();
        SetUp();
        runFor(1.2);
        hover(160, 215);  // sheet 1 alone
        const int32_t before = sounds->started;
        // The window position of the hovered point: (160, 215) doubled.
        headless->mouseDown(320, 430);
        // Only the held click gets a step between press and release. In the quick round both wait
        // for the same step.
        if (!quick) frame(17);
        headless->mouseUp(320, 430);
        runFor(0.2);
        soundsStarted.push_back(sounds->started - before);  // the click's, and what it leads to
        runFor(3);
        EXPECT_NE(dynamic_cast<game::PlayState*>(game->_state.get()), nullptr);
    }
    // Without this, two rounds in which nothing happened would pass as equal.
    EXPECT_GT(soundsStarted[0], 0);
    EXPECT_EQ(soundsStarted[1], soundsStarted[0]);
}

TEST_F(TitleStateTest, TheIntroductionLeadsIntoTheLoopAndEveryEntryRestartsIt) {
    // Opening the menu starts exactly one sound. It is the introduction, and it does not occupy
    // the music slot, which stays null until the loop takes over.
    EXPECT_EQ(sounds->started, 1);
    EXPECT_TRUE(library->asked.count("assets/music/BGM_title_screen.wav"));
    EXPECT_EQ(voruda::VorG::sound->music, nullptr);
    runFor(8.5);
    EXPECT_EQ(voruda::VorG::sound->music, nullptr);
    // 8.5 and 1 make 9.5 s, just past the end of the introduction.
    runFor(1);  // the introduction lasts 9 s
    ASSERT_NE(voruda::VorG::sound->music, nullptr);
    EXPECT_TRUE(library->asked.count("assets/music/BGM_title_screen_loop.wav"));
    EXPECT_TRUE(voruda::VorG::sound->music->get_playing());

    // A new menu plays its introduction again.
    const int32_t before = sounds->started;
    voruda::VorG::switchState(runtime::make<TitleState>());
    runFor(2.5);
    EXPECT_NE(dynamic_cast<TitleState*>(game->_state.get()), nullptr);
    // Only the introduction is counted: 2.5 s after the switch it is still playing, so the loop
    // has not started.
    EXPECT_EQ(sounds->started, before + 1);
}

TEST_F(TitleStateTest, LeavingBeforeTheIntroductionEndsNeverStartsTheLoop) {
    runFor(2);
    voruda::VorG::switchState(runtime::make<testsupport::RecordingState>());
    // Runs to 12 s, well past the 9 s at which the loop would have begun. Its file must not even
    // have been asked for.
    runFor(10);
    EXPECT_EQ(voruda::VorG::sound->music, nullptr);
    EXPECT_FALSE(library->asked.count("assets/music/BGM_title_screen_loop.wav"));
}

}  // namespace
