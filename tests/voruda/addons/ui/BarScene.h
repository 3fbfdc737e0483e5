#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/BarStyle.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/ui/VorBar.h"

namespace testsupport {

// Progress bars at 30 % in a 480 × 270 game: left to right, right to left, bottom to top (a
// tall bar), inside out, one with a border, one with gradients, and a toolkit bar whose fill is
// a striped picture of 120 × 12 kept in the bitmap cache under kBarScenePicture.
class BarSceneState : public voruda::VorState {
    RUNTIME_CLASS(BarSceneState)

public:
    static constexpr const char* kBarScenePicture = "bar-scene-stripes";

    // Where a bar stands and which pixels of its fill axis show the fill.
    struct Placed {
        runtime::Ref<voruda::ui::VorBar> bar;
        int x, y;
        bool horizontal;
        int first, last;
    };

    void create() override {
        using voruda::ui::VorBar;
        using D = voruda::ui::VorBarFillDirection;
        put(runtime::make<VorBar>(20, 20, D::LEFT_TO_RIGHT), 20, 20, true, 0, 29);
        put(runtime::make<VorBar>(20, 40, D::RIGHT_TO_LEFT), 20, 40, true, 70, 99);
        put(runtime::make<VorBar>(140, 20, D::BOTTOM_TO_TOP, 10, 60), 140, 20, false, 42, 59);
        put(runtime::make<VorBar>(20, 60, D::HORIZONTAL_INSIDE_OUT), 20, 60, true, 35, 64);
        put(runtime::make<VorBar>(20, 80, D::LEFT_TO_RIGHT, 100, 10, runtime::Value(), "", 0, 100, true), 20, 80, true,
            0, 29);
        auto gradient = runtime::make<VorBar>(20, 100);
        gradient->createGradientBar({voruda::util::VorColor(0xFF808080u), voruda::util::VorColor(0xFF202020u)},
                                    {voruda::util::VorColor(0xFFFF0000u), voruda::util::VorColor(0xFF0000FFu)});
        put(gradient, 20, 100, true, 0, 29);

        auto stripes = runtime::make<platform::display::BitmapData>(120, 12, true, 0xFFFFCC00u);
        for (int x = 0; x < 120; x += 8) stripes->fillRect(platform::geom::Rectangle(x, 0, 4, 12), 0xFF0066FFu);
        voruda::VorG::bitmap->add(runtime::Value(stripes), false, std::string(kBarScenePicture));
        auto toolkit = runtime::make<voruda::addons::ui::VorUIBar>(20, 120, D::LEFT_TO_RIGHT, 120, 12);
        auto style = runtime::make<voruda::addons::ui::BarStyle>();
        style->emptyColor = voruda::util::VorColor(0xFF303030u);
        style->emptyImgSrc = "";
        style->filledImgSrc = kBarScenePicture;
        toolkit->set_style(style);
        put(toolkit, 20, 120, true, 0, 35);
    }

    std::vector<Placed> bars;

private:
    void put(const runtime::Ref<voruda::ui::VorBar>& bar, int x, int y, bool horizontal, int first, int last) {
        bar->set_value(30);
        add(bar);
        bars.push_back({bar, x, y, horizontal, first, last});
    }
};

inline runtime::ClassInfo& BarSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.BarSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<BarSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

// A place on the stage and the colour it must show.
struct BarScenePixel {
    int x, y;
    uint32_t argb;
};

// Every second game pixel of every bar, sampled at the centre of its 2 × 2 stage pixels (the
// 480 × 270 game fills the 960 × 540 stage at scale 2): the filled image where the fill shows,
// the empty image elsewhere, each read from the bar's own cached image at the same place.
inline std::vector<BarScenePixel> barScenePixels(const BarSceneState& state) {
    std::vector<BarScenePixel> pixels;
    for (const auto& p : state.bars) {
        auto empty = p.bar->frames->get_parent()->bitmap;
        auto filled = p.bar->frontFrames->get_parent()->bitmap;
        for (int y = 0; y < p.bar->barHeight; y += 1)
            for (int x = 0; x < p.bar->barWidth; x += 2) {
                const int along = p.horizontal ? x : y;
                const bool inFill = along >= p.first && along <= p.last;
                pixels.push_back({2 * (p.x + x) + 1, 2 * (p.y + y) + 1,
                                  (inFill ? filled : empty)->getPixel32(x, y)});
            }
    }
    return pixels;
}

}  // namespace testsupport
