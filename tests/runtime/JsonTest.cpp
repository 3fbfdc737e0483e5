/*
 * Parses JSON given as string literals and checks either the values that come back or the exact
 * message thrown for malformed text. Objects are read through Json::field and Json::keys, or
 * through the type tests and conversions of Value itself. Failing parses go through errorOf, which
 * turns the exception into a string, so a table row can hold text and expected message side by
 * side. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/ThrownValue.h"

using runtime::Json;
using runtime::Value;

namespace {

// Gives the text of the ThrownValue that the parse raises. When nothing is raised it returns a
// marker unlike the expected messages, so an unexpected success fails the comparison. An exception
// of another type passes through to the caller.
std::string errorOf(std::string_view text) {
    try {
        Json::parse(text);
    } catch (const runtime::ThrownValue& e) {
        return e.text();
    }
    return "<no error>";
}

// The keys zeta, alpha, mid are in neither ascending nor descending order, so an object that
// sorted its keys would fail here.
TEST(Json, ReadsAtlasDescriptionsInKeyOrder) {
    Value data = Json::parse(R"({
        "frames": {
            "zeta": {"frame": {"x": 2, "y": 4, "w": 10, "h": 20}, "rotated": true},
            "alpha": {"frame": {"x": 0, "y": 0, "w": 1, "h": 1}, "rotated": false},
            "mid": {}
        },
        "meta": {"scale": "1", "size": {"w": 64.5, "h": -3e2}}
    })");
    Value frames = Json::field(data, "frames");
    EXPECT_EQ(Json::keys(frames), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    Value zeta = Json::field(frames, "zeta");
    EXPECT_TRUE(Json::field(zeta, "rotated").asBool());
    Value w = Json::field(Json::field(zeta, "frame"), "w");
    EXPECT_TRUE(w.isInt());
    EXPECT_EQ(w.asInt(), 10);
    Value size = Json::field(Json::field(data, "meta"), "size");
    EXPECT_EQ(Json::field(size, "w").asFloat(), 64.5);
    EXPECT_EQ(Json::field(size, "h").asFloat(), -300.0);
    EXPECT_TRUE(Json::field(data, "missing").isNull());
    // w is a number, not an object: a field of it is null and its key list is empty, and neither
    // call throws.
    EXPECT_TRUE(Json::field(w, "x").isNull());
    EXPECT_TRUE(Json::keys(w).empty());

    // A repeated key keeps its first place and takes the last value.
    Value twice = Json::parse(R"({"a": 1, "b": 2, "a": 3})");
    EXPECT_EQ(Json::keys(twice), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Json::field(twice, "a").asInt(), 3);
}

TEST(Json, ArraysAndScalars) {
    Value v = Json::parse(R"( [1, "two", true, false, null, [], {}, [[3]]] )");
    auto a = v.asArray();
    // This has to stop the test on failure, as the lines below dereference the array and index it
    // up to 7.
    ASSERT_TRUE(a);
    ASSERT_EQ(a->length(), 8);
    EXPECT_EQ(a->get(1).asString(), "two");
    EXPECT_TRUE(a->get(2).asBool());
    EXPECT_TRUE(a->get(3).isBool());
    EXPECT_TRUE(a->get(4).isNull());
    EXPECT_EQ(a->get(5).asArray()->length(), 0);
    EXPECT_TRUE(a->get(6).isAnonObject());
    EXPECT_EQ(a->get(7).asArray()->get(0).asArray()->get(0).asInt(), 3);
}

// A number is an int only when it is written without fraction or exponent and fits 32 bits. So
// 2147483647 is an int, 2147483648 is a float, and 1.0 and 1e2 stay floats although they are
// whole. Values too large for a double become infinity and too small ones zero, without an error.
TEST(Json, NumbersIntWhenTheyFitElseFloat) {
    struct Case {
        const char* text;
        bool isInt;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"0", true, 0},
        {"-7", true, -7},
        {"2147483647", true, 2147483647.0},
        {"-2147483648", true, -2147483648.0},
        {"2147483648", false, 2147483648.0},
        {"-2147483649", false, -2147483649.0},
        {"123456789012345678901234567890", false, 1.2345678901234568e29},
        {"1.0", false, 1.0},
        {"1e2", false, 100.0},
        {"0.1", false, 0.1},
        {"-2.5E-3", false, -0.0025},
        {"1e999", false, inf},
        {"-1e999", false, -inf},
        {"1e-999", false, 0.0},
        {"0.00001e99999999999999999999", false, inf},
    };
    for (const Case& c : cases) {
        Value v = Json::parse(c.text);
        EXPECT_EQ(v.isInt(), c.isInt) << c.text;
        // Int rows are read as floats too; a double holds every 32-bit int exactly, so plain
        // equality works.
        EXPECT_EQ(v.asFloat(), c.value) << c.text;
    }
}

TEST(Json, StringEscapes) {
    struct Case {
        const char* text;
        std::string value;
    };
    // A surrogate pair joins into one code point: D83D and DE00 give 0x10000 + 0x3D * 0x400 +
    // 0x200 = 0x1F600, four bytes in UTF-8. A half without its partner becomes U+FFFD (EF BF BD),
    // and the character after it is kept. The split literal before "A" stops C++ from reading A as
    // one more hex digit.
    const Case cases[] = {
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u0041\u00e9\u263A")", "A\xC3\xA9\xE2\x98\xBA"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\uD83Dx")", "\xEF\xBF\xBDx"},          // lone high surrogate
        {R"("\uDE00")", "\xEF\xBF\xBD"},            // lone low surrogate
        {R"("\uD83D\u0041")", "\xEF\xBF\xBD" "A"},  // high surrogate before a plain escape
        {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(Json::parse(c.text).asString(), c.value) << c.text;
}

TEST(Json, TextAfterTheFirstValueIsIgnored) {
    EXPECT_EQ(Json::parse("{\"a\": 1} trailing garbage {").asAnonObject()->get("a").asInt(), 1);
    EXPECT_EQ(Json::parse("[1]]]").asArray()->length(), 1);
    EXPECT_EQ(Json::parse("12abc").asInt(), 12);
    EXPECT_EQ(Json::parse("\n\t true false").asBool(), true);
    EXPECT_EQ(Json::parse("\"x\"\"y\"").asString(), "x");
    // A UTF-8 byte order mark before the value is skipped like the white space after it.
    EXPECT_EQ(Json::parse("\xEF\xBB\xBF [7]").asArray()->get(0).asInt(), 7);
}

TEST(Json, MalformedTextThrowsWithPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "JSON parse error: unexpected end of text at line 1, column 1"},
        {"   ", "JSON parse error: unexpected end of text at line 1, column 4"},
        {"{\"a\": 1,}", "JSON parse error: unexpected '}' at line 1, column 9"},
        {"[1,]", "JSON parse error: unexpected ']' at line 1, column 4"},
        {"[1 2]", "JSON parse error: unexpected '2' at line 1, column 4"},
        {"{\"a\" 1}", "JSON parse error: unexpected '1' at line 1, column 6"},
        {"{a: 1}", "JSON parse error: unexpected 'a' at line 1, column 2"},
        {"{\n  \"a\": tru}", "JSON parse error: unexpected 't' at line 2, column 8"},
        {"\"abc", "JSON parse error: unterminated string at line 1, column 5"},
        {"\"\\x\"", "JSON parse error: bad escape at line 1, column 3"},
        {"\"\\u12G4\"", "JSON parse error: bad \\u escape at line 1, column 6"},
        {"-", "JSON parse error: unexpected end of text at line 1, column 2"},
        {"1.", "JSON parse error: unexpected end of text at line 1, column 3"},
        {"1e+", "JSON parse error: unexpected end of text at line 1, column 4"},
        {"[", "JSON parse error: unexpected end of text at line 1, column 2"},
        {"\x01", "JSON parse error: unexpected byte 0x01 at line 1, column 1"},
        {"'a'", "JSON parse error: unexpected ''' at line 1, column 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

TEST(Json, NestingIsBounded) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(Json::parse(nested(Json::kMaxDepth)));
    // The bracket that opens level 513 is refused as it is read, hence column 513.
    EXPECT_EQ(errorOf(nested(Json::kMaxDepth + 1)),
              "JSON parse error: nesting deeper than 512 levels at line 1, column 513");
    // Objects count towards the limit too. None of these is closed, so the error must come from
    // the depth, before the parser reaches the end of the text.
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_NE(errorOf(objects).find("nesting deeper"), std::string::npos);
}

}  // namespace
