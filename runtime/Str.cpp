/*
 * Turns character positions into byte offsets by walking UTF-8 text from its start with decode,
 * then searches and cuts on plain bytes. A byte offset found by a search goes back through
 * charIndexOfByte to become a character position. decode moves past at least one byte even on
 * malformed input, which is what lets the loops over a text end. No state is kept between calls,
 * so a positional call walks the text again each time.
 */
#include "runtime/Str.h"

#include <algorithm>

namespace runtime {

// The caller must pass i < s.size(). The lead byte gives the number of continuation bytes and the
// top bits of the code: C3 A9 has extra = 1 and code = 3, then (3 << 6) | 0x29 gives 0xE9.
int32_t Str::decode(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra;
    int32_t code;
    if ((c >> 5) == 6) {
        extra = 1, code = c & 0x1F;
    } else if ((c >> 4) == 14) {
        extra = 2, code = c & 0x0F;
    } else if ((c >> 3) == 30) {
        extra = 3, code = c & 0x07;
    } else {
        // A stray continuation byte or an impossible lead byte. Like the other failures below, it
        // consumes one byte only, so decoding resumes at the very next byte.
        ++i;
        return 0xFFFD;
    }
    // The last continuation byte sits at i + extra, so it must lie inside the text before the loop
    // reads it.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((n >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        code = (code << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates and codes past U+10FFFF are malformed as well.
    static constexpr int32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    // kShortest is indexed by extra: C0 80 decodes to 0, below the 0x80 that a two-byte form must
    // reach, and is refused.
    if (code < kShortest[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return code;
}

// Appends one to four bytes by the size of the code: 0x20AC takes the three-byte branch and
// becomes E2 82 AC.
void Str::encode(std::string& out, int32_t code) {
    if (code < 0 || code > 0x10FFFF) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Str::valid(std::string_view s) {
    std::string out;
    // Only a starting size: a malformed byte grows into the three bytes of U+FFFD.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) encode(out, decode(s, i));
    return out;
}

int32_t Str::length(std::string_view s) {
    int32_t n = 0;
    for (std::size_t i = 0; i < s.size();) decode(s, i), ++n;
    return n;
}

// A negative index gives 0, so callers for which that is not the first character must test for it
// themselves.
std::size_t Str::byteOffset(std::string_view s, int32_t index) {
    std::size_t i = 0;
    for (int32_t n = 0; n < index && i < s.size(); ++n) decode(s, i);
    return i;
}

int32_t Str::charCodeAt(std::string_view s, int32_t index) {
    if (index < 0) return -1;
    std::size_t i = byteOffset(s, index);
    if (i >= s.size()) return -1;
    return decode(s, i);
}

// Goes through the code point, so a malformed byte comes back as an encoded U+FFFD, whereas substr
// copies the raw bytes.
std::string Str::charAt(std::string_view s, int32_t index) {
    int32_t c = charCodeAt(s, index);
    return c < 0 ? std::string() : fromCharCode(c);
}

std::string Str::fromCharCode(int32_t code) {
    std::string out;
    encode(out, code);
    return out;
}

// For "hello", pos -3 and len 2: n is 5, pos becomes 2, end is 4, and the result is "ll".
std::string Str::substr(std::string_view s, int32_t pos, int32_t len) {
    int32_t n = length(s);
    if (len < 0) return std::string();
    if (pos < 0) pos = std::max(0, n + pos);
    if (pos >= n) return std::string();
    // Added in 64 bits, because the default len of INT32_MAX plus a positive pos would overflow
    // int32_t.
    int64_t end = std::min<int64_t>(n, int64_t{pos} + len);
    std::size_t a = byteOffset(s, pos), b = byteOffset(s, static_cast<int32_t>(end));
    return std::string(s.substr(a, b - a));
}

std::string Str::substring(std::string_view s, int32_t start, int32_t end) {
    int32_t n = length(s);
    start = std::clamp(start, 0, n);
    end = std::clamp(end, 0, n);
    if (start > end) std::swap(start, end);
    std::size_t a = byteOffset(s, start), b = byteOffset(s, end);
    return std::string(s.substr(a, b - a));
}

namespace {

// The inverse of byteOffset; an offset inside a character counts that character too.
int32_t charIndexOfByte(std::string_view s, std::size_t byte) {
    int32_t n = 0;
    for (std::size_t i = 0; i < byte && i < s.size();) Str::decode(s, i), ++n;
    return n;
}

}  // namespace

// In "añb" the "b" is found at byte 3 and reported as position 2. An empty sub with a start past
// the end gives the length of the text.
int32_t Str::indexOf(std::string_view s, std::string_view sub, int32_t start) {
    if (start < 0) start = 0;
    std::size_t from = byteOffset(s, start);
    if (start > 0 && from >= s.size() && !sub.empty()) return -1;
    auto p = s.find(sub, from);
    return p == std::string_view::npos ? -1 : charIndexOfByte(s, p);
}

int32_t Str::lastIndexOf(std::string_view s, std::string_view sub, int32_t start) {
    if (start < 0) return -1;
    // start is the last position where a match may begin; the default skips the walk and searches
    // from the end.
    std::size_t from = start == INT32_MAX ? std::string_view::npos : byteOffset(s, start);
    auto p = s.rfind(sub, from);
    return p == std::string_view::npos ? -1 : charIndexOfByte(s, p);
}

std::vector<std::string> Str::split(std::string_view s, std::string_view sep) {
    std::vector<std::string> out;
    // Handled apart because an empty separator would match at pos forever in the loop below. An
    // empty text gives no pieces here, but one empty piece with a real separator.
    if (sep.empty()) {
        for (std::size_t i = 0; i < s.size();) {
            std::size_t b = i;
            decode(s, i);
            out.emplace_back(s.substr(b, i - b));
        }
        return out;
    }
    std::size_t pos = 0;
    for (;;) {
        auto p = s.find(sep, pos);
        if (p == std::string_view::npos) break;
        out.emplace_back(s.substr(pos, p - pos));
        pos = p + sep.size();
    }
    out.emplace_back(s.substr(pos));
    return out;
}

std::string Str::join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

std::string Str::replace(std::string_view s, std::string_view sub, std::string_view by) {
    if (sub.empty()) {
        // Inserts `by` between characters, as splitting by "" and joining would.
        return join(split(s, ""), by);
    }
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        auto p = s.find(sub, pos);
        if (p == std::string_view::npos) break;
        out.append(s.substr(pos, p - pos));
        out.append(by);
        // Continues after the match in the source, so the inserted text is not searched again:
        // "aaa" with "aa" replaced by "b" gives "ba".
        pos = p + sub.size();
    }
    out.append(s.substr(pos));
    return out;
}

bool Str::startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool Str::endsWith(std::string_view s, std::string_view suffix) {
    // The size test must come first, or the unsigned subtraction would wrap.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Str::toLowerCase(std::string_view s) {
    std::string out(s);
    // Bytes of multi-byte characters are 0x80 or above and never match, so they pass through
    // intact.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Str::toUpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

namespace {
bool spaceByte(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

bool Str::isSpace(std::string_view s, int32_t pos) {
    int32_t c = charCodeAt(s, pos);
    return c == 32 || (c >= 9 && c <= 13);
}

std::string Str::ltrim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && spaceByte(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string Str::rtrim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && spaceByte(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string Str::trim(std::string_view s) { return ltrim(rtrim(s)); }

// Adds whole copies of c, so the result can be longer than length: "7" padded with "ab" to 4 gives
// "abab7".
std::string Str::lpad(std::string_view s, std::string_view c, int32_t length) {
    if (c.empty()) return std::string(s);
    std::string pad;
    while (Str::length(pad) + Str::length(s) < length) pad += c;
    return pad + std::string(s);
}

std::string Str::rpad(std::string_view s, std::string_view c, int32_t length) {
    // An empty c would never lengthen the text, and the loop would not end.
    if (c.empty()) return std::string(s);
    std::string out(s);
    while (Str::length(out) < length) out += c;
    return out;
}

}  // namespace runtime
