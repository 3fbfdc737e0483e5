#pragma once

#include "runtime/Ref.h"
#include "voruda/addons/ui/VorUIGroup.h"

namespace voruda {
class VorSprite;
}

namespace voruda::addons::ui {

class VorUISpriteButton;
class VorUIText;

// The closed box of a drop-down menu: a background (a box nine-slice of the header's width and
// 20 high by default), the current choice's text at (2, 4) in black, and an arrow button. The
// arrow is drawn square at the right end of the background, while its hit box spans the whole
// header width from the left edge, so a click anywhere on the header opens the menu. The
// background's size sets the size of the menu's items and panel. By name
// "voruda.addons.ui.VorUIDropDownHeader", created with (width, background, text, button).
class VorUIDropDownHeader : public VorUIGroup {
    RUNTIME_CLASS(VorUIDropDownHeader)

public:
    void construct(double width = 120, const runtime::Ref<VorSprite>& background = nullptr,
                   const runtime::Ref<VorUIText>& text = nullptr,
                   const runtime::Ref<VorUISpriteButton>& button = nullptr);
    void destroy() override;

    runtime::Ref<VorSprite> background;
    runtime::Ref<VorUIText> text;
    runtime::Ref<VorUISpriteButton> button;
};

}  // namespace voruda::addons::ui
