#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Ref.h"
#include "voruda/addons/ui/ButtonLabelStyle.h"

namespace voruda::addons::ui {

class VorUICheckBox;

// A label style for check boxes: the button label style plus a colour for the whole check box
// (box, mark and label). An absent check colour leaves the check box's colour alone. By name
// "voruda.addons.ui.CheckStyle", created with (check colour, font, align, colour, border).
class CheckStyle : public ButtonLabelStyle {
    RUNTIME_CLASS(CheckStyle)

public:
    // Note the order: the check colour first, then the button label style's font, align,
    // colour and border.
    void construct(std::optional<int32_t> checkColor = std::nullopt, const runtime::Ref<FontDef>& font = nullptr,
                   const std::optional<std::string>& align = std::nullopt, std::optional<int32_t> color = std::nullopt,
                   const runtime::Ref<BorderDef>& border = nullptr);

    // The check colour (when set) on the check box, then the label style on its button's label.
    void applyToCheck(const runtime::Ref<VorUICheckBox>& check);

    // ARGB.
    std::optional<int32_t> checkColor;
};

}  // namespace voruda::addons::ui
