#pragma once

#include <optional>

#include "platform/geom/Rectangle.h"

namespace platform::ui {

// The system's text input over the window (typed text itself reaches the stage as text
// events).
class TextInput {
public:
    // Where the input method's candidate window goes: beside this rectangle, in window pixels
    // (a caret's box, most often). Nothing happens without a window; whether one took it.
    static bool setCandidateRect(const geom::Rectangle& rect);
    // The last rectangle asked for, whether a window took it or not (none since the start or
    // the last reset): what a test without a window reads back.
    static std::optional<geom::Rectangle> lastCandidateRect();
    static void reset();
};

}  // namespace platform::ui
