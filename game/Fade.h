#pragma once

#include <functional>

#include "runtime/Value.h"

namespace game {

// The game's timed steps: fades of a display object's "alpha" and one-shot timers, both run by
// the engine's managers (so they keep running while a pop-up is open over a screen).
class Fade {
public:
    // A linear fade to `alpha` over `duration` seconds, with no options.
    static void to(const runtime::Value& object, double alpha, double duration);
    // A quad-out fade to `alpha` over `duration` seconds that starts after `startDelay`.
    static void easedTo(const runtime::Value& object, double alpha, double duration, double startDelay = 0);
    // Runs `callback` once, `seconds` of game time from now.
    static void after(double seconds, std::function<void()> callback);
};

}  // namespace game
