#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "tests/voruda/addons/ui/CursorFixture.h"
#include "voruda/VorState.h"
#include "voruda/addons/display/VorGridOverlay.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/graphics/VorGraphic.h"

namespace testsupport {

// In a 480 × 270 game over a slate background: a toolkit button at (100, 60) with a focus
// cursor's finger left of it, a 20 × 10 block at the left screen edge (0, 140) with a second
// cursor's finger mirrored on its right, and a grid of 30 × 20 cells over 120 × 60 at (300, 60).
class CursorSceneState : public voruda::VorState {
    RUNTIME_CLASS(CursorSceneState)

public:
    static constexpr uint32_t kBackground = 0xFF304050u;
    static constexpr uint32_t kBlock = 0xFF80C0FFu;
    static constexpr uint32_t kGrid1 = 0xFFE7E6E6u, kGrid2 = 0xFFD9D5D5u;

    void create() override {
        set_bgColor(voruda::util::VorColor(kBackground));
        button = runtime::make<voruda::addons::ui::VorUIButton>(100, 60, std::string("Go"));
        add(button);
        edge = CursorTestWidget::at(0, 140, 20, 10, kBlock);
        add(edge);
        grid = voruda::addons::display::VorGridOverlay::create(30, 20, 120, 60);
        grid->set_x(300);
        grid->set_y(60);
        add(grid);
        for (const auto& [cursor, widget] :
             {std::pair{&beside, voruda::addons::ui::VorUICursor::WidgetRef(button)},
              std::pair{&mirrored, voruda::addons::ui::VorUICursor::WidgetRef(edge)}}) {
            *cursor = runtime::make<voruda::addons::ui::VorUICursor>();
            (*cursor)->addWidget(widget);
            (*cursor)->findVisibleLocation(0);
            add(*cursor);
        }
    }

    runtime::Ref<voruda::addons::ui::VorUIButton> button;
    runtime::Ref<CursorTestWidget> edge;
    runtime::Ref<voruda::VorSprite> grid;
    runtime::Ref<voruda::addons::ui::VorUICursor> beside, mirrored;
};

inline runtime::ClassInfo& CursorSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.CursorSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<CursorSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

// A place on the stage, the colour it must show, and what it is.
struct CursorScenePixel {
    int x, y;
    uint32_t argb;
    const char* part;
};

// Game pixels of the scene at the centre of their 2 × 2 stage pixels: every opaque pixel of
// both fingers (the second one mirrored), the background just outside the fingers, the edge
// block, and three pixels of every grid cell.
inline std::vector<CursorScenePixel> cursorScenePixels(const CursorSceneState& state) {
    using S = CursorSceneState;
    std::vector<CursorScenePixel> pixels;
    auto at = [&pixels](double x, double y, uint32_t argb, const char* part) {
        pixels.push_back({2 * int(x) + 1, 2 * int(y) + 1, argb, part});
    };
    for (const auto* cursor : {state.beside.get(), state.mirrored.get()}) {
        const auto& finger = *cursor->graphic->bitmap;
        const int w = finger.get_width();
        for (int y = 0; y < finger.get_height(); ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = finger.getPixel32(x, y);
                if ((p >> 24) != 0xFF) continue;
                const int shown = cursor->flipX ? w - 1 - x : x;
                at(cursor->x + shown, cursor->y + y, p,
                   cursor->flipX ? "mirrored finger" : "finger");
            }
    }
    at(state.beside->x - 1, state.beside->y + 8, S::kBackground, "left of the finger");
    at(state.mirrored->x + 16, state.mirrored->y + 8, S::kBackground,
       "right of the mirrored finger");
    for (int x = 0; x < 20; x += 6) at(x, 144, S::kBlock, "edge block");
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            for (int d : {0, 9, 19})
                at(300 + 30 * col + d, 60 + 20 * row + d % 20,
                   (col + row) % 2 == 0 ? S::kGrid1 : S::kGrid2, "grid cell");
    return pixels;
}

}  // namespace testsupport
