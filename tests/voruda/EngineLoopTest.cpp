/*
 * Runs a whole game without a window: it puts a 480 × 270 game on the stage, steps it for 120
 * frames, then renders the stage and compares chosen pixels. The expected positions and colours
 * come from the support code of the three-camera state, which the window smoke test uses too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "assets/EmbeddedResources.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/ui/Mouse.h"
#include "runtime/Function.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ThreeCameraState.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/util/VorSignal0.h"

using runtime::make;
using voruda::VorG;

namespace {

struct EngineLoopTest : testsupport::GameFixture {};

}  // namespace

TEST_F(EngineLoopTest, ThreeCamerasRenderTheirBlocksAfter120Steps) {
    assets::registerEmbeddedResources();
    game = make<voruda::VorGame>(480, 270, &testsupport::ThreeCameraState::staticClassInfo(), 1.0, 60, 60, true,
                                 false);
    // The game reads its time from the fixture's now, not from the machine's clock, so the number
    // of steps doesn't depend on how fast the test runs.
    game->getTimer = [this] { return now; };
    platform::Lib::get_current()->addChild(game);
    ASSERT_EQ(VorG::cameras->list->size(), 3u);
    int32_t steps = 0;
    VorG::signals->postUpdate->add(runtime::Function::make([&steps](const runtime::Values&) {
        ++steps;
        return runtime::Value();
    }));
    headless->mouseMove(testsupport::kThreeCameraPointerX, testsupport::kThreeCameraPointerY);
    // The periods 16, 17, 17 add up to 50 ms per three frames, so 120 frames last 2000 ms, which
    // at 60 steps a second gives the 120 steps expected below.
    for (int i = 0; i < 120; ++i) frame(i % 3 == 0 ? 16 : 17);
    EXPECT_EQ(steps, 120);
    EXPECT_FALSE(platform::ui::Mouse::visible());

    auto pixels = headless->render();
    for (const auto& p : testsupport::threeCameraPixels())
        EXPECT_EQ(pixels->getPixel(p.x, p.y), p.rgb) << p.what << " at " << p.x << "," << p.y;

    // Only the block's 40 × 40 window pixels are red inside the rotated camera's square.
    int32_t red = 0;
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 640; x < 960; ++x) red += pixels->getPixel(x, y) == 0xFF0000u;
    // Between 1519 and 1681 pixels pass: the edges of a turned square cut through pixels, so the
    // count can't be held to exactly 1600.
    EXPECT_NEAR(red, 40 * 40, 2 * 40 + 1);
    // VORUDA_TEST_SNAPSHOT=file.png keeps the picture, to look at.
    if (const char* snapshot = std::getenv("VORUDA_TEST_SNAPSHOT")) {
        auto png = platform::display::PngCodec::encode(pixels->get_width(), pixels->get_height(), pixels->pixelData());
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file.
        std::ofstream(snapshot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                        static_cast<std::streamsize>(png.size()));
    }
    for (const auto& p : testsupport::threeCameraCursorPixels())
        EXPECT_TRUE(testsupport::cursorPixelMatches(pixels->getPixel(p.x, p.y), p.dark))
            << p.what << " at " << p.x << "," << p.y << ": " << std::hex << pixels->getPixel(p.x, p.y);
}
