#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorSpriteForwarder.h"
#include "voruda/addons/ui/BarStyle.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/ui/VorBar.h"

namespace voruda::addons::ui {

// The toolkit's progress bar: the engine bar as a widget (a name, the broadcast flag, which it
// never sets and never uses: the bar reports no events), with parameters, resizable, and drawn
// from a style record. Assigning the style or resizing rebuilds both images from the style in
// a fixed order, plain colours, then a gradient, then pictures, each replacing both images, so
// the last kind the style asks for wins; the images come from the bitmap cache, so an unchanged
// style costs cache look-ups only.
//
// The style record is shared, never copied: a clone holds the same record.
class VorUIBar : public VorSpriteForwarder<voruda::ui::VorBar, interfaces::IVorUIWidget>,
                 public interfaces::IHasParams,
                 public interfaces::IResizable {
    RUNTIME_CLASS(VorUIBar)

public:
    // The engine bar's constructor; the widget fields keep their defaults.
    void construct(double x = 0, double y = 0, Direction direction = std::nullopt, int32_t width = 100,
                   int32_t height = 10, const runtime::Value& parentRef = {}, const std::string& variable = "",
                   double min = 0, double max = 100, bool showBorder = false);

    // The size (barWidth and barHeight truncated from it), the images from the style, then the
    // range and the value again. Without a style only the size, range and value.
    void resize(double w, double h) override;
    // A new bar at this one's place, direction, size (2 smaller each way when the style has a
    // border colour), parent, range and value, sharing the style; nothing else is copied.
    runtime::Ref<VorSprite> clone() override;

    runtime::Ref<BarStyle> get_style() const { return style; }
    // Stores the style and resizes to the bar's own size.
    runtime::Ref<BarStyle> set_style(const runtime::Ref<BarStyle>& value);
    runtime::Ref<runtime::Array> get_params() const override { return params; }
    runtime::Ref<runtime::Array> set_params(const runtime::Ref<runtime::Array>& value) override {
        return params = value;
    }

    std::string get_name() const override { return name; }
    std::string set_name(const std::string& value) override { return name = value; }
    bool get_broadcastToVorUI() const override { return broadcastToVorUI; }
    bool set_broadcastToVorUI(bool value) override { return broadcastToVorUI = value; }

    // The size, once for both the widget and the resizable interface.
    double get_width() const override { return VorSprite::get_width(); }
    double set_width(double value) override { return VorSprite::set_width(value); }
    double get_height() const override { return VorSprite::get_height(); }
    double set_height(double value) override { return VorSprite::set_height(value); }

    std::string name;
    runtime::Ref<BarStyle> style;
    runtime::Ref<runtime::Array> params;
    bool broadcastToVorUI = false;

protected:
    // The widget's pictures are charged to the document that made it (VorUI::makePictures).
    bool makePictures(const std::function<void()>& make) override;
};

}  // namespace voruda::addons::ui
