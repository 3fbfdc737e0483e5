/*
 * Makes the root sprite hold the game object, which is built from the configuration constants and
 * receives its first state as a class descriptor, not as an instance.
 */
#include "app/Main.h"

#include "game/DisclaimerState.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorGame.h"

namespace app {

runtime::ClassInfo& Main::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("app.Main", &platform::display::Sprite::staticClassInfo());
        runtime::ClassBuilder<Main>(i).constructor<>();
        return i;
    }();
    return info;
}

void Main::construct() {
    // The sprite base is constructed first, before a child is added.
    Sprite::construct();
    addChild(runtime::make<voruda::VorGame>(GAME_WIDTH, GAME_HEIGHT, &game::DisclaimerState::staticClassInfo(),
                                            ZOOM, UPDATE_FRAMERATE, DRAW_FRAMERATE, SKIP_SPLASH,
                                            START_FULLSCREEN));
}

}  // namespace app
