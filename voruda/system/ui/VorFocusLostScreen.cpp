/*
 * Draws the focus-lost overlay in its own graphics and keeps the logo as a child sprite. construct
 * draws once and hides the result; draw can be called again whenever the stage size or the scale
 * mode's offset has changed, as it computes everything anew.
 */
#include "voruda/system/ui/VorFocusLostScreen.h"

#include <algorithm>

#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorG.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorAssets.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"

namespace voruda::system::ui {

using runtime::Num;

void VorFocusLostScreen::construct() {
    Sprite::construct();
    draw();
    // A separate child, so the clear() in draw does not wipe the logo.
    auto logo = runtime::make<platform::display::Sprite>();
    VorAssets::drawLogo(logo->get_graphics());
    logo->set_scaleX(0.2);
    logo->set_scaleY(0.2);
    logo->set_x(5);
    logo->set_y(5);
    logo->set_alpha(0.35);
    addChild(logo);
    set_visible(false);
}

void VorFocusLostScreen::draw() {
    auto stage = VorG::get_stage();
    // Without a stage the size is 0, and the shapes collapse to nothing.
    int32_t w = stage ? Num::toInt(stage->get_stageWidth()) : 0;
    int32_t h = stage ? Num::toInt(stage->get_stageHeight()) : 0;
    auto& g = get_graphics();
    g->clear();
    g->moveTo(0, 0);
    g->beginFill(0x000000, 0.5);
    g->drawRect(0, 0, w, h);
    g->endFill();

    int32_t hw = Num::toInt(w * 0.5);
    int32_t hh = Num::toInt(h * 0.5);
    // A third of the shorter half. On an 800 x 600 stage s is 100, and the triangle runs through
    // (300, 200), (500, 300) and (300, 400).
    int32_t s = Num::toInt(std::min(hw, hh) / 3.0);
    g->moveTo(hw - s, hh - s);
    g->beginFill(0xFFFFFF, 0.65);
    g->lineTo(hw + s, hh);
    g->lineTo(hw - s, hh + s);
    g->lineTo(hw - s, hh - s);
    g->endFill();

    // Cancels the offset the scale mode gives the game object: with the game at x = 80, an own x
    // of -80 lands on the stage's left edge.
    if (auto& mode = VorG::scaleMode; mode && mode->offset) {
        set_x(-mode->offset->x);
        set_y(-mode->offset->y);
    }
}

runtime::ClassInfo& VorFocusLostScreen::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.ui.VorFocusLostScreen", &platform::display::Sprite::staticClassInfo());
        runtime::ClassBuilder<VorFocusLostScreen>(i).method("draw", &VorFocusLostScreen::draw).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::ui
