#pragma once

namespace platform::text {

// The measures of one line of a text field, in pixels: x is the line's left edge in the
// field, width its text's width, height its ascent + descent + leading.
struct TextLineMetrics {
    double x = 0;
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

}  // namespace platform::text
