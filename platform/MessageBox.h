#pragma once

#include <string>

namespace platform {

// The system's modal message box.
class MessageBox {
public:
    // Shows an error box with the title and text and waits for it to be closed. False when
    // no display is available (the caller then falls back to the error stream).
    static bool showError(const std::string& title, const std::string& text);
};

}  // namespace platform
