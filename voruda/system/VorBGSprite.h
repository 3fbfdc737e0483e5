#pragma once

#include "voruda/VorSprite.h"

namespace voruda::system {

// The background of a sub-state under tile rendering: a sprite owning its own 1 × 1 graphic
// (key "bg_graphic_…") whose one pixel, stretched over the whole view of every visible,
// existing camera, paints that camera with the pixel's colour and alpha. Its owner writes the
// colour into the pixel and decides when to draw it.
class VorBGSprite : public VorSprite {
    RUNTIME_CLASS(VorBGSprite)

public:
    void construct();

    // The sprite's position, offset, origin, scale, angle, flips, scroll factor and visibility
    // play no part; no on-screen test is made.
    void draw() override;
};

}  // namespace voruda::system
