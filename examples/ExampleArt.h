#pragma once

#include "runtime/Ref.h"

namespace platform::display {
class BitmapData;
}

namespace examples {

// The example's pictures, drawn here as plain shapes rather than kept as files: the maze's
// tile sheet (16 × 16 frames: 0 unused, 1 floor, 2 wall), the player's sheet (two 12 × 12
// frames, eyes open and shut), the gem's (two 8 × 8 frames, dull and shining) and the enemy's
// picture (14 × 14). A bullet is a plain 4 × 4 square, made by the sprite itself.
class ExampleArt {
public:
    static constexpr int TILE_SIZE = 16;
    static constexpr int PLAYER_SIZE = 12;
    static constexpr int GEM_SIZE = 8;
    static constexpr int ENEMY_SIZE = 14;
    static constexpr int BULLET_SIZE = 4;

    static runtime::Ref<platform::display::BitmapData> tileSheet();
    static runtime::Ref<platform::display::BitmapData> playerSheet();
    static runtime::Ref<platform::display::BitmapData> gemSheet();
    static runtime::Ref<platform::display::BitmapData> enemyPicture();
};

}  // namespace examples
