/*
 * Checks the fade effect from its picture to its callback. The first two tests look at the parts
 * alone: the sheet makeSprite paints for a direction, and the property names and end values
 * setTweenValues picks for a direction and status. The last two run whole fades by stepping the
 * game, one to its end and one destroyed on the way, and count the tweens and timers left over.
 * Each test calls start() before it builds a fade.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/display/BitmapData.h"
#include "tests/voruda/addons/transition/TransitionFixture.h"
#include "voruda/addons/transition/TransitionFade.h"
#include "voruda/addons/transition/TransitionStatus.h"

namespace {

using namespace testsupport;
using runtime::Ref;
using voruda::addons::transition::TransitionData;
using voruda::addons::transition::TransitionFade;
using voruda::addons::transition::TransitionStatus;

constexpr uint32_t kColor = 0xFF545D3Eu;

class TransitionFadeTest : public TransitionFixture {
protected:
    // The signs of dx and dy choose the direction, and (0, 0) means a plain alpha fade. Each call
    // builds new data, so fades in different tests share no tween options.
    Ref<TransitionData> data(double dx, double dy, double duration = 1.0) {
        return runtime::make<TransitionData>("fade", voruda::util::VorColor(kColor), duration,
                                             runtime::make<voruda::math::VorPoint>(dx, dy));
    }
    static uint32_t alphaAt(const Ref<platform::display::BitmapData>& bitmap, int32_t x, int32_t y) {
        return bitmap->getPixel32(x, y) >> 24;
    }
};

// The five kinds of sheet, 480 x 270 game: solid; a strip twice the screen along the direction
// with its gradient half, stretched across; the 3W x 3H diagonal sheet with its flips.
TEST_F(TransitionFadeTest, MakeSpriteForEachDirection) {
    start();
    auto fade = runtime::make<TransitionFade>(data(0, 0));
    // The sheet exists as soon as the fade is constructed; start has not been called yet.
    auto solid = fade->back;
    EXPECT_EQ(solid->get_width(), 480);
    EXPECT_EQ(solid->get_height(), 270);
    EXPECT_EQ(solid->get_pixels()->getPixel32(240, 135), kColor);

    struct Straight {
        const char* name;
        double dx, dy;
        int32_t solidAt, nearAt, farAt;  // along the strip: solid, gradient near C, gradient near 0
    };
    // For down, rows 0 to 269 are solid and 270 to 539 run out to transparent. Up and left are
    // mirrored, so their transparent end is at index 0 and the solid half comes second.
    const Straight straights[] = {{"down", 0, 1, 100, 270, 539},
                                  {"up", 0, -1, 400, 269, 0},
                                  {"right", 1, 0, 100, 480, 959},
                                  {"left", -1, 0, 700, 479, 0}};
    for (const auto& c : straights) {
        SCOPED_TRACE(c.name);
        const bool vertical = c.dx == 0;
        auto sprite = fade->makeSprite(c.dx, c.dy);
        auto pixels = sprite->get_pixels();
        // The bitmap is one pixel across and the sprite is scaled to cover the screen, so the
        // bitmap's size and the sprite's size differ on that axis.
        EXPECT_EQ(pixels->get_width(), vertical ? 1 : 960);
        EXPECT_EQ(pixels->get_height(), vertical ? 540 : 1);
        EXPECT_EQ(sprite->get_width(), vertical ? 480 : 960);
        EXPECT_EQ(sprite->get_height(), vertical ? 540 : 270);
        auto at = [&](int32_t i) { return vertical ? pixels->getPixel32(0, i) : pixels->getPixel32(i, 0); };
        EXPECT_EQ(at(c.solidAt), kColor);
        // The ends of the gradient are checked with a margin because they need not reach exactly
        // 255 and 0.
        EXPECT_GE(at(c.nearAt) >> 24, 250u);
        EXPECT_LE(at(c.farAt) >> 24, 5u);
        // For down this is (270 + 539) / 2 = 404, halfway along the gradient, where alpha is near
        // 128.
        const int32_t mid = (c.nearAt + c.farAt) / 2;
        EXPECT_NEAR(double(at(mid) >> 24), 128, 8);
    }

    // The same pixels are expected for each direction: the bitmap is painted one way only, and a
    // negative component shows in the sprite's flip flags instead.
    for (const auto& [dx, dy] : {std::pair{1.0, 1.0}, std::pair{-1.0, -1.0}, std::pair{-1.0, 1.0}}) {
        SCOPED_TRACE(std::to_string(dx) + ", " + std::to_string(dy));
        auto sheet = fade->makeSprite(dx, dy);
        auto pixels = sheet->get_pixels();
        ASSERT_EQ(pixels->get_width(), 1440);
        ASSERT_EQ(pixels->get_height(), 810);
        EXPECT_EQ(pixels->getPixel32(0, 0), kColor);
        EXPECT_EQ(pixels->getPixel32(479, 809), kColor) << "the left W columns";
        EXPECT_EQ(pixels->getPixel32(1439, 269), kColor) << "the top H rows";
        EXPECT_EQ(pixels->getPixel32(481, 271), 0xFFFFFFFFu) << "the ramp's light corner";
        EXPECT_EQ(pixels->getPixel32(1439, 809), 0xFF000000u) << "its dark corner";
        EXPECT_EQ(sheet->get_flipX(), dx < 0);
        EXPECT_EQ(sheet->get_flipY(), dy < 0);
    }
}

TEST_F(TransitionFadeTest, TweenValues) {
    start();
    // A sheet travels between a place just off the screen and one where its solid part covers it.
    // Moving right, the strip of 960 goes from x -960 to 0; moving left, it goes from 480 to -480,
    // where its second, solid half fills the screen. OUT swaps the two values, and EMPTY behaves
    // like OUT. Only diagonals use the second property; otherwise it is an empty name with zeros.
    const struct {
        double dx, dy;
        int32_t status;
        const char* first;
        double start, end;
        const char* second;
        double start2, end2;
    } cases[] = {
        {0, 0, TransitionStatus::IN, "alpha", 0, 1, "", 0, 0},
        {0, 0, TransitionStatus::OUT, "alpha", 1, 0, "", 0, 0},
        {1, 0, TransitionStatus::IN, "x", -960, 0, "", 0, 0},
        {1, 0, TransitionStatus::OUT, "x", 0, -960, "", 0, 0},
        {-1, 0, TransitionStatus::IN, "x", 480, -480, "", 0, 0},
        {-1, 0, TransitionStatus::EMPTY, "x", -480, 480, "", 0, 0},
        {0, 1, TransitionStatus::IN, "y", -540, 0, "", 0, 0},
        {0, -1, TransitionStatus::OUT, "y", -270, 270, "", 0, 0},
        {1, 1, TransitionStatus::IN, "x", -1440, 0, "y", -810, 0},
        {-1, -1, TransitionStatus::IN, "x", 480, -960, "y", 270, -540},
        {-1, 1, TransitionStatus::OUT, "x", -960, 480, "y", 0, -810},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy) + " status " + std::to_string(c.status));
        auto fade = runtime::make<TransitionFade>(data(c.dx, c.dy));
        fade->setTweenValues(c.status, c.dx, c.dy);
        EXPECT_EQ(fade->tweenStr, c.first);
        EXPECT_DOUBLE_EQ(fade->tweenValStart, c.start);
        EXPECT_DOUBLE_EQ(fade->tweenValEnd, c.end);
        EXPECT_EQ(fade->tweenStr2, c.second);
        EXPECT_DOUBLE_EQ(fade->tweenValStart2, c.start2);
        EXPECT_DOUBLE_EQ(fade->tweenValEnd2, c.end2);
        fade->destroy();
    }
}

// An IN fade with direction (0, 0): alpha from 0 to 1 over the duration, then one callback through
// the 0-second timer; the shared tween options hold the fade's completion.
TEST_F(TransitionFadeTest, AlphaFadeCallsBackOnce) {
    start();
    auto d = data(0, 0, 0.5);
    auto fade = runtime::make<TransitionFade>(d);
    int32_t calls = 0;
    // Set before start, since the run started next is the one that takes it.
    fade->finishCallback = [&] { ++calls; };
    fade->start(TransitionStatus::IN);
    EXPECT_EQ(fade->back->alpha, 0);
    EXPECT_TRUE(d->tweenOptions->get("onComplete").isFunction());
    // Half a second is 30 steps, so 15 steps reach the middle.
    step(15);
    // One step changes alpha by about 0.033, so the margin allows the tween to be a single step
    // off.
    EXPECT_NEAR(fade->back->alpha, 0.5, 0.04);
    step(15);
    EXPECT_NEAR(fade->back->alpha, 1, 1e-9);
    // The tween has ended, but the callback still waits for its timer.
    EXPECT_EQ(calls, 0);
    // Stops at the first call; the five steps after it would show a second one.
    for (int32_t n = 0; n < 3 && calls == 0; ++n) step();
    EXPECT_EQ(calls, 1);
    step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(liveTweens(), 0u);
    EXPECT_EQ(liveTimers(), 0u);
    // The run took the callback: the fade started again finishes without it.
    fade->start(TransitionStatus::OUT);
    step(40);
    EXPECT_EQ(calls, 1);
}

TEST_F(TransitionFadeTest, DestroyedMidTweenLeavesNothingToCallIt) {
    start();
    // A straight direction moves x alone, which is why exactly one tween is alive below.
    auto fade = runtime::make<TransitionFade>(data(1, 0, 0.5));
    int32_t calls = 0;
    fade->finishCallback = [&] { ++calls; };
    fade->start(TransitionStatus::OUT);
    step(5);
    EXPECT_EQ(liveTweens(), 1u);
    fade->destroy();
    // A second destroy must do no harm.
    fade->destroy();
    EXPECT_EQ(liveTweens(), 0u);
    EXPECT_EQ(fade->back, nullptr);
    // Twice the length of the tween, so a completion that had survived would have fired by now.
    step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(liveTimers(), 0u);
}

}  // namespace
