/*
 * Reads and writes UTF-8 text through SDL while a window is current, and through one process-wide
 * string otherwise. The place is chosen afresh on every call.
 */
#include "platform/ui/Clipboard.h"

#include <SDL.h>

#include "platform/window/Window.h"
#include "runtime/Str.h"

namespace platform::ui {

namespace {

std::string& clipboardMemory() {
    static std::string text;
    return text;
}

}  // namespace

std::string Clipboard::getText() {
    if (!window::Window::current()) return clipboardMemory();
    char* text = SDL_GetClipboardText();
    // SDL hands over its own buffer, so it is copied before SDL_free.
    if (!text) return {};
    std::string out = runtime::Str::valid(text);
    SDL_free(text);
    return out;
}

void Clipboard::setText(const std::string& text) {
    std::string valid = runtime::Str::valid(text);
    if (!window::Window::current()) {
        clipboardMemory() = std::move(valid);
        return;
    }
    SDL_SetClipboardText(valid.c_str());
}

bool Clipboard::hasText() {
    if (!window::Window::current()) return !clipboardMemory().empty();
    return SDL_HasClipboardText() == SDL_TRUE;
}

void Clipboard::reset() { clipboardMemory().clear(); }

}  // namespace platform::ui
