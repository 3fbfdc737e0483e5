/*
 * Checks packed ARGB colours against exact expected bits: parsing text, building from HSB, HSL,
 * CMYK and channel values, reading components back, and deriving blended, darkened or harmonious
 * colours. Results pass through one helper that turns the signed stored value into unsigned bits,
 * so they compare directly with hex literals. Much of the coverage is at the edges, such as
 * out-of-range channels, NaN components of black and gradients of zero or one step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "voruda/util/ColorHarmony.h"
#include "voruda/util/TriadicColors.h"
#include "voruda/util/VorColor.h"

using voruda::util::VorColor;

namespace {

uint32_t bits(VorColor c) { return static_cast<uint32_t>(c.value); }

}  // namespace

// A prefix of # or 0x is required for hex. Six digits get alpha FF and eight carry their own, so
// seven are rejected. Names ignore case and surrounding whitespace.
TEST(VorColorTest, FromStringAcceptsAndRejects) {
    struct Case {
        const char* text;
        std::optional<uint32_t> expected;
    };
    for (Case c : {Case{"#ff0000", 0xFFFF0000u}, Case{"0XFF0000", 0xFFFF0000u}, Case{"0x80ff0000", 0x80FF0000u},
                   Case{" lime ", 0xFF00FF00u}, Case{"Magenta", 0xFFFF00FFu}, Case{"\tTRANSPARENT\n", 0u},
                   Case{"grey", std::nullopt}, Case{"#FFF", std::nullopt}, Case{"FF0000", std::nullopt},
                   Case{"0xFF00FF0", std::nullopt}, Case{"#GG0000", std::nullopt}, Case{"", std::nullopt}}) {
        auto got = VorColor::fromString(c.text);
        // Checked before the value is read, so a wrongly rejected text stops the test instead of
        // dereferencing an empty optional.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(bits(*got), *c.expected) << c.text;
        }
    }
}

TEST(VorColorTest, ColorSpacesToRGB) {
    struct Case {
        VorColor got;
        uint32_t expected;
    };
    // Channels round and clamp: brightness 0.5 gives 127.5, stored as 0x80, and fromRGB(300, -4,
    // 7, 1000) becomes 255, 0, 7, 255. NaN counts as 0. Hue -30 still gives red, but -60 gives 0,
    // with even the alpha gone.
    for (Case c : {Case{VorColor::fromHSB(0, 1, 1), 0xFFFF0000u}, Case{VorColor::fromHSB(120, 1, 1), 0xFF00FF00u},
                   Case{VorColor::fromHSB(240, 1, 0.5), 0xFF000080u}, Case{VorColor::fromHSL(0, 1, 0.5), 0xFFFF0000u},
                   Case{VorColor::fromHSL(120, 1, 0.25), 0xFF008000u}, Case{VorColor::fromHSB(360, 1, 1), 0xFFFF0000u},
                   Case{VorColor::fromHSB(-30, 1, 1), 0xFFFF0000u}, Case{VorColor::fromHSB(-60, 1, 1), 0u},
                   Case{VorColor::fromCMYK(0, 1, 1, 0), 0xFFFF0000u},
                   Case{VorColor::fromRGBFloat(0.5, 0.5, 0.5), 0xFF808080u},
                   Case{VorColor::fromRGBFloat(NAN, 2, -1), 0xFF00FF00u},
                   Case{VorColor::fromRGB(300, -4, 7, 1000), 0xFFFF0007u}})
        EXPECT_EQ(bits(c.got), c.expected) << std::hex << c.expected;
}

TEST(VorColorTest, ReadsAndRoundTrips) {
    EXPECT_EQ(VorColor::WHITE.value, -1);
    EXPECT_EQ(VorColor::WHITE.get_alpha(), 255);
    EXPECT_NEAR(VorColor(0xFFFF8000u).get_hue(), 30.13, 0.01);
    // This fits atan2(sqrt(3) * (G - B), 2R - G - B): with G 170 and B 255 that is atan2(-147.2,
    // -425), or 199.11 degrees. The piecewise linear hue formula would give exactly 200.
    EXPECT_NEAR(VorColor(0xFF00AAFFu).get_hue(), 199.11, 0.01);
    struct Hue {
        VorColor c;
        double hue;
    };
    for (Hue h : {Hue{VorColor::RED, 0}, Hue{VorColor::LIME, 120}, Hue{VorColor::BLUE, 240}, Hue{VorColor::CYAN, 180},
                  Hue{VorColor::MAGENTA, 300}, Hue{VorColor::YELLOW, 60}, Hue{VorColor::GRAY, 0}})
        EXPECT_NEAR(h.c.get_hue(), h.hue, 1e-9) << std::hex << bits(h.c);
    // Every primary and secondary colour survives HSB and HSL round trips.
    for (VorColor c : {VorColor::RED, VorColor::LIME, VorColor::BLUE, VorColor::CYAN, VorColor::MAGENTA,
                       VorColor::YELLOW, VorColor::WHITE, VorColor::BLACK}) {
        // Black has no defined saturation or CMY parts, because they divide by a brightness of 0,
        // so NaN is replaced by 0 before rebuilding.
        VorColor hsb = VorColor::fromHSB(c.get_hue(), std::isnan(c.get_saturation()) ? 0 : c.get_saturation(),
                                         c.get_brightness(), c.get_alphaFloat());
        EXPECT_EQ(bits(hsb), bits(c));
        VorColor cmyk = VorColor::fromCMYK(std::isnan(c.get_cyan()) ? 0 : c.get_cyan(),
                                           std::isnan(c.get_magenta()) ? 0 : c.get_magenta(),
                                           std::isnan(c.get_yellow()) ? 0 : c.get_yellow(), c.get_black());
        EXPECT_EQ(bits(cmyk), bits(c));
    }
    VorColor pink(0xFFFF8080u);
    pink.set_lightness(pink.get_lightness());
    // Writing back the same lightness changes the colour, because the saturation read is the HSB
    // one, 127/255 = 0.498. With lightness 0.751 the HSL chroma is 0.498 * 0.498 = 0.248, so the
    // channels run from 0.627 (A0) to 0.875 (DF).
    EXPECT_EQ(bits(pink), 0xFFDFA0A0u);
    VorColor black(0x80000000u);
    // Setters return the value they were given, not the one stored. Black has no hue or saturation
    // to keep, so its bits stay the same, alpha 0x80 included.
    EXPECT_EQ(black.set_hue(120), 120);
    black.set_saturation(1);
    black.set_cyan(0.5);
    EXPECT_EQ(bits(black), 0x80000000u);
    VorColor c = VorColor::RED;
    EXPECT_EQ(c.set_green(300), 300);
    EXPECT_EQ(bits(c), 0xFFFFFF00u);
}

TEST(VorColorTest, BlendingAndDerivedColours) {
    // 128 * 128 / 255 is 64.25, stored as 0x40.
    EXPECT_EQ(bits(VorColor::multiply(0xFF808080u, 0xFF808080u)), 0xFF404040u);
    // The halfway value 127.5 is cut to 0x7F here, whereas the float constructors round it to
    // 0x80.
    EXPECT_EQ(bits(VorColor::interpolate(VorColor::BLACK, VorColor::WHITE)), 0xFF7F7F7Fu);
    auto g = VorColor::gradient(VorColor::BLACK, VorColor::WHITE, 3);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(bits(g[1]), 0xFF7F7F7Fu);
    EXPECT_EQ(bits(g[2]), 0xFFFFFFFFu);
    EXPECT_TRUE(VorColor::gradient(VorColor::BLACK, VorColor::WHITE, 0).empty());
    // A single step yields colour 0, not the start colour.
    EXPECT_EQ(bits(VorColor::gradient(VorColor::BLACK, VorColor::WHITE, 1)[0]), 0u);
    EXPECT_EQ(bits(VorColor::add(0xFF808080u, 0xFF808080u)), 0xFFFFFFFFu);
    EXPECT_EQ(bits(VorColor::subtract(VorColor::BLACK, VorColor::WHITE)), 0xFF000000u);
    // The sum is opaque even though both inputs have alpha 0.
    EXPECT_EQ(bits(VorColor::add(0, 0)), 0xFF000000u);
    EXPECT_EQ(bits(VorColor(0x80FF0000u).getInverted()), 0x8000FFFFu);
    EXPECT_EQ(bits(VorColor(0x80FF0000u).to24Bit()), 0x00FF0000u);
    EXPECT_EQ(bits(VorColor::RED.getDarkened()), 0xFFCC0000u);
    EXPECT_EQ(bits(VorColor::RED.getLightened()), 0xFFFF3333u);
    // A factor beyond 1 stops at black and keeps the alpha.
    EXPECT_EQ(bits(VorColor(0x7F123456u).getDarkened(5)), 0x7F000000u);
}

TEST(VorColorTest, HarmoniesWheelAndText) {
    auto analogous = VorColor::RED.getAnalogousHarmony();
    EXPECT_EQ(bits(analogous.warmer), 0xFFFF00A6u);
    EXPECT_EQ(bits(analogous.colder), 0xFFFF8000u);
    auto split = VorColor::RED.getSplitComplementHarmony();
    // The split pair lies 30 degrees either side of the complement, at hues 150 and 210.
    EXPECT_EQ(bits(split.warmer), 0xFF00FF80u);
    EXPECT_EQ(bits(split.colder), 0xFF0080FFu);
    EXPECT_EQ(bits(VorColor(0xFFFF8080u).getComplementHarmony()), 0xFF80FFFFu);
    EXPECT_EQ(bits(VorColor::RED.getTriadicHarmony().color2), 0xFF00FF00u);
    auto wheel = VorColor::getHSBColorWheel(128);
    ASSERT_EQ(wheel.size(), 360u);
    EXPECT_EQ(bits(wheel[0]), 0x80FF0000u);
    EXPECT_EQ(VorColor::getHSBColorWheel()[200].get_alpha(), 255);
    EXPECT_EQ(VorColor(0x12345678u).toHexString(false, false), "345678");
    EXPECT_EQ(VorColor::LIME.toHexString(), "0xFF00FF00");
    EXPECT_EQ(VorColor::LIME.toWebString(), "#00FF00");
    EXPECT_EQ(VorColor::RED.getColorInfo(),
              "0xFFFF0000\nAlpha: 255 Red: 255 Green: 0 Blue: 0\nHue: 0 Saturation: 1 Brightness: 1 Lightness: 0.5");
}
