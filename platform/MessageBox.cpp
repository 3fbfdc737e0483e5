#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

bool MessageBox::showError(const std::string& title, const std::string& text) {
    // Without a display server SDL cannot open a box; asking it would only fail later.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace platform
