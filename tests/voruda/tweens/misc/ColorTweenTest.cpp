/*
 * Checks the colour tween's channel arithmetic without a sprite, then the two setters it calls on
 * one.
 */
#include <gtest/gtest.h>

#include "tests/support/TweenFixture.h"
#include "voruda/tweens/VorEase.h"
#include "voruda/tweens/misc/ColorTween.h"

using runtime::Value;
using testsupport::LoggingSprite;
using voruda::tweens::VorEase;
using voruda::tweens::VorTween;
using voruda::util::VorColor;

namespace {

using ColorTweenTest = testsupport::TweenFixture;

}  // namespace

TEST_F(ColorTweenTest, ChannelsTruncateAndClamp) {
    struct Row {
        uint32_t from, to;
        bool overshoot;
        double at;
        uint32_t expected;
    };
    // Each channel moves by itself. In the third row alpha is 0.25 * 128 = 32 (0x20), red 255 -
    // 63.75 = 191.25 is cut to 0xBF, and green 63.75 to 0x3F.
    const Row rows[] = {
        {0xFF000000, 0xFFFFFFFF, false, 0.5, 0xFF7F7F7F},  // 127.5 truncated
        {0xFF000000, 0xFFFFFFFF, false, 1.0, 0xFFFFFFFF},
        {0x00FF0000, 0x8000FF00, false, 0.25, 0x20BF3F00},
        {0xFF000000, 0xFFFFFFFF, true, 0.5, 0xFFFFFFFF},   // backOut passes 1: held at 255
        {0xFFFFFFFF, 0xFF000000, true, 0.5, 0xFF000000},   // and at 0 going down
    };
    for (const Row& r : rows) {
        Value opts = r.overshoot ? options({{"ease", Value(runtime::functionOf(VorEase::backOut))}}) : Value();
        auto t = VorTween::color(nullptr, 1, VorColor(r.from), VorColor(r.to), opts);
        step(r.at);
        EXPECT_EQ(static_cast<uint32_t>(t->color.value), r.expected) << std::hex << r.from << " " << r.to;
        manager->clear();
    }
}

TEST_F(ColorTweenTest, SpriteGetsColourAndAlphaThroughItsSetters) {
    auto sprite = runtime::make<LoggingSprite>();
    VorTween::color(sprite, 1, VorColor(0xFF000000u), VorColor(0x80FFFFFFu));
    step(1);
    // Creation writes nothing to the sprite: the single step calls the colour setter, then the
    // alpha setter, once each. Alpha 0x80 arrives as 128 / 255.
    EXPECT_EQ(sprite->log, "ca");
    EXPECT_EQ(static_cast<uint32_t>(sprite->color.value), 0x80FFFFFFu);
    EXPECT_EQ(sprite->alpha, 128 / 255.0);
}
