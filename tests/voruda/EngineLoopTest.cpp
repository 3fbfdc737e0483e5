#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorBasic.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/util/VorSignal0.h"

using runtime::make;
using runtime::Ref;
using voruda::VorCamera;
using voruda::VorG;

namespace {

// A square drawn straight through each of its cameras' draw stacks, at its world position minus
// the camera's scroll; it moves right by one world pixel per second.
struct Block : voruda::VorBasic {
    double x = 0, y = 0;
    Ref<voruda::graphics::frames::VorFrame> frame;
    std::vector<Ref<VorCamera>> views;
    void update(double elapsed) override { x += elapsed; }
    void draw() override {
        for (const auto& camera : views)
            camera->copyPixels(frame, platform::geom::Point(x - camera->scroll->x, y - camera->scroll->y));
    }
};

// A zoomed, a scrolled and a rotated camera side by side, each showing one red block.
class ThreeCameraState : public voruda::VorState {
    RUNTIME_CLASS(ThreeCameraState)

public:
    void create() override {
        // Frames refer to their graphic weakly; the state keeps it.
        graphic = make<voruda::graphics::VorGraphic>(
            std::string("block"), make<platform::display::BitmapData>(20, 20, true, 0xFFFF0000u));
        auto frame = make<voruda::graphics::frames::VorFrame>(graphic);
        frame->set_frame(voruda::math::VorRect::get(0, 0, 20, 20));

        zoomed = make<VorCamera>(0, 0, 160, 270, 2);
        VorG::cameras->reset(zoomed);
        scrolled = make<VorCamera>(160, 0, 160, 270, 1);
        scrolled->scroll->set(-20, 0);
        VorG::cameras->add(scrolled);
        rotated = make<VorCamera>(320, 0, 160, 160, 1);
        rotated->set_angle(90);
        VorG::cameras->add(rotated);

        const struct {
            double x, y;
            Ref<VorCamera> camera;
        } blocks[] = {{10, 10, zoomed}, {10, 10, scrolled}, {60, 20, rotated}};
        for (const auto& b : blocks) {
            auto block = make<Block>();
            block->x = b.x;
            block->y = b.y;
            block->frame = frame;
            block->views = {b.camera};
            add(block);
        }
    }

    Ref<voruda::graphics::VorGraphic> graphic;
    Ref<VorCamera> zoomed, scrolled, rotated;
};

runtime::ClassInfo& ThreeCameraState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("tests.ThreeCameraState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<ThreeCameraState>(i).constructor<>();
        return i;
    }();
    return info;
}

struct EngineLoopTest : testsupport::GameFixture {};

}  // namespace

TEST_F(EngineLoopTest, ThreeCamerasRenderTheirBlocksAfter120Steps) {
    game = make<voruda::VorGame>(480, 270, &ThreeCameraState::staticClassInfo(), 1.0, 60, 60, true, false);
    game->getTimer = [this] { return now; };
    platform::Lib::get_current()->addChild(game);
    ASSERT_EQ(VorG::cameras->list->size(), 3u);
    int32_t steps = 0;
    VorG::signals->postUpdate->add(runtime::Function::make([&steps](const runtime::Values&) {
        ++steps;
        return runtime::Value();
    }));
    for (int i = 0; i < 120; ++i) frame(i % 3 == 0 ? 16 : 17);
    EXPECT_EQ(steps, 120);

    // Two seconds at one world pixel per second: every block moved right by 2.
    auto pixels = headless->render();
    const struct {
        int32_t x, y;
        uint32_t rgb;
        const char* what;
    } samples[] = {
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
    };
    for (const auto& s : samples)
        EXPECT_EQ(pixels->getPixel(s.x, s.y), s.rgb) << s.what << " at " << s.x << "," << s.y;

    // The rotated camera turns its view a quarter turn clockwise about its centre, window
    // (800, 160): the block at camera 62..82 × 20..40 sits at (−36..4, −120..−80) from the
    // centre unrotated, and (x, y) → (−y, x) puts it at window 880..920 × 124..164. Its
    // unrotated place shows background.
    EXPECT_EQ(pixels->getPixel(2 * (320 + 72), 2 * 30), 0x000000u);
    EXPECT_EQ(pixels->getPixel(882, 126), 0xFF0000u);
    EXPECT_EQ(pixels->getPixel(918, 162), 0xFF0000u);
    EXPECT_EQ(pixels->getPixel(877, 140), 0x000000u);
    EXPECT_EQ(pixels->getPixel(900, 120), 0x000000u);
    int32_t red = 0;
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 640; x < 960; ++x) red += pixels->getPixel(x, y) == 0xFF0000u;
    EXPECT_NEAR(red, 40 * 40, 2 * 40 + 1);
}

