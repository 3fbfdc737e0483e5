#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "voruda/VorBasic.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

namespace testsupport {

// A square drawn straight through each of its cameras' draw stacks, at its world position minus
// the camera's scroll; it moves right by one world pixel per second.
struct CameraBlock : voruda::VorBasic {
    double x = 0, y = 0;
    runtime::Ref<voruda::graphics::frames::VorFrame> frame;
    std::vector<runtime::Ref<voruda::VorCamera>> views;
    void update(double elapsed) override { x += elapsed; }
    void draw() override {
        for (const auto& camera : views)
            camera->copyPixels(frame, platform::geom::Point(x - camera->scroll->x, y - camera->scroll->y));
    }
};

// A zoomed, a scrolled and a rotated camera side by side in a 480 × 270 game, each showing one
// red 20 × 20 block on black.
class ThreeCameraState : public voruda::VorState {
    RUNTIME_CLASS(ThreeCameraState)

public:
    void create() override {
        using voruda::VorCamera;
        // Frames refer to their graphic weakly; the state keeps it.
        graphic = runtime::make<voruda::graphics::VorGraphic>(
            std::string("block"), runtime::make<platform::display::BitmapData>(20, 20, true, 0xFFFF0000u));
        auto frame = runtime::make<voruda::graphics::frames::VorFrame>(graphic);
        frame->set_frame(voruda::math::VorRect::get(0, 0, 20, 20));

        zoomed = runtime::make<VorCamera>(0, 0, 160, 270, 2);
        voruda::VorG::cameras->reset(zoomed);
        scrolled = runtime::make<VorCamera>(160, 0, 160, 270, 1);
        scrolled->scroll->set(-20, 0);
        voruda::VorG::cameras->add(scrolled);
        rotated = runtime::make<VorCamera>(320, 0, 160, 160, 1);
        rotated->set_angle(90);
        voruda::VorG::cameras->add(rotated);

        const struct {
            double x, y;
            runtime::Ref<VorCamera> camera;
        } blocks[] = {{10, 10, zoomed}, {10, 10, scrolled}, {60, 20, rotated}};
        for (const auto& b : blocks) {
            auto block = runtime::make<CameraBlock>();
            block->x = b.x;
            block->y = b.y;
            block->frame = frame;
            block->views = {b.camera};
            add(block);
        }
    }

    runtime::Ref<voruda::graphics::VorGraphic> graphic;
    runtime::Ref<voruda::VorCamera> zoomed, scrolled, rotated;
};

inline runtime::ClassInfo& ThreeCameraState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.ThreeCameraState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<ThreeCameraState>(i).constructor<>();
        return i;
    }();
    return info;
}

struct StagePixel {
    int32_t x, y;
    uint32_t rgb;
    const char* what;
};

// Window pixels of the 960 × 540 stage (the game at scale 2) after 120 steps, two seconds at
// one world pixel per second: every block has moved right by 2.
inline std::vector<StagePixel> threeCameraPixels() {
    return {
        // Zoomed: made at zoom 2, so its initial zoom is 2 as well; its clip is 160 × 270 camera
        // pixels at 2 × 2 (640 × 1080 window pixels, the scrolled camera covering its right
        // half) and its canvas is unshifted at scale 4: world x 12..32 → window 48..128,
        // y 10..30 → 40..120.
        {50, 50, 0xFF0000, "zoomed block, near its left edge"},
        {126, 118, 0xFF0000, "zoomed block, near its far corner"},
        {44, 80, 0x000000, "zoomed background left of the block"},
        {132, 80, 0x000000, "zoomed background right of the block"},
        // Scrolled by -20: camera x 32..52 → window 320 + 64..104.
        {386, 30, 0xFF0000, "scrolled block"},
        {350, 30, 0x000000, "where the block would be without scroll"},
        // White stage colour below the 160-pixel-high rotated camera.
        {800, 400, 0xFFFFFF, "stage below the rotated camera"},
        // The rotated camera turns its view a quarter turn clockwise about its centre, window
        // (800, 160): the block at camera 62..82 × 20..40 sits at (−36..4, −120..−80) from the
        // centre unrotated, and (x, y) → (−y, x) puts it at window 880..920 × 124..164.
        {784, 60, 0x000000, "the rotated block's unrotated place"},
        {882, 126, 0xFF0000, "rotated block, one corner"},
        {918, 162, 0xFF0000, "rotated block, the opposite corner"},
        {877, 140, 0x000000, "left of the rotated block"},
        {900, 120, 0x000000, "above the rotated block"},
    };
}

// Where the scene's tests put the pointer: over the white stage below the rotated camera, so
// the mouse's drawn arrow (tip at the pointer, 24 × 32 window pixels) stands out.
inline constexpr double kThreeCameraPointerX = 700;
inline constexpr double kThreeCameraPointerY = 350;

struct CursorPixel {
    int32_t x, y;
    bool dark;
    const char* what;
};

// Window pixels of the arrow and around it, with the pointer at the place above.
inline std::vector<CursorPixel> threeCameraCursorPixels() {
    return {
        {702, 370, true, "the arrow's body below the tip"},
        {703, 362, true, "the arrow's body near its left edge"},
        {712, 375, true, "the arrow's body above the tail"},
        {698, 360, false, "left of the arrow"},
        {720, 355, false, "right of the arrow's diagonal edge"},
        {700, 348, false, "above the tip"},
    };
}

// Near black (the arrow's ink) or near white (the stage).
inline bool cursorPixelMatches(uint32_t rgb, bool dark) {
    uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return dark ? r < 0x60 && g < 0x60 && b < 0x60 : r > 0xF0 && g > 0xF0 && b > 0xF0;
}

}  // namespace testsupport
