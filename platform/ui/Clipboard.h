#pragma once

#include <string>

namespace platform::ui {

// The system's clipboard text while a window is open; without one the platform keeps the
// text itself, so that programs and tests without a display copy and paste all the same.
// Texts are UTF-8: malformed bytes read as U+FFFD, whichever way they come.
class Clipboard {
public:
    // The clipboard's text; empty when it holds none.
    static std::string getText();
    static void setText(const std::string& text);
    // Whether the clipboard holds a text that is not empty.
    static bool hasText();
    // Empties the platform's own clipboard (test fixtures).
    static void reset();
};

}  // namespace platform::ui
