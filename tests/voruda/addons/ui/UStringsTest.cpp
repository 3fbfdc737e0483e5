/*
 * Pins down the toolkit's string helpers: recognising and comparing numbers held as text, padding,
 * hexadecimal and percentages, letter case, build and direction names, key labels, and lists
 * written as text. The helpers are static calls made without any set-up, so the tests are mainly
 * tables of inputs and expected results walked by a loop. Many rows mark the edge where a helper
 * gives up, and the way it does so varies: false, NaN, an empty text, or an exception whose
 * message is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Exception.h"
#include "voruda/addons/ui/U.h"

using voruda::addons::ui::U;

namespace {

TEST(UStringsTest, NumberTextsMatchWhole) {
    struct Case {
        const char* text;
        bool num, integer, floating;
    };
    // isStrNum is loose: an optional leading minus, digits and at most one point, so that even "-"
    // and "." pass. The other two are stricter: isStrInt takes digits alone, and isStrFloat needs
    // digits on both sides of a point, so ".5" and "-3" satisfy neither.
    const Case cases[] = {
        {"12", true, true, false},    {"3.0", true, false, true},   {"-3", true, false, false},
        {"-", true, false, false},    {".", true, false, false},    {"-.", true, false, false},
        {"1.2.3", false, false, false}, {"1e5", false, false, false}, {"+1", false, false, false},
        {" 1", false, false, false},  {"1 ", false, false, false},  {"", false, false, false},
        {".5", true, false, false},   {"5.", true, false, false},   {"0012.50", true, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U::isStrNum(c.text), c.num) << c.text;
        EXPECT_EQ(U::isStrInt(c.text), c.integer) << c.text;
        EXPECT_EQ(U::isStrFloat(c.text), c.floating) << c.text;
    }
}

TEST(UStringsTest, NumberTextsBeyondTheSimpleForms) {
    struct Case {
        const char* text;
        bool num;
    };
    // The minus may stand once and only in front, a line break at either end spoils the match, and
    // bytes outside ASCII are no digits.
    const Case cases[] = {
        {"--1", false}, {"1-", false},  {"-1.5-", false}, {"1\n", false}, {"\n1", false},
        {"1..", false}, {"..1", false}, {"-0.25", true},  {"12\xc3\xa9", false},
        {"\xd9\xa1\xd9\xa2", false}, {"007", true},
    };
    for (const auto& c : cases) EXPECT_EQ(U::isStrNum(c.text), c.num) << c.text;
}

TEST(UStringsTest, Comparisons) {
    struct Op {
        const char* op;
        bool less, equal, greater;  // test_int/test_float of (1, 2), (2, 2) and (3, 2)
    };
    // The three columns put the left number below, at and above 2. An operator these two helpers
    // don't know, "=" and "!==" among them, gives false whichever way the numbers stand.
    const Op ops[] = {
        {"==", false, true, false}, {"!=", true, false, true},  {"<", true, false, false},
        {"<=", true, true, false},  {">", false, false, true},  {">=", false, true, true},
        {"=", false, false, false}, {"!==", false, false, false}, {"", false, false, false},
    };
    for (const auto& o : ops) {
        SCOPED_TRACE(o.op);
        EXPECT_EQ(U::test_int(1, o.op, 2), o.less);
        EXPECT_EQ(U::test_int(2, o.op, 2), o.equal);
        EXPECT_EQ(U::test_int(3, o.op, 2), o.greater);
        EXPECT_EQ(U::test_float(1.5, o.op, 2), o.less);
        EXPECT_EQ(U::test_float(2.0, o.op, 2), o.equal);
        EXPECT_EQ(U::test_float(2.5, o.op, 2), o.greater);
    }

    struct Case {
        const char *a, *b, *type;
        std::optional<std::string> op;
        bool expected;
    };
    // Without an operator the call tests equality, and "=" is taken as equal here. The type
    // decides how the texts are read first: "TRUE" equals "1" as a bool but not as a string, and
    // "10" is above "9" as an int. Bool and string have no order, so "<" gives false for them. NaN
    // equals nothing, itself included.
    const Case cases[] = {
        {"TRUE", "1", "bool", std::nullopt, true},  {"TRUE", "1", "bool", "=", true},
        {"TRUE", "1", "bool", "!==", false},        {"yes", "1", "bool", "!=", true},
        {"TRUE", "1", "bool", "<", false},          {"TRUE", "1", "string", std::nullopt, false},
        {"a", "a", "string", "=", true},            {"a", "b", "string", "!==", true},
        {"a", "b", "string", "<", false},           {"10", "9", "int", "<", false},
        {"10", "9", "int", ">=", true},             {"x", "0", "int", "==", true},  // no value reads 0
        {"0x10", "16", "int", "=", true},           {"10", "9", "string", "<", false},
        {"1.5", "1.50", "float", "==", true},       {"1.5", "2", "float", "<=", true},
        {"nan", "nan", "float", "==", false},       {"nan", "1", "float", "!=", true},
        {"nan", "1", "float", "<", false},          {"1", "1", "Int", "==", false},  // type names are exact
        {"1", "1", "int", "===", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U::compareStringVars(c.a, c.b, c.type, c.op), c.expected)
            << c.a << " " << c.op.value_or("(none)") << " " << c.b << " as " << c.type;
}

TEST(UStringsTest, DigitsHexadecimalAndPercentages) {
    EXPECT_EQ(U::padDigits(7, 3), "007");
    EXPECT_EQ(U::padDigits(1234, 3), "1234");
    // The fill text goes in once for each missing digit: 7 has one digit of three, so "ab" is put
    // in front twice.
    EXPECT_EQ(U::padDigits(7, 3, "ab"), "abab7");
    EXPECT_EQ(U::padDigits(-5, 3), "000-5");
    EXPECT_EQ(U::padDigits(0, 2), "00");
    EXPECT_EQ(U::padDigits(10, 2), "10");
    EXPECT_EQ(U::padDigits(INT32_MAX, 11), "02147483647");

    EXPECT_EQ(U::hexChar2dec("7"), 7);
    EXPECT_EQ(U::hexChar2dec("a"), 10);
    EXPECT_EQ(U::hexChar2dec("F"), 15);
    EXPECT_EQ(U::hex2dec("ff"), 255);
    EXPECT_EQ(U::hex2dec(""), 0);
    EXPECT_EQ(U::hex2dec("FFFFFFFF"), -1);
    // Just the last eight digits, 32 bits, make up the result, so the leading 1 drops out.
    EXPECT_EQ(U::hex2dec("123456789"), U::hex2dec("23456789"));
    auto thrown = [](auto f) {
        try {
            f();
        } catch (const runtime::Exception& e) {
            return e.text();
        }
        return std::string();
    };
    EXPECT_EQ(thrown([] { U::hexChar2dec("g"); }), "U.hexChar2dec() illegal char(g)");
    EXPECT_EQ(thrown([] { U::hexChar2dec("ab"); }), "U.hexChar2dec() illegal char(ab)");
    EXPECT_EQ(thrown([] { U::hexChar2dec(""); }), "U.hexChar2dec() illegal char()");
    EXPECT_EQ(thrown([] { U::hex2dec("0x1F"); }), "U.hexChar2dec() illegal char(x)");
    EXPECT_EQ(thrown([] { U::hex2dec("z00000000"); }), "U.hexChar2dec() illegal char(z)");  // beyond eight, still read
    EXPECT_EQ(thrown([] { U::hex2dec("é1"); }), "U.hexChar2dec() illegal char(é)");

    // The number in front of the percent sign is divided by 100: 12.5 gives 0.125. It needs at
    // least one digit and takes no minus or blank; a text that fails gives NaN and not 0, which
    // stays the value of "0%".
    const std::pair<const char*, double> percentages[] = {
        {"50%", 0.5}, {"12.5%", 0.125}, {".5%", 0.005}, {"100%", 1}, {"0%", 0}, {"5.%", 0.05},
        {"%", NAN},   {"-5%", NAN},     {"50", NAN},    {"5 %", NAN}, {"5%%", NAN}, {"1.2.3%", NAN},
        {"", NAN},    {".%", NAN},
    };
    for (const auto& [text, value] : percentages) {
        double got = U::perc_to_float(text);
        if (std::isnan(value))
            EXPECT_TRUE(std::isnan(got)) << text << " gave " << got;
        else
            EXPECT_DOUBLE_EQ(got, value) << text;
    }
}

TEST(UStringsTest, LetterCase) {
    struct Case {
        const char *text, *fu, *ful, *fu_;
    };
    // FU raises the first character and leaves the rest, FUL lowers the rest as well, and FU_
    // raises the start of each word. In " x" the first character is a blank, so only FU_ changes
    // it.
    const Case cases[] = {
        {"hello  big world", "Hello  big world", "Hello  big world", "Hello  Big World"},
        {"hELLO", "HELLO", "Hello", "HELLO"},
        {"", "", "", ""},
        {" x", " x", " x", " X"},
        {"élan Été", "élan Été", "élan Été", "élan Été"},  // only A-Z and a-z change
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U::FU(c.text), c.fu) << c.text;
        EXPECT_EQ(U::FUL(c.text), c.ful) << c.text;
        EXPECT_EQ(U::FU_(c.text), c.fu_) << c.text;
    }
    EXPECT_EQ(U::strCase("ab cd", "fu"), "Ab cd");
    EXPECT_EQ(U::strCase("ab cd", "fu_"), "Ab Cd");
    EXPECT_EQ(U::strCase("Ab Cd", "l"), "ab cd");
    EXPECT_EQ(U::strCase("Ab Cd", "u"), "AB CD");
    // The codes are themselves case-sensitive, and an unknown one gives the text back unchanged.
    EXPECT_EQ(U::strCase("Ab Cd", "U"), "Ab Cd");
}

TEST(UStringsTest, BuildKeywordsAndDirections) {
    // Names match whatever their case but only in full: "DESKTOP" holds, and "desktop " with its
    // blank, in the list below, does not.
    for (const char* yes : {"desktop", "windows", "sys", "legacy", "platform_native", "cxx", "DESKTOP"})
        EXPECT_TRUE(U::checkVemodef(yes)) << yes;
    for (const char* no : {"android", "console-pc", "console_pc", "demo", "flash", "html5", "ios", "js",
                           "platform_next", "next", "linux", "mac", "mobile", "ps3", "ps4", "tvos", "vita",
                           "web", "wiiu", "xbox1", "bytecode", "", "desktop "})
        EXPECT_FALSE(U::checkVemodef(no)) << no;

    // x decides first: with x at 2 or -2 the result is "NONE" whatever y is, while a known x with
    // an unknown y gives an empty text. Negative y is north.
    const char* const expected[4][4] = {
        // y = -1, 0, 1, 2
        {"N", "NONE", "S", ""},      // x = 0
        {"NE", "E", "SE", ""},       // x = 1
        {"NW", "W", "SW", ""},       // x = -1
        {"NONE", "NONE", "NONE", "NONE"},  // x = 2
    };
    const int32_t xs[] = {0, 1, -1, 2};
    const int32_t ys[] = {-1, 0, 1, 2};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(U::dirStr(xs[i], ys[j]), expected[i][j]) << xs[i] << "," << ys[j];
    EXPECT_EQ(U::dirStr(-2, 5), "NONE");
}

TEST(UStringsTest, KeyLabelsAreNoInverses) {
    const std::pair<const char*, const char*> toLabel[] = {
        {"numplus", "N+"}, {"F1", "F1"}, {"a", "A"},      {"ACCENT", "`"},  {"BACKSLASH", "\\"},
        {"QUOTE", "\""},   {"NULL", " "}, {"ESC", "EC"},  {"NUM0", "N0"},   {"NUM9", "N9"},
        {"NUMMULT", "N*"}, {"TEN", "10"}, {"ZERO", "0"},  {"PAGEDOWN", "PD"}, {"SPACE", "SP"},
    };
    for (const auto& [key, label] : toLabel) EXPECT_EQ(U::getShortTextFromVorKeyText(key), label) << key;
    // The two directions use different names: "ESC" shortens to "EC", but "ec" leads to "ESCAPE";
    // "NUMMULT" gives "N*", but "n*" comes back as "N*". A label without a rule of its own is
    // upper-cased, as "zz" is.
    const std::pair<const char*, const char*> toKey[] = {
        {"n*", "N*"},  {"*", "NUMMULT"}, {"", " "},        {" ", " "},        {"ec", "ESCAPE"},
        {"0", "ZERO"}, {"9", "NINE"},    {"n5", "NUM5"},   {"10", "TEN"},     {"`", "ACCENT"},
        {"\\", "BACKSLASH"}, {"\"", "QUOTE"}, {"pd", "PAGEDOWN"}, {"zz", "ZZ"},
    };
    for (const auto& [label, key] : toKey) EXPECT_EQ(U::getVorKeyTextFromShortText(label), key) << label;
}

// One text gives at most a million numbers; past that the text is refused by name.
TEST(UStringsTest, IntegerListsAreBounded) {
    EXPECT_EQ(U::intStr_to_arr("0-999999").size(), 1000000u);
    // One single number plus 999999 from the range. The limit counts over the whole text, so the
    // third text below is refused for its last item: 500000 + 500000 + 1.
    EXPECT_EQ(U::intStr_to_arrStr("5,1-999999").size(), 1000000u);
    for (const char* text : {"0-1000000", "5,0-999999", "0-499999,0-499999,7", "0-2147483647"}) {
        SCOPED_TRACE(text);
        for (int form = 0; form < 2; ++form) {
            std::string error;
            try {
                if (form == 0) U::intStr_to_arr(text);
                else U::intStr_to_arrStr(text);
            } catch (const runtime::Error& e) {
                error = e.text();
            }
            EXPECT_NE(error.find(std::string("\"") + text + "\""), std::string::npos) << error;
            EXPECT_NE(error.find("1000000"), std::string::npos) << error;
        }
    }
}

TEST(UStringsTest, IntegerListsAndBitStrings) {
    using Ints = std::vector<int32_t>;
    using Strs = std::vector<std::string>;
    struct Case {
        const char* text;
        Ints ints;
        Strs strs;
    };
    // The parts between commas are read one by one. A range with its ends reversed gives nothing,
    // a missing start reads as 0, so "-2" is 0 to 2, and a part with two dashes is dropped. A
    // single item without a number is 0 in the integer list but "null" in the text list. The last
    // row ends at the largest 32-bit value, where a counter stepped once more would overflow.
    const Case cases[] = {
        {"1,3-5,8", {1, 3, 4, 5, 8}, {"1", "3", "4", "5", "8"}},
        {"5-3", {}, {}},
        {"-2", {0, 1, 2}, {"0", "1", "2"}},
        {"1-2-3,4", {4}, {"4"}},
        {"x,7", {0, 7}, {"null", "7"}},
        {"a-b", {0}, {"0"}},
        {"", {0}, {"null"}},
        {"0x10", {16}, {"16"}},
        {"2147483646-2147483647", {2147483646, 2147483647}, {"2147483646", "2147483647"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U::intStr_to_arr(c.text), c.ints) << c.text;
        EXPECT_EQ(U::intStr_to_arrStr(c.text), c.strs) << c.text;
    }

    EXPECT_EQ(U::splitBitString("101\n010"), (Ints{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(U::splitBitString("12\r\n3"), (Ints{1, 2, 0, 3}));  // a carriage return reads 0
    EXPECT_EQ(U::splitBitString(""), Ints{});
    // A text without a line break gives 0 by 0, and a break at the end counts as the start of
    // another row, so "10\n" is 2 by 2.
    const std::tuple<const char*, double, double> dimensions[] = {
        {"1011", 0, 0}, {"101\n010", 3, 2}, {"1\n0\n1", 0, 3}, {"", 0, 0}, {"10\n", 2, 2},
    };
    for (const auto& [text, x, y] : dimensions) {
        auto size = U::bitStringDimensions(text);
        EXPECT_EQ(size.x, x) << text;
        EXPECT_EQ(size.y, y) << text;
    }
}

}  // namespace
