#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::text {
class VorText;
}

namespace voruda::addons::ui {

class BorderDef;
class FontDef;

// Four optional settings of a button label, applied together; each absent one leaves the
// text's own setting alone. The font and border are shared with whoever passed them in.
class ButtonLabelStyle : public runtime::Object {
    RUNTIME_CLASS(ButtonLabelStyle)

public:
    // Note the order: font, align, color, border.
    void construct(const runtime::Ref<FontDef>& font = nullptr, const std::optional<std::string>& align = std::nullopt,
                   std::optional<int32_t> color = std::nullopt, const runtime::Ref<BorderDef>& border = nullptr);

    // Font, then border, then colour, then alignment.
    void apply(const runtime::Ref<text::VorText>& text);

    runtime::Ref<FontDef> font;
    runtime::Ref<BorderDef> border;
    // ARGB.
    std::optional<int32_t> color;
    std::optional<std::string> align;
};

}  // namespace voruda::addons::ui
