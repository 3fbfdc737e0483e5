#include "examples/MazeState.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "examples/ExampleArt.h"
#include "examples/ExampleAssetLibrary.h"
#include "examples/LoadProblem.h"
#include "examples/PauseSubState.h"
#include "examples/SettingsState.h"
#include "platform/display/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "voruda/VorCamera.h"
#include "voruda/VorCameraFollowStyle.h"
#include "voruda/VorG.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/gamepad/lists/VorGamepadButtonList.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/tweens/VorEase.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/misc/VarTween.h"
#include "voruda/util/VorPath.h"

namespace examples {

using voruda::VorG;
using voruda::input::keyboard::VorKey;
using voruda::util::VorPath;

namespace {

// An enemy's walk: the mode and the nodes its centre goes through, in map pixels.
struct EnemyRoute {
    int32_t mode;
    std::vector<std::pair<double, double>> nodes;
};

// LOOP_FORWARD goes round, from the last node back to the first; YOYO turns back at either end.
// (FORWARD, the default, stops at the last node; BACKWARD walks the list once from its end.)
const std::vector<EnemyRoute>& enemyRoutes() {
    static const std::vector<EnemyRoute> routes = {
        {VorPath::LOOP_FORWARD, {{240, 40}, {380, 40}, {380, 120}, {240, 120}}},
        {VorPath::YOYO, {{40, 370}, {600, 370}}},
        {VorPath::YOYO, {{100, 100}, {100, 270}}},
        {VorPath::LOOP_FORWARD, {{230, 160}, {390, 160}, {390, 205}, {230, 205}}},
    };
    return routes;
}

}  // namespace

void MazeState::construct() {
    VorTransitionableState::construct();
}

void MazeState::create() {
    set_bgColor(voruda::util::VorColor(0xFF1C2420u));

    if (!loadMap()) {
        VorTransitionableState::create();
        return;
    }
    add(map);

    player = runtime::make<voruda::VorSprite>(40, 40);
    player->loadGraphic(runtime::Value(ExampleArt::playerSheet()), true, ExampleArt::PLAYER_SIZE,
                        ExampleArt::PLAYER_SIZE);
    // Frame 0 for two and a half seconds, then frame 1 (a blink), round and round.
    player->animation->add("blink", {0, 0, 0, 0, 0, 1}, 2, true);
    player->animation->play("blink");
    player->set_color(playerColor);
    add(player);

    gems = runtime::make<voruda::group::VorGroup>();
    addGem(120, 42);
    addGem(300, 100);
    addGem(560, 330);
    add(gems);

    enemies = runtime::make<voruda::group::VorGroup>();
    for (int32_t i = 0; i < std::min(enemyCount, MAX_ENEMIES); ++i) addEnemy(i);
    add(enemies);
    // A pool: at most MAX_BULLETS members, made as they are first needed (see shoot).
    bullets = runtime::make<voruda::group::VorGroup>(MAX_BULLETS);
    add(bullets);

    VorG::camera->follow(player, voruda::VorCameraFollowStyle::TOPDOWN);
    // The camera never shows past the map's edges; the last argument makes the map the world
    // that collisions are searched in.
    VorG::camera->setScrollBoundsRect(0, 0, map->get_width(), map->get_height(), true);

    score = runtime::make<voruda::text::VorText>(6, 4, 0, std::string(""), 8);
    score->scrollFactor->set(0, 0);  // fixed to the screen, not to the world
    add(score);
    showScore();

    hint = runtime::make<voruda::text::VorText>(
        0, 250, VorG::width, std::string("Arrows walk, Space shoots, P pauses, Escape leaves"), 8);
    hint->set_alignment(std::string("center"));
    hint->scrollFactor->set(0, 0);
    add(hint);
    runtime::WeakRef<MazeState> self = selfAs<MazeState>();
    auto options = runtime::AnonObject::make();
    options->set("startDelay", runtime::Value(1.0));
    options->set("ease", runtime::Value(runtime::functionOf(&voruda::tweens::VorEase::quadIn)));
    options->set("onComplete",
                 runtime::Value(runtime::Function::make([self](const runtime::Values&) {
                     if (auto maze = self.lock()) maze->hintGone = true;
                     return runtime::Value();
                 })));
    auto alpha = runtime::AnonObject::make();
    alpha->set("alpha", runtime::Value(0.0));
    fade = voruda::tweens::VorTween::tween(runtime::Value(hint), runtime::Value(alpha), 1.0,
                                           runtime::Value(options));

    // A loop count of 0 repeats for ever. The timer belongs to the engine's timer manager, not
    // to the state, so destroy cancels it.
    clock = runtime::make<voruda::util::VorTimer>()->start(
        1.0, runtime::Function::make([self](const runtime::Values&) {
            if (auto maze = self.lock()) {
                ++maze->seconds;
                maze->showScore();
            }
            return runtime::Value();
        }),
        0);

    VorTransitionableState::create();
}

bool MazeState::loadMap() {
    // The map's text is read here rather than by the tilemap from its id, so that a map that
    // cannot be loaded (no file, a pipe or a device in its place, cells that are no numbers) is
    // named with the reason, and the program goes on: the screen says so and Escape goes back.
    std::string why;
    try {
        if (const auto text = ExampleAssetLibrary::readText(MAP_ID, why)) {
            auto loaded = runtime::make<ExampleTilemap>();
            // Cell values: 1 floor, 2 wall. Cells from 1 on are drawn, cells from 2 on collide.
            const int32_t drawIndex = 1, collideIndex = 2;
            loaded->loadMapFromCSV(*text, runtime::Value(ExampleArt::tileSheet()),
                                   ExampleArt::TILE_SIZE, ExampleArt::TILE_SIZE, std::nullopt, 0,
                                   drawIndex, collideIndex);
            if (loaded->widthInTiles > 0 && loaded->heightInTiles > 0) map = loaded;
            else why = "it holds no cells";
        }
    } catch (const runtime::Exception& error) {
        why = error.text();
    }
    if (map) return true;
    problem = LoadProblem::show(*this, "The maze map", MAP_ID, why, "Escape goes back.");
    return false;
}

void MazeState::destroy() {
    if (clock) clock->cancel();
    if (fade) fade->cancel();
    if (pulse) pulse->cancel();
    clock = nullptr;
    fade = nullptr;
    pulse = nullptr;
    VorTransitionableState::destroy();
}

void MazeState::addGem(double x, double y) {
    auto gem = runtime::make<voruda::VorSprite>(x, y);
    gem->loadGraphic(runtime::Value(ExampleArt::gemSheet()), true, ExampleArt::GEM_SIZE,
                     ExampleArt::GEM_SIZE);
    gem->animation->add("shine", {0, 1}, 4, true);
    gem->animation->play("shine");
    gems->add(gem);
}

void MazeState::addEnemy(int32_t route) {
    const EnemyRoute& way = enemyRoutes()[static_cast<std::size_t>(route)];
    const double half = ExampleArt::ENEMY_SIZE / 2.0;
    auto enemy = runtime::make<voruda::VorSprite>(way.nodes[0].first - half,
                                                  way.nodes[0].second - half);
    enemy->loadGraphic(runtime::Value(ExampleArt::enemyPicture()));
    enemy->health = ENEMY_HEALTH;
    // The nodes are the points the enemy's centre passes through (the path's autoCenter).
    auto walk = runtime::make<VorPath>();
    for (const auto& [x, y] : way.nodes) walk->add(x, y);
    enemy->set_path(walk);  // the enemy's update steers its velocity while the path is active
    walk->start(nullptr, ENEMY_SPEED, way.mode);
    enemies->add(enemy);
}

void MazeState::shoot() {
    // Below the pool's maximum size recycle makes a member with the factory; a full pool hands
    // its members out in turn, the oldest first, whether or not it is still flying.
    auto bullet = std::dynamic_pointer_cast<voruda::VorSprite>(bullets->recycle(nullptr, [] {
        auto made = runtime::make<voruda::VorSprite>();
        made->makeGraphic(ExampleArt::BULLET_SIZE, ExampleArt::BULLET_SIZE,
                          voruda::util::VorColor(0xFFFFF4C0u));
        return made;
    }));
    if (!bullet) return;
    const double middle = (ExampleArt::PLAYER_SIZE - ExampleArt::BULLET_SIZE) / 2.0;
    bullet->reset(player->x + middle, player->y + middle);  // alive again, at rest
    bullet->velocity->set(aimX * BULLET_SPEED, aimY * BULLET_SPEED);
}

void MazeState::update(double elapsed) {
    if (!map) {  // no map could be loaded: the screen says why, and Escape goes back
        VorTransitionableState::update(elapsed);
        if (VorG::keys->anyJustPressed({{VorKey::ESCAPE}}))
            VorG::switchState(runtime::make<SettingsState>());
        return;
    }
    auto keys = VorG::keys;
    auto pad = VorG::gamepads ? VorG::gamepads->getFirstActiveGamepad() : nullptr;
    const bool left = keys->anyPressed({{VorKey::LEFT}}) || (pad && pad->pressed->get_DPAD_LEFT());
    const bool right =
        keys->anyPressed({{VorKey::RIGHT}}) || (pad && pad->pressed->get_DPAD_RIGHT());
    const bool up = keys->anyPressed({{VorKey::UP}}) || (pad && pad->pressed->get_DPAD_UP());
    const bool down = keys->anyPressed({{VorKey::DOWN}}) || (pad && pad->pressed->get_DPAD_DOWN());
    player->velocity->set((int(right) - int(left)) * speed, (int(down) - int(up)) * speed);
    if (left || right || up || down) {
        aimX = int(right) - int(left);
        aimY = int(down) - int(up);
    }
    if (keys->anyJustPressed({{VorKey::SPACE}})) shoot();
    if (VorG::mouse->get_justPressed())
        VorG::camera->flash(static_cast<int32_t>(0xFFFFFFFFu), 0.25);

    VorTransitionableState::update(elapsed);  // moves the player by its velocity
    VorG::collide(player, map);               // and pushes it back out of the walls
    VorG::overlap(player, gems,
                  [this](const runtime::Ref<voruda::VorObject>& who,
                         const runtime::Ref<voruda::VorObject>& gem) { onGem(who, gem); });
    // A bullet stops at a wall.
    VorG::collide(bullets, map);
    bullets->forEachAlive([](const voruda::group::VorGroup::Member& member) {
        auto bullet = std::static_pointer_cast<voruda::VorObject>(member);
        if (bullet->isTouching(voruda::VorObject::ANY)) bullet->kill();
    });
    VorG::overlap(bullets, enemies,
                  [this](const runtime::Ref<voruda::VorObject>& bullet,
                         const runtime::Ref<voruda::VorObject>& enemy) { onHit(bullet, enemy); });

    if (keys->anyJustPressed({{VorKey::ESCAPE}})) VorG::switchState(runtime::make<SettingsState>());
    // The maze stops while the pause is open (persistentUpdate is false) and is still drawn
    // beneath it (persistentDraw).
    if (!subState && keys->anyJustPressed({{VorKey::P}}))
        openSubState(runtime::make<PauseSubState>());
}

void MazeState::onGem(const runtime::Ref<voruda::VorObject>&,
                      const runtime::Ref<voruda::VorObject>& gem) {
    gem->kill();
    ++collected;
    showScore();
    if (beep && VorG::sound) VorG::sound->play(runtime::Value("voruda/sounds/beep.ogg"));
}

void MazeState::onHit(const runtime::Ref<voruda::VorObject>& bullet,
                      const runtime::Ref<voruda::VorObject>& enemy) {
    // One overlap call may report a pair more than once (the quad tree keeps an object in every
    // quadrant it touches), and a bullet over two enemies is reported with each. The bullet dies
    // at its first report, and a dead bullet counts no more hits.
    if (!bullet->alive) return;
    bullet->kill();
    enemy->hurt(1);  // killed when its health reaches 0
    ++hits;
    showScore();
    // The score grows and shrinks back about its top-left corner (see showScore).
    score->scale->set(1.5, 1.5);
    auto normal = runtime::AnonObject::make();
    normal->set("x", runtime::Value(1.0));
    normal->set("y", runtime::Value(1.0));
    if (pulse) pulse->cancel();
    pulse = voruda::tweens::VorTween::tween(runtime::Value(score->scale), runtime::Value(normal),
                                            0.3);
}

void MazeState::showScore() {
    score->set_text(playerName + ": " + std::to_string(collected) + "/3 gems, " +
                    std::to_string(hits) + " hits, " + std::to_string(seconds) + " s");
    // A text of a new size centres its origin again when its picture is next made (at a draw or
    // a measure). Measured here, the picture is made now, and the origin set after it stays.
    score->get_width();
    score->origin->set(0, 0);
}

runtime::ClassInfo& MazeState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i(
            "examples.MazeState",
            &voruda::addons::transition::VorTransitionableState::staticClassInfo());
        runtime::ClassBuilder<MazeState>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace examples
