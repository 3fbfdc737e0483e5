/*
 * Puts a text label on the typed button. Construction sets up the base, shifts the label offsets,
 * then builds the label from the NORMAL offset and the current status's alpha. Later graphic loads
 * refit that label to the button's width, and a later text either goes into it or creates it.
 */
#include "voruda/ui/VorButton.h"

#include <cstddef>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/math/VorPoint.h"

namespace voruda::ui {

using voruda::text::VorText;

void VorButton::construct(double x_, double y_, OptString text_, runtime::Ref<runtime::Function> onClick) {
    VorTypedButton::construct(x_, y_, std::move(onClick));
    // The base's offsets (0, 0), (0, 0) and (0, 1) become (-1, 3), (-1, 3) and (-1, 4), so a
    // pressed label still sits one lower. This must come before initLabel, which reads the NORMAL
    // offset.
    for (const auto& offset_ : labelOffsets)
        if (offset_) offset_->add(-1, 3);
    initLabel(std::move(text_));
}

void VorButton::resetHelpers() {
    VorSprite::resetHelpers();
    // The base's construct loads a graphic before the label is made, so this can run without one.
    if (!label) return;
    int32_t w = runtime::Num::toInt(get_width());
    label->frameWidth = w;
    label->set_fieldWidth(w);
    label->set_size(label->get_size());
}

void VorButton::initLabel(OptString text_) {
    if (!text_) return;
    double dx = 0;
    double dy = 0;
    if (!labelOffsets.empty() && labelOffsets[NORMAL]) {
        dx = labelOffsets[NORMAL]->x;
        dy = labelOffsets[NORMAL]->y;
    }
    set_label(runtime::make<VorText>(x + dx, y + dy, 80, std::move(text_)));
    label->setFormat(std::nullopt, 8, util::VorColor(0x333333), std::string("center"));
    // A status outside the list leaves the label's alpha alone; a new button is NORMAL and gets
    // 0.8.
    if (status >= 0 && static_cast<std::size_t>(status) < labelAlphas.size())
        label->set_alpha(labelAlphas[static_cast<std::size_t>(status)]);
    label->drawFrame(true);
}

VorButton::OptString VorButton::get_text() const {
    if (!label) return std::nullopt;
    return label->get_text();
}

VorButton::OptString VorButton::set_text(OptString value) {
    if (!label)
        initLabel(value);
    else
        label->set_text(value.value_or(std::string()));
    // Returns the argument, not the label's text: null on a labelled button writes an empty string
    // but still returns null.
    return value;
}

runtime::ClassInfo& VorButton::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.ui.VorButton", &VorTypedButton<VorText>::staticClassInfo());
        runtime::ClassBuilder<VorButton>(i)
            .staticProperty("NORMAL", +[] { return NORMAL; })
            .staticProperty("HIGHLIGHT", +[] { return HIGHLIGHT; })
            .staticProperty("PRESSED", +[] { return PRESSED; })
            .property("text", &VorButton::get_text, &VorButton::set_text)
            .method("resetHelpers", &VorButton::resetHelpers)
            .method("initLabel", &VorButton::initLabel)
            .method("get_text", &VorButton::get_text)
            .method("set_text", &VorButton::set_text)
            .constructor<double, double, OptString, runtime::Ref<runtime::Function>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::ui
