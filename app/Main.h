#pragma once

#include "platform/display/Sprite.h"

namespace app {

// The game's configuration of the engine: the document root's base, which adds the game
// object (480 × 270 game pixels, starting at the disclaimer, zoom 1, 60 updates and 60 draws a
// second, no splash, full screen). The game object's constructor runs here, while the root is
// still off the display list; its `create` runs once the root is added to the stage.
class Main : public platform::display::Sprite {
    RUNTIME_CLASS(Main)
public:
    static constexpr int32_t GAME_WIDTH = 480;
    static constexpr int32_t GAME_HEIGHT = 270;
    static constexpr double ZOOM = 1.0;
    static constexpr int32_t UPDATE_FRAMERATE = 60;
    static constexpr int32_t DRAW_FRAMERATE = 60;
    static constexpr bool SKIP_SPLASH = true;
    static constexpr bool START_FULLSCREEN = true;

    void construct();
};

}  // namespace app
