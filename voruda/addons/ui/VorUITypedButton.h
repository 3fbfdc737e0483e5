#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorSpriteForwarder.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/interfaces/ICursorPointable.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIButton.h"
#include "voruda/addons/ui/interfaces/IVorUIClickable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/input/VorInput.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/ui/VorTypedButton.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::addons::ui {

// The toolkit's button: the engine button with a skin painted to any size (nine-slice images or
// stacked frames, loaded as one vertical strip of three frames, six with the toggled look), a
// toggle mode, per-state label colours and visibility, a centring offset for the label, a hover
// record, and events reported through VorUI::event ("click_button", "over_button",
// "down_button", "out_button", each with the button's params).
//
// Finished strips live in the bitmap cache under a key made of everything that shaped them, so
// buttons with the same skin and size share one image; the frame pieces cut on the way are
// cached under derived keys and removed once the graphic has loaded. A skin whose asset gives no
// image, or whose first slot has none, fails with a runtime::Error naming it, before anything is
// loaded; the pieces cached on the way are removed again.
//
// The button never owns `resize_point`: callers hand it their own point, so destroy clears it
// and gives it back to no pool. By name "voruda.addons.ui.VorUITypedButton" (the form over a
// plain sprite label); the form over another label class takes "_" and that class's dotted
// name with "_". The members are defined in VorUITypedButton.cpp, which compiles the two forms
// the toolkit uses (over VorSprite and over VorUIText); a form over another label class is
// instantiated there too.
template <class T>
class VorUITypedButton : public VorSpriteForwarder<voruda::ui::VorTypedButton<T>, interfaces::IVorUIWidget>,
                         public interfaces::IVorUIButton,
                         public interfaces::IVorUIClickable,
                         public interfaces::ICursorPointable,
                         public interfaces::IHasParams,
                         public interfaces::IResizable {
    RUNTIME_CLASS(VorUITypedButton)

public:
    using Base = voruda::ui::VorTypedButton<T>;
    using BitmapRef = runtime::Ref<platform::display::BitmapData>;
    using PointRef = runtime::Ref<math::VorPoint>;
    using LabelRef = runtime::Ref<T>;
    using Color = interfaces::IVorUIButton::Color;
    using Assets = interfaces::IVorUIButton::Assets;
    using Grids = interfaces::IVorUIButton::Grids;
    using Indices = interfaces::IVorUIButton::Indices;

    static constexpr const char* CLICK_EVENT = "click_button";
    static constexpr const char* OVER_EVENT = "over_button";
    static constexpr const char* DOWN_EVENT = "down_button";
    static constexpr const char* OUT_EVENT = "out_button";

    void construct(double x = 0, double y = 0, runtime::Ref<runtime::Function> onClick = nullptr);

    // ---- Engine button steps ----
    void updateStatusAnimation() override;
    void updateButton() override;
    void onUpHandler() override;
    void onDownHandler() override;
    void onOverHandler() override;
    void onOutHandler() override;
    void graphicLoaded() override;
    void update(double elapsed) override;
    void draw() override;
    void destroy() override;
    bool set_visible(bool value) override;
    double set_x(double value) override;
    double set_y(double value) override;

    // ---- Toolkit operations ----
    virtual void copyStyle(const runtime::Ref<VorUITypedButton>& other);
    void resize(double w, double h) override;
    void autoCenterLabel() override;
    void doResize(double w, double h, bool redraw = true);
    void forceStateHandler(const std::string& event) override;
    runtime::Ref<VorSprite> fetchAndShowCorrectLabel();
    void setAllLabelOffsets(double x, double y);
    void setCenterLabelOffset(double x, double y);
    // A pooled copy; the caller owns it.
    PointRef getCenterLabelOffset() const;

    // ---- Skins ----
    void loadGraphicSlice9(Assets assets = std::nullopt, int32_t width = 80, int32_t height = 20,
                           Grids grids = std::nullopt, int32_t tile = 0, double resizeRatio = -1, bool isToggle = false,
                           int32_t srcWidth = 0, int32_t srcHeight = 0, Indices frameIndices = std::nullopt) override;
    void loadGraphicsUpOverDown(const runtime::Value& asset, bool isToggle = false,
                                std::optional<std::string> key = std::nullopt) override;
    void loadGraphicsMultiple(const std::vector<runtime::Value>& assets, const std::string& key = "") override;
    BitmapRef grabButtonFrame(const BitmapRef& source, int32_t frame, bool isToggle = false, int32_t width = 0,
                              int32_t height = 0, std::optional<std::string> key = std::nullopt);
    BitmapRef assembleButtonFrames(const BitmapRef& up, const BitmapRef& over, const BitmapRef& down);
    BitmapRef combineToggleBitmaps(const BitmapRef& normal, const BitmapRef& toggled);
    void copyGraphic(const runtime::Ref<VorUITypedButton>& other);
    BitmapRef getBmp(const runtime::Value& asset) const { return U::getBmp(asset); }
    void addToCleanup(const std::string& key);
    void cleanup();

    // ---- Properties ----
    bool set_toggled(bool value) override;
    bool get_toggled() const override { return toggled; }
    runtime::Ref<VorSprite> set_toggle_label(const runtime::Ref<VorSprite>& value) override;
    runtime::Ref<VorSprite> get_toggle_label() const override { return toggle_label; }
    bool get_skipButtonUpdate() const override { return skipButtonUpdate; }
    bool set_skipButtonUpdate(bool value) override { return skipButtonUpdate = value; }
    runtime::Ref<runtime::Array> get_params() const override { return params; }
    runtime::Ref<runtime::Array> set_params(const runtime::Ref<runtime::Array>& value) override {
        return params = value;
    }
    bool get_justMousedOver() const override { return inputOver && inputOver->get_justPressed(); }
    bool get_justMousedOut() const override { return inputOver && inputOver->get_justReleased(); }
    bool get_mouseIsOver() const override { return inputOver && inputOver->get_pressed(); }
    bool get_mouseIsOut() const override { return inputOver && inputOver->get_released(); }

    std::string get_name() const override { return name; }
    std::string set_name(const std::string& value) override { return name = value; }
    bool get_broadcastToVorUI() const override { return broadcastToVorUI; }
    bool set_broadcastToVorUI(bool value) override { return broadcastToVorUI = value; }
    double get_width() const override { return VorSprite::get_width(); }
    double set_width(double value) override { return VorSprite::set_width(value); }
    double get_height() const override { return VorSprite::get_height(); }
    double set_height(double value) override { return VorSprite::set_height(value); }
    int32_t get_status() const override { return this->status; }
    int32_t set_status(int32_t value) override { return Base::set_status(value); }

#define VORUI_BUTTON_ACCESSORS(Type, field)                          \
    Type get_##field() const override { return field; }              \
    Type set_##field(Type value) override { return field = value; }
    VORUI_BUTTON_ACCESSORS(Color, up_color)
    VORUI_BUTTON_ACCESSORS(Color, over_color)
    VORUI_BUTTON_ACCESSORS(Color, down_color)
    VORUI_BUTTON_ACCESSORS(Color, up_toggle_color)
    VORUI_BUTTON_ACCESSORS(Color, over_toggle_color)
    VORUI_BUTTON_ACCESSORS(Color, down_toggle_color)
    VORUI_BUTTON_ACCESSORS(bool, up_visible)
    VORUI_BUTTON_ACCESSORS(bool, over_visible)
    VORUI_BUTTON_ACCESSORS(bool, down_visible)
    VORUI_BUTTON_ACCESSORS(bool, up_toggle_visible)
    VORUI_BUTTON_ACCESSORS(bool, over_toggle_visible)
    VORUI_BUTTON_ACCESSORS(bool, down_toggle_visible)
    VORUI_BUTTON_ACCESSORS(double, resize_ratio)
    PointRef get_resize_point() const override { return resize_point; }
    VORUI_BUTTON_ACCESSORS(bool, has_toggle)
    VORUI_BUTTON_ACCESSORS(bool, autoResizeLabel)
#undef VORUI_BUTTON_ACCESSORS
    // The interface hands over a point it passes by reference.
    PointRef set_resize_point(const PointRef& value) override { return resize_point = value; }

    std::string name;
    double resize_ratio = -1;
    int32_t resize_ratio_axis = VorUISprite::RESIZE_RATIO_Y;
    PointRef resize_point;
    int32_t tile = VorUI9SliceSprite::TILE_NONE;
    bool has_toggle = false;
    bool toggled = false;
    bool broadcastToVorUI = true;
    runtime::Ref<input::VorInput> inputOver;
    Color up_color, over_color, down_color;
    Color up_toggle_color, over_toggle_color, down_toggle_color;
    bool up_visible = true, over_visible = true, down_visible = true;
    bool up_toggle_visible = true, over_toggle_visible = true, down_toggle_visible = true;
    runtime::Ref<VorSprite> toggle_label;
    bool round_labels = true;
    bool skipButtonUpdate = false;
    runtime::Ref<runtime::Array> params;
    bool autoResizeLabel = false;
    bool _autoCleanup = true;
    std::optional<std::vector<std::string>> _assetsToCleanup = std::vector<std::string>{};
    bool _no_graphic = false;
    int32_t _src_w = 0;
    int32_t _src_h = 0;
    Indices _frame_indeces;
    Grids _slice9_arrays;
    Assets _slice9_assets;
    PointRef _centerLabelOffset;

protected:
    // Sets the label's visibility and colour for a state.
    void applyLook(bool visibleFlag, const Color& colorValue, bool toggleVisible, const Color& toggleColor);
    void report(const char* eventName);
    double placeLabel(double centre, double position, double offset) const;
    // The cut pieces and painted sprites of one loading call.
    void loadFailed(std::vector<runtime::Ref<VorUISprite>>& sprites, const std::string& message);
    static std::string registeredName();
    // The widget's pictures are charged to the document that made it (VorUI::makePictures).
    bool makePictures(const std::function<void()>& make) override;
};

namespace detail {
// The bitmap as a value of the object model.
runtime::Value bitmapValue(const runtime::Ref<platform::display::BitmapData>& bitmap);
}  // namespace detail

// The two forms the toolkit names; their code is compiled once, in VorUITypedButton.cpp.
extern template class VorUITypedButton<VorSprite>;
extern template class VorUITypedButton<VorUIText>;

}  // namespace voruda::addons::ui
