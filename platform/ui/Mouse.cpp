/*
 * Records in one static flag whether the cursor should show, and passes it to SDL only while the
 * video subsystem is initialised.
 */
#include "platform/ui/Mouse.h"

#include <SDL.h>

namespace platform::ui {

namespace {

bool& shown() {
    static bool s = true;
    return s;
}

void apply() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(shown() ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

void Mouse::hide() {
    shown() = false;
    apply();
}

void Mouse::show() {
    shown() = true;
    apply();
}

bool Mouse::visible() { return shown(); }

void Mouse::reset() { show(); }

}  // namespace platform::ui
