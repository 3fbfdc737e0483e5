#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// Base64 over any 64-character alphabet. Encoding writes no padding; decoding accepts text
// without padding (a length of 4n+1 characters can't be a whole number of bytes).
class Base64 {
public:
    static constexpr std::string_view kStandard =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The serializer's alphabet: safe inside its text without escaping.
    static constexpr std::string_view kSerializer =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

    static std::string encode(const std::vector<uint8_t>& data, std::string_view alphabet = kStandard);
    static std::size_t encodedLength(std::size_t byteCount);
    // Nothing when the text has a character outside the alphabet or an impossible length.
    static std::optional<std::vector<uint8_t>> decode(std::string_view text,
                                                      std::string_view alphabet = kStandard);
};

}  // namespace runtime
