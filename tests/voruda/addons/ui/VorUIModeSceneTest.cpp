/*
 * Renders one scene before and after its state's apply() and compares single pixels of the two
 * pictures with expected colours. The fixture starts the state, runs three frames, then takes the
 * first picture from the headless renderer. The second picture is taken after apply() and one more
 * frame. One probe table serves both pictures, so each point is checked for its old and its new
 * colour.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/PngOutput.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/addons/ui/ModeScene.h"

namespace {

class VorUIModeSceneTest : public testsupport::GameFixture {
protected:
    // The stage pixel at the centre of a game pixel.
    uint32_t at(const runtime::Ref<platform::display::BitmapData>& pixels, int gx, int gy) {
        // The stage has two pixels per game pixel in each direction, so game pixel (70, 60) is
        // read at stage pixel (141, 121).
        return pixels->getPixel32(2 * gx + 1, 2 * gy + 1);
    }
    void snapshot(const runtime::Ref<platform::display::BitmapData>& pixels, const char* suffix) {
        // Writes nothing unless the variable is set. Its value is a path prefix: "out" gives
        // "out.before.png" and "out.after.png".
        if (const char* path = std::getenv("VORUDA_TEST_SNAPSHOT"))
            testsupport::writePng(*pixels, std::string(path) + suffix);
    }
};

TEST_F(VorUIModeSceneTest, AModeAndASendToFrontChangeTheRenderedPicture) {
    start(testsupport::ModeSceneState::staticClassInfo());
    for (int i = 0; i < 3; ++i) frame(17);
    auto* state = dynamic_cast<testsupport::ModeSceneState*>(game->_state.get());
    // The cast gives null when another state is current, so the test stops here before the pointer
    // is used.
    ASSERT_NE(state, nullptr);
    struct Probe {
        int x, y;
        uint32_t before, after;
    };
    const Probe probes[] = {
        {70, 60, 0xFFD02020u, 0xFFE0D020u},   // yellow under red, then in front
        {170, 115, 0xFF20C040u, 0xFF000000u}, // green, then hidden
        {120, 80, 0xFF20C040u, 0xFFD02020u},  // green over red, then red
        {170, 60, 0xFF000000u, 0xFFD02020u},  // red widened
        {250, 60, 0xFF000000u, 0xFF000000u},  // past the new width
        {330, 70, 0xFF000000u, 0xFF2040C0u},  // blue shown
    };
    auto before = headless->render();
    snapshot(before, ".before.png");
    for (const auto& p : probes)
        EXPECT_TRUE(testsupport::pixelNear(at(before, p.x, p.y), p.before)) << p.x << "," << p.y;

    state->apply();
    frame(17);
    auto after = headless->render();
    snapshot(after, ".after.png");
    for (const auto& p : probes)
        EXPECT_TRUE(testsupport::pixelNear(at(after, p.x, p.y), p.after)) << p.x << "," << p.y;
}

}  // namespace
