#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Resources.h"
#include "tests/support/TestDir.h"
#include "tests/voruda/ui/ButtonFixture.h"
#include "voruda/ui/VorButton.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::ui::VorButton;

namespace {

// What the headless stage shows of a game pixel (the game is drawn at twice its size).
uint32_t shown(const BitmapData& frame, int x, int y) { return frame.getPixel32(2 * x, 2 * y); }

struct Ink {
    int count = 0;
    int top = 1 << 20;
    int left = 1 << 20;
    // The strongest cover of the label's colour 0x333333 over the sheet, 0 … 1.
    double alpha = 0;
};

double coverOf(uint32_t seen, uint32_t under) {
    double moved = 0;
    double full = 0;
    for (int shift : {0, 8, 16}) {
        double u = (under >> shift) & 0xFF;
        moved += u - ((seen >> shift) & 0xFF);
        full += u - 0x33;
    }
    return full == 0 ? 0 : moved / full;
}

// The game pixels of the button's rectangle that differ between the picture with labels and the
// one without: the label's ink.
Ink inkOver(const BitmapData& frame, const BitmapData& bare, int bx, int by) {
    Ink ink;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            uint32_t seen = shown(frame, bx + x, by + y);
            uint32_t under = shown(bare, bx + x, by + y);
            if (seen == under) continue;
            ++ink.count;
            ink.top = std::min(ink.top, y);
            ink.left = std::min(ink.left, x);
            ink.alpha = std::max(ink.alpha, coverOf(seen, under));
        }
    return ink;
}

class VorButtonRenderTest : public testsupport::ButtonFixture {};

// Three text buttons held in NORMAL, HIGHLIGHT and PRESSED (inactive, so no step changes them),
// and a case button as the title menu makes it: a picture of its own and an empty label.
TEST_F(VorButtonRenderTest, TextButtonsInEachStatusAndACaseButton) {
    const int left[] = {20, 120, 220};
    std::vector<Ref<VorButton>> buttons;
    for (int s = 0; s < 3; ++s) {
        auto b = add(make<VorButton>(left[s], 20, std::string("Case")));
        if (s == VorButton::HIGHLIGHT) b->onOverHandler();
        if (s == VorButton::PRESSED) b->onDownHandler();
        b->updateStatusAnimation();
        b->set_x(b->x);  // the label takes the status's offset
        b->active = false;
        buttons.push_back(b);
    }
    auto caseButton = add(make<VorButton>(20, 60, std::string("")));
    caseButton->loadGraphic(Value("case.png"));
    pointer(400, 250);
    step();

    auto frame = headless->render();
    std::string dir = testsupport::makeTestDir("button-render");
    auto png = frame->encodePng();
    std::ofstream(dir + "/buttons.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

    // The same without the labels.
    for (const auto& b : buttons) b->label->visible = false;
    step();
    auto bare = headless->render();

    auto sheet = BitmapData::fromBytes(runtime::Resources::require("voruda/images/ui/button.png"));
    ASSERT_TRUE(sheet);
    Ink ink[3];
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // Each button shows its status's frame of the sheet (opaque inside its rim).
        for (const auto& [x, y] : {std::pair{3, 10}, std::pair{76, 4}, std::pair{40, 16}}) {
            ASSERT_EQ(sheet->getPixel32(x, s * 20 + y) >> 24, 0xFFu);
            EXPECT_EQ(shown(*bare, left[s] + x, 20 + y), sheet->getPixel32(x, s * 20 + y)) << x << "," << y;
        }
        ink[s] = inkOver(*frame, *bare, left[s], 20);
        EXPECT_GT(ink[s].count, 20);
    }
    // One offset for normal and highlighted, one pixel lower when pressed; the same text.
    EXPECT_EQ(ink[0].top, ink[1].top);
    EXPECT_EQ(ink[2].top, ink[0].top + 1);
    EXPECT_EQ(ink[0].left, ink[2].left);
    EXPECT_EQ(ink[0].count, ink[1].count);
    // Centred in the 80 pixels: "Case" is 24 pixels of advance.
    EXPECT_NEAR(ink[0].left, 80 / 2 - 12 - 1, 2);
    // The label's alpha: 0.8 normal, 1.0 highlighted, 0.5 pressed.
    EXPECT_NEAR(ink[0].alpha, 0.8, 0.02);
    EXPECT_NEAR(ink[1].alpha, 1.0, 0.02);
    EXPECT_NEAR(ink[2].alpha, 0.5, 0.02);

    // The case picture, whole, with nothing drawn over it.
    for (int y = 60; y < 100; y += 3)
        for (int x = 20; x < 140; x += 3)
            ASSERT_EQ(shown(*frame, x, y), testsupport::ButtonLibrary::kCase) << x << "," << y;
    EXPECT_NE(shown(*frame, 140, 60), testsupport::ButtonLibrary::kCase);
}

}  // namespace
