/*
 * Remembers the last rectangle asked for, then, when a window is current, gives it to SDL in whole
 * pixels for the input method.
 */
#include "platform/ui/TextInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/window/Window.h"
#include "runtime/Num.h"

namespace platform::ui {

namespace {

// NaN and the infinities become 0, as they have no integer to round to.
int textInputPixel(double v) { return std::isfinite(v) ? runtime::Num::roundInt(v) : 0; }

std::optional<geom::Rectangle>& textInputLastRect() {
    static std::optional<geom::Rectangle> rect;
    return rect;
}

}  // namespace

bool TextInput::setCandidateRect(const geom::Rectangle& rect) {
    textInputLastRect() = rect;
    if (!window::Window::current()) return false;
    SDL_Rect r{textInputPixel(rect.x), textInputPixel(rect.y), std::max(0, textInputPixel(rect.width)),
               std::max(0, textInputPixel(rect.height))};
    SDL_SetTextInputRect(&r);
    return true;
}

std::optional<geom::Rectangle> TextInput::lastCandidateRect() { return textInputLastRect(); }

void TextInput::reset() { textInputLastRect().reset(); }

}  // namespace platform::ui
