/*
 * Measures windows of many shapes against a 480 × 270 game and checks the size, scale and offset
 * that come out. The modes read the initial size from the static facade, so SetUp resets that
 * before a test makes its own mode. Later tests change alignment after measuring, and compare the
 * ratio mode with the plain stretching base mode.
 */
#include <gtest/gtest.h>

#include "runtime/Reflect.h"
#include "voruda/VorG.h"
#include "voruda/system/scaleModes/RatioScaleMode.h"
#include "voruda/util/VorHorizontalAlign.h"

using runtime::make;
using runtime::Ref;
using voruda::VorG;
using voruda::system::scaleModes::BaseScaleMode;
using voruda::system::scaleModes::RatioScaleMode;
using voruda::util::VorHorizontalAlign;

namespace {

struct RatioScaleModeTest : ::testing::Test {
    void SetUp() override {
        VorG::initStatics();
        // No game is started here, so the size that the scales are divided by is set by hand.
        VorG::initialWidth = 480;
        VorG::initialHeight = 270;
        VorG::initialZoom = 1;
    }
};

// One window size and fill choice, followed by the values expected after measuring it.
struct Measure {
    int32_t windowW, windowH;
    bool fillScreen;
    double gameW, gameH, scaleX, scaleY, offsetX, offsetY;
};

}  // namespace

TEST_F(RatioScaleModeTest, FitsAndCentresTheGameArea) {
    // For 1366 × 768 the width is 768 × 480 / 270 = 1365.33, floored to 1365, and the spare pixel
    // halves to 0.5, rounded up to 1. Filling fits the other side instead: 1280 × 1024 gives a
    // width of 1820, so the offset is (1280 − 1820) / 2 = −270. Rounding up also holds below zero:
    // (1 − 960) / 2 = −479.5 becomes −479.
    const Measure cases[] = {
        {960, 540, false, 960, 540, 2, 2, 0, 0},
        {1920, 1080, false, 1920, 1080, 4, 4, 0, 0},
        // Wide: fit to height, only the derived side floored, odd slack's extra pixel on the left.
        {1366, 768, false, 1365, 768, 1365.0 / 480, 768.0 / 270, 1, 0},
        // Tall: fit to width.
        {1280, 1024, false, 1280, 720, 1280.0 / 480, 720.0 / 270, 0, 152},
        {1440, 900, false, 1440, 810, 3, 3, 0, 45},
        {1280, 1024, true, 1820, 1024, 1820.0 / 480, 1024.0 / 270, -270, 0},
        // A window without area counts as one pixel per empty side; the scale never becomes 0.
        {0, 0, false, 1, 1, 1.0 / 480, 1.0 / 270, 0, 0},
        {0, 540, false, 1, 1, 1.0 / 480, 1.0 / 270, 0, 270},
        {960, 0, false, 1, 1, 1.0 / 480, 1.0 / 270, 480, 0},
        {1, 1000, false, 1, 1, 1.0 / 480, 1.0 / 270, 0, 500},
        {0, 540, true, 960, 540, 2, 2, -479, 0},
    };
    for (const Measure& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.windowW << "x" << c.windowH << " fill " << c.fillScreen);
        auto mode = make<RatioScaleMode>(c.fillScreen);
        mode->onMeasure(c.windowW, c.windowH);
        EXPECT_EQ(mode->gameSize->x, c.gameW);
        EXPECT_EQ(mode->gameSize->y, c.gameH);
        EXPECT_DOUBLE_EQ(mode->scale->x, c.scaleX);
        EXPECT_DOUBLE_EQ(mode->scale->y, c.scaleY);
        EXPECT_EQ(mode->offset->x, c.offsetX);
        EXPECT_EQ(mode->offset->y, c.offsetY);
        EXPECT_GT(mode->scale->x, 0);
        EXPECT_GT(mode->scale->y, 0);
    }
}

TEST_F(RatioScaleModeTest, MeasuringRestoresTheInitialGameSize) {
    auto mode = make<RatioScaleMode>();
    // Wrong on purpose, so that the 480 × 270 below can come only from measuring.
    VorG::width = 100;
    VorG::height = 100;
    mode->onMeasure(1440, 900);
    EXPECT_EQ(VorG::width, 480);
    EXPECT_EQ(VorG::height, 270);
    EXPECT_EQ(mode->gameSize->y, 810);
    EXPECT_EQ(mode->deviceSize->x, 1440);
    EXPECT_EQ(mode->deviceSize->y, 900);
}

TEST_F(RatioScaleModeTest, AlignmentSettersMoveTheOffsetAtOnce) {
    auto mode = make<RatioScaleMode>();
    mode->onMeasure(1366, 768);
    // Left puts the one spare pixel of 1366 − 1365 on the right. It also moves the offset off the
    // centred value, which is 1 as well, so the next check can tell that RIGHT took effect.
    mode->set_horizontalAlign(VorHorizontalAlign::LEFT);
    EXPECT_EQ(mode->offset->x, 0);
    runtime::Reflect::setProperty(runtime::Value(mode), "horizontalAlign",
                                  runtime::toValue(VorHorizontalAlign::RIGHT));
    EXPECT_EQ(mode->offset->x, 1);
    runtime::Reflect::setProperty(runtime::Value(mode), "verticalAlign",
                                  runtime::toValue(voruda::util::VorVerticalAlign::BOTTOM));
    // The game is 720 high here, so bottom alignment puts all 1024 − 720 = 304 spare pixels above
    // it.
    mode->onMeasure(1280, 1024);
    EXPECT_EQ(mode->offset->y, 304);
}

TEST_F(RatioScaleModeTest, TheBaseModeStretchesAndTheFacadeStartsWithTheRatioMode) {
    auto base = make<BaseScaleMode>();
    // Each axis gets its own scale, about 2.67 and 3.79, so nothing is left over to offset.
    base->onMeasure(1280, 1024);
    EXPECT_DOUBLE_EQ(base->scale->x, 1280.0 / 480);
    EXPECT_DOUBLE_EQ(base->scale->y, 1024.0 / 270);
    EXPECT_EQ(base->offset->x, 0);

    // The mode that initStatics put in place during SetUp.
    auto installed = std::dynamic_pointer_cast<RatioScaleMode>(VorG::scaleMode);
    ASSERT_NE(installed, nullptr);
    EXPECT_FALSE(installed->fillScreen);
    runtime::Value byName =
        runtime::Reflect::field(runtime::Value(&VorG::staticClassInfo()), "scaleMode");
    EXPECT_EQ(byName, runtime::Value(installed));
    runtime::Reflect::callMethod(byName, "onMeasure", {runtime::Value(960), runtime::Value(540)});
    EXPECT_EQ(installed->scale->x, 2);
}
