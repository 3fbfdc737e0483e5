#pragma once

#include "platform/geom/Rectangle.h"

namespace platform::ui {

// The system's text input over the window (typed text itself reaches the stage as text
// events).
class TextInput {
public:
    // Where the input method's candidate window goes: beside this rectangle, in window pixels
    // (a caret's box, most often). Nothing happens without a window; whether one took it.
    static bool setCandidateRect(const geom::Rectangle& rect);
};

}  // namespace platform::ui
