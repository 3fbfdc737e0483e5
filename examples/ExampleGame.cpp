/*
 * Makes the engine's game object and adds it as a child of this sprite, passing the first screen
 * as class information rather than as a made object.
 */
#include "examples/ExampleGame.h"

#include "examples/SettingsState.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorGame.h"

namespace examples {

void ExampleGame::construct() {
    // The base is constructed first because addChild works on it.
    Sprite::construct();
    const double zoom = 1;
    const int32_t updateRate = 60, drawRate = 60;
    const bool skipSplash = true, startFullscreen = false;
    addChild(runtime::make<voruda::VorGame>(GAME_WIDTH, GAME_HEIGHT,
                                            &SettingsState::staticClassInfo(), zoom, updateRate,
                                            drawRate, skipSplash, startFullscreen));
}

runtime::ClassInfo& ExampleGame::staticClassInfo() {
    // The lambda registers the constructor once, before the first caller sees the information.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("examples.ExampleGame", &platform::display::Sprite::staticClassInfo());
        runtime::ClassBuilder<ExampleGame>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace examples
