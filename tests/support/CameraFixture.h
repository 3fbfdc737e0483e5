#pragma once

#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/graphics/tile/VorDrawStack.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"

namespace testsupport {

// Fresh services for a 480 × 270 game at zoom 1 and 60 steps per second, with empty draw-stack
// free lists and the given game scale, as camera tests need it before any camera is made.
inline void startCameraGame(double scaleX, double scaleY, bool renderTile) {
    using voruda::VorG;
    VorG::initStatics();
    VorG::width = 480;
    VorG::height = 270;
    VorG::updateFramerate = 60;
    VorG::initialZoom = 1;
    VorG::renderTile = renderTile;
    voruda::VorCamera::defaultZoom = 1;
    voruda::graphics::tile::VorDrawStack::resetStorage();
    VorG::scaleMode->scale->set(scaleX, scaleY);
}

inline void endCameraGame() {
    voruda::graphics::tile::VorDrawStack::resetStorage();
    voruda::VorG::initStatics();
}

// A callback that counts its calls.
inline runtime::Ref<runtime::Function> countingCallback(int& calls) {
    return runtime::Function::make([&calls](const runtime::Values&) {
        ++calls;
        return runtime::Value();
    });
}

}  // namespace testsupport
