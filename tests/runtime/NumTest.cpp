/*
 * Checks the Num helpers against tables of inputs and expected results: conversion of doubles to
 * 32-bit ints, wrapping arithmetic, lenient parsing and formatting. Many rows sit at the int32
 * limits or use NaN and the infinities, where plain C++ operations would be undefined or differ.
 * Each test stands alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Num.h"

using runtime::Num;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// One input with its expected results from toInt, floorInt and roundInt, in that order.
struct IntCase {
    double in;
    int32_t trunc, floor, round;
};

TEST(Num, ConversionsToInt32) {
    // Results outside the range wrap modulo 2^32: -2147483649 comes back as 2147483647, and 2^32 +
    // 5 as 5. NaN and both infinities give kMin. Halves round upwards, so 2.5 gives 3 but -1.5
    // gives -1.
    const IntCase cases[] = {
        {0.0, 0, 0, 0},
        {1.5, 1, 1, 2},
        {-1.5, -1, -2, -1},
        {2.5, 2, 2, 3},
        {-0.5, 0, -1, 0},
        {2147483647.0, 2147483647, 2147483647, 2147483647},
        {2147483647.5, 2147483647, 2147483647, kMin},  // +0.5 then floor wraps
        {2147483648.0, kMin, kMin, kMin},
        {-2147483648.0, kMin, kMin, kMin},
        {-2147483649.0, 2147483647, 2147483647, 2147483647},
        {4294967296.0 + 5, 5, 5, 5},
        {kNaN, kMin, kMin, kMin},
        {kInf, kMin, kMin, kMin},
        {-kInf, kMin, kMin, kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Num::toInt(c.in), c.trunc) << c.in;
        EXPECT_EQ(Num::floorInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Num::roundInt(c.in), c.round) << c.in;
    }
}

// toInt's inline test against the wrapping conversion, at and around both edges of the range
// it takes inline.
TEST(Num, InlineTruncationAgreesWithTheWrappingConversion) {
    const double cases[] = {0.0, -0.0, 0.999, -0.999, 26.0, 37.75, -1e-300, 5e-324,
                            2147483647.0, 2147483647.999, 2147483648.0, 2147483648.5, 2147483649.0,
                            -2147483648.0, -2147483648.5, -2147483648.999, -2147483649.0, -2147483649.5,
                            4294967296.0 + 5, -4294967296.0 - 5, 1e300, -1e300, kNaN, -kNaN, kInf, -kInf};
    for (double v : cases) EXPECT_EQ(Num::toInt(v), Num::toIntWrapped(v)) << v;
    // The loop shows only that the two conversions agree; these lines pin the values, as a
    // fraction past either limit truncates back into range.
    EXPECT_EQ(Num::toInt(-2147483648.999), kMin);
    EXPECT_EQ(Num::toInt(2147483647.999), 2147483647);
}

TEST(Num, WrappingArithmeticAndGuardedDivision) {
    EXPECT_EQ(Num::add(2147483647, 1), kMin);
    EXPECT_EQ(Num::sub(kMin, 1), 2147483647);
    EXPECT_EQ(Num::mul(65536, 65536), 0);
    EXPECT_EQ(Num::mul(48271, 2147483646), Num::wrap(int64_t{48271} * 2147483646));
    EXPECT_EQ(Num::neg(kMin), kMin);
    EXPECT_EQ(Num::div(7, 0), 0);
    // The true quotient, 2^31, does not fit and wraps to kMin; the plain C++ division would be
    // undefined.
    EXPECT_EQ(Num::div(kMin, -1), kMin);
    // Division truncates towards zero and the remainder takes the dividend's sign: -3 * 2 + -1 =
    // -7.
    EXPECT_EQ(Num::div(-7, 2), -3);
    EXPECT_EQ(Num::mod(-7, 2), -1);
    EXPECT_EQ(Num::mod(7, 0), 0);
    EXPECT_EQ(Num::mod(kMin, -1), 0);
    // The shift count is taken modulo 32, so 33 shifts by 1.
    EXPECT_EQ(Num::shl(1, 33), 2);
    EXPECT_EQ(Num::ushr(-1, 28), 15);
}

TEST(Num, ParseInt) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Reading stops at the first character that does not fit, and no digits at all gives nullopt
    // rather than 0. Hex needs 0x at the very start: after a space or sign only the 0 is read.
    // 4294967297 is 2^32 + 1 and wraps to 1.
    const Case cases[] = {
        {"42", 42},         {"  -17abc", -17}, {"+8", 8},          {"0x1F", 31},
        {"0XfF", 255},      {"-0x10", 0},      {"", std::nullopt}, {"abc", std::nullopt},
        {"0x", std::nullopt}, {" \t\n12", 12},  {"12.9", 12},       {"4294967297", 1},
        {"-", std::nullopt}, {" 0x1F", 0},      {"+0x1F", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Num::parseInt(c.text), c.value) << c.text;
}

TEST(Num, ParseFloat) {
    struct Case {
        const char* text;
        double value;
    };
    // An exponent without digits is dropped, so 1e reads as 1, and hex is not known here: 0x10
    // stops after the 0.
    const Case cases[] = {
        {"1.5", 1.5},    {"  -2.25xyz", -2.25}, {"+3", 3},       {"1e3", 1000},
        {"1e", 1},       {"2.5E-1", 0.25},      {".5", 0.5},     {"5.", 5},
        {"1e400", kInf}, {"-1e400", -kInf},     {"1e-400", 0.0}, {"0x10", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Num::parseFloat(c.text), c.value) << c.text;
    // NaN is unequal to itself, so these need isnan. Words such as inf and Infinity count as
    // unreadable text, not as infinities.
    for (const char* bad : {"", "abc", "inf", "nan", "Infinity", "-", ".", "e5"})
        EXPECT_TRUE(std::isnan(Num::parseFloat(bad))) << bad;
}

TEST(Num, Format) {
    struct Case {
        double value;
        const char* text;
    };
    // Format keeps 15 significant digits, which hides the rounding error of 0.1 + 0.2; shortest,
    // below, keeps the 17 that tell that sum from 0.3.
    const Case cases[] = {
        {2.0, "2"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e21, "1e+21"},
        {123456789012345678.0, "1.23456789012346e+17"},
        {-0.0001, "-0.0001"},
        {1e-7, "1e-07"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(Num::format(c.value), c.text);
    EXPECT_EQ(Num::format(int32_t{-5}), "-5");
    EXPECT_EQ(Num::shortest(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(Num::shortest(1.0), "1");
}

}  // namespace
