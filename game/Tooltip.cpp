/*
 * Lays out a speech bubble from a box, a text and a pointer, and shows or hides it by fading the
 * three together. `setTooltipText` must come before `show`, which does nothing while the tooltip
 * is disabled. Each new text replaces the box, so the group is sorted again to restore the drawing
 * order.
 */
#include "game/Tooltip.h"

#include "game/Fade.h"
#include "game/Sprites.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Str.h"
#include "runtime/Value.h"
#include "voruda/VorObject.h"

namespace game {

namespace {

constexpr double kTooltipFadeSeconds = 0.25;

// Members without a position count as y = 0, so the sort can take whatever the group holds.
double tooltipY(const runtime::Ref<voruda::VorBasic>& member) {
    auto* object = dynamic_cast<voruda::VorObject*>(member.get());
    return object ? object->y : 0;
}

}  // namespace

void Tooltip::construct() {
    enableTooltip = false;
    VorTypedGroup::construct(0);
    tf = runtime::make<voruda::text::VorText>(0, 0, 100, std::string("lol"));
    add(tf);
    bg = Sprites::box(0, 0, 200, 300);
    add(bg);
    dialogPointer = Sprites::image(0, 0, "assets/images/dialogpointer.png");
    add(dialogPointer);
    bg->set_alpha(0);
    dialogPointer->set_alpha(0);
    tf->set_alpha(0);
}

void Tooltip::setTooltipText(const std::string& label, double x, double y) {
    // The width is estimated from the character count, not measured: "Case 1" has 6 characters,
    // giving 6 × 6 + 40 = 76.
    const int32_t w = 6 * runtime::Str::length(label) + 40;
    if (bg) {
        // Taken out before it is destroyed, so the group never holds a destroyed member.
        remove(bg, true);
        bg->destroy();
    }
    // Centred on x, with its bottom edge 5 above y: for y = 208 the box spans 173 to 203.
    bg = Sprites::box(x - w * 0.5, y - 35, w, 30);
    add(bg);
    // A new box would otherwise appear at once; it stays invisible until the next `show`.
    bg->set_alpha(0);
    // Sorted on the positions the members have now: the text and the pointer move after.
    sort(&Tooltip::sortFunc, 1);
    if (tf) {
        tf->set_fieldWidth(w - 20);
        tf->set_text(label);
        tf->set_x(bg->x + 10);
        tf->set_y(bg->y + 9);
        tf->set_alignment(std::string("center"));
    }
    if (dialogPointer) {
        // The pointer starts right of the middle, at 60% of the width, and overlaps the box's
        // bottom edge by 2 so that no gap shows.
        dialogPointer->set_x(bg->x + w * 0.6);
        dialogPointer->set_y(bg->y + bg->get_height() - 2);
    }
    enableTooltip = true;
}

int32_t Tooltip::sortFunc(int32_t order, const runtime::Ref<voruda::VorBasic>& a,
                          const runtime::Ref<voruda::VorBasic>& b) {
    double ay = tooltipY(a), by = tooltipY(b);
    // With order 1 the larger y sorts first. On a first call the text and pointer are still at y =
    // 0, so a box at y = 173 moves ahead of them and is drawn beneath.
    if (ay < by) return order;
    if (ay > by) return -order;
    return 0;
}

void Tooltip::show() {
    if (enableTooltip) fadeTo(1);
}

void Tooltip::hide() {
    fadeTo(0);
}

void Tooltip::disableTooltip() {
    enableTooltip = false;
    hide();
}

void Tooltip::fadeTo(double alpha) {
    Fade::to(runtime::Value(bg), alpha, kTooltipFadeSeconds);
    Fade::to(runtime::Value(dialogPointer), alpha, kTooltipFadeSeconds);
    Fade::to(runtime::Value(tf), alpha, kTooltipFadeSeconds);
}

runtime::ClassInfo& Tooltip::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("game.Tooltip", &voruda::group::VorTypedGroup::staticClassInfo());
        runtime::ClassBuilder<Tooltip>(i)
            .field("enableTooltip", &Tooltip::enableTooltip)
            .method("setTooltipText", &Tooltip::setTooltipText)
            .method("show", &Tooltip::show)
            .method("hide", &Tooltip::hide)
            .method("disableTooltip", &Tooltip::disableTooltip)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace game
