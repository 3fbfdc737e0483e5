#pragma once

#include <cstdint>
#include <string>

#include "examples/ExampleTilemap.h"
#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/group/VorGroup.h"
#include "voruda/text/VorText.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/VorColor.h"
#include "voruda/util/VorTimer.h"

namespace examples {

// The play screen: a maze read from a CSV map, a player moved by the arrow keys (or a gamepad's
// d-pad) and stopped by the walls, three gems to collect, enemies walking paths of their own,
// bullets (Space) from a pool of four that an enemy takes two of, a camera that follows the
// player within the map, a line of text fixed to the screen that pulses on a hit, a hint that
// fades out, a clock counting seconds and a click that flashes the camera. P pauses; Escape
// goes back to the settings.
class MazeState : public voruda::addons::transition::VorTransitionableState {
    RUNTIME_CLASS(MazeState)

public:
    void construct();
    void create() override;
    void update(double elapsed) override;
    // Cancels the clock and the tweens, which the engine's managers hold.
    void destroy() override;

    // Chosen on the settings screen before the switch.
    std::string playerName = "Player";
    double speed = 80;
    bool beep = true;
    int32_t enemyCount = 2;  // 0 to MAX_ENEMIES
    voruda::util::VorColor playerColor = voruda::util::VorColor(0xFFFFD23Fu);

    // The map's file, read by the example's asset library.
    static constexpr const char* MAP_ID = "assets/maps/maze.csv";
    // Null when the map could not be loaded; the problem's text says why.
    runtime::Ref<ExampleTilemap> map;
    runtime::Ref<voruda::text::VorText> problem;
    runtime::Ref<voruda::VorSprite> player;
    runtime::Ref<voruda::group::VorGroup> gems;
    runtime::Ref<voruda::group::VorGroup> enemies;
    runtime::Ref<voruda::group::VorGroup> bullets;
    runtime::Ref<voruda::text::VorText> score;
    runtime::Ref<voruda::text::VorText> hint;
    runtime::Ref<voruda::util::VorTimer> clock;
    runtime::Ref<voruda::tweens::VorTween> fade;
    runtime::Ref<voruda::tweens::VorTween> pulse;
    int32_t collected = 0;
    int32_t hits = 0;
    int32_t seconds = 0;
    bool hintGone = false;
    // The way the player last walked, which a bullet flies.
    int32_t aimX = 1, aimY = 0;

    static constexpr int32_t MAX_ENEMIES = 4;
    static constexpr int32_t MAX_BULLETS = 4;
    static constexpr double ENEMY_HEALTH = 2;
    static constexpr double ENEMY_SPEED = 40;
    static constexpr double BULLET_SPEED = 200;

private:
    // The map from its file, or the problem shown; false when there is no map.
    bool loadMap();
    void addGem(double x, double y);
    void addEnemy(int32_t route);
    void shoot();
    void onHit(const runtime::Ref<voruda::VorObject>& bullet,
               const runtime::Ref<voruda::VorObject>& enemy);
    void onGem(const runtime::Ref<voruda::VorObject>& player,
               const runtime::Ref<voruda::VorObject>& gem);
    void showScore();
};

}  // namespace examples
