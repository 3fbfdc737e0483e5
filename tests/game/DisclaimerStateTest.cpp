// The first screen: the default tile transitions it builds once, its fades, the input it takes
// from 5 s, and the one switch to the title menu after the transition out.
#include <gtest/gtest.h>

#include <string>

#include "game/DisclaimerState.h"
#include "game/TitleState.h"
#include "runtime/Str.h"
#include "tests/game/ScreenFixture.h"
#include "tests/support/PixelAssert.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorText.h"

namespace {

using game::DisclaimerState;
using voruda::addons::transition::TransitionData;
using voruda::addons::transition::VorTransitionableState;

// Runs the game with the disclaimer as its first state and measures time from its opening. The
// screen keeps its one-time setup and the default transitions in statics, which outlive a state;
// they are therefore cleared on both sides of each test, so that none inherits them or leaves them
// behind.
class DisclaimerStateTest : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The three resets have to come before startGame, which creates the screen: that is the
        // moment when the defaults are built, and only if they have not been built already.
        DisclaimerState::reset();
        VorTransitionableState::reset();
        voruda::addons::ui::VorUIState::reset();
        startGame(DisclaimerState::staticClassInfo());
        opened = seconds();
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        DisclaimerState::reset();
        VorTransitionableState::reset();
        voruda::addons::ui::VorUIState::reset();
    }
    DisclaimerState* screen() const { return dynamic_cast<DisclaimerState*>(game->_state.get()); }
    // Finds the n-th text among the state's members, counting from 0 and skipping everything else;
    // seen grows only when the cast succeeds. On this screen 0 is the notice and 1 the prompt.
    // With too few texts the result is null, and callers dereference it unchecked.
    voruda::text::VorText* text(int32_t n) const {
        int32_t seen = 0;
        for (const auto& m : *game->_state->members)
            if (auto* t = dynamic_cast<voruda::text::VorText*>(m.get()); t && seen++ == n) return t;
        return nullptr;
    }
    bool onTitle() const { return dynamic_cast<game::TitleState*>(game->_state.get()) != nullptr; }
    void at(double s) { runUntil(opened + s); }
    double opened = 0;
};

TEST_F(DisclaimerStateTest, BuildsTheDefaultTilesOnceAndPlaysNoTransitionIn) {
    ASSERT_NE(screen(), nullptr);
    EXPECT_TRUE(DisclaimerState::hasInit);
    auto in = VorTransitionableState::defaultTransIn, out = VorTransitionableState::defaultTransOut;
    ASSERT_TRUE(in && out);
    EXPECT_NE(in, out);
    for (const auto& data : {in, out}) {
        EXPECT_EQ(data->type, "tiles");
        EXPECT_EQ(data->color, voruda::util::VorColor(0xFF545D3Eu));
        EXPECT_EQ(data->duration, 1);
        EXPECT_EQ(data->direction->x, 1);
        EXPECT_EQ(data->direction->y, 1);
        EXPECT_EQ(data->tileData->get("width").asInt(), 32);
        EXPECT_EQ(data->tileData->get("height").asInt(), 32);
    }
    // The two transitions are separate objects with separate tile data, but they share one
    // direction point and one tile graphic. A change made to the shared point through one of them
    // would therefore show in the other.
    EXPECT_EQ(in->direction, out->direction);
    EXPECT_NE(in->tileData, out->tileData);
    auto tile = in->tileData->get("asset").as<voruda::graphics::VorGraphic>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(out->tileData->get("asset").as<voruda::graphics::VorGraphic>(), tile);
    EXPECT_TRUE(tile->persist);
    EXPECT_FALSE(tile->get_destroyOnNoUse());
    EXPECT_EQ(screen()->transIn, in);
    EXPECT_EQ(screen()->transOut, out);
    EXPECT_EQ(game->_state->subState, nullptr);  // no transition in on the first screen

    // A second disclaimer leaves the defaults as they are.
    auto again = runtime::make<DisclaimerState>();
    // This second state is created by hand beside the running one. The pointer comparisons below
    // show that no new defaults replaced the first ones, which equal values alone could not. The
    // game does not own it, so the test destroys it.
    again->create();
    EXPECT_EQ(VorTransitionableState::defaultTransIn, in);
    EXPECT_EQ(VorTransitionableState::defaultTransOut, out);
    again->destroy();

    // The notice: two paragraphs, 334 characters, 336 bytes, one typographic apostrophe.
    const std::string notice = text(0)->get_text();
    // Length counts code points and size counts bytes. The apostrophe U+2019 takes three bytes in
    // UTF-8, so 333 single-byte characters plus 3 make 336. Splitting at it gives two pieces,
    // which means it occurs once.
    EXPECT_EQ(runtime::Str::length(notice), 334);
    EXPECT_EQ(notice.size(), 336u);
    EXPECT_EQ(runtime::Str::split(notice, "\u2019").size(), 2u);
    auto paragraphs = runtime::Str::split(notice, "\n\n");
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_TRUE(paragraphs[0].ends_with(" "));
    EXPECT_TRUE(paragraphs[1].starts_with(" "));
    EXPECT_EQ(text(1)->get_text(), "Press any key to continue.");
    EXPECT_EQ(text(0)->x, 48);
    EXPECT_EQ(text(0)->y, 81);
    EXPECT_EQ(text(1)->y, 189);
    EXPECT_EQ(text(0)->get_fieldWidth(), 384);
    EXPECT_EQ(text(0)->get_alignment(), "center");
}

TEST_F(DisclaimerStateTest, TheNoticeAndThePromptFadeInAndTheInkShowsOnlyThen) {
    // Counts the pixels near the text colour in rows top to bottom - 1, across the columns of the
    // notice's field: 48 + 384 = 432. The second result is a pixel near the corner, outside both
    // texts, which shows the background.
    auto inkOf = [this](int32_t top, int32_t bottom) {
        auto picture = shot("disclaimer-" + std::to_string(counter->steps));
        int32_t ink = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 48; x < 432; ++x) ink += testsupport::pixelNear(pixel(picture, x, y), 0xFFD2DBB5u, 8);
        return std::pair{ink, pixel(picture, 470, 260)};
    };
    at(0.4);
    EXPECT_EQ(text(0)->alpha, 0);
    auto [early, background] = inkOf(81, 160);
    EXPECT_EQ(early, 0);
    EXPECT_TRUE(testsupport::pixelNear(background, 0xFF727C58u));
    at(2);
    // The bounds are wide on purpose: they show a fade under way without fixing its exact curve.
    // The prompt must still be fully clear at this point.
    EXPECT_GT(text(0)->alpha, 0.6);
    EXPECT_LT(text(0)->alpha, 1);
    EXPECT_EQ(text(1)->alpha, 0);
    at(3.6);
    EXPECT_EQ(text(0)->alpha, 1);
    EXPECT_EQ(text(1)->alpha, 0);
    EXPECT_GT(inkOf(81, 160).first, 200);
    // The band starts at the prompt's top edge, y = 189, so the picture confirms what its alpha of
    // 0 says.
    EXPECT_EQ(inkOf(189, 200).first, 0);
    at(5.5);
    EXPECT_GT(text(1)->alpha, 0.3);
}

TEST_F(DisclaimerStateTest, InputBeforeFiveSecondsIsIgnoredThenOneClickSwitchesAfterTheTransition) {
    at(3);
    // A click and a key press, both well before 5 s. The checks after 5 s show that the screen
    // drops early input and does not act on it once it is ready.
    click(240, 135);
    headless->keyDown(32);
    frame(17);
    headless->keyUp(32);
    at(5.2);
    EXPECT_TRUE(screen()->ready);
    EXPECT_FALSE(screen()->hasClicked);  // nothing remembered
    runFor(0.5);
    EXPECT_FALSE(screen()->hasClicked);

    // A click and a key in the same step: one switch.
    headless->mouseDown(480, 270);
    // Both inputs go down before the single frame call, so the screen meets them together and must
    // still start only one switch.
    headless->keyDown(65);
    frame(17);
    headless->mouseUp(480, 270);
    headless->keyUp(65);
    EXPECT_TRUE(screen()->hasClicked);
    const double clicked = seconds();
    // One more click while the tiles are closing. The switch must keep its time: 0.9 s and 1.2 s
    // lie on either side of the transition's 1 s duration, counted from the first click.
    click(240, 135);
    runUntil(clicked + 0.9);
    EXPECT_NE(screen(), nullptr);  // the tiles still cover the screen
    runUntil(clicked + 1.2);
    EXPECT_TRUE(onTitle());
    EXPECT_EQ(sounds->started, 1);  // one title menu: one introduction
}

}  // namespace
