#pragma once

#include <string>

#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"

namespace game {

// The game's pictures by path. An image missing from the game's files is named in a warning on
// the trace output and the sprite goes on without it (a box keeps its size but shows nothing),
// so a screen still builds; so does a box whose file is listed but does not load, which the
// asset library names.
class Sprites {
public:
    // A sprite at (x, y) showing the image.
    static runtime::Ref<voruda::VorSprite> image(double x, double y, const std::string& path);
    // A w × h box of "assets/images/dialogbox.png": slice grid 10,10,20,20, edges and middle
    // tiled both ways, no smoothing.
    static runtime::Ref<voruda::addons::ui::VorUI9SliceSprite> box(double x, double y, double w, double h);

private:
    static bool present(const std::string& path);
};

}  // namespace game
