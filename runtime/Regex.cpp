/*
 * Wraps PCRE2 behind a class that compiles one pattern and then matches, replaces, splits or maps
 * UTF-8 text with it. A search goes through execute, which calls run once or more and raises the
 * step limit only for start positions that need it; scan repeats execute to walk successive
 * matches. The library writes its result to data_, which the next run overwrites, so match and map
 * copy it into offsets_ and subject_, the state the readers use. construct must come before a
 * search, and a reader throws unless a match has been kept.
 */
#include "runtime/Regex.h"

// Has to be defined before pcre2.h is included: it makes the unsuffixed names stand for the 8-bit
// library, which the _8 types declared in the class header belong to.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>

#include "runtime/ClassInfo.h"
#include "runtime/Str.h"
#include "runtime/ThrownValue.h"

namespace runtime {

namespace {

// A whole search (every start position of every match of one call) runs under one budget of
// backtracking steps. Each start position first gets kProbeSteps, which ordinary patterns never
// need more of; a position that needs more is run again alone with four times the steps each
// time, and every step granted to it is taken from the budget. Generous for real patterns,
// small enough that runaway backtracking fails within milliseconds however long the text.
constexpr uint32_t kProbeSteps = 64;
constexpr uint64_t kSearchBudget = 250'000;
constexpr uint32_t kDepthLimit = 250'000;
// PCRE2 takes this limit in kibibytes, so 64 * 1024 comes to 64 MiB.
constexpr uint32_t kHeapLimitKiB = 64 * 1024;

constexpr std::size_t kUnset = std::string::npos;

std::string pcreMessage(int code) {
    PCRE2_UCHAR buffer[256];
    int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    // A negative result means that no complete message was produced, so the bare code is reported
    // instead.
    if (n < 0) return "error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

// An empty string_view may hold a null pointer. It is swapped for the address of a static byte, so
// PCRE2 gets a non-null pointer together with the length 0.
PCRE2_SPTR bytes(std::string_view s) {
    static const char empty = 0;
    return reinterpret_cast<PCRE2_SPTR>(s.empty() ? &empty : s.data());
}

pcre2_code* compile(const std::string& pattern, uint32_t flags) {
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(bytes(pattern), pattern.size(), flags, &error, &errorOffset, nullptr);
    if (!code) {
        throw ThrownValue("Regex /" + pattern + "/: cannot compile: " + pcreMessage(error) +
                          " at offset " + std::to_string(errorOffset));
    }
    return code;
}

// A replacement text cut into literal runs and group references.
struct Piece {
    std::string literal;
    // -1 marks a literal piece; a group piece holds 1 to 9 and leaves its literal empty.
    int32_t group = -1;
};

// Literal and group pieces alternate, beginning and ending with a literal that may be empty.
// "a$1b$$" becomes literal "a", group 1, literal "b$". Only one digit is read, so "$12" is group 1
// followed by the text "2", while "$0" and a "$" at the end stay literal.
std::vector<Piece> parseReplacement(std::string_view by) {
    std::vector<Piece> pieces(1);
    for (std::size_t i = 0; i < by.size(); ++i) {
        char c = by[i];
        if (c == '$' && i + 1 < by.size()) {
            char d = by[i + 1];
            if (d == '$') {
                pieces.back().literal += '$';
                ++i;
                continue;
            }
            if (d >= '1' && d <= '9') {
                pieces.push_back({{}, d - '0'});
                pieces.push_back({});
                ++i;
                continue;
            }
        }
        pieces.back().literal += c;
    }
    return pieces;
}

}  // namespace

ClassInfo& Regex::staticClassInfo() {
    static ClassInfo info("Regex", &Object::staticClassInfo());
    return info;
}

// The PCRE2 free functions accept null, so an object that was never constructed, or whose pattern
// failed to compile, can be destroyed too.
Regex::~Regex() {
    pcre2_match_data_free(data_);
    pcre2_match_context_free(context_);
    pcre2_code_free(invalidUtfCode_);
    pcre2_code_free(code_);
}

void Regex::construct(std::string_view pattern, std::string_view options) {
    pattern_ = std::string(pattern);
    // Automatic callouts are needed by execute, which relies on attemptStart_ to learn where a
    // match ran out of steps.
    uint32_t flags = PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C | PCRE2_AUTO_CALLOUT;
    for (char c : options) {
        switch (c) {
            // Not a PCRE2 flag: global_ is what the scan callbacks return, so it decides whether
            // they go on after the first match.
            case 'g': global_ = true; break;
            case 'i': flags |= PCRE2_CASELESS; break;
            case 'm': flags |= PCRE2_MULTILINE; break;
            case 's': flags |= PCRE2_DOTALL; break;
            case 'u': break;
            default:
                throw ThrownValue("Regex /" + pattern_ + "/: unknown option '" + std::string(1, c) +
                                  "' (known: g, i, m, s, u)");
        }
    }
    code_ = compile(pattern_, flags);
    // Kept so that run can later compile the same pattern again with identical options plus
    // tolerance for invalid UTF-8.
    compileFlags_ = flags;
    uint32_t captures = 0;
    pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &captures);
    groupCount_ = static_cast<int32_t>(captures);
    // Sized from the pattern, so there is room for every group. The second compilation has the
    // same groups and shares this block.
    data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    context_ = pcre2_match_context_create(nullptr);
    if (!data_ || !context_) throw ThrownValue("Regex /" + pattern_ + "/: out of memory");
    pcre2_set_depth_limit(context_, kDepthLimit);
    pcre2_set_heap_limit(context_, kHeapLimitKiB);
    // Every item calls back (compiled with automatic callouts), so the start position a match
    // attempt is at is known when it runs out of steps.
    pcre2_set_callout(
        context_,
        [](pcre2_callout_block* block, void* self) {
            static_cast<Regex*>(self)->attemptStart_ = block->start_match;
            return 0;
        },
        this);
}

int Regex::run(std::string_view subject, std::size_t offset, uint32_t flags, uint32_t steps, Utf& utf) {
    pcre2_set_match_limit(context_, steps);
    // Gives attemptStart_ a value for this call even if no callout fires before the library
    // returns.
    attemptStart_ = offset;
    int rc;
    if (utf != Utf::Invalid) {
        uint32_t checked = utf == Utf::Valid ? flags | PCRE2_NO_UTF_CHECK : flags;
        rc = pcre2_match(code_, bytes(subject), subject.size(), offset, checked, data_, context_);
        // The UTF-8 error codes are negative and count downwards from ERR1 to ERR21, hence the
        // reversed comparison. Such an error switches utf to Invalid and repeats the call, which
        // then takes the other branch, so the recursion is one level deep.
        if (rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21) {
            utf = Utf::Invalid;
            return run(subject, offset, flags, steps, utf);
        }
        utf = Utf::Valid;
    } else {
        // Compiled on the first invalid text and kept until the object is destroyed.
        if (!invalidUtfCode_) invalidUtfCode_ = compile(pattern_, compileFlags_ | PCRE2_MATCH_INVALID_UTF);
        rc = pcre2_match(invalidUtfCode_, bytes(subject), subject.size(), offset, flags, data_, context_);
    }
    return rc;
}

// Tries all positions cheaply first, then retries a costly one alone, anchored, with growing step
// limits. If that position fails to match, the unanchored search resumes one character later. With
// the full budget, one position is granted 256, 1024, 4096, 16384 and 65536 steps, then the
// remaining 162704; running out again throws.
bool Regex::execute(std::string_view subject, std::size_t offset, uint32_t flags, Utf& utf, uint64_t& budget) {
    if (!code_) throw ThrownValue("Regex: used before construct");
    const std::size_t first = offset;
    for (;;) {
        int rc = run(subject, offset, flags, kProbeSteps, utf);
        if (rc == PCRE2_ERROR_MATCHLIMIT) {
            // The positions before this one were tried in full; this one alone needs more.
            std::size_t at = std::max(attemptStart_, offset);
            // PCRE2_NOTEMPTY_ATSTART refers to the offset a call starts from. Kept for a later
            // position, it would wrongly forbid an empty match there, so it survives only when the
            // retry is at the original offset.
            uint32_t anchored = (at == first ? flags : flags & ~PCRE2_NOTEMPTY_ATSTART) | PCRE2_ANCHORED;
            uint64_t steps = kProbeSteps;
            do {
                // Throws once the remaining budget is no larger than the last grant, so an
                // exhausted search is not mistaken for a non-match.
                if (steps >= budget) fail(PCRE2_ERROR_MATCHLIMIT);
                steps = std::min(steps * 4, budget);
                budget -= steps;
                rc = run(subject, at, anchored, static_cast<uint32_t>(steps), utf);
            } while (rc == PCRE2_ERROR_MATCHLIMIT);
            // An anchored caller asked about this position alone, and at the end of the text there
            // is no further position; both cases fall through to the plain result.
            if (rc == PCRE2_ERROR_NOMATCH && !(flags & PCRE2_ANCHORED) && at < subject.size()) {
                offset = at;
                Str::decode(subject, offset);
                flags &= ~PCRE2_NOTEMPTY_ATSTART;
                continue;
            }
        }
        if (rc >= 0) return true;
        if (rc == PCRE2_ERROR_NOMATCH) return false;
        fail(rc);
    }
}

void Regex::fail(int rc) const {
    throw ThrownValue("Regex /" + pattern_ + "/: matching failed: " + pcreMessage(rc));
}

void Regex::scan(std::string_view s, std::size_t from,
                 const std::function<bool(std::size_t, std::size_t)>& f) {
    std::size_t next = from;
    bool afterEmpty = false;
    // utf and budget live outside the loop, so the text's validity is settled once and all matches
    // of the scan draw on the same budget.
    Utf utf = Utf::Unknown;
    uint64_t budget = kSearchBudget;
    // The end of the text is included because an empty match may lie there. "a*" on "ba" yields
    // the byte ranges 0-0, 1-2 and 2-2.
    while (next <= s.size()) {
        // After an empty match, first look for a non-empty one at the same place; only when
        // there is none does the scan move one character on.
        uint32_t flags = afterEmpty ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
        if (!execute(s, next, flags, utf, budget)) {
            // An ordinary search that fails means no match is left anywhere. A failure after an
            // empty match only rules out a non-empty one at this place, so the scan moves on
            // unless the text has ended.
            if (!afterEmpty || next >= s.size()) return;
            Str::decode(s, next);
            afterEmpty = false;
            continue;
        }
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data_);
        // Copied out before f is called, since f may run this object again and overwrite data_.
        std::size_t start = ov[0], end = ov[1];
        if (!f(start, end)) return;
        afterEmpty = start == end;
        next = end;
    }
}

// Copies start and end offsets for group 0 and each capturing group, so group n sits at indexes 2n
// and 2n + 1. The copy outlives later use of data_, for example by replace or split.
void Regex::keepMatch() {
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data_);
    std::size_t n = 2 * (static_cast<std::size_t>(groupCount_) + 1);
    offsets_.assign(ov, ov + n);
    for (std::size_t& o : offsets_) {
        if (o == PCRE2_UNSET) o = kUnset;
    }
}

bool Regex::match(std::string_view s) { return matchSub(s, 0, -1); }

bool Regex::matchSub(std::string_view s, int32_t pos, int32_t len) {
    // Cleared before the search, so after a non-match or an exception the readers throw instead of
    // describing an older match.
    offsets_.clear();
    std::size_t start = pos > 0 ? Str::byteOffset(s, pos) : 0;
    std::size_t end = s.size();
    // len counts characters from start, so it is converted within the rest of the text. In "aéb",
    // pos 1 and len 1 give the bytes 1 to 3.
    if (len >= 0) end = start + Str::byteOffset(s.substr(start), len);
    Utf utf = Utf::Unknown;
    uint64_t budget = kSearchBudget;
    if (!execute(s.substr(0, end), start, 0, utf, budget)) return false;
    // The whole text is kept, not the part that was cut at end, so matchedRight also returns what
    // follows the range.
    subject_ = std::make_shared<const std::string>(s);
    keepMatch();
    return true;
}

bool Regex::matchWhole(std::string_view s) {
    if (!match(s)) return false;
    // Only the first match found is compared. "a|ab" on "ab" matches "a" first, so the result is
    // false, and the readers still describe that match.
    return offsets_[0] == 0 && offsets_[1] == s.size();
}

void Regex::requireMatch() const {
    if (offsets_.empty()) throw ThrownValue("Regex /" + pattern_ + "/: no match to read");
}

void Regex::requireGroup(int32_t n) const {
    requireMatch();
    if (n < 0 || n > groupCount_) {
        throw ThrownValue("Regex /" + pattern_ + "/: no group " + std::to_string(n) +
                          " (the pattern has groups 0 to " + std::to_string(groupCount_) + ")");
    }
}

bool Regex::hasMatched(int32_t n) const {
    // The range check has to precede the indexing below; matched and groupPos rely on it through
    // this method.
    requireGroup(n);
    return offsets_[2 * static_cast<std::size_t>(n)] != kUnset;
}

std::string Regex::matched(int32_t n) const {
    if (!hasMatched(n)) return {};
    std::size_t start = offsets_[2 * static_cast<std::size_t>(n)];
    std::size_t end = offsets_[2 * static_cast<std::size_t>(n) + 1];
    return subject_->substr(start, end - start);
}

std::string Regex::matchedLeft() const {
    requireMatch();
    return subject_->substr(0, offsets_[0]);
}

std::string Regex::matchedRight() const {
    requireMatch();
    return subject_->substr(offsets_[1]);
}

// Converts bytes to characters by measuring the text before the match and the match itself, so the
// cost grows with the match's distance from the start. In "éa" the "a" starts at byte 2 but at
// position 1.
Regex::Pos Regex::charPos(std::size_t start, std::size_t end) const {
    std::string_view s = *subject_;
    return {Str::length(s.substr(0, start)), Str::length(s.substr(start, end - start))};
}

Regex::Pos Regex::matchedPos() const {
    requireMatch();
    return charPos(offsets_[0], offsets_[1]);
}

Regex::BytePos Regex::matchedBytePos() const {
    requireMatch();
    return {offsets_[0], offsets_[1] - offsets_[0]};
}

Regex::Pos Regex::groupPos(int32_t n) const {
    if (!hasMatched(n)) return {-1, 0};
    return charPos(offsets_[2 * static_cast<std::size_t>(n)], offsets_[2 * static_cast<std::size_t>(n) + 1]);
}

std::string Regex::replace(std::string_view s, std::string_view by) {
    const std::vector<Piece> pieces = parseReplacement(by);
    std::string out;
    std::size_t copied = 0;
    scan(s, 0, [&](std::size_t start, std::size_t end) {
        out.append(s.substr(copied, start - copied));
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data_);
        for (const Piece& p : pieces) {
            // A reference beyond the pattern's groups adds nothing, and neither does a group that
            // took no part.
            if (p.group > 0 && p.group <= groupCount_) {
                std::size_t gs = ov[2 * p.group], ge = ov[2 * p.group + 1];
                if (gs != PCRE2_UNSET && gs <= ge) out.append(s.substr(gs, ge - gs));
            }
            out += p.literal;
        }
        copied = end;
        return global_;
    });
    out.append(s.substr(copied));
    return out;
}

std::vector<std::string> Regex::split(std::string_view s) {
    std::vector<std::string> parts;
    std::size_t pieceStart = 0;
    scan(s, 0, [&](std::size_t start, std::size_t end) {
        // Returns true even without "g", so the search goes on to the first match that does split:
        // a non-global "" cuts "abc" into "a" and "bc".
        if (start == end && (start == pieceStart || start == s.size())) return true;
        parts.emplace_back(s.substr(pieceStart, start - pieceStart));
        pieceStart = end;
        return global_;
    });
    // The rest is added even when empty, so the result has at least one element.
    parts.emplace_back(s.substr(pieceStart));
    return parts;
}

std::string Regex::map(std::string_view text, const Mapper& f) {
    // Our own copy: f may run this object on other texts, and s may even be one of its results.
    auto kept = std::make_shared<const std::string>(text);
    std::string_view s = *kept;
    std::string out;
    std::size_t copied = 0;
    scan(s, 0, [&](std::size_t start, std::size_t end) {
        // Set again for each match, because f may have run this object on another text and
        // replaced subject_ and offsets_.
        subject_ = kept;
        keepMatch();
        out.append(s.substr(copied, start - copied));
        out += f(*this);
        copied = end;
        return global_;
    });
    out.append(s.substr(copied));
    return out;
}

// A backslash before a punctuation character makes it literal in PCRE2, so "a.b" becomes "a\.b".
std::string Regex::escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\\': case '^': case '$': case '.': case '|': case '?': case '*': case '+':
            case '(': case ')': case '[': case ']': case '{': case '}': case '-': case '/':
                out += '\\';
                break;
            default: break;
        }
        out += c;
    }
    return out;
}

}  // namespace runtime
