/*
 * Pins how a text sprite lays out, draws, measures and formats itself, mostly by holding its
 * pixels, sizes or range lists against a reference worked out separately. Most changes just raise
 * _regen, and the picture is redrawn when the text is next measured or regenGraphic is called, so
 * the tests measure before they read pixels. References are a platform field laid out alike, the
 * shifted ink of a full stop without border, or a list sorted afresh. The fixture starts the
 * engine services and the pixel font for each test and resets them afterwards. Random sweeps have
 * fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/text/TextFixture.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/text/VorText.h"
#include "voruda/text/VorTextBorderStyle.h"
#include "voruda/text/VorTextFormat.h"
#include "voruda/text/VorTextFormatMarkerPair.h"
#include "voruda/text/VorTextFormatRange.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using testsupport::measuringField;
using testsupport::PixelSet;
using voruda::VorG;
using voruda::text::VorText;
using voruda::text::VorTextBorderStyle;
using voruda::text::VorTextFormat;
using voruda::text::VorTextFormatMarkerPair;
using voruda::util::VorColor;

namespace {

// Adds two helpers to the shared fixture: a text that is already drawn, so that a raised _regen
// can be put down to the change under test, and the range bounds as plain pairs that compare with
// a literal list.
class VorTextTest : public testsupport::TextFixture {
protected:
    // A text whose picture is current.
    static Ref<VorText> text(const std::string& s, double fieldWidth = 0) {
        auto t = make<VorText>(0, 0, fieldWidth, s);
        // Measuring makes the pending first picture; without it the bitmap would still be blank
        // and _regen raised.
        t->get_width();
        return t;
    }
    static std::vector<std::pair<int32_t, int32_t>> ranges(const VorText& t) {
        std::vector<std::pair<int32_t, int32_t>> out;
        // Bounds are passed on as stored, so a whole-text range reads {-1, -1} and a block left
        // open ends in -1.
        for (const auto& r : t._formatRanges) out.emplace_back(r->range->start, r->range->end);
        return out;
    }
};

TEST_F(VorTextTest, ConstructionMeasuresTheFieldAndDrawsTheFirstPictureWhenFirstMeasured) {
    // The count runs over all texts, so it is the difference across the construction that tells,
    // not the number itself.
    const uint64_t made = VorText::picturesMade();
    auto empty = make<VorText>();
    EXPECT_EQ(empty->text, "");
    // The field holds a single space for an empty text, so it still measures one line high, while
    // the sprite's own text stays empty.
    EXPECT_EQ(empty->textField->get_text(), " ");
    // The picture's bitmap, not yet drawn: the settings that follow a construction would each
    // draw it again.
    EXPECT_TRUE(empty->_regen);
    ASSERT_TRUE(empty->graphic);
    EXPECT_EQ(empty->graphic->width, measuringField(" ")->get_width());
    EXPECT_EQ(VorText::picturesMade(), made);
    auto blank = measuringField(" ");
    EXPECT_EQ(blank->get_textHeight(), 9);  // one line of the pixel font
    // This is the first measure, so the picture is made inside this call and _regen is down after
    // it.
    EXPECT_EQ(empty->get_height(), blank->get_textHeight() + VorText::VERTICAL_GUTTER);
    EXPECT_FALSE(empty->_regen);
    EXPECT_EQ(empty->get_width(), blank->get_width());
    EXPECT_TRUE(empty->get_autoSize());
    EXPECT_FALSE(empty->get_wordWrap());
    EXPECT_EQ(empty->get_font(), "Pixel Small");
    EXPECT_EQ(empty->get_systemFont(), "Pixel Small");
    EXPECT_EQ(empty->get_size(), 8);
    EXPECT_EQ(empty->get_alignment(), "left");
    EXPECT_EQ(empty->get_allowCollisions(), 0);
    EXPECT_FALSE(empty->moves);
    ASSERT_TRUE(empty->shadowOffset);
    EXPECT_EQ(empty->shadowOffset->x, 1);
    EXPECT_EQ(empty->shadowOffset->y, 1);
    ASSERT_TRUE(empty->graphic);
    // Searching backwards from position 0 can match at the very start alone, so this tests that
    // the key begins with "text".
    EXPECT_EQ(empty->graphic->key.value_or("").rfind("text", 0), 0u);
    EXPECT_TRUE(testsupport::inkOf(*empty->graphic->bitmap).empty());

    auto label = make<VorText>(5, 6, 0, std::string("Case 1"));
    EXPECT_EQ(label->textField->get_textWidth(), 36);  // six pixels a character
    EXPECT_EQ(label->get_width(), measuringField("Case 1")->get_width());
    EXPECT_EQ(label->frameWidth, static_cast<int32_t>(label->get_width()));

    auto wrapped = make<VorText>(0, 0, 200, std::string("Hello"));
    EXPECT_FALSE(wrapped->get_autoSize());
    EXPECT_TRUE(wrapped->get_wordWrap());
    // A width given at construction turns auto size off and word wrap on. The sprite is then as
    // wide as the field, 200, although "Hello" at six pixels a character fills just 30.
    EXPECT_EQ(wrapped->get_fieldWidth(), 200);
    EXPECT_EQ(wrapped->get_width(), 200);
}

TEST_F(VorTextTest, SettersRequestARegenerationByTheirRules) {
    // prepare may be null and runs before the picture is made current; change runs after it; regen
    // is the state of _regen expected then.
    struct Case {
        const char* name;
        std::function<void(VorText&)> prepare;
        std::function<void(VorText&)> change;
        bool regen;
    };
    auto outline = [](VorText& t) { t.set_borderStyle(VorTextBorderStyle::OUTLINE); };
    // The rules differ by setter. Size and auto size ask for a new picture even when given the
    // value already held, while text, word wrap and border style compare first. Bold starts unset,
    // so the first false is a change and the second is not. Border colour, size and quality count
    // while a style is set. Quality is compared after clamping: 1.7 becomes the 1 already held,
    // -0.2 becomes 0 and is a change.
    const std::vector<Case> cases = {
        {"the same size", nullptr, [](VorText& t) { t.set_size(8); }, true},
        {"the same text", nullptr, [](VorText& t) { t.set_text("Hi"); }, false},
        {"another text", nullptr, [](VorText& t) { t.set_text("Ho"); }, true},
        {"bold false over unset", nullptr, [](VorText& t) { t.set_bold(false); }, true},
        {"bold false again", [](VorText& t) { t.set_bold(false); }, [](VorText& t) { t.set_bold(false); }, false},
        {"italic true", nullptr, [](VorText& t) { t.set_italic(true); }, true},
        {"the same word wrap", nullptr, [](VorText& t) { t.set_wordWrap(false); }, false},
        {"word wrap", nullptr, [](VorText& t) { t.set_wordWrap(true); }, true},
        {"alignment", nullptr, [](VorText& t) { t.set_alignment(std::string("right")); }, true},
        {"autoSize", nullptr, [](VorText& t) { t.set_autoSize(true); }, true},
        {"field width", nullptr, [](VorText& t) { t.set_fieldWidth(50); }, true},
        {"colour", nullptr, [](VorText& t) { t.set_color(VorColor(0xFF00FF00u)); }, true},
        {"the same style", nullptr, [](VorText& t) { t.set_borderStyle(VorTextBorderStyle::NONE); }, false},
        {"a style", nullptr, outline, true},
        {"border colour without style", nullptr, [](VorText& t) { t.set_borderColor(VorColor(0xFF0000FFu)); },
         false},
        {"border size without style", nullptr, [](VorText& t) { t.set_borderSize(3); }, false},
        {"border quality without style", nullptr, [](VorText& t) { t.set_borderQuality(0.5); }, false},
        {"border colour with style", outline, [](VorText& t) { t.set_borderColor(VorColor(0xFF0000FFu)); }, true},
        {"border size with style", outline, [](VorText& t) { t.set_borderSize(3); }, true},
        {"quality clamped to the same", outline, [](VorText& t) { t.set_borderQuality(1.7); }, false},
        {"quality clamped below", outline, [](VorText& t) { t.set_borderQuality(-0.2); }, true},
        {"forced frame", nullptr, [](VorText& t) { t.drawFrame(true); }, false},  // drawn at once
        {"format ranges", nullptr, [](VorText& t) { t.addFormat(make<VorTextFormat>()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = text("Hi");
        if (c.prepare) c.prepare(*t);
        // Works off whatever the construction and prepare left pending, so that the flag can be
        // raised by the change alone.
        t->regenGraphic();
        ASSERT_FALSE(t->_regen);
        c.change(*t);
        // Read before anything measures the text, since a measure would redraw it and put the flag
        // down.
        EXPECT_EQ(t->_regen, c.regen);
    }

    // The alpha byte alone is no change of colour: not even the sprite's colour moves.
    auto t = text("Hi");
    t->set_color(VorColor(0xFF336699u));
    t->regenGraphic();
    // The setter hands back the value it was given although it keeps the old one: the lower 24
    // bits, 0x336699, agree, so 0x80336699 is returned while the sprite stays at 0xFF336699.
    EXPECT_EQ(t->set_color(VorColor(0x80336699u)).value, static_cast<int32_t>(0x80336699u));
    EXPECT_FALSE(t->_regen);
    EXPECT_EQ(static_cast<uint32_t>(t->color.value), 0xFF336699u);
    EXPECT_EQ(t->_defaultFormat->color, 0x336699u);

    // The clamped quality comes back; the border alpha follows the colour whatever the style.
    EXPECT_EQ(t->set_borderQuality(1.7), 1);
    EXPECT_EQ(t->borderQuality, 1);
    EXPECT_EQ(t->set_borderQuality(-0.2), 0);
    t->set_borderColor(VorColor(0x80000000u));
    EXPECT_TRUE(t->_hasBorderAlpha);
    t->set_borderColor(VorColor(0xFF000000u));
    EXPECT_FALSE(t->_hasBorderAlpha);
}

TEST_F(VorTextTest, ThePictureIsRebuiltOnlyOnChangeAndANewSizeTakesANewGraphic) {
    auto t = text("Hi");
    auto first = t->graphic;
    std::string firstKey = first->key.value_or("");
    // The bitmap's version tells whether it was drawn into: an equal one means untouched, a
    // greater one means drawn again.
    uint64_t version = first->bitmap->version();
    t->get_width();
    t->get_height();
    EXPECT_EQ(first->bitmap->version(), version);  // nothing changed, nothing redrawn

    t->set_text("Ho");  // the same size: redrawn in place
    t->get_width();
    EXPECT_EQ(t->graphic, first);
    EXPECT_GT(first->bitmap->version(), version);

    t->set_text("Hello there");
    // Eleven characters in place of two need a wider bitmap, and a new size means a new graphic
    // under a new key. The old entry has to leave the cache, or every change of length would leave
    // a picture behind.
    EXPECT_EQ(t->get_width(), measuringField("Hello there")->get_width());
    ASSERT_NE(t->graphic, first);
    EXPECT_NE(t->graphic->key.value_or(""), firstKey);
    EXPECT_EQ(t->graphic->key.value_or("").rfind("text", 0), 0u);
    EXPECT_FALSE(VorG::bitmap->checkCache(firstKey));  // the old picture left the cache

    // An emptied text keeps its height and draws nothing.
    double height = t->get_height();
    t->set_text("");
    EXPECT_EQ(t->get_height(), height);
    EXPECT_TRUE(testsupport::inkOf(*t->graphic->bitmap).empty());

    // A destroyed text no longer regenerates, and its picture left the cache.
    std::string lastKey = t->graphic->key.value_or("");
    // The graphic is gone after this, so its key had to be taken beforehand to ask the cache about
    // it.
    t->destroy();
    EXPECT_FALSE(VorG::bitmap->checkCache(lastKey));
    // The setters and draw are called with the field already gone; they must return without
    // building a new field or graphic.
    t->set_text("again");
    t->set_size(16);
    t->draw();
    EXPECT_FALSE(t->graphic);
    EXPECT_FALSE(t->textField);
}

// Border copies through the pixels of the picture: the text white, the border opaque black.
TEST_F(VorTextTest, BorderStylesDrawTheirCopiesWhereTheyBelong) {
    auto plain = text(".");
    // The ink of the full stop without border is the stencil for all that follows: letters and
    // border copies are expected as this set of pixels, shifted.
    const PixelSet dot = testsupport::inkOf(*plain->graphic->bitmap);
    ASSERT_EQ(dot.size(), 4u);  // the 2 × 2 full stop

    // textAt is how far the letters move from their place without a border. The border offsets are
    // counted from that same place and not from the moved letters.
    struct Case {
        const char* name;
        VorTextBorderStyle style;
        double size;
        double quality;
        double shadowX, shadowY;
        std::pair<int, int> textAt;
        std::vector<std::pair<int, int>> border;
    };
    // The eight offsets at distance c, four corners and four sides.
    auto ring = [](int c) {
        return std::vector<std::pair<int, int>>{{-c, -c}, {0, -c}, {c, -c}, {c, 0}, {c, c}, {0, c}, {-c, c}, {-c, 0}};
    };
    // Size 2 at full quality draws a ring at distance 1 and another at 2, sixteen copies in all.
    auto rings12 = ring(1);
    for (auto p : ring(2)) rings12.push_back(p);
    // Rings number size times quality, at least one, and are spread evenly up to the size. So size
    // 2 gives rings at 1 and 2 with quality 1, but a single ring at 2 with quality 0.5. The fast
    // outline has the four corners without the sides. A shadow whose offset is (0, 0) moves the
    // letters by the size instead, here to (2, 2), and its copies stay at (1, 1) and (2, 2), so
    // the last one lies under the letters.
    const std::vector<Case> cases = {
        {"shadow", VorTextBorderStyle::SHADOW, 2, 1, 1, 1, {0, 0}, {{1, 1}, {2, 2}}},
        {"shadow without offset", VorTextBorderStyle::SHADOW, 2, 1, 0, 0, {2, 2}, {{1, 1}, {2, 2}}},
        {"outline", VorTextBorderStyle::OUTLINE, 1, 1, 1, 1, {0, 0}, ring(1)},
        {"outline of two rings", VorTextBorderStyle::OUTLINE, 2, 1, 1, 1, {0, 0}, rings12},
        {"outline at half quality: one ring", VorTextBorderStyle::OUTLINE, 2, 0.5, 1, 1, {0, 0}, ring(2)},
        {"outline at quality 0: one ring", VorTextBorderStyle::OUTLINE, 1, 0, 1, 1, {0, 0}, ring(1)},
        {"fast outline", VorTextBorderStyle::OUTLINE_FAST, 1, 1, 1, 1, {0, 0}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = text(".");
        t->shadowOffset->set(c.shadowX, c.shadowY);
        t->setBorderStyle(c.style, VorColor(0xFF000000u), c.size, c.quality);
        t->get_width();
        const PixelSet letters = testsupport::shifted(dot, c.textAt.first, c.textAt.second);
        // A set counts a pixel once however many copies cover it, which fits an opaque border,
        // where overlapping copies leave the same black.
        PixelSet border;
        for (auto [dx, dy] : c.border)
            for (auto p : testsupport::shifted(dot, dx, dy)) border.insert(p);
        const auto& bmp = *t->graphic->bitmap;
        // Runs over the bitmap and not over the expected sets, so stray ink is caught as well, and
        // expected pixels that fall outside the picture are left out without any clipping.
        for (int y = 0; y < bmp.get_height(); ++y) {
            for (int x = 0; x < bmp.get_width(); ++x) {
                // The letters come first because the text is drawn over its border copies; a pixel
                // in neither set must be fully transparent.
                uint32_t expected = letters.count({x, y}) ? 0xFFFFFFFFu : border.count({x, y}) ? 0xFF000000u : 0u;
                ASSERT_EQ(bmp.getPixel32(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(VorTextTest, BorderRingsAreBoundedAndANonFiniteSizeDrawsNoCopies) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The count is the whole part of size times quality, kept between 1 and 16: 2.9 gives 2, 0.5
    // is raised to 1 and 17 is lowered to 16. A quality that is not a number still gives one ring
    // for a finite size, while a size that is not finite gives none.
    const struct {
        double size, quality;
        int32_t rings;
    } cases[] = {
        {1, 1, 1}, {2.9, 1, 2}, {0.5, 1, 1}, {16, 1, 16}, {17, 1, 16}, {40, 1, 16}, {1e9, 1, 16},
        {1e300, 1, 16},  // beyond int32: bounded, not wrapped
        {1e9, 0, 1}, {3, nan, 1}, {nan, 1, 0}, {inf, 1, 0}, {-inf, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VorText::borderRings(c.size, c.quality), c.rings) << c.size << " at " << c.quality;

    // A shadow steps by size / rings: 32 at quality 1 is 16 copies two pixels apart (the odd
    // steps stay empty), 16 is sixteen copies a pixel apart as ever.
    auto plain = text(".");
    const PixelSet dot = testsupport::inkOf(*plain->graphic->bitmap);
    ASSERT_EQ(dot.size(), 4u);
    for (int step : {1, 2}) {
        SCOPED_TRACE(step);
        auto t = text(".");
        t->shadowOffset->set(1, 1);
        t->setBorderStyle(VorTextBorderStyle::SHADOW, VorColor(0xFF000000u), 16 * step, 1);
        t->get_width();
        PixelSet border;
        // With the offset at (1, 1) copy k lies k * step pixels right and down, so at step 2 the
        // sixteenth copy is at (32, 32).
        for (int k = 1; k <= VorText::MAX_BORDER_RINGS; ++k)
            for (auto p : testsupport::shifted(dot, k * step, k * step)) border.insert(p);
        const auto& bmp = *t->graphic->bitmap;
        for (int y = 0; y < bmp.get_height(); ++y)
            for (int x = 0; x < bmp.get_width(); ++x) {
                uint32_t expected = dot.count({x, y}) ? 0xFFFFFFFFu : border.count({x, y}) ? 0xFF000000u : 0u;
                ASSERT_EQ(bmp.getPixel32(x, y), expected) << x << "," << y;
            }
    }

    // A border of 10^9 pixels draws at once, every copy outside the picture; a size that is not
    // a number draws no copies. Either way the picture is the text's without a border.
    const std::vector<uint32_t> bare = testsupport::pixelsOf(*plain->graphic->bitmap);
    for (VorTextBorderStyle style : {VorTextBorderStyle::OUTLINE, VorTextBorderStyle::OUTLINE_FAST,
                                     VorTextBorderStyle::SHADOW}) {
        // For 1e9 the sixteen rings are 62,500,000 pixels apart, so even the nearest copy misses
        // the picture. The other two sizes give no rings, and the code must not loop or convert on
        // them.
        for (double size : {1e9, nan, inf}) {
            SCOPED_TRACE(std::to_string(size));
            auto t = text(".");
            t->shadowOffset->set(1, 1);
            t->setBorderStyle(style, VorColor(0xFF000000u), size, 1);
            t->get_width();
            // The lists can match in full when the bitmap has the same number of pixels too, so a
            // huge border must not enlarge the picture.
            EXPECT_EQ(testsupport::pixelsOf(*t->graphic->bitmap), bare);
        }
    }
}

TEST_F(VorTextTest, ATranslucentBorderLiesUnderAnOpaqueText) {
    auto t = text(".");
    const PixelSet dot = testsupport::inkOf(*t->graphic->bitmap);
    // An alpha below 0xFF sends the copies through a bitmap of their own, _borderPixels, before
    // they go under the text. Drawn straight into the picture, overlapping copies would add up and
    // come out darker than the colour asked for.
    t->setBorderStyle(VorTextBorderStyle::OUTLINE, VorColor(0x80000000u), 1, 1);
    t->get_width();
    ASSERT_TRUE(t->_borderPixels);
    const auto& bmp = *t->graphic->bitmap;
    // Full white shows that neither the border beneath nor its alpha tints the letters.
    for (auto [x, y] : dot) EXPECT_EQ(bmp.getPixel32(x, y), 0xFFFFFFFFu);
    // Pairs are ordered by x and then y, so the first one is the top left pixel of the dot. The
    // dot covers offsets 0 and 1 from there, and its copies at distance 1 reach from -1 to 2, so
    // the four offsets tried below lie in the border and beside the letters.
    auto [x0, y0] = *dot.begin();
    for (auto [dx, dy] : std::vector<std::pair<int, int>>{{-1, -1}, {2, 0}, {0, 2}, {-1, 1}})
        EXPECT_TRUE(testsupport::pixelNear(bmp.getPixel32(x0 + dx, y0 + dy), 0x80000000u, 1)) << dx << "," << dy;

    // Redrawn at the same size, the scratch bitmap is cleared and the border stays as it was.
    t->set_borderSize(1);
    // The new colour shows that a redraw took place. A border laid over its own earlier pixels
    // would come out more opaque than 0x80. The reference bmp stays good because the size, and
    // with it the graphic, is unchanged.
    t->set_color(VorColor(0xFFFFFF00u));
    t->get_width();
    for (auto [x, y] : dot) EXPECT_EQ(bmp.getPixel32(x, y), 0xFFFFFF00u);
    EXPECT_TRUE(testsupport::pixelNear(bmp.getPixel32(x0 - 1, y0 - 1), 0x80000000u, 1));
}

TEST_F(VorTextTest, RangesAndMarkupPlaceTheirSpansInTheCleanedText) {
    // With withFormat false the pair gets a null format: its markers are still taken out of the
    // text, but it adds no range.
    struct Rule {
        std::optional<std::string> marker;
        bool withFormat;
    };
    // The ranges are positions in the cleaned text with the end exclusive: "world" in "Hello
    // world!" is {6, 11}.
    struct Case {
        const char* name;
        std::string input;
        std::vector<Rule> rules;
        std::string text;
        std::vector<std::pair<int32_t, int32_t>> ranges;
    };
    // Positions count once the markers of all rules are gone. In "a+b+c**d**e" the plus signs and
    // the double stars drop out to leave "abcde", so b is {1, 2} and d is {3, 4}. In "+ab*c*" the
    // unclosed plus loses its one character, which puts c at {2, 3}. The last row has letters of
    // two bytes each, where counting bytes would give {2, 4} instead of {1, 2}.
    const std::vector<Case> cases = {
        {"one marker", "Hello +world+!", {{"+", true}}, "Hello world!", {{6, 11}}},
        {"two marker lengths", "a+b+c**d**e", {{"+", true}, {"**", true}}, "abcde", {{1, 2}, {3, 4}}},
        {"a rule without format still loses its markers", "x__y__ +z+", {{"__", false}, {"+", true}}, "xy z",
         {{3, 4}}},
        {"a block left open runs to the end", "ab+cd", {{"+", true}}, "abcd", {{2, -1}}},
        {"an open block shifts what follows by its start", "+ab*c*", {{"+", true}, {"*", true}}, "abc",
         {{0, -1}, {2, 3}}},
        {"rules without marker change nothing of the text", "a<b>", {{std::nullopt, true}, {"", true}}, "a<b>", {}},
        {"a marker the text lacks", "plain", {{"#", true}}, "plain", {}},
        {"characters, not bytes", "\xC3\xA9+\xC3\xBC+", {{"+", true}}, "\xC3\xA9\xC3\xBC", {{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = text("old");
        t->addFormat(make<VorTextFormat>(), 0, 1);  // cleared by the markup
        std::vector<Ref<VorTextFormatMarkerPair>> rules;
        for (const Rule& r : c.rules)
            rules.push_back(make<VorTextFormatMarkerPair>(r.withFormat ? make<VorTextFormat>() : nullptr, r.marker));
        // Replaces both the text and the range list; the {0, 1} range added above would show up in
        // the comparison if it were left over.
        t->applyMarkup(c.input, rules);
        EXPECT_EQ(t->text, c.text);
        EXPECT_EQ(t->textField->get_text(), c.text);
        EXPECT_EQ(ranges(*t), c.ranges);
        // A rule without format must not leave behind a range that has a null one.
        for (std::size_t k = 0; k < rules.size() && k < t->_formatRanges.size(); ++k)
            EXPECT_NE(t->_formatRanges[k]->format, nullptr);
    }

    // No rules: nothing at all changes.
    auto t = text("keep");
    auto format = make<VorTextFormat>();
    t->addFormat(format, 1, 2);
    // Puts down the flag that addFormat raised, so that the last check speaks for applyMarkup
    // alone.
    t->regenGraphic();
    t->applyMarkup("Hello +world+!", {});
    EXPECT_EQ(t->text, "keep");
    EXPECT_EQ(ranges(*t), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
    EXPECT_FALSE(t->_regen);
}

TEST_F(VorTextTest, RangeListsKeepTheirOrderAndRemoveByOverlap) {
    auto t = text("0123456789");
    // The three formats have the same, empty content and are told apart by identity.
    auto a = make<VorTextFormat>(), b = make<VorTextFormat>(), whole = make<VorTextFormat>();
    // The last range added, {2, 4}, goes in before {6, 8} because of its start, and b's {0, 3}
    // stays behind a's {0, 5}, which has the same start and came earlier. Given no bounds, a
    // format is stored as {-1, -1} and so sorts to the front.
    t->addFormat(a, 0, 5)->addFormat(b, 0, 3)->addFormat(a, 6, 8)->addFormat(whole)->addFormat(a, 2, 4);
    std::vector<Ref<VorTextFormat>> order;
    for (const auto& r : t->_formatRanges) order.push_back(r->format);
    EXPECT_EQ(order, (std::vector<Ref<VorTextFormat>>{whole, a, b, a, a}));

    using Ranges = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(ranges(*t), (Ranges{{-1, -1}, {0, 5}, {0, 3}, {2, 4}, {6, 8}}));

    struct Case {
        const char* name;
        std::optional<int32_t> start, end;
        Ranges left;
    };
    // Just the ranges that hold the given format are looked at, so those of b and whole stay in
    // every row. Touching counts as overlap: 4 to 5 takes {0, 5} and also {2, 4}, which ends at 4,
    // and 8 to 9 takes {6, 8}. With one bound missing the other is ignored and all ranges of the
    // format go.
    const std::vector<Case> cases = {
        {"overlapping two", 4, 5, {{-1, -1}, {0, 3}, {6, 8}}},
        {"touching at a bound", 8, 9, {{-1, -1}, {0, 5}, {0, 3}, {2, 4}}},
        {"wholly outside", 9, 12, {{-1, -1}, {0, 5}, {0, 3}, {2, 4}, {6, 8}}},
        {"one bound alone: every range", std::nullopt, 5, {{-1, -1}, {0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = text("0123456789");
        // Each case gets a list of its own, as removal changes it. Adding in the sorted order
        // keeps ranges of equal start as they were.
        for (const auto& r : t->_formatRanges) copy->addFormat(r->format, r->range->start, r->range->end);
        copy->regenGraphic();
        copy->removeFormat(a, c.start, c.end);
        EXPECT_EQ(ranges(*copy), c.left);
        // The new picture is asked for even when nothing was removed, as the row wholly outside
        // shows.
        EXPECT_TRUE(copy->_regen);
    }
    auto all = text("0123456789");
    // The new format has the same content as b but is another object, so it matches no range.
    all->addFormat(b, 0, 3)->removeFormat(make<VorTextFormat>());
    EXPECT_EQ(ranges(*all).size(), 1u);  // a format no range uses removes nothing

    all->set_bold(true);
    // Colours the field directly, without a range, to show that clearing the ranges also lays the
    // default format over the field's text.
    all->textField->setTextFormat(make<platform::text::TextFormat>(std::nullopt, std::nullopt, 0x00FF00u), 0, 4);
    all->clearFormats();
    EXPECT_TRUE(all->_formatRanges.empty());
    EXPECT_EQ(all->textField->getTextFormat(0, 4)->color, 0xFFFFFFu);  // the default over the whole text
}

// The spans' colours in the picture: every ink pixel of "world" red, every other one white.
// Ranges kept in order of their starts, those of one start in the order they came, against
// the plain rule (every range added, the whole list stably sorted afresh): seeded sequences of
// adds in order, out of order and with equal starts, and markups of several rules whose blocks
// interleave and meet where markers are taken out.
TEST_F(VorTextTest, RangeOrderAgreesWithSortingEveryRangeAfresh) {
    std::mt19937 random(100);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Takes the list by value, so the text's own list is not reordered. Stability is what keeps
    // ranges of one start in the order they came.
    auto plain = [](std::vector<Ref<voruda::text::VorTextFormatRange>> ranges) {
        std::stable_sort(ranges.begin(), ranges.end(),
                         [](const auto& a, const auto& b) { return a->range->start < b->range->start; });
        return ranges;
    };
    // Reduces each range to its format pointer and bounds, which together tell which range it is
    // and that it was not altered.
    auto formatsOf = [](const std::vector<Ref<voruda::text::VorTextFormatRange>>& ranges) {
        std::vector<std::tuple<VorTextFormat*, int32_t, int32_t>> out;
        for (const auto& r : ranges) out.emplace_back(r->format.get(), r->range->start, r->range->end);
        return out;
    };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto t = text("some text");
        std::vector<Ref<voruda::text::VorTextFormatRange>> added;
        const int adds = pick(0, 12);
        int start = pick(-1, 3);
        for (int k = 0; k < adds; ++k) {
            // One time in three the start jumps to somewhere from -1 to 20; otherwise it moves on
            // by 0 to 2, where 0 makes an equal start. Starts may lie past the nine characters of
            // the text, as the order of the list is all that is checked.
            start = pick(0, 2) == 0 ? pick(-1, 20) : start + pick(0, 2);
            // Every range gets a format of its own, so the search below can pick out the new one
            // wherever it was inserted.
            auto format = make<VorTextFormat>();
            t->addFormat(format, start, start + pick(0, 5));
            // The range just made: the one of its own format.
            for (const auto& r : t->_formatRanges)
                if (r->format == format) added.push_back(r);
        }
        EXPECT_EQ(formatsOf(t->_formatRanges), formatsOf(plain(added)));

        // A markup: the plain rule adds its blocks rule by rule and sorts afresh.
        const std::vector<std::string> markers = {"+", "**", "#"};
        // Up to 30 pieces, one in three a marker and the others a letter from a to d, so blocks
        // can be empty, overlap those of other rules or stay open at the end.
        std::string input;
        for (int k = pick(0, 30); k > 0; --k) input += pick(0, 2) == 0 ? markers[pick(0, 2)] : std::string(1, 'a' + pick(0, 3));
        std::vector<Ref<VorTextFormatMarkerPair>> rules;
        for (const auto& m : markers) rules.push_back(make<VorTextFormatMarkerPair>(make<VorTextFormat>(), m));
        // The markup drops the ranges added above, so from here on the list holds its blocks
        // alone.
        t->applyMarkup(input, rules);
        auto sorted = t->_formatRanges;
        // A stable sort leaves a list as it is just when the starts already ascend. The order
        // among equal starts is not decided by this and is checked below.
        EXPECT_EQ(formatsOf(sorted), formatsOf(plain(sorted)));
        // Blocks of one rule keep their order, ranges of one start the order of the rules.
        for (std::size_t k = 1; k < sorted.size(); ++k)
            if (sorted[k - 1]->range->start == sorted[k]->range->start) {
                // The place of the range's rule in the rule list, found by format identity; a
                // format that belongs to no rule would rank after all of them.
                auto rank = [&](const auto& r) {
                    for (std::size_t j = 0; j < rules.size(); ++j)
                        if (rules[j]->format == r->format) return j;
                    return rules.size();
                };
                EXPECT_LE(rank(sorted[k - 1]), rank(sorted[k])) << input;
            }
    }
}

TEST_F(VorTextTest, RangeFormatsColourTheirSpansAndBordersTakeTheRangesBorderColour) {
    auto t = text("Hello world!");
    // Red letters with a blue border colour; bold and italic are left unset, so the range changes
    // nothing else. The blue has no effect until a border style is set further down.
    auto red = make<VorTextFormat>(VorColor(0xFFFF0000u), std::nullopt, std::nullopt, VorColor(0xFF0000FFu));
    t->addFormat(red, 6, 11);
    t->get_width();
    // Used after both drawings: adding the border keeps the picture's size, so the graphic and its
    // bitmap stay the same.
    const auto& bmp = *t->graphic->bitmap;
    // Characters 6 to 10 are "world", as the range's end of 11 is exclusive. The text is a single
    // line, so the horizontal extent is enough.
    auto spanOf = [&](int x) {
        auto box = t->textField->getCharBoundaries(6);
        auto end = t->textField->getCharBoundaries(10);
        return box && end && x >= box->x && x < end->x + end->width;
    };
    int redInk = 0;
    for (auto [x, y] : testsupport::inkOf(bmp)) {
        uint32_t expected = spanOf(x) ? 0xFFFF0000u : 0xFFFFFFFFu;
        ASSERT_EQ(bmp.getPixel32(x, y), expected) << x << "," << y;
        redInk += spanOf(x);
    }
    // Keeps the loop above from passing when the span came out empty and every letter was white.
    EXPECT_GT(redInk, 0);

    // A shadow takes each range's own border colour (and the sprite's border opacity).
    t->setBorderStyle(VorTextBorderStyle::SHADOW, VorColor(0xFF000000u), 1, 1);
    t->get_width();
    for (auto [x, y] : testsupport::inkOf(bmp)) {
        uint32_t p = bmp.getPixel32(x, y);
        if (p == 0xFFFFFFFFu || p == 0xFFFF0000u) continue;
        // Offset (1, 1) and size 1 give one copy, a pixel right and down, so a shadow pixel at x
        // belongs to the letter at x - 1. Asking for the span at x itself would go wrong at its
        // edges.
        ASSERT_EQ(p, spanOf(x - 1) ? 0xFF0000FFu : 0xFF000000u) << x << "," << y;
    }
}

TEST_F(VorTextTest, FontsByAssetIdFamilyOrUnknownName) {
    auto t = text("Hi");
    // A name that is neither an asset nor a known family goes to the field as it stands.
    EXPECT_EQ(t->set_font(std::string("No Such Family")), "No Such Family");
    EXPECT_EQ(t->get_font(), "No Such Family");
    EXPECT_EQ(t->textField->get_defaultTextFormat()->font, "No Such Family");
    // An unknown name still counts as an embedded font; choosing a system font is what turns this
    // off.
    EXPECT_TRUE(t->get_embedded());
    t->get_width();
    EXPECT_FALSE(testsupport::inkOf(*t->graphic->bitmap).empty());  // the platform's fallback draws

    // A null font brings back the default one, and the setter returns the name it settled on.
    EXPECT_EQ(t->set_font(std::nullopt), "Pixel Small");
    t->set_systemFont("DejaVu Sans");
    EXPECT_FALSE(t->get_embedded());
    EXPECT_EQ(t->get_systemFont(), "DejaVu Sans");
    EXPECT_EQ(t->get_font(), "Pixel Small");  // the system font leaves the chosen one alone

    // setFormat: a null font keeps the current one when not embedded.
    t->setFormat(std::nullopt, 16, VorColor(0xFF112233u), std::string("center"), VorTextBorderStyle::SHADOW,
                 VorColor(0xFF445566u), false);
    EXPECT_EQ(t->get_systemFont(), "DejaVu Sans");
    EXPECT_EQ(t->get_size(), 16);
    EXPECT_EQ(t->_defaultFormat->color, 0x112233u);
    EXPECT_EQ(t->get_alignment(), "center");
    EXPECT_EQ(t->borderStyle, VorTextBorderStyle::SHADOW);
    EXPECT_EQ(static_cast<uint32_t>(t->borderColor.value), 0xFF445566u);
    // Arguments left out stand for defaults and not for the current values, so the shadow set
    // above is taken off again.
    t->setFormat();
    EXPECT_EQ(t->get_font(), "Pixel Small");
    EXPECT_EQ(t->borderStyle, VorTextBorderStyle::NONE);
}

TEST_F(VorTextTest, PropertiesAreWrittenByNameThroughTheirSetters) {
    auto t = text("Hi");
    // Reflection works on a runtime value, so the text is first cast to its object base.
    Value v(std::static_pointer_cast<runtime::Object>(t));
    runtime::Reflect::setProperty(v, "text", Value("By name"));
    runtime::Reflect::setProperty(v, "size", Value(16));
    runtime::Reflect::setProperty(v, "borderStyle", Value("OUTLINE"));
    // Out of range on purpose: reading back 1 shows that the write went through the clamping
    // setter and not straight to the field.
    runtime::Reflect::setProperty(v, "borderQuality", Value(3.5));
    // Passed as a signed 32-bit number, as colours are stored; its alpha of 0x80 raises
    // _hasBorderAlpha, which a bare write to the colour would not do.
    runtime::Reflect::setProperty(v, "borderColor", Value(static_cast<int32_t>(0x80000000u)));
    runtime::Reflect::setProperty(v, "alignment", Value("right"));
    // Turns word wrap on as well and fixes the sprite's width, which is why width reads 120 below.
    runtime::Reflect::setProperty(v, "fieldWidth", Value(120));
    EXPECT_EQ(t->textField->get_text(), "By name");
    EXPECT_EQ(t->get_size(), 16);
    EXPECT_EQ(t->borderStyle, VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(t->borderQuality, 1);
    EXPECT_TRUE(t->_hasBorderAlpha);
    EXPECT_EQ(t->get_alignment(), "right");
    EXPECT_TRUE(t->get_wordWrap());
    EXPECT_EQ(runtime::Reflect::getProperty(v, "width"), Value(120));
    EXPECT_EQ(runtime::Reflect::getProperty(v, "borderStyle").toString(), "VorTextBorderStyle.OUTLINE");
    EXPECT_EQ(runtime::Reflect::getProperty(v, "font"), Value("Pixel Small"));
}

}  // namespace

TEST_F(VorTextTest, StampOnAtlasShowsTheCurrentPictureFromTheAtlas) {
    using voruda::graphics::atlas::VorAtlas;
    auto t = text("Case 1");
    // Leaves a change pending, so that a stamp made without redrawing would put the old "Case 1"
    // into the atlas.
    t->set_text("Case 12");
    ASSERT_TRUE(t->_regen);
    auto atlas = make<VorAtlas>("texts");
    ASSERT_TRUE(t->stampOnAtlas(atlas));
    // The picture was brought up to date first, and the setter left nothing to regenerate.
    EXPECT_FALSE(t->_regen);
    auto own = measuringField("Case 12");
    EXPECT_EQ(t->get_width(), own->get_width());
    ASSERT_TRUE(atlas->get_graphic());
    EXPECT_EQ(t->graphic, atlas->get_graphic());
    ASSERT_EQ(t->frames->get_numFrames(), 1);
    // The text's ink is in the atlas, at the frame's place.
    const auto& region = *t->frame->frame;
    // The region is cut out into a bitmap of its own so that its pixels count from (0, 0), like
    // those of the text it is compared with.
    auto copy = make<BitmapData>(static_cast<int>(region.width), static_cast<int>(region.height), true, 0u);
    copy->copyPixels(*atlas->get_graphic()->bitmap,
                     platform::geom::Rectangle(region.x, region.y, region.width, region.height),
                     platform::geom::Point(0, 0));
    // A text of the same words that was never stamped gives the ink to expect.
    auto fresh = text("Case 12");
    EXPECT_EQ(testsupport::inkOf(*copy), testsupport::inkOf(*fresh->graphic->bitmap));

    // No room, or no atlas: false, and the frames stay.
    auto small = make<VorAtlas>("small", false, 1, false, voruda::math::VorPoint::get(4, 4),
                                voruda::math::VorPoint::get(8, 8));
    // At six pixels a character this text is 36 pixels wide, which cannot fit an atlas made with
    // bounds of 4 by 4 and 8 by 8.
    auto other = text("Case 3");
    // Kept to compare identity: a stamp that fails must leave the sprite showing its own frames.
    auto frames = other->frames;
    EXPECT_FALSE(other->stampOnAtlas(small));
    EXPECT_FALSE(other->stampOnAtlas(nullptr));
    EXPECT_EQ(other->frames, frames);
    // Called by name, the method takes and returns runtime values. This atlas has room, so the
    // text ends up on the same graphic as the first one.
    EXPECT_EQ(other->callMethod("stampOnAtlas", {Value(atlas)}), Value(true));
    EXPECT_EQ(other->graphic, atlas->get_graphic());
    // Two of these texts show the atlas graphic, so they are destroyed before the atlas.
    for (const auto& s : {t, other, fresh}) s->destroy();
    atlas->destroy();
    small->destroy();
}

namespace {

// The size a text reports without making its picture, held step by step against the size the
// made picture gives: a seeded sweep of texts, sizes, field widths, wrapping, borders, range
// formats and sizes set on the sprite itself, measured after one change or several, with and
// without a bitmap cache. Measuring so makes no picture.
TEST_F(VorTextTest, TheSizeMeasuredWithoutAPictureIsTheSizeThePictureGives) {
    std::mt19937 random(8701);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Includes an empty text, one of spaces alone, one with a line break and one long enough to
    // wrap in a narrow field.
    const char* texts[] = {"", "Hi", "Button 12", "A label that is long enough to wrap somewhere", "Two\nlines",
                           "   ", "W"};
    const VorTextBorderStyle styles[] = {VorTextBorderStyle::NONE, VorTextBorderStyle::SHADOW,
                                         VorTextBorderStyle::OUTLINE, VorTextBorderStyle::OUTLINE_FAST};
    // Kept because rounds 25 to 29 run with the global set to null; it is put back after the loop.
    const auto cache = VorG::bitmap;
    int compared = 0, remade = 0;
    for (int round = 0; round < 30; ++round) {
        if (round == 25) VorG::bitmap = nullptr;
        auto t = make<VorText>(0, 0, pick(0, 1) ? 0 : pick(10, 150), std::string(texts[pick(0, 6)]), pick(4, 24));
        for (int step = 0; step < 25; ++step) {
            SCOPED_TRACE("round " + std::to_string(round) + ", step " + std::to_string(step));
            // Eight cases are written out and the ninth value falls to the default, so the nine
            // kinds of change are equally likely.
            switch (pick(0, 8)) {
                case 0: t->set_text(texts[pick(0, 6)]); break;
                case 1: t->set_size(pick(1, 30)); break;
                // One time in four the width goes back to 0. Half of the others get a fraction,
                // such as 57.5, which both ways of measuring have to treat alike.
                case 2: t->set_fieldWidth(pick(0, 3) == 0 ? 0 : pick(5, 200) + (pick(0, 1) ? 0.5 : 0)); break;
                case 3: t->set_wordWrap(pick(0, 1)); break;
                case 4:
                    t->setBorderStyle(styles[pick(0, 3)], VorColor(pick(0, 1) ? 0x80FF0000u : 0xFF00FF00u),
                                      pick(1, 6) * 0.5);
                    break;
                case 5: t->set_alignment(std::string(pick(0, 1) ? "right" : "center")); break;
                // Sets the size on the sprite and not on the field, so a measure without a picture
                // has to know what drawing would do to such a size.
                case 6:
                    t->set_width(pick(1, 90));
                    t->set_height(pick(1, 40) + (pick(0, 1) ? 0.25 : 0));
                    break;
                case 7: {
                    auto format = make<voruda::text::VorTextFormat>();
                    // A font size of its own can change the width and the line height of part of
                    // the text. The bounds may reach past the end of a short text such as "W".
                    format->format->size = pick(4, 30);
                    t->addFormat(format, pick(0, 3), pick(4, 9));
                    break;
                }
                default: t->set_autoSize(pick(0, 1)); break;
            }
            // A third of the steps go unmeasured, so several changes pile up before the next
            // comparison.
            if (pick(0, 2) == 0) continue;  // another change before the next measure
            const uint64_t made = VorText::picturesMade();
            const bool pending = t->_regen;
            // Must come before get_width and get_height, which make the picture and leave nothing
            // to predict. The picture count and the pending flag are then checked to be untouched.
            const double w = t->measuredWidth(), h = t->measuredHeight();
            ASSERT_EQ(VorText::picturesMade(), made);
            ASSERT_EQ(t->_regen, pending);
            // The frame still has its old width here if a redraw is pending; comparing it after
            // the measure tells whether the picture changed size.
            const double widthBefore = t->frameWidth;
            ASSERT_EQ(w, t->get_width());
            ASSERT_EQ(h, t->get_height());
            remade += t->frameWidth != widthBefore;
            ++compared;
        }
    }
    VorG::bitmap = cache;
    // Of 30 times 25, that is 750, steps about two thirds are measured, some 500, so 300 leaves a
    // margin. The second bound makes sure that the agreement was not reached on pictures that kept
    // their width.
    EXPECT_GT(compared, 300);
    EXPECT_GT(remade, 30);
}

}  // namespace
