#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Sprite.h"
#include "runtime/Ref.h"

namespace platform::display {
class Bitmap;
}

namespace voruda::system::ui {

// The volume tray: a dark strip with "VOLUME" and ten bars, drawn by the display list at twice
// its size. It appears at the top centre whenever the master volume or mute changes, beeps,
// stays a second, slides up out of sight and then saves the volume and mute.
class VorSoundTray : public platform::display::Sprite {
    RUNTIME_CLASS(VorSoundTray)

public:
    void construct();

    // Counts down, then rises by twice the game's height per second; once out of sight it hides
    // and saves "mute" and "volume". An unbound save slot is left alone, and a save that fails
    // is reported on the trace; the tray hides either way.
    void update(double elapsedMS);
    void show(bool silent = false);
    void screenCenter();
    // Saves at once what the tray would save once out of sight, when it shows a change it has
    // not saved yet (the program is ending).
    void saveIfChanged();

    bool active = false;
    double _timer = 0;
    std::vector<runtime::Ref<platform::display::Bitmap>> _bars;
    int32_t _width = 80;
    double _defaultScale = 2.0;
    // A change has been shown and not saved yet.
    bool _unsaved = false;

private:
    void save();
};

}  // namespace voruda::system::ui
