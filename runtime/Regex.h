#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;

namespace runtime {

// A compiled regular expression (PCRE2) that keeps the state of its last match.
//
//   auto re = make<Regex>("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
//   if (re->match(text)) digits = re->matched(2);
//
// Option letters: "g" global (replace, split and map act on every match instead of the first),
// "i" case-insensitive, "m" multi-line (^ and $ at line breaks), "s" dot matches line breaks,
// "u" UTF-8. Texts are always UTF-8, so "u" changes nothing; an unknown letter is an error.
// Invalid UTF-8 in a text never fails: such bytes match nothing but a position may sit next to
// them. \C is refused, so no match can end inside a character.
//
// Positions are in characters as Str counts them; the byte variants say so in their name.
// Matches from one position that start after an empty match follow the usual rule (an empty
// match right after a match is allowed, the scan then moves one character on), so global
// operations always end and never skip or split a character.
//
// Every search (match, replace, split, map) runs under one backtracking budget shared by all its
// start positions, and under depth and memory limits. A pattern that exhausts one (for example
// (a+)+$ on a long run of "a" without the end) throws a ThrownValue instead of hanging; a limit
// is never reported as a non-match. A compile error throws a ThrownValue whose text
// holds PCRE2's message and the offset in the pattern. Reading the last match when there is
// none, or a group number outside the pattern's groups, also throws.
class Regex : public Object {
    RUNTIME_CLASS(Regex)

public:
    struct Pos {
        int32_t pos = 0;
        int32_t len = 0;
        bool operator==(const Pos&) const = default;
    };
    struct BytePos {
        std::size_t pos = 0;
        std::size_t len = 0;
        bool operator==(const BytePos&) const = default;
    };
    using Mapper = std::function<std::string(Regex&)>;

    Regex() = default;
    ~Regex() override;

    void construct(std::string_view pattern, std::string_view options = {});

    const std::string& pattern() const { return pattern_; }
    bool global() const { return global_; }
    // The number of capturing groups (group 0, the whole match, not counted).
    int32_t groupCount() const { return groupCount_; }

    // The first match in s. The text is kept for the readers below.
    bool match(std::string_view s);
    // The first match in the characters [pos, pos + len) of s (len < 0: up to the end; both
    // clamped into the text). The match sees the text before pos (lookbehind; ^ still means the
    // text's start) but nothing past the range ($ matches at its end). Positions and
    // matchedLeft/matchedRight refer to the whole of s.
    bool matchSub(std::string_view s, int32_t pos, int32_t len = -1);
    // True when the first match in s starts at its first character and ends at its last.
    bool matchWhole(std::string_view s);

    // Readers of the last successful match.
    // Group n (0 is the whole match); "" for a group that took no part in the match.
    std::string matched(int32_t n) const;
    // Whether group n took part in the match.
    bool hasMatched(int32_t n) const;
    std::string matchedLeft() const;
    std::string matchedRight() const;
    Pos matchedPos() const;
    BytePos matchedBytePos() const;
    // Position of group n, or {-1, 0} when it took no part.
    Pos groupPos(int32_t n) const;

    // Replaces the first match (every match when global). In `by`, "$1".."$9" stand for the
    // groups (empty when the group took no part or does not exist) and "$$" for a dollar; any
    // other "$" is kept as it is.
    std::string replace(std::string_view s, std::string_view by);
    // Splits at the first match (every match when global). An empty match at the text's start,
    // at its end or right after the previous split point splits nothing, so the pattern "" splits
    // "abc" into "a", "b", "c", as Str::split does with an empty separator.
    std::vector<std::string> split(std::string_view s);
    // Replaces the first match (every match when global) by what f returns; f reads the current
    // match through this object's readers, which see the whole of s.
    std::string map(std::string_view s, const Mapper& f);

    // s with every character that has a meaning in a pattern escaped, so that it matches itself.
    static std::string escape(std::string_view s);

private:
    // Calls f(start, end) with the byte range of each successive match in s, beginning the
    // search at byte `from`, until f returns false or no match is left. While f runs, `data_`
    // holds the current match; f may run other matches of this object.
    void scan(std::string_view s, std::size_t from, const std::function<bool(std::size_t, std::size_t)>& f);
    // Whether the text being matched is known to be valid UTF-8. Valid texts are checked once
    // per scan; the rare invalid one goes to a second compilation that tolerates bad bytes
    // (slower: it re-examines the text on every call).
    enum class Utf { Unknown, Valid, Invalid };
    // Finds the next match from `offset`, taking the backtracking steps of positions that need
    // many from `budget`.
    bool execute(std::string_view subject, std::size_t offset, uint32_t flags, Utf& utf, uint64_t& budget);
    // One library call with at most `steps` backtracking steps per start position.
    int run(std::string_view subject, std::size_t offset, uint32_t flags, uint32_t steps, Utf& utf);
    [[noreturn]] void fail(int rc) const;
    void keepMatch();
    void requireMatch() const;
    void requireGroup(int32_t n) const;
    Pos charPos(std::size_t start, std::size_t end) const;

    std::string pattern_;
    bool global_ = false;
    int32_t groupCount_ = 0;
    uint32_t compileFlags_ = 0;
    pcre2_real_code_8* code_ = nullptr;
    pcre2_real_code_8* invalidUtfCode_ = nullptr;
    pcre2_real_match_data_8* data_ = nullptr;
    pcre2_real_match_context_8* context_ = nullptr;
    // The last match: its text (shared, so map can hand it out per match without copying) and
    // the start and end byte of every group, npos for a group that took no part. Empty
    // offsets mean no match.
    std::shared_ptr<const std::string> subject_;
    std::vector<std::size_t> offsets_;
    // Where the library's current match attempt started (reported by its callouts).
    std::size_t attemptStart_ = 0;
};

}  // namespace runtime
