/*
 * Checks the string helpers, which count and index UTF-8 text by code point rather than by byte,
 * and the trace output with its replaceable handler. The string cases are independent calls on
 * literal bytes. The trace cases share one handler that outlives a single call, so a test that
 * installs its own calls reset before it ends; without that, a later trace would run a lambda
 * whose captured locals are gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Str.h"
#include "runtime/Trace.h"

using runtime::Str;

namespace {

TEST(Str, CountsCodePoints) {
    // The literal is split before b because a hex escape takes in all hex digits that follow, and
    // b is one of them.
    const std::string s = "a\xE2\x80\x99" "b\xF0\x9F\x98\x80";  // a ’ b 😀
    EXPECT_EQ(Str::length(s), 4);
    EXPECT_EQ(Str::charCodeAt(s, 1), 0x2019);
    EXPECT_EQ(Str::charCodeAt(s, 3), 0x1F600);
    // Index 4 equals the length, one past the last code point, and reads as -1 instead of failing.
    EXPECT_EQ(Str::charCodeAt(s, 4), -1);
    EXPECT_EQ(Str::substr(s, 1, 2), "\xE2\x80\x99" "b");
    // A negative start counts back from the end: -1 in four code points starts at index 3.
    EXPECT_EQ(Str::substr(s, -1), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Str::indexOf(s, "b"), 2);
    EXPECT_EQ(Str::fromCharCode(0x2019), "\xE2\x80\x99");
    EXPECT_EQ(Str::length("\xFF\xC3"), 2);  // malformed bytes count one each
}

TEST(Str, MalformedSequencesReadAsReplacementCharacters) {
    // Each byte of a malformed sequence reads as one U+FFFD; the shortest forms of the
    // boundaries decode.
    struct Case {
        std::string bytes;
        std::vector<int32_t> codes;
    };
    const int32_t bad = 0xFFFD;
    const std::vector<Case> cases = {
        {"\xC0\xAF", {bad, bad}},                      // overlong "/"
        {"\xE0\x80\xAF", {bad, bad, bad}},            // overlong "/" in three bytes
        {"\xF0\x80\x80\xAF", {bad, bad, bad, bad}},  // and in four
        {"\xED\xA0\x80", {bad, bad, bad}},            // high surrogate
        {"\xED\xBF\xBF", {bad, bad, bad}},            // low surrogate
        {"\xF4\x90\x80\x80", {bad, bad, bad, bad}},  // past U+10FFFF
        {"\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", {0x80, 0x800, 0x10000}},
        {"\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF", {0xD7FF, 0xE000, 0x10FFFF}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> codes;
        // The loop has no step of its own: decode takes i by reference and must move it on by at
        // least one byte, or the loop would not end.
        for (std::size_t i = 0; i < c.bytes.size();) codes.push_back(Str::decode(c.bytes, i));
        EXPECT_EQ(codes, c.codes) << testing::PrintToString(c.bytes);
    }
    // The text made valid: each malformed byte one U+FFFD, well-formed text untouched.
    EXPECT_EQ(Str::valid("a\xFF" "b\xE2\x80"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Str::valid("\xC3\xA9\xF0\x9F\x98\x80"), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(Str, SubstringClampsAndSwaps) {
    // A start beyond the end is swapped, so (3, 1) reads as (1, 3); in the next cases -2 is
    // clamped to 0 and 99 to the length 5.
    EXPECT_EQ(Str::substring("hello", 3, 1), "el");
    EXPECT_EQ(Str::substring("hello", -2, 2), "he");
    EXPECT_EQ(Str::substring("hello", 2, 99), "llo");
    EXPECT_EQ(Str::substr("hello", 1, -1), "");
}

TEST(Str, SplitReplaceTrimCase) {
    EXPECT_EQ(Str::split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(Str::split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(Str::split("ab", ""), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Str::replace("aXbXc", "X", "--"), "a--b--c");
    EXPECT_EQ(Str::trim("\t\n hi \r\x0b"), "hi");
    EXPECT_EQ(Str::toUpperCase("abc\xC3\xA9"), "ABC\xC3\xA9");  // ASCII only
    EXPECT_EQ(Str::lastIndexOf("abcabc", "bc"), 4);
    EXPECT_EQ(Str::lpad("7", "0", 3), "007");
}

TEST(Trace, FormatsWithPositionAndCanBeReplaced) {
    runtime::PosInfos pos{"Main.hx", 42, "Main", "run", {runtime::Value(1.5)}};
    EXPECT_EQ(runtime::Trace::format(runtime::Value("hello"), pos), "Main.hx:42: hello, 1.5");
    std::string seen;
    runtime::Trace::setHandler([&](const runtime::Value& v, const runtime::PosInfos& p) {
        seen = p.fileName + "|" + v.toString();
    });
    runtime::Trace::trace(runtime::Value(3), pos);
    EXPECT_EQ(seen, "Main.hx|3");
    runtime::Trace::reset();
    // Capturing starts after the reset, so the expected line is what the default handler prints to
    // stdout.
    testing::internal::CaptureStdout();
    runtime::Trace::trace(runtime::Value("x"), {"F.cpp", 7, "", "", {}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "F.cpp:7: x\n");
}

// A handler that replaces itself (or resets the output) goes on using its captures.
TEST(Trace, AHandlerThatReplacesItselfKeepsRunning) {
    std::string seen;
    const std::string name = "first";
    runtime::Trace::setHandler([&seen, name](const runtime::Value& v, const runtime::PosInfos&) {
        // This replaces the handler while it is running. The next line still reads name, a copy
        // held inside the running lambda, so trace has to keep that lambda alive until it returns.
        runtime::Trace::setHandler([&seen](const runtime::Value& w, const runtime::PosInfos&) { seen += "+" + w.toString(); });
        seen += name + ":" + v.toString();
    });
    runtime::Trace::trace(runtime::Value(1), {});
    runtime::Trace::trace(runtime::Value(2), {});
    EXPECT_EQ(seen, "first:1+2");
    runtime::Trace::reset();
}

}  // namespace
