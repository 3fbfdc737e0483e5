#include "examples/MazeState.h"

#include "examples/ExampleArt.h"
#include "examples/PauseSubState.h"
#include "examples/SettingsState.h"
#include "platform/display/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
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

namespace examples {

using voruda::VorG;
using voruda::input::keyboard::VorKey;

void MazeState::construct() {
    VorTransitionableState::construct();
}

void MazeState::create() {
    set_bgColor(voruda::util::VorColor(0xFF1C2420u));

    map = runtime::make<ExampleTilemap>();
    // Cell values: 1 floor, 2 wall. Cells from 1 on are drawn, cells from 2 on collide.
    const int32_t drawIndex = 1, collideIndex = 2;
    map->loadMapFromCSV("assets/maps/maze.csv", runtime::Value(ExampleArt::tileSheet()),
                        ExampleArt::TILE_SIZE, ExampleArt::TILE_SIZE, std::nullopt, 0, drawIndex,
                        collideIndex);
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

    VorG::camera->follow(player, voruda::VorCameraFollowStyle::TOPDOWN);
    // The camera never shows past the map's edges; the last argument makes the map the world
    // that collisions are searched in.
    VorG::camera->setScrollBoundsRect(0, 0, map->get_width(), map->get_height(), true);

    score = runtime::make<voruda::text::VorText>(6, 4, 0, std::string(""), 8);
    score->scrollFactor->set(0, 0);  // fixed to the screen, not to the world
    add(score);
    showScore();

    hint = runtime::make<voruda::text::VorText>(
        0, 250, VorG::width, std::string("Arrow keys to walk, P to pause, Escape to leave"), 8);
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

void MazeState::destroy() {
    if (clock) clock->cancel();
    if (fade) fade->cancel();
    clock = nullptr;
    fade = nullptr;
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

void MazeState::update(double elapsed) {
    auto keys = VorG::keys;
    auto pad = VorG::gamepads ? VorG::gamepads->getFirstActiveGamepad() : nullptr;
    const bool left = keys->anyPressed({{VorKey::LEFT}}) || (pad && pad->pressed->get_DPAD_LEFT());
    const bool right =
        keys->anyPressed({{VorKey::RIGHT}}) || (pad && pad->pressed->get_DPAD_RIGHT());
    const bool up = keys->anyPressed({{VorKey::UP}}) || (pad && pad->pressed->get_DPAD_UP());
    const bool down = keys->anyPressed({{VorKey::DOWN}}) || (pad && pad->pressed->get_DPAD_DOWN());
    player->velocity->set((int(right) - int(left)) * speed, (int(down) - int(up)) * speed);
    if (VorG::mouse->get_justPressed())
        VorG::camera->flash(static_cast<int32_t>(0xFFFFFFFFu), 0.25);

    VorTransitionableState::update(elapsed);  // moves the player by its velocity
    VorG::collide(player, map);               // and pushes it back out of the walls
    VorG::overlap(player, gems,
                  [this](const runtime::Ref<voruda::VorObject>& who,
                         const runtime::Ref<voruda::VorObject>& gem) { onGem(who, gem); });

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

void MazeState::showScore() {
    score->set_text(playerName + ": " + std::to_string(collected) + "/3 gems, " +
                    std::to_string(seconds) + " s");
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
