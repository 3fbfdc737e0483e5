/*
 * Draws a progress bar from a style record and redraws it when its size or style is set. The work
 * meets in resize, which set_style and clone both call: inside VorUI::makePictures it sets the
 * size, builds the images and then puts range and value back. It takes the style from the bar's
 * own field, so that field must be filled before the call.
 */
#include "voruda/addons/ui/VorUIBar.h"

#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Ref;
using runtime::Value;
using util::VorColor;

void VorUIBar::construct(double x_, double y_, Direction direction, int32_t width_, int32_t height_,
                         const Value& parentRef, const std::string& variable, double min_, double max_,
                         bool showBorder) {
    VorBar::construct(x_, y_, direction, width_, height_, parentRef, variable, min_, max_, showBorder);
    VorUI::noteMade(*this);
}

void VorUIBar::resize(double w, double h) {
    VorUI::makePictures(*this, "resize", [&] {
        set_width(w);
        set_height(h);
        // Read back from the sprite after the setters, not taken from w and h, so that the bar's
        // whole-number size follows the size the sprite really has.
        barWidth = Num::toInt(get_width());
        barHeight = Num::toInt(get_height());
        if (VorG::renderBlit)
            makeGraphic(barWidth > 0 ? barWidth : 0, barHeight > 0 ? barHeight : 0, VorColor(0), true);
        if (Ref<BarStyle> s = style) {
            // The border is on exactly when its colour is set; the black fallback below only fills
            // the argument.
            const bool showBorder = s->borderColor.has_value();
            const VorColor emptyColor = s->emptyColor.value_or(VorColor(0xFF000000u));
            const VorColor filledColor = s->filledColor.value_or(VorColor(0xFFFF0000u));
            const VorColor borderColor = s->borderColor.value_or(VorColor(0xFF000000u));
            if (s->filledColor) createFilledBar(emptyColor, filledColor, showBorder, borderColor);
            if (s->filledColors) {
                createGradientBar(s->emptyColors.value_or(Colors{VorColor(0xFF000000u)}), *s->filledColors,
                                  s->chunkSize.value_or(1), s->gradRotation.value_or(180), showBorder, borderColor);
            }
            // An absent picture source is not the empty text: it still asks for a picture bar.
            if (!s->filledImgSrc || !s->filledImgSrc->empty()) {
                // Only a filled source set to the empty text skips this step. The empty side's
                // source has no say in it, and an absent source goes on as null, together with the
                // plain colours.
                createImageBar(s->emptyImgSrc ? Value(*s->emptyImgSrc) : Value(),
                               s->filledImgSrc ? Value(*s->filledImgSrc) : Value(), emptyColor, filledColor);
            }
        }
        setRange(min, max);
        set_value(value);
    });
}

Ref<BarStyle> VorUIBar::set_style(const Ref<BarStyle>& value_) {
    style = value_;
    // There is no check for an equal record, so assigning the same shared style again after
    // changing its fields redraws the bar.
    resize(barWidth, barHeight);
    return value_;
}

Ref<VorSprite> VorUIBar::clone() {
    int32_t w = Num::toInt(get_width());
    int32_t h = Num::toInt(get_height());
    const bool showBorder = style && style->borderColor.has_value();
    // With a border colour in the style, a 100 × 10 bar hands 98 × 8 to the constructor; without a
    // style the size goes on whole.
    if (showBorder) {
        w = Num::sub(w, 2);
        h = Num::sub(h, 2);
    }
    auto copy = runtime::make<VorUIBar>(x, y, fillDirection, w, h, parent, parentVariable, min, max, showBorder);
    copy->style = style;
    copy->resize(copy->barWidth, copy->barHeight);
    // The constructor takes a range but no value, so the value is handed over last, once the
    // copy's images are built.
    copy->set_value(value);
    return copy;
}

bool VorUIBar::makePictures(const std::function<void()>& make) {
    return VorUI::makePictures(*this, "picture", make);
}

runtime::ClassInfo& VorUIBar::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIBar", &voruda::ui::VorBar::staticClassInfo());
        runtime::ClassBuilder<VorUIBar>(i)
            .field("name", &VorUIBar::name)
            .property("style", &VorUIBar::get_style, &VorUIBar::set_style, &VorUIBar::style)
            .property("params", &VorUIBar::get_params, &VorUIBar::set_params, &VorUIBar::params)
            .field("broadcastToVorUI", &VorUIBar::broadcastToVorUI)
            .method("clone", &VorUIBar::clone)
            .method("resize", &VorUIBar::resize)
            .method("set_style", &VorUIBar::set_style)
            .method("set_params", &VorUIBar::set_params);
        i.setFactory([](const runtime::Values& a) -> Ref<runtime::Object> { return makeFromValues<VorUIBar>(a); });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
