/*
 * Checks how the UI helper reads typed values out of XML attributes, one kind of value at a time.
 * Small elements are parsed from literal text or filled with set, a reader is called with or
 * without a default, and the result is compared with a literal or a row of a table. The cases keep
 * three situations apart: an attribute that is missing, one that is present but empty, and one
 * whose text can't be read; which of them takes the default differs from reader to reader. Errors
 * are mostly compared by their exact text, through thrownText.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "runtime/Exception.h"
#include "runtime/Num.h"
#include "runtime/ThrownValue.h"
#include "runtime/XmlError.h"
#include "tests/support/GridTilemap.h"
#include "tests/support/TilemapFixture.h"
#include "voruda/addons/ui/U.h"

using platform::display::BlendMode;
using runtime::Xml;
using voruda::addons::ui::U;

namespace {

Xml readerElement(const std::string& text) { return Xml::parse(text).firstElement(); }

// A second suite name is needed because GoogleTest wants one fixture class per suite: the plain
// TEST cases stay in UReadersTest, and the one that builds a tilemap runs on the tilemap fixture.
class UReadersNumberTest : public testsupport::TilemapFixture {};

// The text a call throws, or "" when it throws nothing.
template <class F>
std::string thrownText(F f) {
    try {
        f();
    } catch (const runtime::Exception& e) {
        return e.text();
    }
    return "";
}

TEST(UReadersTest, TextsTellMissingFromEmpty) {
    Xml e = readerElement(R"(<w a="MiXed" empty="" name="" id="Save_Button"/>)");
    EXPECT_EQ(U::xml_str(e, "a"), "MiXed");
    EXPECT_EQ(U::xml_str(e, "a", true), "mixed");
    EXPECT_EQ(U::xml_str(e, "missing", true, "ABC"), "ABC");  // the default is never lower-cased
    EXPECT_EQ(U::xml_str(e, "empty", true, "ABC"), "");
    EXPECT_EQ(U::xml_str(e, "A", false, "d"), "d");  // names match case-sensitively
    // The name attribute is present but empty, so the id is used, lower-cased; in the next line a
    // filled name wins over the id.
    EXPECT_EQ(U::xml_name(e), "save_button");
    EXPECT_EQ(U::xml_name(readerElement(R"(<w name="Big" id="other"/>)")), "big");
    EXPECT_EQ(U::xml_name(readerElement("<w/>")), "");
}

TEST(UReadersTest, BooleansAndNumbers) {
    struct Case {
        const char* value;  // nullptr: attribute missing
        bool b;
        int32_t i;
        double f;
    };
    // Defaults given: true, 5 and 2.5.
    const Case cases[] = {
        {nullptr, true, 5, 2.5}, {"True", true, 0, NAN},   {"1", true, 1, 1},      {"yes", false, 0, NAN},
        {"0", false, 0, 0},      {"", false, 0, NAN},      {"12px", false, 12, 12}, {"3.7", false, 3, 3.7},
        {" -7", false, -7, -7},  {"0x1F", false, 31, 0},   {"abc", false, 0, NAN}, {"1.5e2", false, 1, 150},
    };
    // A missing attribute gives the default, while a present text that doesn't parse does not:
    // "abc" reads as 0 and NaN, not as 5 and 2.5. The number readers take the leading part they
    // understand, so "12px" is 12, and "1.5e2" is 1 as an integer but 150 as a float.
    for (const auto& c : cases) {
        std::string text = c.value ? std::string("<w v=\"") + c.value + "\"/>" : "<w/>";
        Xml e = readerElement(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(U::xml_bool(e, "v", true), c.b);
        EXPECT_EQ(U::xml_bool(e, "v", false), c.value && c.b);
        EXPECT_EQ(U::xml_i(e, "v", 5), c.i);
        double f = U::xml_f(e, "v", 2.5);
        // NaN is unequal to itself, so those rows need a check of their own.
        if (std::isnan(c.f))
            EXPECT_TRUE(std::isnan(f)) << f;
        else
            EXPECT_EQ(f, c.f);
    }
}

// A decimal whole number past the 32-bit range is held at that end, never wrapped (99999999999
// would wrap to 1215752191); a hexadecimal one stays its bit pattern, and leading zeros are no
// size.
TEST(UReadersTest, WholeNumbersPastTheRangeAreHeldAtItsEnds) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"99999999999", 2147483647},    {"-99999999999", -2147483647 - 1}, {"2147483648", 2147483647},
        {"-2147483649", -2147483647 - 1}, {"2147483647", 2147483647},     {"-2147483648", -2147483647 - 1},
        {" +99999999999px", 2147483647}, {"4294967297", 2147483647},      {"0xFFFFFFFF", -1},
        {"00000000000000000000012", 12}, {"99999999999999999999999999999", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Xml e = Xml::parse("<w/>").firstElement();
        e.set("v", c.text);
        EXPECT_EQ(U::xml_i(e, "v", 5), c.value);
        // The same number as the second item of a list: the list reader has to hold it at the same
        // ends as the single reader.
        e.set("list", std::string("1,") + c.text);
        EXPECT_EQ(U::xml_iArray(e, "list"), (std::vector<int32_t>{1, c.value}));
    }
}

// An integer text is hexadecimal only when it starts with exactly "0x" or "0X"; otherwise white
// space, a sign and decimal digits. The same for the number parser, the layout reader and a map cell.
TEST_F(UReadersNumberTest, IntegerTextsReadTheSameEverywhere) {
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0x1F", 31}, {"0X1f", 31}, {" 0x1F", 0}, {"+0x1F", 0}, {"-0x10", 0}, {"\t0x10", 0},
        {"0x", std::nullopt}, {"x1F", std::nullopt}, {" -12px", -12}, {"+8", 8}, {"0x7fffffff", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(runtime::Num::parseInt(c.text), c.value);
        Xml e = Xml::parse("<w/>").firstElement();
        // Set directly, so a leading tab or space reaches the reader without passing through the
        // XML parser.
        e.set("v", c.text);
        EXPECT_EQ(U::xml_i(e, "v", 5), c.value.value_or(0));
        auto map = runtime::make<testsupport::GridTilemap>();
        const std::string csv = std::string("1,") + c.text;
        if (c.value) {
            map->loadMapFromCSV(csv, {});
            // A negative number is stored as 0 in the map: " -12px" parses as -12, and the cell
            // holds 0.
            EXPECT_EQ(*map->_data, (std::vector<int32_t>{1, *c.value < 0 ? 0 : *c.value}));
        } else {
            // Where the number parser has no value the map refuses to load, unlike xml_i, which
            // reads such a text as 0.
            EXPECT_NE(thrownText([&] { map->loadMapFromCSV(csv, {}); }), "");
        }
    }
}

TEST(UReadersTest, Colours) {
    Xml e = readerElement(R"(<w red="#FF0000" hex="0xff0000" half="0x80112233" zero="0x00000000" name="Lime"
                          bad="#GG0000" empty=""/>)");
    // Six digits get a full alpha in front, so FF0000 becomes 0xFFFF0000; the eight digits of
    // "half" keep their own 0x80.
    EXPECT_EQ(U::xml_color(e, "red"), int32_t(0xFFFF0000));
    EXPECT_EQ(U::xml_color(e, "hex"), int32_t(0xFFFF0000));
    EXPECT_EQ(U::xml_color(e, "half"), int32_t(0x80112233));
    EXPECT_EQ(U::xml_color(e, "zero", true, 7), 0);  // a parsed 0 is a colour, not absent
    EXPECT_TRUE(U::xml_color(e, "name").has_value());
    EXPECT_EQ(U::xml_color(e, "missing"), std::nullopt);
    EXPECT_EQ(U::xml_color(e, "missing", false, 7), 7);
    EXPECT_EQ(U::xml_color(e, "empty", false, 7), 7);
    // The message carries the text already lower-cased, and the default of 7 does not stand in for
    // a text that is present but unreadable.
    EXPECT_EQ(thrownText([&] { U::xml_color(e, "bad", true, 7); }), "U.parseHex() unable to parse hex String #gg0000");
    try {
        U::xml_color(e, "bad");
        FAIL();
    } catch (const runtime::ThrownValue& t) {
        EXPECT_TRUE(t.value().isString());  // thrown as a text, which callers catch by kind
    }

    Xml l = readerElement(R"(<w ok="#FF0000,0x80112233,white" bad="#ff0000,nope,#zz"/>)");
    EXPECT_EQ(U::xml_colorArray(l, "ok"),
              (std::vector<int32_t>{int32_t(0xFFFF0000), int32_t(0x80112233), int32_t(0xFFFFFFFF)}));
    // The first bad entry ends the call: "nope" is named in the error, "#zz" is not.
    EXPECT_EQ(thrownText([&] { U::xml_colorArray(l, "bad"); }), "U.parseHex() unable to parse hex String nope");
    EXPECT_EQ(U::xml_colorArray(l, "missing"), std::nullopt);
}

TEST(UReadersTest, Lists) {
    Xml e = readerElement(R"(<w s="A, B" gaps="a,,b" i="1,x,3" f="1.5,x" one="7" empty=""/>)");
    using Strs = std::vector<std::string>;
    // The text is cut at the comma alone, so the space after it stays part of the second item.
    // Items are lower-cased unless the third argument is false.
    EXPECT_EQ(U::xml_strArray(e, "s"), (Strs{"a", " b"}));
    EXPECT_EQ(U::xml_strArray(e, "s", false), (Strs{"A", " B"}));
    EXPECT_EQ(U::xml_strArray(e, "gaps"), (Strs{"a", "", "b"}));
    EXPECT_EQ(U::xml_strArray(e, "missing"), std::nullopt);
    // An empty list attribute counts as missing, unlike in xml_str, where an empty text wins over
    // the default.
    EXPECT_EQ(U::xml_strArray(e, "empty", true, Strs{"d"}), (Strs{"d"}));
    EXPECT_EQ(U::xml_iArray(e, "i"), (std::vector<int32_t>{1, 0, 3}));
    EXPECT_EQ(U::xml_iArray(e, "one"), (std::vector<int32_t>{7}));
    EXPECT_EQ(U::xml_iArray(e, "empty"), std::nullopt);
    auto f = U::xml_fArray(e, "f");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->size(), 2u);
    EXPECT_EQ((*f)[0], 1.5);
    EXPECT_TRUE(std::isnan((*f)[1]));
    EXPECT_EQ(U::xml_fArray(e, "missing"), std::nullopt);
}

TEST(UReadersTest, Points) {
    struct Case {
        const char* text;
        bool present;
        double x, y;
    };
    // Brackets, "=" and ":" are dropped, and the rest must fall into exactly two parts at a comma
    // or an "x". "x=1:2" splits into an empty part, which reads NaN, and "1:2" without its colon,
    // 12; "1,2,3" has three parts and gives no point.
    const Case cases[] = {
        {"(10, 20)", true, 10, 20}, {"10,20", true, 10, 20},   {"10x20", true, 10, 20},
        {"x=1:2", true, NAN, 12},     {"(=1.5: ,-2)", true, 1.5, -2}, {"10", false, 0, 0},
        {"1,2,3", false, 0, 0},     {"", false, 0, 0},         {"a,2", true, NAN, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto p = U::pointify(std::string(c.text));
        ASSERT_EQ(p != nullptr, c.present);
        if (!p) continue;
        if (std::isnan(c.x))
            EXPECT_TRUE(std::isnan(p->x));
        else
            EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, c.y);
    }
    EXPECT_EQ(U::pointify(std::nullopt), nullptr);

    Xml e = readerElement(R"(<w p="3x4" bad="3"/>)");
    auto fallback = runtime::make<voruda::math::VorPoint>(1, 1);
    auto p = U::xml_pt(e, "p", fallback);
    ASSERT_TRUE(p);
    EXPECT_NE(p, fallback);
    EXPECT_EQ(p->x, 3);
    EXPECT_EQ(U::xml_pt(e, "missing", fallback), fallback);  // the caller's object itself
    // A present but unreadable text gives null and not the fallback, so a caller that passes a
    // fallback still has to expect null.
    EXPECT_EQ(U::xml_pt(e, "bad", fallback), nullptr);
}

TEST(UReadersTest, BlendModes) {
    const std::pair<const char*, BlendMode> cases[] = {
        {"add", BlendMode::ADD},         {"Alpha", BlendMode::ALPHA},     {"DARKEN", BlendMode::DARKEN},
        {"difference", BlendMode::DIFFERENCE}, {"erase", BlendMode::ERASE}, {"hardlight", BlendMode::HARDLIGHT},
        {"invert", BlendMode::INVERT},   {"layer", BlendMode::LAYER},     {"lighten", BlendMode::LIGHTEN},
        {"multiply", BlendMode::MULTIPLY}, {"normal", BlendMode::NORMAL}, {"overlay", BlendMode::OVERLAY},
        {"Screen", BlendMode::SCREEN},   {"subtract", BlendMode::SUBTRACT}, {"", BlendMode::NORMAL},
        {"shader", BlendMode::NORMAL},   {"screen ", BlendMode::NORMAL},
    };
    // Names match whatever their case but are not trimmed: "screen " with its blank falls back to
    // NORMAL, as an unknown name does.
    for (const auto& [text, mode] : cases) EXPECT_EQ(U::blendModeFromString(text), mode) << text;
    Xml e = readerElement(R"(<w b="Multiply"/>)");
    EXPECT_EQ(U::xml_blend(e, "b"), BlendMode::MULTIPLY);
    EXPECT_EQ(U::xml_blend(e, "missing"), BlendMode::NORMAL);
}

TEST(UReadersTest, ImagePathsWhetherOrNotTheImageExists) {
    platform::assets::Assets::reset();
    Xml e = readerElement(R"(<w src="Bg-Main" empty=""/>)");
    // The name is lower-cased, its "-" turned into "_", and then wrapped in folder and extension;
    // the third argument leaves the path the same here.
    EXPECT_EQ(U::xml_gfx(e, "src"), "assets/gfx/bg_main.png");
    EXPECT_EQ(U::xml_gfx(e, "src", false), "assets/gfx/bg_main.png");
    EXPECT_EQ(U::xml_gfx(e, "empty"), "");
    EXPECT_EQ(U::xml_gfx(e, "missing"), "");
}

TEST(UReadersTest, ANodeThatIsNoElementPassesTheReadersError) {
    // The first child of the element is the text hello, a node that can carry no attributes.
    Xml text = Xml::parse("<w>hello</w>").firstElement().firstChild();
    const std::string expected = "Bad node type, expected Element but found PCData";
    EXPECT_EQ(thrownText([&] { U::xml_str(text, "a"); }), expected);
    EXPECT_EQ(thrownText([&] { U::xml_i(text, "a"); }), expected);
    EXPECT_EQ(thrownText([&] { U::xml_color(text, "a"); }), expected);
    EXPECT_EQ(thrownText([&] { U::xml_pt(text, "a"); }), expected);
    EXPECT_THROW(U::xml_name(text), runtime::XmlError);
}

}  // namespace
