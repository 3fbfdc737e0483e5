/*
 * Converts bytes to text at six bits a character, and back, over an alphabet the caller chooses.
 * Encoding packs three bytes into four characters and treats a last one or two bytes apart.
 * Decoding runs a bit accumulator over the text and gives up at the first character it can't map.
 */
#include "runtime/Base64.h"

#include <array>

namespace runtime {

std::size_t Base64::encodedLength(std::size_t byteCount) {
    std::size_t rest = byteCount % 3;
    // A rest of 1 byte takes 2 characters and a rest of 2 takes 3, so 5 bytes give 4 + 3 = 7.
    return byteCount / 3 * 4 + (rest ? rest + 1 : 0);
}

std::string Base64::encode(const std::vector<uint8_t>& data, std::string_view alphabet) {
    std::string out;
    out.reserve(encodedLength(data.size()));
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        uint32_t v = uint32_t{data[i]} << 16 | uint32_t{data[i + 1]} << 8 | data[i + 2];
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += alphabet[v & 63];
    }
    std::size_t rest = data.size() - i;
    if (rest == 1) {
        uint32_t v = uint32_t{data[i]} << 16;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
    } else if (rest == 2) {
        uint32_t v = uint32_t{data[i]} << 16 | uint32_t{data[i + 1]} << 8;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::decode(std::string_view text, std::string_view alphabet) {
    if (text.size() % 4 == 1) return std::nullopt;
    std::array<int, 256> index;
    // -1 marks a character outside the alphabet; with the standard one that includes '=', so
    // padded text is refused.
    index.fill(-1);
    for (std::size_t i = 0; i < alphabet.size() && i < 64; ++i)
        index[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = index[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
        acc = (acc << 6 | static_cast<uint32_t>(v)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits & 0xFF));
        }
    }
    // Two or three final characters leave 4 or 2 bits over, which are dropped.
    return out;
}

}  // namespace runtime
