// The speech panel on the headless stage: the typewriter and its ticks step by step, the click
// contract, the placements and the fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/DialogPanel.h"
#include "runtime/Str.h"
#include "tests/game/ScreenFixture.h"

namespace {

using game::DialogPanel;

class DialogPanelTest : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        startGame();
        panel = runtime::make<DialogPanel>();
        panel->addTo(runtime::cast<voruda::group::VorTypedGroup>(game->_state));
    }
    // One update step of the panel alone; the steps at which a tick started are noted.
    void typeStep() {
        int32_t before = sounds->started;
        panel->update(1.0 / 60);
        ++typed;
        if (sounds->started > before) ticks.push_back(typed);
    }
    runtime::Ref<DialogPanel> panel;
    int32_t typed = 0;
    std::vector<int32_t> ticks;
};

TEST_F(DialogPanelTest, TypesOneCodePointPerStepAndFinishesOnTheStepAfterTheLast) {
    const std::string line = "No\u2019 \nok";  // 7 code points, 9 bytes
    panel->startText(line);
    EXPECT_EQ(panel->text->get_text(), "");
    const std::vector<std::string> shown = {"N", "No", "No\u2019", "No\u2019 ", "No\u2019 \n", "No\u2019 \no"};
    for (const auto& expected : shown) {
        typeStep();
        EXPECT_EQ(panel->text->get_text(), expected);
        EXPECT_TRUE(panel->isAnimating);
    }
    typeStep();
    EXPECT_EQ(panel->text->get_text(), line);
    EXPECT_TRUE(panel->isAnimating);  // the last character went in on step 7 …
    typeStep();
    EXPECT_FALSE(panel->isAnimating);  // … and the panel reports itself finished on step 8
    EXPECT_TRUE(panel->isFinishedAnimating);
    EXPECT_EQ(runtime::Str::length(line), 7);
}

TEST_F(DialogPanelTest, TheTypingTickPlaysAtMostEveryFiveStepsAndNeverOnASpace) {
    struct Case {
        std::string line;
        std::vector<int32_t> ticks;
    };
    const std::vector<Case> cases = {
        {"abcdefghijkl", {1, 6, 11}},
        {"abcde fghijk", {1, 7, 12}},  // the space falls on the due step: the tick waits for "f"
        {"a    bcdefg", {1, 6, 11}},
        {"     ", {}},
        {"\n\n\n\n\n\n", {1, 6}},  // line breaks count as characters with a tick
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        panel->soundCooldown = 0;
        ticks.clear();
        typed = 0;
        panel->startText(c.line);
        for (int32_t i = 0; i < runtime::Str::length(c.line) + 1; ++i) typeStep();
        EXPECT_TRUE(panel->isFinishedAnimating);
        EXPECT_EQ(panel->text->get_text(), c.line);
        EXPECT_EQ(ticks, c.ticks);
    }
}

// The five steps between ticks go on counting while no line types: a line started after the
// panel stood still long enough ticks on its first character; one started sooner waits for the
// rest of the five.
TEST_F(DialogPanelTest, TheTypingTicksWaitCountsOnBetweenLines) {
    struct Case {
        int32_t idle;                 // steps between the first line's end and the second line
        std::vector<int32_t> ticks;   // the second line's, counted from its start
    };
    for (const Case& c : {Case{3, {1, 6}}, Case{10, {1, 6}}, Case{1, {2, 7}}, Case{0, {3, 8}}}) {
        SCOPED_TRACE(c.idle);
        panel->soundCooldown = 0;
        panel->startText("ab");
        for (int32_t i = 0; i < 3; ++i) typeStep();  // a tick on "a"; finished on the third step
        ASSERT_TRUE(panel->isFinishedAnimating);
        for (int32_t i = 0; i < c.idle; ++i) typeStep();
        ticks.clear();
        typed = 0;
        panel->startText("cdefghij");
        for (int32_t i = 0; i < 9; ++i) typeStep();
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST_F(DialogPanelTest, AClickCompletesATypingLineOnceAndDismissesOtherwise) {
    EXPECT_FALSE(panel->clickText());  // idle
    panel->startText("Where were you that night?");
    typeStep();
    typeStep();
    EXPECT_TRUE(panel->clickText());
    EXPECT_EQ(panel->text->get_text(), "Where were you that night?");
    EXPECT_FALSE(panel->isAnimating);
    EXPECT_TRUE(panel->isFinishedAnimating);
    EXPECT_FALSE(panel->clickText());

    panel->startText("Go on.");
    for (int i = 0; i < 7; ++i) typeStep();
    EXPECT_FALSE(panel->clickText());  // finished by itself

    // startAnimate types the remembered line again over what is shown; forceFinish ends it.
    panel->startAnimate();
    typeStep();
    EXPECT_EQ(panel->text->get_text(), "Go on.G");
    panel->forceFinish();
    EXPECT_EQ(panel->text->get_text(), "Go on.");
    EXPECT_TRUE(panel->isFinishedAnimating);
    panel->forceFinish();
    EXPECT_FALSE(panel->clickText());
}

TEST_F(DialogPanelTest, SetToMiddlePutsOnlyTheSuspectsPanelAtTheTop) {
    struct Case {
        int32_t pos;
        double y;
    };
    for (const Case& c : {Case{1, 190}, Case{2, 15}, Case{3, 190}}) {
        SCOPED_TRACE(c.pos);
        panel->setToMiddle(c.pos);
        EXPECT_EQ(panel->bg->x, 90);
        EXPECT_EQ(panel->bg->y, c.y);
        EXPECT_EQ(panel->text->x, 100);
        EXPECT_EQ(panel->text->y, c.y + 8);
        EXPECT_EQ(panel->dialogPointer->x, 300);
        EXPECT_EQ(panel->dialogPointer->y, c.y + 58);
    }
    EXPECT_EQ(panel->bg->get_width(), 300);
    EXPECT_EQ(panel->bg->get_height(), 60);
    EXPECT_EQ(panel->text->get_fieldWidth(), 280);
}

TEST_F(DialogPanelTest, ShowAndHideSetOrFadeAllThreeMembers) {
    auto alphas = [this] {
        return std::vector<double>{panel->bg->alpha, panel->text->alpha, panel->dialogPointer->alpha};
    };
    const std::vector<double> opaque = {1, 1, 1}, clear = {0, 0, 0};
    EXPECT_EQ(alphas(), opaque);  // a new panel is opaque
    panel->show(true);
    panel->hide(true);
    EXPECT_EQ(alphas(), clear);

    panel->show();
    runFor(0.1);
    for (double a : alphas()) {  // linear: about 0.4
        EXPECT_GT(a, 0.2);
        EXPECT_LT(a, 0.6);
    }
    runFor(0.2);
    EXPECT_EQ(alphas(), opaque);

    // Two lines in a row by one speaker: the fade out, and 0.25 s later the fade in.
    panel->hide();
    runFor(DialogPanel::TWEEN_DURATION);
    panel->show();
    runFor(0.5);
    EXPECT_EQ(alphas(), opaque);

    // Fading never touches visibility or typing.
    panel->startText("abc");
    panel->hide();
    runFor(0.5);
    EXPECT_EQ(alphas(), clear);
    EXPECT_TRUE(panel->bg->visible && panel->text->visible && panel->dialogPointer->visible);
    EXPECT_TRUE(panel->isFinishedAnimating);  // it kept typing under the host's updates
}

}  // namespace
