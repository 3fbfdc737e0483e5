#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TestDir.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/graphics/VorGraphic.h"

using runtime::make;
using runtime::Ref;
using voruda::addons::ui::VorUIButton;

namespace {

class VorUIButtonRenderTest : public testsupport::ToolkitButtonFixture {};

// A default toolkit button on the headless stage (game scale 2) shows the normal, highlight and
// pressed frames of its strip as the pointer moves over it and presses.
TEST_F(VorUIButtonRenderTest, TheSkinsFramesFollowThePointer) {
    auto b = add(make<VorUIButton>(100, 50, std::string("")));
    ASSERT_TRUE(b->graphic);
    const auto& strip = *b->graphic->bitmap;
    std::string dir = testsupport::makeTestDir("toolkit-button-render");
    struct Shot {
        const char* name;
        double px, py;
        bool press;
        int32_t frame;
    };
    int n = 0;
    for (const Shot& s : {Shot{"normal", 300, 200, false, 0}, Shot{"highlight", 120, 60, false, 1},
                          Shot{"pressed", 120, 60, true, 2}}) {
        SCOPED_TRACE(s.name);
        pointer(s.px, s.py);
        if (s.press) press(s.px, s.py);
        step();
        step();
        auto frame = headless->render();
        auto png = frame->encodePng();
        std::ofstream(dir + "/toolkit-button-" + std::to_string(n++) + "-" + s.name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Rim, corner and middle of the frame, at twice the game's size.
        for (const auto& [x, y] : {std::pair{1, 10}, std::pair{40, 1}, std::pair{40, 14}, std::pair{78, 18}}) {
            const uint32_t want = strip.getPixel32(x, s.frame * 20 + y);
            if ((want >> 24) != 0xFF) continue;
            EXPECT_EQ(frame->getPixel32((100 + x) * 2, (50 + y) * 2), want) << x << "," << y;
        }
    }
    // The three frames differ somewhere in the middle.
    EXPECT_NE(strip.getPixel32(40, 10), strip.getPixel32(40, 50));
    release(120, 60);
}

}  // namespace
