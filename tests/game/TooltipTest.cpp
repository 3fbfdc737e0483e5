// The speech-bubble label: its geometry for a text, the one box it keeps, when it may show, and
// its drawing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Tooltip.h"
#include "tests/game/ScreenFixture.h"

namespace {

using game::Tooltip;

// Starts each test with a tooltip that is already in the running state but has no text yet.
class TooltipTest : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        startGame();
        tip = runtime::make<Tooltip>();
        host().add(tip);
    }
    // The opacity of box, pointer and text together, so one comparison shows whether the three
    // parts fade as one.
    std::vector<double> alphas() const { return {tip->bg->alpha, tip->dialogPointer->alpha, tip->tf->alpha}; }
    runtime::Ref<Tooltip> tip;
};

TEST_F(TooltipTest, TheBubbleIsSizedToItsTextAndStandsAboveThePoint) {
    struct Case {
        std::string label;
        double x, y;
        int32_t w;
    };
    // The width is 6 for each character plus 40: 40 for the empty text, 46 for one character, 76
    // for six.
    const std::vector<Case> cases = {
        {"", 240, 100, 40},
        {"Case 1", 176, 208, 76},
        {"ANSWER ME,  OLDMAN!!!", 100, 220, 166},
        {"How could you kill someone so easily?", 258, 220, 262},
        {"\u2019", 50, 50, 46},  // characters, not bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // One tooltip serves for all the cases, so each text must replace the geometry of the one
        // before, also when the bubble shrinks.
        tip->setTooltipText(c.label, c.x, c.y);
        EXPECT_EQ(tip->bg->x, c.x - c.w / 2.0);
        EXPECT_EQ(tip->bg->y, c.y - 35);
        EXPECT_EQ(tip->bg->get_width(), c.w);
        EXPECT_EQ(tip->bg->get_height(), 30);
        EXPECT_EQ(tip->tf->get_text(), c.label);
        // Ten pixels stay free on each side of the text.
        EXPECT_EQ(tip->tf->get_fieldWidth(), c.w - 20);
        EXPECT_EQ(tip->tf->get_alignment(), "center");
        EXPECT_EQ(tip->tf->x, tip->bg->x + 10);
        EXPECT_EQ(tip->tf->y, c.y - 26);
        EXPECT_EQ(tip->dialogPointer->x, tip->bg->x + c.w * 0.6);
        // The box ends at y - 5, so the pointer starts two rows above its lower edge and joins it
        // without a gap. For y 100 the box ends at 95 and the pointer starts at 93.
        EXPECT_EQ(tip->dialogPointer->y, c.y - 7);
        EXPECT_TRUE(tip->enableTooltip);
    }
}

TEST_F(TooltipTest, EachTextLeavesOneBoxAndDestroysTheOldOne) {
    tip->setTooltipText("Case 1", 176, 208);
    auto first = tip->bg;
    tip->setTooltipText("Case 2", 204, 222);
    tip->setTooltipText("Whip them?", 100, 220);
    EXPECT_EQ(tip->length, 3);
    // Checked beside length, so that a removed box leaves no empty place in the list.
    EXPECT_EQ(tip->members->size(), 3u);
    EXPECT_EQ(tip->indexOf(first), -1);
    EXPECT_EQ(first->graphic, nullptr);  // destroyed
    EXPECT_EQ(tip->bg->get_width(), 100);
}

TEST_F(TooltipTest, ShowNeedsATextAndDisablingHidesTheBubble) {
    const std::vector<double> opaque = {1, 1, 1}, clear = {0, 0, 0};
    EXPECT_EQ(alphas(), clear);
    EXPECT_FALSE(tip->enableTooltip);
    // Before the first text show() has no effect, even after waiting.
    tip->show();
    runFor(0.5);
    EXPECT_EQ(alphas(), clear);

    tip->setTooltipText("Case 3", 236, 218);
    EXPECT_EQ(alphas(), clear);  // a text alone shows nothing
    tip->show();
    runFor(0.1);
    // A third of the way into the wait the text is partly visible, so the bubble fades in and does
    // not jump.
    EXPECT_GT(tip->tf->alpha, 0.2);
    EXPECT_LT(tip->tf->alpha, 0.6);
    runFor(0.2);
    EXPECT_EQ(alphas(), opaque);

    tip->disableTooltip();
    runFor(0.3);
    EXPECT_EQ(alphas(), clear);
    // Once disabled, the tooltip ignores show() until another text is set, although the old text
    // was never removed.
    tip->show();
    runFor(0.3);
    EXPECT_EQ(alphas(), clear);

    tip->setTooltipText("Case 3", 236, 218);
    tip->show();
    runFor(0.3);
    tip->hide();
    runFor(0.3);
    EXPECT_EQ(alphas(), clear);
}

TEST_F(TooltipTest, TheBoxDrawsBeneathTheTextAndThePointer) {
    tip->setTooltipText("Case 1", 176, 208);
    ASSERT_EQ(tip->members->size(), 3u);
    // The box stands at y 173, below the places at y 0 which the others still have during the
    // sort, and so comes first.
    EXPECT_EQ((*tip->members)[0], tip->bg);
    // Near the top the new box stands above the old places of the others (y 0) and sorts last.
    auto high = runtime::make<Tooltip>();
    // Here the box stands at 20 - 35 = -15.
    high->setTooltipText("Case 1", 100, 20);
    EXPECT_EQ((*high->members)[2], high->bg);

    // Swapping the two members and turning the order around cancel each other out.
    EXPECT_EQ(Tooltip::sortFunc(1, tip->bg, tip->tf), Tooltip::sortFunc(-1, tip->tf, tip->bg));
    EXPECT_EQ(Tooltip::sortFunc(1, tip->tf, tip->tf), 0);
}

}  // namespace
