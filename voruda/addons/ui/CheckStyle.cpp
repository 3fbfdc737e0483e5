/*
 * Styles a check box in two layers, first a colour for the box as a whole and then, through the
 * inherited apply, the label settings on its button's text.
 */
#include "voruda/addons/ui/CheckStyle.h"

#include "runtime/ClassBuilder.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui {

void CheckStyle::construct(std::optional<int32_t> checkColor_, const runtime::Ref<FontDef>& font_,
                           const std::optional<std::string>& align_, std::optional<int32_t> color_,
                           const runtime::Ref<BorderDef>& border_) {
    checkColor = checkColor_;
    // The base takes the same settings without the check colour, so each argument moves up one
    // place.
    ButtonLabelStyle::construct(font_, align_, color_, border_);
}

void CheckStyle::applyToCheck(const runtime::Ref<VorUICheckBox>& check) {
    if (!check) return;
    if (checkColor) check->set_color(util::VorColor(static_cast<uint32_t>(*checkColor)));
    // Comes after the check colour, which reaches the label too, so that the label's own colour
    // wins when both are set. Without a button or a label only the check colour takes effect.
    if (check->button && check->button->label) apply(check->button->label);
}

runtime::ClassInfo& CheckStyle::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.CheckStyle", &ButtonLabelStyle::staticClassInfo());
        runtime::ClassBuilder<CheckStyle>(i)
            .field("checkColor", &CheckStyle::checkColor)
            .method("applyToCheck", &CheckStyle::applyToCheck)
            .constructor<std::optional<int32_t>, runtime::Ref<FontDef>, std::optional<std::string>,
                         std::optional<int32_t>, runtime::Ref<BorderDef>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
