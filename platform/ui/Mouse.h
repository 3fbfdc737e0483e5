#pragma once

namespace platform::ui {

// The system's mouse cursor over the window.
class Mouse {
public:
    static void hide();
    static void show();
    // Whether the cursor is meant to be shown (also before a window exists: applied then).
    static bool visible();
    static void reset();
};

}  // namespace platform::ui
