#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "tests/voruda/addons/ui/SmallWidgetsScene.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/util/VorColor.h"

namespace testsupport {

// In a 480 × 270 game over a slate background: a radio group at (20, 20) of "First", "Second"
// and "Third" with the second checked, and a list at (250, 60) of five 40 × 20 blocks in a
// 50-high window scrolled by one, so blocks 1 and 2 show with both arrows and their counts.
class RadioListSceneState : public voruda::VorState {
    RUNTIME_CLASS(RadioListSceneState)

public:
    static constexpr uint32_t kBackground = 0xFF304050u;
    static constexpr uint32_t kBlocks[5] = {0xFFC04040u, 0xFF40C040u, 0xFF4040C0u, 0xFFC0C040u, 0xFF40C0C0u};

    void create() override {
        using runtime::Value;
        set_bgColor(voruda::util::VorColor(kBackground));
        auto ids = runtime::Array::make({Value("a"), Value("b"), Value("c")});
        auto labels = runtime::Array::make({Value("First"), Value("Second"), Value("Third")});
        group = runtime::make<voruda::addons::ui::VorUIRadioGroup>(20, 20, ids, labels);
        group->set_selectedIndex(1);
        add(group);
        std::vector<runtime::Ref<voruda::VorSprite>> blocks;
        for (uint32_t c : kBlocks) {
            auto s = runtime::make<voruda::VorSprite>();
            s->makeGraphic(40, 20, voruda::util::VorColor(c));
            blocks.push_back(s);
        }
        list = runtime::make<voruda::addons::ui::VorUIList>(250, 60, blocks, 0, 50);
        list->set_scrollIndex(1);
        add(list);
    }

    runtime::Ref<voruda::addons::ui::VorUICheckBox> radio(int32_t i) const {
        return group->getRadios()->get(i).as<voruda::addons::ui::VorUICheckBox>();
    }

    runtime::Ref<voruda::addons::ui::VorUIRadioGroup> group;
    runtime::Ref<voruda::addons::ui::VorUIList> list;
};

inline runtime::ClassInfo& RadioListSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.RadioListSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<RadioListSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

// A place on the stage, the colour it must show, and what it is (the small widgets' record).
using RadioListScenePixel = SmallWidgetsScenePixel;

// Game pixels of the scene, sampled at the centre of their 2 × 2 stage pixels: each radio where
// its dot is opaque (the dot on the checked one, the bare ring over the background on the
// others) and the two blocks in the list's window.
inline std::vector<RadioListScenePixel> radioListScenePixels(const RadioListSceneState& state) {
    using S = RadioListSceneState;
    std::vector<RadioListScenePixel> pixels;
    auto at = [&pixels](double x, double y, uint32_t argb, const char* part) {
        pixels.push_back({2 * int(x) + 1, 2 * int(y) + 1, argb, part});
    };
    for (int32_t i = 0; i < 3; ++i) {
        auto radio = state.radio(i);
        const auto& ring = *radio->box->graphic->bitmap;
        const auto& dot = *radio->mark->graphic->bitmap;
        for (int y = 0; y < dot.get_height(); ++y)
            for (int x = 0; x < dot.get_width(); ++x) {
                const uint32_t d = dot.getPixel32(x, y);
                if ((d >> 24) != 0xFF) continue;
                const uint32_t bare = smallWidgetsOver(S::kBackground, ring.getPixel32(x, y));
                at(radio->x + x, radio->y + y, radio->checked ? d : bare, radio->checked ? "dot" : "radio without dot");
            }
    }
    // The window from the list's corner: block 1 above block 2, 40 × 20 each.
    for (int block = 0; block < 2; ++block)
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{20, 10}, std::pair{38, 18}})
            at(250 + x, 60 + 20 * block + y, S::kBlocks[1 + block], "block");
    return pixels;
}

}  // namespace testsupport
