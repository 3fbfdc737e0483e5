#pragma once

#include "platform/display/Sprite.h"

namespace examples {

// The document root: a platform sprite that makes the engine's game object, a 480 × 270 game
// area starting on the settings screen, at 60 updates and 60 draws a second.
class ExampleGame : public platform::display::Sprite {
    RUNTIME_CLASS(ExampleGame)

public:
    static constexpr int32_t GAME_WIDTH = 480;
    static constexpr int32_t GAME_HEIGHT = 270;

    void construct();
};

}  // namespace examples
