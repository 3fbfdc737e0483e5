/*
 * Pins down how runtime::Regex matches, replaces, splits and reports errors. A Regex object holds
 * the state of its last search, and matched, matchedPos and their kin read that state, so the
 * tests run a match first and then query the same object. Positions and lengths are in characters
 * unless the method says bytes, which is why many texts hold multi-byte UTF-8. Failures arrive as
 * ThrownValue, which thrownText turns into text to search. The last test bounds the work of
 * patterns that backtrack heavily.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Regex.h"
#include "runtime/Str.h"
#include "runtime/ThrownValue.h"
#include "tests/support/Cost.h"

using runtime::make;
using runtime::Regex;
using runtime::ThrownValue;
using Strings = std::vector<std::string>;

namespace {

// Without options there is no "g", so replace, split and map then stop after the first match.
runtime::Ref<Regex> re(std::string_view pattern, std::string_view options = {}) {
    return make<Regex>(pattern, options);
}

// The text of the ThrownValue that f throws; fails the test when it throws nothing.
template <class F>
std::string thrownText(F&& f) {
    // Just ThrownValue is caught; another exception goes on to the test framework. When nothing is
    // thrown, the failure is recorded and the empty text lets the caller carry on.
    try {
        f();
    } catch (const ThrownValue& e) {
        return e.text();
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

TEST(Regex, OptionLetters) {
    auto colour = re("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
    ASSERT_TRUE(colour->match("#ff00Aa"));
    EXPECT_EQ(colour->matched(2), "ff00Aa");
    ASSERT_TRUE(colour->match("0XFF00aa11"));
    EXPECT_EQ(colour->matched(1), "0X");
    // The group takes three or four pairs of hex digits. Five digits are two pairs and one left
    // over, so the closing anchor cannot hold.
    EXPECT_FALSE(colour->match("#ff00a"));
    EXPECT_FALSE(re("^(0x|#)[A-F]+$")->match("#ff"));

    // Without "m" the anchors hold at the ends of the text, not at the inner line breaks.
    EXPECT_FALSE(re("^b$")->match("a\nb\nc"));
    EXPECT_TRUE(re("^b$", "m")->match("a\nb\nc"));
    EXPECT_FALSE(re("a.b")->match("a\nb"));
    EXPECT_TRUE(re("a.b", "s")->match("a\nb"));
    EXPECT_FALSE(re("^\\w\\w$", "u")->match("\xC3\xA9x"));  // \w stays ASCII
    EXPECT_TRUE(re("^..$", "u")->match("\xC3\xA9x"));      // . is one character

    EXPECT_EQ(re("o")->replace("foo boo", "0"), "f0o boo");
    EXPECT_EQ(re("o", "g")->replace("foo boo", "0"), "f00 b00");
    EXPECT_TRUE(re("x", "gimsu")->global());

    // 'g' is a known letter, so the message has to name the 'x'.
    EXPECT_NE(thrownText([] { re("a", "gx"); }).find("unknown option 'x'"), std::string::npos);
}

TEST(Regex, GroupsAndPositionsCountCharacters) {
    auto r = re("(\\d+)-(z)?(\\w+)");
    // "é😀 12-ab!" : the digits start at character 3, byte 7.
    const std::string text = "\xC3\xA9\xF0\x9F\x98\x80 12-ab!";
    ASSERT_TRUE(r->match(text));
    // The count leaves out group 0, the whole match.
    EXPECT_EQ(r->groupCount(), 3);
    EXPECT_EQ(r->matched(0), "12-ab");
    EXPECT_EQ(r->matched(1), "12");
    EXPECT_EQ(r->matched(3), "ab");
    // The optional z took no part in the match. Its text reads as empty, so hasMatched or a
    // position of -1 is what tells this from a group that matched the empty string.
    EXPECT_FALSE(r->hasMatched(2));
    EXPECT_EQ(r->matched(2), "");
    EXPECT_EQ(r->groupPos(2), (Regex::Pos{-1, 0}));
    // Characters 0 to 2 are é, the emoji and the space, 3 to 5 are "12-", so "ab" starts at 6.
    EXPECT_EQ(r->groupPos(3), (Regex::Pos{6, 2}));
    EXPECT_EQ(r->matchedPos(), (Regex::Pos{3, 5}));
    // The same start in bytes: 2 for é, 4 for the emoji and 1 for the space.
    EXPECT_EQ(r->matchedBytePos(), (Regex::BytePos{7, 5}));
    EXPECT_EQ(r->matchedLeft(), "\xC3\xA9\xF0\x9F\x98\x80 ");
    EXPECT_EQ(r->matchedRight(), "!");

    EXPECT_NE(thrownText([&] { r->matched(4); }).find("no group 4"), std::string::npos);
    EXPECT_NE(thrownText([&] { r->matched(-1); }).find("no group -1"), std::string::npos);
    // A failed match drops the state of the earlier one, so the readers below throw instead of
    // giving the old groups.
    EXPECT_FALSE(r->match("nothing here"));
    EXPECT_NE(thrownText([&] { r->matched(0); }).find("no match"), std::string::npos);
    EXPECT_NE(thrownText([&] { r->matchedPos(); }).find("no match"), std::string::npos);
    EXPECT_NE(thrownText([] { re("a")->matchedLeft(); }).find("no match"), std::string::npos);
}

TEST(Regex, MatchFromAPosition) {
    auto abc = re("abc");
    ASSERT_TRUE(abc->matchSub("abcabc", 1));
    // The position counts from the start of the text, not from where the search began.
    EXPECT_EQ(abc->matchedPos(), (Regex::Pos{3, 3}));
    EXPECT_EQ(abc->matchedLeft(), "abc");
    EXPECT_FALSE(abc->matchSub("abcabc", 1, 4));  // "bcab"
    EXPECT_TRUE(abc->matchSub("abcabc", 1, 5));
    // A start beyond the end is simply no match, not an error.
    EXPECT_FALSE(abc->matchSub("abcabc", 99));
    EXPECT_TRUE(abc->matchSub("abcabc", -5));  // clamped to the start

    EXPECT_FALSE(re("^b")->matchSub("ab", 1));     // ^ is the text's start
    EXPECT_TRUE(re("(?<=a)b")->matchSub("ab", 1));  // lookbehind sees before pos
    auto tail = re("b$");
    ASSERT_TRUE(tail->matchSub("abbb", 0, 2));  // $ at the end of the range
    EXPECT_EQ(tail->matchedPos(), (Regex::Pos{1, 1}));
    // The range limits the search but not this reader: "bb" lies outside the two characters
    // searched.
    EXPECT_EQ(tail->matchedRight(), "bb");

    auto wide = re(".");
    // The start is in characters too: 1 means after é, which is byte 2.
    ASSERT_TRUE(wide->matchSub("\xC3\xA9\xC3\xA0z", 1));
    EXPECT_EQ(wide->matched(0), "\xC3\xA0");
    EXPECT_EQ(wide->matchedPos(), (Regex::Pos{1, 1}));
}

TEST(Regex, ReplaceHandlesEmptyMatches) {
    struct Case {
        const char* pattern;
        const char* options;
        const char* text;
        const char* expected;
    };
    // After an empty match the scan copies one character and goes on. For "x*" on "abxc" there are
    // empty matches before a and b, then the x, then an empty one before c and one at the end,
    // giving "-a-b--c-".
    const Case cases[] = {
        {"", "g", "abc", "-a-b-c-"},
        {"x*", "g", "abc", "-a-b-c-"},
        {"x*", "g", "abxc", "-a-b--c-"},
        {"x*", "g", "", "-"},
        {"x*", "", "abc", "-abc"},
        {"", "g", "\xC3\xA9\xF0\x9F\x98\x80", "-\xC3\xA9-\xF0\x9F\x98\x80-"},
        {"\\b", "g", "ab cd", "-ab- -cd-"},
        {"[^a-zA-Z]*", "g", "a1 b2!", "-a--b--"},  // an empty match may follow a match
        {"^", "gm", "a\nb", "-a\n-b"},
        {">[^`<]*<", "g", "<a>\n  <b/>x</a>", "<a-b/-/a>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(re(c.pattern, c.options)->replace(c.text, "-"), c.expected)
            << c.pattern << " /" << c.options << " on \"" << c.text << "\"";
    }
    // Filters remove what the pattern matches, first match only without "g".
    EXPECT_EQ(re("[^0-9]*", "g")->replace("a1b22c", ""), "122");
    EXPECT_EQ(re("^[_]+")->replace("__init_", ""), "init_");
    // Invalid UTF-8 neither fails nor stops the scan; its bytes are matched by nothing.
    EXPECT_EQ(re("", "g")->replace("a\xFF" "b", "-"), "-a\xFF-b-");
}

TEST(Regex, ReplacementReferences) {
    auto r = re("(\\w+) (\\w+)(!)?", "g");
    EXPECT_EQ(r->replace("hello world", "$2 $1"), "world hello");
    // "$$" is a plain dollar, so the 1 after it stays text. Group 3 took no part and group 9 does
    // not exist, and both give nothing, while "$x" and the last "$" stay as written.
    EXPECT_EQ(r->replace("a b", "$$1=$1 [$3] $9 $x $"), "$1=a []  $x $");
    EXPECT_EQ(r->replace("a b!", "$3$3"), "!!");
    EXPECT_EQ(r->replace("a b", "$10"), "a0");  // one digit only
}

TEST(Regex, Split) {
    struct Case {
        const char* pattern;
        const char* options;
        const char* text;
        Strings expected;
    };
    // In the first row "\r\n" is tried before "\r", so the pair is one separator, while "\r\r" is
    // two with an empty piece between them. The pattern's groups add no pieces of their own. An
    // empty pattern cuts between characters and leaves no empty piece at either end.
    const Case cases[] = {
        {"[ \\t]*((\\r\\n)|\\r|\\n)[ \\t]*", "g", "1,2 \r\n\t3,4\r\r5\n", {"1,2", "3,4", "", "5", ""}},
        {",", "g", "a,b,,c", {"a", "b", "", "c"}},
        {",", "", "a,b,c", {"a", "b,c"}},
        {",", "g", "", {""}},
        {",", "g", "a,", {"a", ""}},
        {"", "g", "abc", {"a", "b", "c"}},
        {"x*", "g", "abxc", {"a", "b", "c"}},
        {"", "", "abc", {"a", "bc"}},
        {"", "g", "\xC3\xA9\xC3\xA0", {"\xC3\xA9", "\xC3\xA0"}},
        {"___SPLITHERE___", "g", "<a>___SPLITHERE___<b/>", {"<a>", "<b/>"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(re(c.pattern, c.options)->split(c.text), c.expected)
            << c.pattern << " /" << c.options << " on \"" << c.text << "\"";
    }
    EXPECT_EQ(re("", "g")->split("abc"), runtime::Str::split("abc", ""));
}

TEST(Regex, MapCallsBackWithTheCurrentMatch) {
    auto words = re("[a-z]+", "g");
    std::vector<Regex::Pos> seen;
    // Text between matches is copied unchanged, and matchedLeft reads the original text: for "cde"
    // it still shows "ab" in lower case.
    std::string out = words->map("\xC3\xA9 ab cde", [&](Regex& r) {
        seen.push_back(r.matchedPos());
        return runtime::Str::toUpperCase(r.matched(0)) + "<" + r.matchedLeft() + ">";
    });
    EXPECT_EQ(out, "\xC3\xA9 AB<\xC3\xA9 > CDE<\xC3\xA9 ab >");
    EXPECT_EQ(seen, (std::vector<Regex::Pos>{{2, 2}, {5, 3}}));
    EXPECT_EQ(words->matched(0), "cde");  // the last match stays readable

    // A callback may use the same object on another text without disturbing the scan.
    out = words->map("ab cd", [](Regex& r) {
        std::string m = r.matched(0);
        // The inner match overwrites the object's state, yet the outer scan goes on to "cd" in its
        // own text.
        return r.match("zz" + m) ? r.matched(0) : std::string("?");
    });
    EXPECT_EQ(out, "zzab zzcd");

    EXPECT_EQ(re("[a-z]+")->map("ab cd", [](Regex&) { return std::string("_"); }), "_ cd");
}

TEST(Regex, MatchWhole) {
    // Every part is optional, so "" and "-" pass, while "1-" fails because a character is left
    // over.
    auto num = re("-?([0-9]+)?(\\.)?([0-9]*)?");
    for (const char* yes : {"12", "-3.5", "-", ".", "-.", "7.", ""}) EXPECT_TRUE(num->matchWhole(yes)) << yes;
    for (const char* no : {"1e5", "+1", " 1", "1-"}) EXPECT_FALSE(num->matchWhole(no)) << no;
    EXPECT_FALSE(re("a|ab")->matchWhole("ab"));  // the first match is "a"
}

TEST(Regex, EscapeMatchesItself) {
    const std::string literal = "a.b*(c)[d]{2}+?^$|\\/-e";
    auto r = re("^" + Regex::escape(literal) + "$");
    EXPECT_TRUE(r->match(literal));
    // An unescaped dot would accept the X here.
    EXPECT_FALSE(r->match("aXb*(c)[d]{2}+?^$|\\/-e"));
    // Unescaped, "a-c" in brackets would be a range and would not match the dash.
    EXPECT_TRUE(re("[" + Regex::escape("a-c") + "]+$")->matchWhole("-a"));
    EXPECT_EQ(Regex::escape("plain \xC3\xA9"), "plain \xC3\xA9");
}

TEST(Regex, CompileErrorsCarryTheLibraryMessage) {
    std::string text = thrownText([] { re("(ab"); });
    // The message carries both the pattern and the reason.
    EXPECT_NE(text.find("(ab"), std::string::npos) << text;
    EXPECT_NE(text.find("missing closing parenthesis"), std::string::npos) << text;
    EXPECT_NE(thrownText([] { re("a\\C"); }).find("\\C"), std::string::npos);
}

TEST(Regex, RunawayBacktrackingStopsPromptly) {
    // Nested repeats can share out the forty letters in exponentially many ways, and the "!" makes
    // the end anchor fail for each of them.
    const std::string text = std::string(40, 'a') + "!";
    for (const char* pattern : {"(a+)+$", "(a|a)*$", "^(\\w+\\s?)*$"}) {
        // The backtracking budget counts the steps: it ran out, so the search stopped there.
        auto r = re(pattern, "g");
        std::string message = thrownText([&] { r->match(text); });
        EXPECT_NE(message.find("limit"), std::string::npos) << pattern << ": " << message;
        EXPECT_NE(thrownText([&] { r->replace(text, ""); }).find("limit"), std::string::npos);
    }
    // One budget serves every start position of a search: a pattern that backtracks a lot at
    // each position of a long text fails as promptly as one position would.
    const std::string many = std::string(30000, 'a') + "b";
    // At one start position the two repeats can combine in about a million ways, and the text
    // offers some thirty thousand such positions.
    auto r = re("a{0,1000}a{0,1000}$");
    for (const std::function<void()>& search : std::vector<std::function<void()>>{
             [&] { r->match(many); }, [&] { r->replace(many, ""); }, [&] { r->split(many); },
             [&] { r->map(many, [](Regex&) { return std::string(); }); }}) {
        auto cost = testsupport::Cost::of([&] { EXPECT_NE(thrownText(search).find("limit"), std::string::npos); });
        EXPECT_TRUE(cost.refusesCheaply(many.size()));
    }
    // Long texts with ordinary patterns stay well inside the limits.
    const std::string lines = [] {
        std::string s;
        for (int i = 0; i < 20000; ++i) s += "1,2,3 \r\n";
        return s;
    }();
    // 20000 separators leave 20001 pieces, the last one empty.
    EXPECT_EQ(re("[ \\t]*((\\r\\n)|\\r|\\n)[ \\t]*", "g")->split(lines).size(), 20001u);
    EXPECT_TRUE(re("^(?:ab)*$")->match([] {
        std::string s;
        for (int i = 0; i < 50000; ++i) s += "ab";
        return s;
    }()));
}

}  // namespace
