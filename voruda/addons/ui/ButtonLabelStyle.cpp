/*
 * Lays a label's optional settings over a text sprite, the font first because it writes a whole
 * format, text colour and border included, and the separate border, colour and alignment can
 * replace parts of it only if they come later.
 */
#include "voruda/addons/ui/ButtonLabelStyle.h"

#include "runtime/ClassBuilder.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/text/VorText.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui {

void ButtonLabelStyle::construct(const runtime::Ref<FontDef>& font_, const std::optional<std::string>& align_,
                                 std::optional<int32_t> color_, const runtime::Ref<BorderDef>& border_) {
    font = font_;
    align = align_;
    color = color_;
    border = border_;
}

void ButtonLabelStyle::apply(const runtime::Ref<text::VorText>& text) {
    if (!text) return;
    // With no text field to pass, only the sprite half of the font's apply runs.
    if (font) font->apply(nullptr, text);
    // The font's format carries just a border style and colour; this step also sets the border's
    // size and quality.
    if (border) border->apply(text);
    if (color) text->set_color(util::VorColor(*color));
    if (align) text->set_alignment(align);
}

runtime::ClassInfo& ButtonLabelStyle::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.ButtonLabelStyle", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<ButtonLabelStyle>(i)
            .field("font", &ButtonLabelStyle::font)
            .field("border", &ButtonLabelStyle::border)
            .field("color", &ButtonLabelStyle::color)
            .field("align", &ButtonLabelStyle::align)
            .method("apply", &ButtonLabelStyle::apply)
            .constructor<runtime::Ref<FontDef>, std::optional<std::string>, std::optional<int32_t>,
                         runtime::Ref<BorderDef>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
