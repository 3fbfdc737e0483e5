#pragma once

#include <string>

namespace examples {

// The example program's start: the classes reached by name and the engine's static values
// (run), the window (main), and what happens once the window's stage exists (onReady): the
// stage set up, the asset library registered and the document root added, which makes the game
// object. The screen transitions are made by the first settings screen, once the game exists.
class ExampleStartUp {
public:
    static constexpr int WINDOW_WIDTH = 960;
    static constexpr int WINDOW_HEIGHT = 540;

    static void run();
    static void main();
    static void onReady();

    // The folder the asset library reads "assets/..." ids from; empty for the program's own
    // folder. Tests point it at the example's sources.
    static std::string assetRoot;
};

}  // namespace examples
