// The case file over a host state: its timeline of fades, the click it waits for, its one close,
// and the case text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/FileOpening.h"
#include "runtime/Str.h"
#include "tests/game/ScreenFixture.h"

namespace {

using game::FileOpening;

// Each test opens a case file over the running host and moves the clock to set moments of its
// timeline. open() hooks up the close counter, hands the pop-up to the host and notes the time;
// at() then runs to an offset from that time, so open() has to come first. The tests follow the
// fades, the clicks that are ignored or taken and the single close, then check the case text by
// level.
class FileOpeningTest : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        startGame();
    }
    // Opens the pop-up over the host; the timeline counts from here.
    runtime::Ref<FileOpening> open(int32_t level) {
        auto popup = runtime::make<FileOpening>(level);
        popup->closeCallback = [this] { ++closes; };
        host().openSubState(popup);
        opened = seconds();
        return popup;
    }
    // The offset counts from the opening, not from the last stop: at(0.65) after at(0.25) runs
    // about 0.4 s more.
    void at(double s) { runUntil(opened + s); }
    int32_t closes = 0;
    double opened = 0;
};

TEST_F(FileOpeningTest, FadesInTakesOneLeftClickFromOnePointThreeSecondsAndClosesOnce) {
    auto popup = open(1);
    EXPECT_EQ(sounds->started, 1);  // the paper sound
    EXPECT_TRUE(library->asked.count("assets/sounds/SFX_paper.wav"));
    ASSERT_EQ(popup->members->size(), 3u);
    EXPECT_EQ((*popup->members)[0], popup->bg);
    EXPECT_EQ((*popup->members)[1], popup->map);
    EXPECT_EQ((*popup->members)[2], popup->text);
    EXPECT_EQ(popup->bg->x, 230);
    EXPECT_EQ(popup->bg->y, 30);
    EXPECT_EQ(popup->bg->get_width(), 240);
    EXPECT_EQ(popup->bg->get_height(), 230);
    EXPECT_EQ(popup->map->x, -4);
    EXPECT_EQ(popup->map->y, 26);
    EXPECT_EQ(popup->text->x, 240);
    EXPECT_EQ(popup->text->y, 40);
    // The text keeps 10 pixels from both sides of the box: it spans 240 to 460, the box 230 to
    // 470.
    EXPECT_EQ(popup->text->get_fieldWidth(), 220);

    at(0.25);  // the map fades first, then the box, then the text (quad-out)
    // Quad-out is at 0.75 when half its time has gone, where a linear fade would be at 0.5.
    EXPECT_GT(popup->map->alpha, 0.6);
    EXPECT_LT(popup->map->alpha, 1);
    EXPECT_EQ(popup->bg->alpha, 0);
    at(0.65);
    EXPECT_EQ(popup->map->alpha, 1);
    EXPECT_GT(popup->bg->alpha, 0.6);
    EXPECT_EQ(popup->text->alpha, 0);
    at(1.05);
    EXPECT_GT(popup->text->alpha, 0.6);
    EXPECT_TRUE(popup->isAnimating);

    click(240, 135);  // too early: ignored and not remembered
    at(1.35);
    EXPECT_FALSE(popup->isAnimating);
    EXPECT_FALSE(popup->hasClicked);
    EXPECT_EQ(popup->text->alpha, 1);
    click(240, 135, platform::display::Stage::MouseButton::Right);
    headless->keyDown(32);
    frame(17);
    headless->keyUp(32);
    runFor(0.5);
    EXPECT_FALSE(popup->hasClicked);

    click(240, 135);
    // The closing is timed from the accepted click, however long the file was open.
    const double clicked = seconds();
    EXPECT_TRUE(popup->hasClicked);
    runUntil(clicked + 0.3);
    EXPECT_LT(popup->map->alpha, 0.5);
    EXPECT_LT(popup->bg->alpha, 0.5);
    EXPECT_LT(popup->text->alpha, 0.5);
    click(240, 135);  // while closing: nothing more
    // The stops at 0.9 and 1.1 s bracket the close. Had the second click at 0.3 s restarted the
    // closing, it would not be over by 1.1 s.
    runUntil(clicked + 0.9);
    EXPECT_EQ(closes, 0);
    runUntil(clicked + 1.1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(host().subState, nullptr);
    runFor(2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sounds->started, 1);
}

TEST_F(FileOpeningTest, TheCaseTextHasTenLinesWithTheLabels) {
    const std::string text = FileOpening::getCaseText(1);
    // The line lengths below add up to 407, and the nine line breaks between ten lines make 416.
    EXPECT_EQ(runtime::Str::length(text), 416);
    auto lines = runtime::Str::split(text, "\n");
    ASSERT_EQ(lines.size(), 10u);
    const std::vector<int32_t> lengths = {12, 15, 12, 25, 25, 0, 98, 54, 89, 77};
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(runtime::Str::length(lines[i]), lengths[i]) << i;
    EXPECT_EQ(lines[0], "SUSPECT DATA");
    EXPECT_EQ(lines[1], "Name : Gorrivan");
    EXPECT_EQ(lines[2], "Age : 71 y/o");
    EXPECT_EQ(lines[3], "Address : Brennoc Village");
    EXPECT_EQ(lines[4], "Occupation : Local Shaman");
    for (int32_t level : {0, 2, -1, 100}) EXPECT_EQ(FileOpening::getCaseText(level), "") << level;
}

TEST_F(FileOpeningTest, AnotherLevelFadesInAnEmptyBoxAndStillWaitsForAClick) {
    auto popup = open(2);
    EXPECT_EQ(popup->text->get_text(), "");
    at(1.4);
    EXPECT_EQ(popup->bg->alpha, 1);
    EXPECT_EQ(popup->map->alpha, 1);
    // This point is left of and above the box at (230, 30), and above the map's top at 26: the
    // click need not hit either.
    click(10, 10);
    runFor(1.1);
    EXPECT_EQ(closes, 1);
}

}  // namespace
