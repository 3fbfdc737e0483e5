#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/addons/ui/ButtonLabelStyle.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/VorUITypedButton.h"
#include "voruda/addons/ui/interfaces/ILabeled.h"
#include "voruda/text/VorTextBorderStyle.h"

namespace voruda::addons::ui {

// The toolkit's text button: a skinnable button whose label is a text widget (80 wide, size 8,
// 0x333333, centred), with a label style per state applied after each handler, and an icon that
// can be stamped into every frame of the skin. It loads no engine graphic: a new button is
// 0 × 0 until its skin is made (the default skin at 80 × 20 unless asked otherwise).
//
// An icon sheet is a cache entry of its own per button (its key made unique), so two buttons
// with the same skin and icon never share or wipe each other's sheet. By name
// "voruda.addons.ui.VorUIButton", created with its seven constructor arguments.
class VorUIButton : public VorUITypedButton<VorUIText>, public interfaces::ILabeled {
    RUNTIME_CLASS(VorUIButton)

public:
    using StyleRef = runtime::Ref<ButtonLabelStyle>;

    void construct(double x = 0, double y = 0, std::optional<std::string> text = std::nullopt,
                   runtime::Ref<runtime::Function> onClick = nullptr, bool loadDefault = true, bool blank = false,
                   util::VorColor tint = util::VorColor(0xFFFFFFFFu));

    runtime::Ref<text::VorText> setLabelFormat(std::optional<std::string> font = std::nullopt, int32_t size = 8,
                                               util::VorColor color = util::VorColor(0xFFFFFFFFu),
                                               std::optional<std::string> align = std::nullopt,
                                               std::optional<text::VorTextBorderStyle> borderStyle = std::nullopt,
                                               util::VorColor borderColor = util::VorColor(0),
                                               bool embeddedFont = true);
    runtime::Ref<VorUIText> setLabel(const runtime::Ref<VorUIText>& value) override;
    runtime::Ref<VorUIText> getLabel() override { return label; }
    // Stamps the icon into every frame; centred unless asked (then at x, y plus the label offset
    // of the frame's status). Nothing happens when the button or the icon has no graphic.
    void addIcon(const runtime::Ref<VorSprite>& icon, int32_t x = 0, int32_t y = 0, bool center = true);
    void removeIcon();
    void changeIcon(const runtime::Ref<VorSprite>& icon);
    // The base's copy, then (from another text button) its label styles and label format; the
    // label part is skipped when either button has no label.
    void copyStyle(const runtime::Ref<VorUITypedButton<VorUIText>>& other) override;
    runtime::Ref<VorSprite> clone() override;
    void loadDefaultGraphic() override {}
    void resetHelpers() override;
    void destroy() override;
    void onUpHandler() override;
    void onDownHandler() override;
    void onOverHandler() override;
    void onOutHandler() override;

    StyleRef up_style, over_style, down_style;
    StyleRef up_toggle_style, over_toggle_style, down_toggle_style;
    runtime::Ref<platform::display::BitmapData> _noIconGraphicsBkup;

private:
    void applyStyle(const StyleRef& plain, const StyleRef& toggledStyle);
};

}  // namespace voruda::addons::ui
