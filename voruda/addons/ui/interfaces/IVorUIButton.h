#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda {
class VorSprite;
}
namespace voruda::math {
class VorPoint;
}

namespace voruda::addons::ui::interfaces {

// A toolkit button: its per-state label colours and visibility (plain and toggled), its resize
// settings, its toggle, its status and hover state, and the skin loaders. IVorDestroyable is a
// virtual base here as in VorBasic, so a button class has one destroy to answer for.
//
// Colours are 32-bit ARGB values; absent leaves the label's colour alone. Graphic assets are
// dynamic values (an asset id, a bitmap, a class). Implementations repeat the defaults.
class IVorUIButton : public virtual util::IVorDestroyable {
public:
    using Color = std::optional<int32_t>;
    using Assets = std::optional<std::vector<runtime::Value>>;
    using Grids = std::optional<std::vector<std::vector<int32_t>>>;
    using Indices = std::optional<std::vector<int32_t>>;

    virtual Color get_up_color() const = 0;
    virtual Color set_up_color(Color value) = 0;
    virtual Color get_over_color() const = 0;
    virtual Color set_over_color(Color value) = 0;
    virtual Color get_down_color() const = 0;
    virtual Color set_down_color(Color value) = 0;
    virtual Color get_up_toggle_color() const = 0;
    virtual Color set_up_toggle_color(Color value) = 0;
    virtual Color get_over_toggle_color() const = 0;
    virtual Color set_over_toggle_color(Color value) = 0;
    virtual Color get_down_toggle_color() const = 0;
    virtual Color set_down_toggle_color(Color value) = 0;

    virtual bool get_up_visible() const = 0;
    virtual bool set_up_visible(bool value) = 0;
    virtual bool get_over_visible() const = 0;
    virtual bool set_over_visible(bool value) = 0;
    virtual bool get_down_visible() const = 0;
    virtual bool set_down_visible(bool value) = 0;
    virtual bool get_up_toggle_visible() const = 0;
    virtual bool set_up_toggle_visible(bool value) = 0;
    virtual bool get_over_toggle_visible() const = 0;
    virtual bool set_over_toggle_visible(bool value) = 0;
    virtual bool get_down_toggle_visible() const = 0;
    virtual bool set_down_toggle_visible(bool value) = 0;

    // −1 (any value ≤ 0): no ratio kept.
    virtual double get_resize_ratio() const = 0;
    virtual double set_resize_ratio(double value) = 0;
    // In fractions of the size: (0, 0) top left, (1, 1) bottom right; null: none.
    virtual runtime::Ref<math::VorPoint> get_resize_point() const = 0;
    virtual runtime::Ref<math::VorPoint> set_resize_point(const runtime::Ref<math::VorPoint>& value) = 0;
    virtual bool get_has_toggle() const = 0;
    virtual bool set_has_toggle(bool value) = 0;
    virtual bool get_toggled() const = 0;
    virtual bool set_toggled(bool value) = 0;
    virtual runtime::Ref<VorSprite> get_toggle_label() const = 0;
    virtual runtime::Ref<VorSprite> set_toggle_label(const runtime::Ref<VorSprite>& value) = 0;
    virtual bool get_autoResizeLabel() const = 0;
    virtual bool set_autoResizeLabel(bool value) = 0;
    // The engine button's NORMAL 0, HIGHLIGHT 1, PRESSED 2.
    virtual int32_t get_status() const = 0;
    virtual int32_t set_status(int32_t value) = 0;

    virtual bool get_justMousedOver() const = 0;
    virtual bool get_mouseIsOver() const = 0;
    virtual bool get_mouseIsOut() const = 0;
    virtual bool get_justMousedOut() const = 0;

    virtual void autoCenterLabel() = 0;
    virtual void loadGraphicSlice9(Assets assets = std::nullopt, int32_t width = 80, int32_t height = 20,
                                   Grids grids = std::nullopt, int32_t tile = 0, double resizeRatio = -1,
                                   bool isToggle = false, int32_t srcWidth = 0, int32_t srcHeight = 0,
                                   Indices frameIndices = std::nullopt) = 0;
    virtual void loadGraphicsMultiple(const std::vector<runtime::Value>& assets, const std::string& key = "") = 0;
    virtual void loadGraphicsUpOverDown(const runtime::Value& asset, bool isToggle = false,
                                        std::optional<std::string> key = std::nullopt) = 0;
    // "click_button", "down_button", "out_button" or "over_button"; any other text does nothing.
    virtual void forceStateHandler(const std::string& event) = 0;
};

}  // namespace voruda::addons::ui::interfaces
