#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "runtime/Convert.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorBasic.h"
#include "voruda/VorCameraFollowStyle.h"
#include "voruda/graphics/tile/VorDrawStack.h"
#include "voruda/math/VorMatrix.h"
#include "voruda/util/VorAxes.h"
#include "voruda/util/VorCallbackSlot.h"

namespace platform::display {
class Graphics;
class Sprite;
}  // namespace platform::display

namespace runtime {
class Function;
}

namespace voruda {

class VorObject;

namespace math {
class VorPoint;
class VorRect;
}  // namespace math

// A rectangular view of the world inside the game area. Three display objects carry it:
// `flashSprite` (origin at the view's centre on screen: rotation, visibility, filters, shake),
// `_scrollRect` (the clip, centred on that origin) and `canvas` (scaled for zoom and the game's
// scale, tinted; every batch draws into its graphics). Scroll is the world position of the view's
// top-left corner at zoom 1.
class VorCamera : public VorBasic {
    RUNTIME_CLASS(VorCamera)
public:
    using Blend = graphics::tile::VorDrawStack::Blend;
    using Callback = runtime::Ref<runtime::Function>;

    static double defaultZoom;
    static VorCameraList defaultCameras;

    // A size of 0 or below means the game's size; a zoom of 0 means defaultZoom.
    void construct(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);

    void destroy() override;
    void update(double elapsed) override;
    bool set_visible(bool value) override;

    double get_x() const { return x; }
    double get_y() const { return y; }
    double set_x(double value);
    double set_y(double value);
    void setPosition(double x = 0, double y = 0);
    int32_t get_width() const { return width; }
    int32_t get_height() const { return height; }
    // Values of 0 or below, and the current value, change nothing; a change is announced on
    // the camera front end's cameraResized.
    int32_t set_width(int32_t value);
    int32_t set_height(int32_t value);
    void setSize(int32_t width, int32_t height);
    double get_zoom() const { return zoom; }
    double set_zoom(double value);
    void onResize();
    double get_followLerp() const { return followLerp; }
    // Bounded to [0, 60 / updateFramerate].
    double set_followLerp(double value);

    // A destroyed camera follows nothing.
    void follow(const runtime::Ref<VorObject>& target,
                std::optional<VorCameraFollowStyle> style = VorCameraFollowStyle::LOCKON,
                std::optional<double> lerp = std::nullopt);
    // Without a target these do nothing.
    void updateFollow();
    void snapToTarget();
    // Consumes a weak point; null does nothing.
    void focusOn(const runtime::Ref<math::VorPoint>& point);
    void updateScroll();
    void setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                         std::optional<double> maxY);
    void setScrollBoundsRect(double x = 0, double y = 0, double width = 0, double height = 0,
                             bool updateWorld = false);
    // Copies bounds, target and deadzone only; null copies nothing, nor does a destroyed camera.
    VorCamera* copyFrom(const runtime::Ref<VorCamera>& camera);

    // The display mapping; S is the scale mode's scale.
    void updateFlashOffset();
    void updateFlashSpritePosition();
    void updateScrollRect();
    void updateInternalSpritePositions();
    void setScale(double x, double y);

    double get_alpha() const { return alpha; }
    // Stores the bounded value; the canvas gets the argument as it is.
    double set_alpha(double value);
    double get_angle() const { return angle; }
    double set_angle(double value);
    int32_t get_color() const { return color; }
    int32_t set_color(int32_t value);
    bool get_antialiasing() const { return antialiasing; }
    bool set_antialiasing(bool value);

    runtime::Ref<graphics::tile::VorDrawTilesItem> startQuadBatch(
        const runtime::Ref<graphics::VorGraphic>& graphic, bool colored, bool hasColorOffsets = false,
        Blend blend = std::nullopt, bool smooth = false, const runtime::Ref<runtime::Object>& shader = nullptr);
    runtime::Ref<graphics::tile::VorDrawTrianglesItem> startTrianglesBatch(
        const runtime::Ref<graphics::VorGraphic>& graphic, bool smoothing = false, bool colored = false,
        Blend blend = std::nullopt);
    runtime::Ref<graphics::tile::VorDrawTrianglesItem> getNewDrawTrianglesItem(
        const runtime::Ref<graphics::VorGraphic>& graphic, bool smooth = false, bool colored = false,
        Blend blend = std::nullopt);
    void drawPixels(const runtime::Ref<graphics::frames::VorFrame>& frame, const math::VorMatrix& matrix,
                    const platform::geom::ColorTransform* transform = nullptr, Blend blend = std::nullopt,
                    bool smoothing = false, const runtime::Ref<runtime::Object>& shader = nullptr);
    // The batches drawPixels writes into, for a caller that writes its quad into the batch in
    // progress itself (record::appendToCurrent) and calls drawPixels only when that fails.
    graphics::tile::VorDrawStack& drawStack() { return _drawStack; }
    // One untransformed quad at destination plus the frame's trim offset.
    void copyPixels(const runtime::Ref<graphics::frames::VorFrame>& frame, const platform::geom::Point& destination,
                    const platform::geom::ColorTransform* transform = nullptr, Blend blend = std::nullopt,
                    bool smoothing = false, const runtime::Ref<runtime::Object>& shader = nullptr);
    void drawTriangles(const runtime::Ref<graphics::VorGraphic>& graphic, std::span<const double> vertices,
                       std::span<const int32_t> indices, std::span<const double> uvtData,
                       std::span<const int32_t> colors = {}, const runtime::Ref<math::VorPoint>& position = nullptr,
                       Blend blend = std::nullopt, bool smoothing = false);
    void clearDrawStack();
    void render();
    // Fills (−1, −1, width + 2, height + 2); an alpha of 0 draws nothing. target defaults to the
    // canvas's graphics.
    void fill(int32_t color, bool blendAlpha = true, double fillAlpha = 1.0,
              platform::display::Graphics* target = nullptr);

    void flash(int32_t color = static_cast<int32_t>(0xFFFFFFFFu), double duration = 1, const Callback& onComplete = nullptr,
               bool force = false);
    void fade(int32_t color = static_cast<int32_t>(0xFF000000u), double duration = 1, bool fadeIn = false,
              const Callback& onComplete = nullptr, bool force = false);
    void shake(double intensity = 0.05, double duration = 0.5, const Callback& onComplete = nullptr,
               bool force = true, util::VorAxes axes = util::VorAxes::XY);
    // Ends flash, fade and shake at once without their callbacks.
    void stopFX();
    void setFilters(const runtime::Value& filters);
    void updateFlash(double elapsed);
    void updateFade(double elapsed);
    void updateShake(double elapsed);
    void completeFade();
    void drawFX();

    // The draw stack's batch heads (null when the stack is empty).
    const runtime::Ref<graphics::tile::VorDrawBaseItem>& get__currentDrawItem() const {
        return _drawStack._currentDrawItem;
    }
    const runtime::Ref<graphics::tile::VorDrawBaseItem>& get__headOfDrawStack() const {
        return _drawStack._headOfDrawStack;
    }
    const runtime::Ref<graphics::tile::VorDrawTilesItem>& get__headTiles() const { return _drawStack._headTiles; }
    const runtime::Ref<graphics::tile::VorDrawTrianglesItem>& get__headTriangles() const {
        return _drawStack._headTriangles;
    }

    double x = 0;
    double y = 0;
    double scaleX = 0;
    double scaleY = 0;
    double totalScaleX = 0;
    double totalScaleY = 0;
    std::optional<VorCameraFollowStyle> style;
    runtime::Ref<VorObject> target;
    runtime::Ref<math::VorPoint> targetOffset;
    double followLerp = 0;
    runtime::Ref<math::VorRect> deadzone;
    std::optional<double> minScrollX;
    std::optional<double> maxScrollX;
    std::optional<double> minScrollY;
    std::optional<double> maxScrollY;
    runtime::Ref<math::VorPoint> scroll;
    int32_t bgColor = 0;
    bool useBgAlphaBlending = false;
    runtime::Ref<platform::display::Sprite> flashSprite;
    bool pixelPerfectRender = false;
    int32_t width = 0;
    int32_t height = 0;
    double zoom = 0;
    double alpha = 1;
    double angle = 0;
    int32_t color = static_cast<int32_t>(0xFFFFFFFFu);
    bool antialiasing = false;
    runtime::Ref<math::VorPoint> followLead;
    bool filtersEnabled = true;
    runtime::Ref<math::VorPoint> _flashOffset;
    int32_t _fxFlashColor = 0;
    double _fxFlashDuration = 0;
    util::VorCallbackSlot<runtime::Function> _fxFlashComplete;
    double _fxFlashAlpha = 0;
    int32_t _fxFadeColor = 0;
    runtime::Ref<math::VorPoint> _lastTargetPosition;
    runtime::Ref<math::VorPoint> _scrollTarget;
    double _fxFadeDuration = 0;
    bool _fxFadeIn = false;
    util::VorCallbackSlot<runtime::Function> _fxFadeComplete;
    bool _fxFadeCompleted = true;
    double _fxFadeAlpha = 0;
    double _fxShakeIntensity = 0;
    double _fxShakeDuration = 0;
    util::VorCallbackSlot<runtime::Function> _fxShakeComplete;
    util::VorAxes _fxShakeAxes = util::VorAxes::XY;
    runtime::Ref<math::VorPoint> _point;
    runtime::Value _filters;
    double initialZoom = 1;
    runtime::Ref<platform::display::Sprite> _scrollRect;
    runtime::Ref<math::VorRect> _bounds;
    runtime::Ref<platform::display::Sprite> canvas;
    std::unique_ptr<math::VorMatrix> _helperMatrix;

private:
    // Stores a new width or height (the dimension given) and places the camera's sprites for
    // it; false when the value changes nothing.
    bool storeSize(int32_t& dimension, int32_t value);
    void announceResize(const runtime::Ref<VorCamera>& self);

    // Set by destroy: every operation stays callable, but a destroyed camera takes no new target.
    bool _destroyed = false;
    bool _headOfDrawStackSet() const;

    graphics::tile::VorDrawStack _drawStack;
};

}  // namespace voruda

namespace runtime {

// By name a camera list reads as an array of its cameras (a copy: changing the array leaves the
// list alone); writing an array installs a new list of its cameras, null no list.
template <>
struct ValueConv<voruda::VorCameraList> {
    static Value to(const voruda::VorCameraList& list) {
        if (!list) return Value();
        return ValueConv<std::vector<Ref<voruda::VorCamera>>>::to(*list);
    }
    static voruda::VorCameraList from(const Value& v) {
        if (!v.asArray()) return nullptr;
        return std::make_shared<std::vector<Ref<voruda::VorCamera>>>(
            ValueConv<std::vector<Ref<voruda::VorCamera>>>::from(v));
    }
};

}  // namespace runtime
