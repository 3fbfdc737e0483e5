/*
 * Pins the colour arithmetic, channel × multiplier + offset, from single channels up to whole ARGB
 * pixels and chained transforms.
 */
#include <gtest/gtest.h>

#include "platform/geom/ColorTransform.h"

using platform::geom::ColorTransform;

TEST(GeomColorTransform, DefaultsAndColor) {
    ColorTransform t;
    EXPECT_TRUE(t.isIdentity());
    EXPECT_EQ(t.apply(0x80123456u), 0x80123456u);
    t.set_color(0x102030);
    EXPECT_EQ(t.redMultiplier, 0);
    EXPECT_EQ(t.alphaMultiplier, 1);
    EXPECT_EQ(t.get_color(), 0x102030u);
    EXPECT_EQ(t.apply(0x80FFFFFFu), 0x80102030u);
}

TEST(GeomColorTransform, ApplyClampsAndRounds) {
    struct Case {
        uint8_t v;
        double m, o;
        // 1 × 0.5 must give 1 and 3 × 0.5 must give 2, so halves round up. The 1e300 rows fit no
        // integer type: clamping has to precede the conversion.
        uint8_t want;
    } cases[] = {{200, 2, 0, 255}, {100, 1.5, 0, 150}, {100, 1, -150, 0}, {1, 0.5, 0, 1},
                 {3, 0.5, 0, 2},   {0, 1, 300, 255},  {10, 1e300, 0, 255}, {10, -1e300, 0, 0}};
    for (auto c : cases)
        EXPECT_EQ(ColorTransform::applyChannel(c.v, c.m, c.o), c.want) << int(c.v) << " " << c.m;
}

TEST(GeomColorTransform, ConcatIsThisThenSecond) {
    ColorTransform first(0.5, 1, 1, 1, 10, 0, 0, 0);
    ColorTransform second(2, 1, 1, 0.5, 4, 0, 0, -1);
    ColorTransform both = first;
    both.concat(second);
    EXPECT_EQ(both.redMultiplier, 1);
    // The second multiplier also scales the first offset: 10 × 2 + 4 = 24.
    EXPECT_EQ(both.redOffset, 24);
    EXPECT_EQ(both.alphaMultiplier, 0.5);
    EXPECT_EQ(both.alphaOffset, -1);
    uint32_t px = 0xC8643200u;
    EXPECT_EQ(both.apply(px), second.apply(first.apply(px)));
}
