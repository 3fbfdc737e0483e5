#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "tests/voruda/addons/ui/SmallWidgetsScene.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/StrNameLabel.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/math/VorRect.h"

namespace testsupport {

// In a 480 × 270 game over a slate background: a tab menu at (20, 30) of the tabs "one",
// "three" and "two" (sorted by name) stretched over a 200 × 140 panel, "two" selected, each page a block
// of its own colour; and two open drop-downs of three items, at (260, 30) opening downwards and
// at (260, 240) opening upwards (240 + 60 passes the game's height), the second item of each
// chosen.
class MenuSceneState : public voruda::VorState {
    RUNTIME_CLASS(MenuSceneState)

public:
    static constexpr uint32_t kBackground = 0xFF304050u;
    static constexpr uint32_t kPages[3] = {0xFFC04040u, 0xFF40C040u, 0xFF4040C0u};

    void create() override {
        using voruda::addons::ui::StrNameLabel;
        using voruda::addons::ui::VorUIDropDownMenu;
        set_bgColor(voruda::util::VorColor(kBackground));
        auto names = runtime::Array::make();
        for (const char* n : {"one", "two", "three"})
            names->push(runtime::Value(std::static_pointer_cast<runtime::Object>(runtime::make<StrNameLabel>(n, n))));
        tabs = runtime::make<voruda::addons::ui::VorUITabMenu>(nullptr, std::nullopt, names, nullptr, true);
        tabs->resize(200, 160);
        for (int i = 0; i < 3; ++i) {
            auto page = runtime::make<voruda::addons::ui::VorUIGroup>(0, 0);
            page->name = i == 0 ? "one" : i == 1 ? "three" : "two";
            auto block = runtime::make<voruda::VorSprite>(20, 20);
            block->makeGraphic(60, 30, voruda::util::VorColor(kPages[i]));
            page->add(block);
            blocks.push_back(block);
            tabs->addGroup(page);
        }
        tabs->showTabId("two");
        tabs->set_x(20);
        tabs->set_y(30);
        add(tabs);
        auto items = VorUIDropDownMenu::makeStrIdLabelArray({"Apple", "Banana", "Cherry"});
        down = runtime::make<VorUIDropDownMenu>(260, 30, items);
        up = runtime::make<VorUIDropDownMenu>(260, 240, items);
        for (const auto& menu : {down, up}) {
            menu->set_selectedId(std::string("Banana"));
            add(menu);
            menu->showList(true);
        }
    }

    runtime::Ref<voruda::addons::ui::VorUITabMenu> tabs;
    runtime::Ref<voruda::addons::ui::VorUIDropDownMenu> down, up;
    std::vector<runtime::Ref<voruda::VorSprite>> blocks;
};

inline runtime::ClassInfo& MenuSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.MenuSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<MenuSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

using MenuScenePixel = SmallWidgetsScenePixel;

// The colour of the sprite's current frame at (x, y) of the frame, over the background.
inline uint32_t menuSceneFramePixel(const voruda::VorSprite& sprite, int x, int y) {
    const auto& rect = *sprite.frame->frame;
    return smallWidgetsOver(MenuSceneState::kBackground,
                            sprite.graphic->bitmap->getPixel32(int(rect.x) + x, int(rect.y) + y));
}

// Game pixels of the scene, sampled at the centre of their 2 × 2 stage pixels:
// - along the 2 rows where the tabs overlap the panel, the toggled tab's own picture (it is in
//   front) and the panel's picture over the other tabs (it is in front of them);
// - the shown page's block, and the panel's picture where the hidden pages' blocks would be
//   (they share the place, so only the shown one may appear);
// - each open panel's picture where its items are transparent, below the header of the first
//   menu and above the header of the second.
inline std::vector<MenuScenePixel> menuScenePixels(const MenuSceneState& state) {
    using S = MenuSceneState;
    std::vector<MenuScenePixel> pixels;
    auto at = [&pixels](double x, double y, uint32_t argb, const char* part) {
        pixels.push_back({2 * int(x) + 1, 2 * int(y) + 1, argb, part});
    };
    const auto& back = *state.tabs->getBack();
    for (const auto& tab : state.tabs->_tabs) {
        auto sprite = std::dynamic_pointer_cast<voruda::VorSprite>(tab);
        const bool toggled = tab->get_toggled();
        const int height = int(sprite->get_height());
        for (int row = height - 2; row < height; ++row)
            for (int x = 8; x < int(sprite->get_width()) - 8; x += 5) {
                const double gx = sprite->x + x, gy = sprite->y + row;
                if (toggled)
                    at(gx, gy, menuSceneFramePixel(*sprite, x, row), "toggled tab over the panel");
                else
                    at(gx, gy, menuSceneFramePixel(back, int(gx - back.x), int(gy - back.y)), "panel over a tab");
            }
    }
    const auto& shown = *state.blocks[2];
    for (int y = 2; y < 30; y += 7)
        for (int x = 2; x < 60; x += 7) at(shown.x + x, shown.y + y, S::kPages[2], "shown page");
    for (const auto& menu : {state.down, state.up}) {
        const auto& panel = *menu->dropPanel;
        // The item buttons' up skin is clear: the panel shows at their left edge, beside the label.
        for (const auto& item : menu->list)
            for (int y = 2; y < 18; y += 5) {
                const double gx = item->x, gy = item->y + y;
                at(gx, gy, menuSceneFramePixel(panel, int(gx - panel.x), int(gy - panel.y)),
                   menu == state.down ? "panel below" : "panel above");
            }
    }
    return pixels;
}

// Stage pixels inside a sprite's box near the colour.
inline int menuSceneColourPixels(const platform::display::BitmapData& frame, const voruda::VorSprite& box,
                                 uint32_t argb, int tolerance = 40) {
    int count = 0;
    for (int y = int(box.y); y < int(box.y + box.get_height()); ++y)
        for (int x = int(box.x); x < int(box.x + box.get_width()); ++x) {
            const uint32_t p = frame.getPixel32(2 * x + 1, 2 * y + 1);
            bool near = true;
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = int((p >> shift) & 0xFF), b = int((argb >> shift) & 0xFF);
                if (a - b > tolerance || b - a > tolerance) near = false;
            }
            count += near;
        }
    return count;
}

}  // namespace testsupport
