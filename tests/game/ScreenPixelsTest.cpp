// The game's panels, bubbles and pop-ups as the CPU renderer draws them on the headless stage:
// boxes where they belong, and every text's ink inside its box. Each picture is also written
// beside the test's files, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/DialogData.h"
#include "game/DialogPanel.h"
#include "game/EndingPopup.h"
#include "game/FileOpening.h"
#include "game/Scenario1En.h"
#include "game/Tooltip.h"
#include "platform/assets/Assets.h"
#include "runtime/Str.h"
#include "tests/game/ScreenFixture.h"
#include "tests/support/PixelAssert.h"

namespace {

using game::DialogPanel;

// A rectangle in game pixels. Its width is right minus left, so the whole screen is {0, 0, 480,
// 270} and x 479 is its last column.
struct Box {
    int32_t left, top, right, bottom;  // right and bottom exclusive
    // Shared edges count as inside: since right and bottom are exclusive in both boxes, equal
    // values still mean that no pixel sticks out.
    bool holds(const Box& other) const {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
};

class ScreenPixelsTest : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        startGame();
    }
    // The game pixels within `area` that hold the texts' white ink.
    Box inkWithin(const runtime::Ref<platform::display::BitmapData>& picture, const Box& area) const {
        // The box starts inside out, so the first white pixel sets all four edges through min and
        // max. If there is none it stays inside out, which inkInside recognises by right <= left.
        Box ink{area.right, area.bottom, area.left, area.top};
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                if ((pixel(picture, x, y) & 0xFFFFFF) == 0xFFFFFF) {
                    ink.left = std::min(ink.left, x);
                    ink.top = std::min(ink.top, y);
                    // The + 1 keeps the edge exclusive: a single white pixel at (5, 7) gives the
                    // box 5, 7, 6, 8.
                    ink.right = std::max(ink.right, x + 1);
                    ink.bottom = std::max(ink.bottom, y + 1);
                }
        return ink;
    }
    // Whether the ink found within `search` lies inside `allowed`, and there is some.
    ::testing::AssertionResult inkInside(const runtime::Ref<platform::display::BitmapData>& picture, const Box& search,
                                         const Box& allowed) const {
        Box ink = inkWithin(picture, search);
        // Without this check an empty picture would reach the comparison below with an inside-out
        // box and could give a misleading answer.
        if (ink.right <= ink.left) return ::testing::AssertionFailure() << "no ink";
        if (allowed.holds(ink)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "ink at " << ink.left << "," << ink.top << " - " << ink.right << ","
                                             << ink.bottom;
    }
    // The fill colour is read from the box image itself, at a point inside its border, so the
    // tests hold no colour of their own.
    uint32_t boxFill() const {
        return platform::assets::Assets::getBitmapData("assets/images/dialogbox.png")->getPixel32(15, 15);
    }
    static const Box kScreen;
};

const Box ScreenPixelsTest::kScreen{0, 0, 480, 270};

TEST_F(ScreenPixelsTest, PanelsStandTopAndBottomWithTheLongestLineInsideTheBox) {
    std::string longest;
    auto scenario = runtime::make<game::Scenario1En>();
    // Of several lines with equal length the first one is kept, as the comparison is strict.
    for (const auto& node : scenario->array)
        if (runtime::Str::length(node->text) > runtime::Str::length(longest)) longest = node->text;
    // Pins the length, so a change in the script that alters the longest line is noticed here
    // before the layout is judged.
    ASSERT_EQ(runtime::Str::length(longest), 103);

    auto bottom = runtime::make<DialogPanel>();
    auto top = runtime::make<DialogPanel>();
    auto group = runtime::cast<voruda::group::VorTypedGroup>(game->_state);
    bottom->addTo(group);
    top->addTo(group);
    bottom->setToMiddle(static_cast<int32_t>(DialogPanel::PLAYER));
    top->setToMiddle(static_cast<int32_t>(DialogPanel::ENEMY));
    bottom->startText(longest);
    top->startText("Calm yourself, officer.");
    runFor(2);
    // Both texts must be complete before the picture is taken, or the ink found would be that of a
    // partly written line.
    ASSERT_TRUE(bottom->isFinishedAnimating && top->isFinishedAnimating);
    auto picture = shot("panels");

    const uint32_t fill = boxFill();
    // Both boxes are 300 by 60 pixels, so one set of offsets serves for the two. The fill, for
    // example, is sampled at (378, 238) and at (378, 63).
    for (const Box& box : {Box{90, 190, 390, 250}, Box{90, 15, 390, 75}}) {
        SCOPED_TRACE(box.top);
        EXPECT_TRUE(testsupport::pixelNear(pixel(picture, box.right - 12, box.bottom - 12), fill));
        EXPECT_FALSE(testsupport::pixelNear(pixel(picture, box.left - 2, box.top + 30), fill));  // outside
        EXPECT_FALSE(testsupport::pixelNear(pixel(picture, box.left + 1, box.top + 30), fill));  // the border
        // The search covers the full width and ten rows above and below the box, so that text
        // running out is found. The two searches, rows 180 to 259 and 5 to 84, do not meet, which
        // keeps the panels' inks apart.
        EXPECT_TRUE(inkInside(picture, Box{0, box.top - 10, 480, box.bottom + 10},
                              Box{box.left + 10, box.top + 8, box.right - 10, box.bottom - 2}));
        // The pointer hangs below the box at x 300 … 310.
        int32_t opaque = 0;
        for (int32_t x = 300; x < 310; ++x) opaque += (pixel(picture, x, box.bottom + 3) >> 24) == 0xFF;
        EXPECT_GT(opaque, 0);
        // Five pixels left of the pointer the row must look as it does at x 80, outside the box's
        // columns: beside the pointer nothing hangs down.
        EXPECT_EQ(pixel(picture, 295, box.bottom + 3), pixel(picture, 80, box.bottom + 3));
    }
}

TEST_F(ScreenPixelsTest, TheCaseTextStaysInsideItsBox) {
    auto popup = runtime::make<game::FileOpening>(1);
    host().openSubState(popup);
    runFor(1.5);
    auto picture = shot("case-file");
    // The whole screen is searched, so white ink anywhere outside the text area fails the test,
    // not only ink near the box.
    EXPECT_TRUE(inkInside(picture, kScreen, Box{240, 40, 460, 250}));
    // (460, 250) is the first pixel past the text area's exclusive corner. It still shows the
    // fill, so the box reaches beyond the area that the ink may use.
    EXPECT_TRUE(testsupport::pixelNear(pixel(picture, 460, 250), boxFill()));
    EXPECT_LE(popup->text->y + popup->text->get_height(), 260);
}

TEST_F(ScreenPixelsTest, TheLongestReportWithSixIconsStaysInsideItsBox) {
    auto popup = runtime::make<game::EndingPopup>("ENDING7", 6, 0, 0);
    host().openSubState(popup);
    runFor(8);
    auto picture = shot("report-ending7");
    EXPECT_TRUE(inkInside(picture, kScreen, Box{240, 40, 460, 250}));
    EXPECT_LE(popup->text->y + popup->text->get_height(), 260);
    // The sixth icon, at 0.7 of 36 pixels, ends left of the box's inner edge.
    EXPECT_LE(popup->iconArray[5]->x + 36 * 0.7, 460);
    // This point must differ from the plain fill, so something else has to be drawn there.
    EXPECT_FALSE(testsupport::pixelNear(pixel(picture, 400, 50), boxFill()));
}

TEST_F(ScreenPixelsTest, TooltipLabelsStayInsideTheirBubbles) {
    struct Case {
        std::string label;
        double x, y;
    };
    for (const Case& c : {Case{"Case 1", 176, 208}, Case{"How could you kill someone so easily?", 258, 220},
                          Case{"ANSWER ME,  OLDMAN!!!", 120, 220}}) {
        SCOPED_TRACE(c.label);
        auto tip = runtime::make<game::Tooltip>();
        host().add(tip);
        // The text comes before show(), because a tooltip without one stays hidden.
        tip->setTooltipText(c.label, c.x, c.y);
        tip->show();
        runFor(0.5);
        // The label's length, 6, 37 or 21, goes into the name, so that each case writes its own
        // picture.
        auto picture = shot("tooltip-" + std::to_string(runtime::Str::length(c.label)));
        // Six pixels for each character and 40 for the margins: "Case 1" gives 76, so around x 176
        // and y 208 the bubble spans x 138 to 214 and y 173 to 203.
        const int32_t w = 6 * runtime::Str::length(c.label) + 40;
        const Box bubble{static_cast<int32_t>(c.x - w / 2.0), static_cast<int32_t>(c.y - 35),
                         static_cast<int32_t>(c.x + w / 2.0), static_cast<int32_t>(c.y - 5)};
        EXPECT_TRUE(inkInside(picture, kScreen, Box{bubble.left + 10, bubble.top + 9, bubble.right - 10, bubble.bottom - 2}));
        // The tail below the box.
        int32_t opaque = 0;
        // The ten columns start at 0.6 of the width. For "Case 1" that is 138 + 45.6, cut to 183,
        // in row 205.
        for (int32_t x = 0; x < 10; ++x)
            opaque += (pixel(picture, static_cast<int32_t>(bubble.left + w * 0.6) + x, bubble.bottom + 2) >> 24) == 0xFF;
        EXPECT_GT(opaque, 0);
        // The bubble must be gone before the next round, since the ink search covers the whole
        // screen and would find the old label too.
        host().remove(tip, true);
        tip->destroy();
    }
}

}  // namespace
