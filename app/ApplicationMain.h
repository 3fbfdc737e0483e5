#pragma once

#include <cstdint>

#include "platform/Lib.h"
#include "runtime/Ref.h"

namespace platform::display {
class Sprite;
}

namespace app {

// The program's main routine and its fixed settings. `main` hands the platform the package
// information, then opens the window, which calls `onReady` once it and its stage exist and
// returns when the window closes. Never instantiated.
class ApplicationMain {
public:
    // The package information, in the order the platform takes it. The save store's folder is
    // named by the company and the file name.
    static constexpr const char* COMPANY = "Brelloc";
    static constexpr const char* FILE = "Quillfen";
    static constexpr const char* PACKAGE_ID = "com.brelloc.quillfen";
    static constexpr const char* VERSION = "0.0.1";

    // The window settings, in the order the platform takes them.
    static constexpr int32_t WINDOW_WIDTH = 960;
    static constexpr int32_t WINDOW_HEIGHT = 540;
    static constexpr double FRAME_RATE = 60.0;
    static constexpr uint32_t BACKGROUND = 0xD2DBB5;
    static constexpr int32_t WINDOW_FLAGS = platform::Lib::FULLSCREEN | platform::Lib::RESIZABLE |
                                            platform::Lib::HARDWARE | platform::Lib::VSYNC |
                                            platform::Lib::ALLOW_SHADERS;
    static constexpr const char* TITLE = "Quillfen";

    // Kept for the program's layout; nothing sets or reads them.
    static runtime::Ref<platform::display::Sprite> barA;
    static runtime::Ref<platform::display::Sprite> barB;
    static runtime::Ref<platform::display::Sprite> container;
    static int32_t forceWidth;
    static int32_t forceHeight;

    static void main();

    // The window-ready callback, on the stage of the platform's root sprite (`Lib::current`):
    //   1. the stage aligned top-left and left unscaled (the engine scales the game itself);
    //   2. the root given loader information without an address;
    //   3. the executable's folder made the working directory, so the manifest and the
    //      game's files are found from wherever the program was started; a failure is ignored
    //      and the program goes on in the folder it inherited;
    //   4. the program's asset library registered as "default";
    //   5. a static "main" of `Main`, when it has one, called instead of the rest;
    //   6. otherwise a `DocumentClass` made by class and added to the root, which creates the
    //      game object's first screen.
    static void onReady();

    // The unused statics back to null and 0, for test fixtures.
    static void reset();
};

}  // namespace app
