/*
 * Checks the easing curves against known values, at their ends and branch points, and through
 * reflection by name. The curves are plain static functions, but the constants they use are
 * writable static fields shared by the whole process. Two of the tests overwrite some of them, so
 * the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"
#include "voruda/tweens/VorEase.h"

using voruda::tweens::VorEase;

namespace {

struct VorEaseTest : ::testing::Test {
    // Without this, a changed PI2 or B1 would carry over into whichever test runs next, and the
    // sine or bounce rows of the table could fail depending on test order.
    void TearDown() override { VorEase::reset(); }
};

struct Row {
    const char* name;
    VorEase::EaseFunction fn;
    double at0, at025, at05, at075, at1;
};

}  // namespace

TEST_F(VorEaseTest, TableAtFivePoints) {
    // The values follow from the formulas: quadIn at 0.25 is 0.25 squared, 0.0625, and quadOut is
    // 1 - 0.75 squared, 0.4375. Not every curve starts at 0 and ends at 1: expoIn starts at 2 to
    // the power -10, 0.0009765625, and expoOut ends that much below 1. The back and elastic curves
    // leave the range 0 to 1 on the way.
    const Row rows[] = {
        {"quadIn", VorEase::quadIn, 0, 0.0625, 0.25, 0.5625, 1},
        {"quadOut", VorEase::quadOut, 0, 0.4375, 0.75, 0.9375, 1},
        {"quadInOut", VorEase::quadInOut, 0, 0.125, 0.5, 0.875, 1},
        {"cubeIn", VorEase::cubeIn, 0, 0.015625, 0.125, 0.421875, 1},
        {"cubeOut", VorEase::cubeOut, 0, 0.578125, 0.875, 0.984375, 1},
        {"cubeInOut", VorEase::cubeInOut, 0, 0.0625, 0.5, 0.9375, 1},
        {"quartIn", VorEase::quartIn, 0, 0.00390625, 0.0625, 0.31640625, 1},
        {"quartOut", VorEase::quartOut, 0, 0.68359375, 0.9375, 0.99609375, 1},
        {"quartInOut", VorEase::quartInOut, 0, 0.03125, 0.5, 0.96875, 1},
        {"quintIn", VorEase::quintIn, 0, 0.0009765625, 0.03125, 0.2373046875, 1},
        {"quintOut", VorEase::quintOut, 0, 0.7626953125, 0.96875, 0.9990234375, 1},
        {"quintInOut", VorEase::quintInOut, 0, 0.015625, 0.5, 0.984375, 1},
        {"sineIn", VorEase::sineIn, 0, 0.07612046748871326, 0.2928932188134524, 0.6173165676349102, 1},
        {"sineOut", VorEase::sineOut, 0, 0.3826834323650898, 0.7071067811865476, 0.9238795325112867, 1},
        {"sineInOut", VorEase::sineInOut, 0, 0.14644660940672627, 0.5, 0.8535533905932737, 1},
        {"bounceIn", VorEase::bounceIn, 0, 0.02734375, 0.234375, 0.52734375, 1},
        {"bounceOut", VorEase::bounceOut, 0, 0.47265625, 0.765625, 0.97265625, 1},
        {"bounceInOut", VorEase::bounceInOut, 0, 0.1171875, 0.5, 0.8828125, 1},
        {"circIn", VorEase::circIn, 0, 0.031754163448145745, 0.1339745962155614, 0.3385621722338523, 1},
        {"circOut", VorEase::circOut, 0, 0.6614378277661477, 0.8660254037844386, 0.9682458365518543, 1},
        {"circInOut", VorEase::circInOut, 0, 0.06698729810778081, 0.5, 0.9330127018922193, 1},
        {"expoIn", VorEase::expoIn, 0.0009765625, 0.005524271728019903, 0.03125, 0.17677669529663687, 1},
        {"expoOut", VorEase::expoOut, 0, 0.8232233047033631, 0.96875, 0.99447572827198, 0.9990234375},
        {"expoInOut", VorEase::expoInOut, 0.00048828125, 0.015625, 0.5, 0.984375, 0.99951171875},
        {"backIn", VorEase::backIn, 0, -0.06413656250000001, -0.08769750000000004, 0.1825903124999999, 1},
        {"backOut", VorEase::backOut, 0, 0.8174096875000001, 1.0876975, 1.0641365625, 1},
        {"backInOut", VorEase::backInOut, 0, -0.04384875, 0.5, 1.04384875, 1},
        {"elasticIn", VorEase::elasticIn, -0.0009765625, 0.00390625, 0, -0.125, 1},
        {"elasticOut", VorEase::elasticOut, 0, 1.125, 1, 0.99609375, 1.0009765625},
        {"elasticInOut", VorEase::elasticInOut, 0, -0.0625, 0.5, 1.0625, 1},
    };
    for (const Row& r : rows) {
        const double at[] = {0, 0.25, 0.5, 0.75, 1};
        const double want[] = {r.at0, r.at025, r.at05, r.at075, r.at1};
        // The small tolerance absorbs rounding in the last digits, which can differ between maths
        // libraries for sines and powers.
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(r.fn(at[i]), want[i], 1e-12) << r.name << " at " << at[i];
    }
}

TEST_F(VorEaseTest, ExactEndsAndHalfWayBranches) {
    EXPECT_EQ(VorEase::expoIn(0), 0.0009765625);
    EXPECT_EQ(VorEase::expoOut(1), 0.9990234375);
    EXPECT_EQ(VorEase::expoInOut(0), 0.00048828125);
    EXPECT_EQ(VorEase::expoInOut(1), 0.99951171875);
    EXPECT_EQ(VorEase::quadInOut(0.5), 0.5);  // first formula: 2 * 0.25
    EXPECT_EQ(VorEase::bounceOut(0.5), 0.765625);
    EXPECT_EQ(VorEase::bounceOut(VorEase::B2), 1);
    EXPECT_EQ(VorEase::bounceOut(1), 1);
    EXPECT_EQ(VorEase::elasticInOut(0.5), 0.5);  // second formula at 0.5
    // Input is not clamped to 0 to 1: at 2 the circle's root is taken of 1 - 4 = -3, which gives
    // NaN.
    EXPECT_TRUE(std::isnan(VorEase::circIn(2)));
    // A non-number takes the last bounce branch and the second half of the split curves.
    EXPECT_TRUE(std::isnan(VorEase::bounceOut(NAN)));
    // Ordered comparisons with NaN are false, so a less-than test never picks the first half, and
    // the arithmetic then carries the NaN through.
    EXPECT_TRUE(std::isnan(VorEase::quadInOut(NAN)));
}

TEST_F(VorEaseTest, ConstantsAreReadOnEveryCall) {
    EXPECT_EQ(VorEase::PI2, 1.5707963267948966);
    EXPECT_EQ(VorEase::EL, 13.962634015954636);
    EXPECT_EQ(VorEase::B1, 0.36363636363636365);
    EXPECT_EQ(VorEase::B6, 0.9545454545454546);
    // Taken before any constant changes, as the baseline for the comparisons below.
    double inOut = VorEase::elasticInOut(0.3), in = VorEase::elasticIn(0.3), out = VorEase::elasticOut(0.3);
    // The amplitude feeds elasticIn and elasticOut but not elasticInOut, which must stay exactly
    // the same.
    VorEase::ELASTIC_AMPLITUDE = 2;
    EXPECT_NE(VorEase::elasticIn(0.3), in);
    EXPECT_NE(VorEase::elasticOut(0.3), out);
    EXPECT_EQ(VorEase::elasticInOut(0.3), inOut);
    // Doubling PI2 moves the sine's peak to the half-way point: sineOut(0.5) is now the sine of
    // half pi, 1, where it was 0.7071.
    VorEase::PI2 = 3.141592653589793;
    EXPECT_NEAR(VorEase::sineOut(0.5), 1, 1e-15);
    double bo = VorEase::bounceOut(0.2);
    VorEase::EL = 99;
    EXPECT_EQ(VorEase::bounceOut(0.2), bo);
}

TEST_F(VorEaseTest, ByName) {
    runtime::Value cls(&VorEase::staticClassInfo());
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "quadOut", {runtime::Value(0.5)}), runtime::Value(0.75));
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "quadOut", {runtime::Value()}), runtime::Value(0.0));  // null reads as 0
    // The write by name must reach the same static field that C++ code reads, not a copy held by
    // the reflection layer.
    runtime::Reflect::setField(cls, "B1", runtime::Value(0.5));
    EXPECT_EQ(VorEase::B1, 0.5);
    EXPECT_EQ(runtime::Reflect::field(cls, "ELASTIC_PERIOD"), runtime::Value(0.4));
}
