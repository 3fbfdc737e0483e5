#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// String operations of the runtime over UTF-8 text. Positions and lengths count code points
// (characters), not bytes. Case mapping is ASCII-only.
class Str {
public:
    static int32_t length(std::string_view s);
    // The code point at a character position, or -1 outside the text.
    static int32_t charCodeAt(std::string_view s, int32_t index);
    static std::string charAt(std::string_view s, int32_t index);
    static std::string fromCharCode(int32_t code);
    // substr(pos, len): a negative pos counts from the end; an absent or negative len reaches
    // the end (len < 0 gives "").
    static std::string substr(std::string_view s, int32_t pos, int32_t len = INT32_MAX);
    // substring(start, end): both clamped into [0, length] and swapped when start > end.
    static std::string substring(std::string_view s, int32_t start, int32_t end = INT32_MAX);
    // indexOf/lastIndexOf in characters; -1 when absent.
    static int32_t indexOf(std::string_view s, std::string_view sub, int32_t start = 0);
    static int32_t lastIndexOf(std::string_view s, std::string_view sub, int32_t start = INT32_MAX);
    // split: an empty separator splits into characters.
    static std::vector<std::string> split(std::string_view s, std::string_view sep);
    static std::string join(const std::vector<std::string>& parts, std::string_view sep);
    static std::string replace(std::string_view s, std::string_view sub, std::string_view by);
    static bool startsWith(std::string_view s, std::string_view prefix);
    static bool endsWith(std::string_view s, std::string_view suffix);
    static std::string toLowerCase(std::string_view s);
    static std::string toUpperCase(std::string_view s);
    // Trimming removes the characters 9 to 13 and 32.
    static std::string trim(std::string_view s);
    static std::string ltrim(std::string_view s);
    static std::string rtrim(std::string_view s);
    static bool isSpace(std::string_view s, int32_t pos);
    static std::string lpad(std::string_view s, std::string_view c, int32_t length);
    static std::string rpad(std::string_view s, std::string_view c, int32_t length);

    // Byte offset of a character position (clamped to the text).
    static std::size_t byteOffset(std::string_view s, int32_t index);
    // Decodes the code point at byte offset i and advances i; malformed bytes read as U+FFFD.
    static int32_t decode(std::string_view s, std::size_t& i);
    static void encode(std::string& out, int32_t code);
    // The text with every malformed byte read as U+FFFD, as decode reads it; well-formed text
    // comes back unchanged.
    static std::string valid(std::string_view s);
};

}  // namespace runtime
