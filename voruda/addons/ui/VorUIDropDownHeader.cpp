/*
 * Assembles a drop-down's closed header from three parts, each either supplied by the caller or
 * built here, and exposes the class to the runtime by name. Construction first settles the
 * background, because its height fixes the arrow button's side and its width sizes default text.
 * The button is then squared, widened to its hit box and shifted before all three parts join the
 * group. The factory registered with the class info leads to the same construction through
 * runtime::make.
 */
#include "voruda/addons/ui/VorUIDropDownHeader.h"

#include "platform/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

void VorUIDropDownHeader::construct(double width, const Ref<VorSprite>& background_, const Ref<VorUIText>& text_,
                                    const Ref<VorUISpriteButton>& button_) {
    VorUIGroup::construct(0, 0);
    background = background_;
    text = text_;
    button = button_;
    // A supplied background keeps its own size; width then affects only the button's hit box and
    // offset.
    if (!background)
        background = runtime::make<VorUI9SliceSprite>(0, 0, Value(VorUIAssets::IMG_BOX),
                                                      platform::geom::Rectangle(0, 0, width, 20),
                                                      std::vector<int32_t>{1, 1, 14, 14});
    if (!button) {
        auto mark = runtime::make<VorSprite>(0, 0, Value(VorUIAssets::IMG_DROPDOWN));
        button = runtime::make<VorUISpriteButton>(0, 0, mark);
        // The 80 by 20 size is provisional, since the resize below makes any button square.
        button->loadGraphicSlice9(std::vector<Value>{Value(VorUIAssets::IMG_BUTTON_THIN)}, 80, 20,
                                  std::vector<std::vector<int32_t>>{{6, 6, 11, 11}}, VorUI9SliceSprite::TILE_NONE, -1,
                                  false, VorUIAssets::IMG_BUTTON_SIZE, VorUIAssets::IMG_BUTTON_SIZE);
    }
    const double side = background->get_height();
    button->resize(side, side);
    button->set_x(background->x + background->get_width() - button->get_width());
    // The hit box spans the header; the offset keeps the arrow drawn where it was.
    button->set_width(width);
    // With width 120 and a frame 20 wide, the offset drops by 100, so this must follow both resize
    // and set_width.
    button->offset->x -= width - button->frameWidth;
    button->set_x(offset->x);
    // The label gets the same shift so that it stays with the arrow.
    if (button->label) button->label->offset->x += button->offset->x;
    if (!text) text = runtime::make<VorUIText>(0, 0, runtime::Num::toInt(background->get_width()));
    text->set_x(2);
    text->set_y(4);
    text->set_color(util::VorColor(0xFF000000u));
    add(background);
    add(button);
    add(text);
}

void VorUIDropDownHeader::destroy() {
    VorUIGroup::destroy();
    if (background) background->destroy();
    if (text) text->destroy();
    if (button) button->destroy();
    // Clearing the fields makes a repeated call skip the three parts.
    background = nullptr;
    text = nullptr;
    button = nullptr;
}

runtime::ClassInfo& VorUIDropDownHeader::staticClassInfo() {
    using Self = VorUIDropDownHeader;
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIDropDownHeader", &VorUIGroup::staticClassInfo());
        runtime::ClassBuilder<Self>(i)
            .field("background", &Self::background)
            .field("text", &Self::text)
            .field("button", &Self::button)
            .method("destroy", &Self::destroy);
        // A null width becomes 120, matching construct's default argument.
        i.setFactory([](const runtime::Values& a) -> Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(a, k); };
            return runtime::make<Self>(arg(0).isNull() ? 120.0 : arg(0).asFloat(), arg(1).as<VorSprite>(),
                                       arg(2).as<VorUIText>(), arg(3).as<VorUISpriteButton>());
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
