#pragma once

#include <string_view>

namespace platform::text {

// The alignment words a TextFormat's align holds. Only these lower-case words carry meaning;
// any other text (a capitalised word included) lays out as LEFT.
struct TextFormatAlign {
    static constexpr std::string_view LEFT = "left";
    static constexpr std::string_view CENTER = "center";
    static constexpr std::string_view RIGHT = "right";
    static constexpr std::string_view JUSTIFY = "justify";
    // Writing-direction words: in our left-to-right text, START is LEFT and END is RIGHT.
    static constexpr std::string_view START = "start";
    static constexpr std::string_view END = "end";
};

}  // namespace platform::text
