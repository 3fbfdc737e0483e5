#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/LineAxis.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUILine.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/VorUITileTest.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/group/VorTypedSpriteGroup.h"

namespace testsupport {

// In a 480 × 270 game over a slate background: an unchecked check box at (20, 20) and a checked
// one at (20, 50), a red horizontal line (100 × 3) at (150, 20) and a green vertical one (4 × 60)
// at (150, 40), a tile test of 10-pixel tiles in 4 × 3 at (280, 20), and a 100 × 40 sprite button
// at (20, 150) whose group label holds a yellow 20 × 10 and a cyan 8 × 24 block.
class SmallWidgetsSceneState : public voruda::VorState {
    RUNTIME_CLASS(SmallWidgetsSceneState)

public:
    static constexpr uint32_t kBackground = 0xFF304050u;
    static constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;
    static constexpr uint32_t kTile1 = 0xFF202080u, kTile2 = 0xFFC0C0F0u;
    static constexpr uint32_t kYellow = 0xFFFFFF00u, kCyan = 0xFF00FFFFu;

    void create() override {
        using voruda::addons::ui::VorUIAssets;
        using voruda::util::VorColor;
        set_bgColor(VorColor(kBackground));
        const runtime::Value box(VorUIAssets::IMG_CHECK_BOX), mark(VorUIAssets::IMG_CHECK_MARK);
        unchecked = runtime::make<voruda::addons::ui::VorUICheckBox>(20, 20, box, mark, std::string("Off"));
        add(unchecked);
        checked = runtime::make<voruda::addons::ui::VorUICheckBox>(20, 50, box, mark, std::string("On"));
        checked->set_checked(true);
        add(checked);
        using voruda::addons::ui::LineAxis;
        horizontal = runtime::make<voruda::addons::ui::VorUILine>(150, 20, LineAxis::HORIZONTAL, 100, 3, VorColor(kRed));
        add(horizontal);
        vertical = runtime::make<voruda::addons::ui::VorUILine>(150, 40, LineAxis::VERTICAL, 60, 4, VorColor(kGreen));
        add(vertical);
        tiles = runtime::make<voruda::addons::ui::VorUITileTest>(280, 20, 10, 10, 4, 3, VorColor(kTile1), VorColor(kTile2));
        add(tiles);
        auto label = runtime::make<voruda::group::VorTypedSpriteGroup>();
        yellow = runtime::make<voruda::VorSprite>();
        yellow->makeGraphic(20, 10, VorColor(kYellow));
        label->add(yellow);
        cyan = runtime::make<voruda::VorSprite>();
        cyan->makeGraphic(8, 24, VorColor(kCyan));
        label->add(cyan);
        spriteButton = runtime::make<voruda::addons::ui::VorUISpriteButton>(20, 150, label);
        spriteButton->resize(100, 40);
        add(spriteButton);
    }

    runtime::Ref<voruda::addons::ui::VorUICheckBox> unchecked, checked;
    runtime::Ref<voruda::addons::ui::VorUILine> horizontal, vertical;
    runtime::Ref<voruda::addons::ui::VorUITileTest> tiles;
    runtime::Ref<voruda::addons::ui::VorUISpriteButton> spriteButton;
    runtime::Ref<voruda::VorSprite> yellow, cyan;
};

inline runtime::ClassInfo& SmallWidgetsSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.SmallWidgetsSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<SmallWidgetsSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

// A place on the stage, the colour it must show, and what it is.
struct SmallWidgetsScenePixel {
    int x, y;
    uint32_t argb;
    const char* part;
};

// A colour drawn over an opaque one.
inline uint32_t smallWidgetsOver(uint32_t under, uint32_t argb) {
    const uint32_t a = argb >> 24;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t top = (argb >> shift) & 0xFF, bottom = (under >> shift) & 0xFF;
        out |= ((top * a + bottom * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// Game pixels of the scene, sampled at the centre of their 2 × 2 stage pixels: both lines and
// the background beside them, every tile, the check boxes' box and mark where the mark is
// opaque, the label's blocks and the button's skin beside them.
inline std::vector<SmallWidgetsScenePixel> smallWidgetsScenePixels(const SmallWidgetsSceneState& state) {
    using S = SmallWidgetsSceneState;
    std::vector<SmallWidgetsScenePixel> pixels;
    auto at = [&pixels](double x, double y, uint32_t argb, const char* part) {
        pixels.push_back({2 * int(x) + 1, 2 * int(y) + 1, argb, part});
    };
    for (int x = 0; x < 100; x += 9) {
        for (int y = 0; y < 3; ++y) at(150 + x, 20 + y, S::kRed, "horizontal line");
        at(150 + x, 23, S::kBackground, "below the horizontal line");
    }
    for (int y = 0; y < 60; y += 7) {
        for (int x = 0; x < 4; ++x) at(150 + x, 40 + y, S::kGreen, "vertical line");
        at(154, 40 + y, S::kBackground, "beside the vertical line");
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            for (int d : {0, 5, 9}) at(280 + 10 * col + d, 20 + 10 * row + d, (col + row) % 2 == 0 ? S::kTile2 : S::kTile1, "tile");
    at(320, 25, S::kBackground, "right of the tiles");
    for (const auto* box : {state.unchecked.get(), state.checked.get()}) {
        const auto& boxPixels = *box->box->graphic->bitmap;
        const auto& markPixels = *box->mark->graphic->bitmap;
        for (int y = 0; y < markPixels.get_height(); ++y)
            for (int x = 0; x < markPixels.get_width(); ++x) {
                const uint32_t m = markPixels.getPixel32(x, y);
                if ((m >> 24) != 0xFF) continue;
                const uint32_t under = smallWidgetsOver(S::kBackground, boxPixels.getPixel32(x, y));
                at(box->x + x, box->y + y, box->checked ? m : under, box->checked ? "mark" : "box without mark");
            }
    }
    const double bx = state.spriteButton->x, by = state.spriteButton->y;
    // The label's 20 × 24 box centred on the button: from (60, 158).
    for (const auto& [x, y] : {std::pair{61, 166}, std::pair{78, 173}, std::pair{63, 170}})
        at(x, y, S::kYellow, "yellow block");
    for (const auto& [x, y] : {std::pair{67, 159}, std::pair{72, 180}, std::pair{70, 170}})
        at(x, y, S::kCyan, "cyan block");
    const auto& skin = *state.spriteButton->graphic->bitmap;
    for (const auto& [x, y] : {std::pair{20, 20}, std::pair{90, 10}, std::pair{10, 30}})
        at(bx + x, by + y, smallWidgetsOver(S::kBackground, skin.getPixel32(x, y)), "button skin");
    return pixels;
}

// How many pixels of a check box's text show its white.
inline int smallWidgetsTextPixels(const platform::display::BitmapData& frame,
                                  const voruda::addons::ui::VorUICheckBox& box) {
    const auto& label = *box.button->label;
    const int left = int(label.x - label.offset->x), top = int(label.y);
    int white = 0;
    for (int y = top; y < top + int(label.get_height()); ++y)
        for (int x = left; x < left + int(label.get_width()); ++x)
            white += frame.getPixel32(2 * x + 1, 2 * y + 1) == 0xFFFFFFFFu;
    return white;
}

}  // namespace testsupport
