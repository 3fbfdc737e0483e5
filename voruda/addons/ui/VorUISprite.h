#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorSprite.h"
#include "voruda/VorSpriteForwarder.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::ui {

// The toolkit's plain image widget and the base of its sprites: a sprite that stands in a
// layout (a name, the broadcast flag) and that can be resized. Resizing reloads a copy of the
// image last loaded through loadGraphic, scaled to the new size (U::loadScaledImage, which
// finds images under "assets/gfx/"); an optional width-to-height ratio is kept first, and an
// optional resize point (fractions of the size) stays in place while the size changes.
//
// ptr_owner is an untyped reference to whatever owns the sprite; destroy clears it, so an
// owner that is also held by the sprite does not keep a cycle alive past destroy.
class VorUISprite : public VorSpriteForwarder<VorSprite, interfaces::IVorUIWidget>, public interfaces::IResizable {
    RUNTIME_CLASS(VorUISprite)

public:
    static constexpr int32_t RESIZE_RATIO_X = 0;
    static constexpr int32_t RESIZE_RATIO_Y = 1;
    static constexpr int32_t RESIZE_RATIO_UNKNOWN = -1;

    void construct(double x = 0, double y = 0, const runtime::Value& graphic = {});

    // Keeps the ratio, reloads the scaled source image and moves by the resize point.
    void resize(double w, double h) override;
    // VorSprite's load, then the loaded graphic's asset key (else its cache key) becomes the
    // source that resize scales.
    VorSprite* loadGraphic(const runtime::Value& graphic, bool animated = false, int32_t frameWidth = 0,
                           int32_t frameHeight = 0, bool unique = false, OptString key = std::nullopt) override;
    // The same load, keeping the source that resize scales.
    VorUISprite* loadFromScaledGraphic(const runtime::Value& graphic, bool animated = false, int32_t frameWidth = 0,
                                       int32_t frameHeight = 0, bool unique = false, OptString key = std::nullopt);
    // loadGraphic of the source, then resize (this class's or a subclass's) to w × h.
    void loadGraphicAtScale(const std::string& src, double w, double h);
    void recycle(const runtime::Value& data = {});
    void destroy() override;
    // Before a picture of another size is made for the sprite: its graphic, when nothing else
    // uses it and the bitmap cache would let it go once unused, goes at once (its bitmap from
    // the cache and from the picture budget), so that the old picture and the new are never
    // alive together. A graphic stored under `keep` (the one about to be loaded) stays.
    static void letGoOfPicture(VorSprite& sprite, const std::string& keep = std::string());

    double get_resize_ratio() const { return resize_ratio; }
    // A value of 0 or below turns the ratio off.
    virtual double set_resize_ratio(double value);
    runtime::Ref<math::VorPoint> get_resize_point() const { return resize_point; }
    // Keeps a copy of the point (from the pool, flagged as no longer pooled); a null point
    // leaves the current one. Answers the current one.
    virtual runtime::Ref<math::VorPoint> set_resize_point(const runtime::Ref<math::VorPoint>& value);

    std::string get_name() const override { return name; }
    std::string set_name(const std::string& value) override { return name = value; }
    bool get_broadcastToVorUI() const override { return broadcastToVorUI; }
    bool set_broadcastToVorUI(bool value) override { return broadcastToVorUI = value; }

    // The size, once for both the widget and the resizable interface.
    double get_width() const override { return VorSprite::get_width(); }
    double set_width(double value) override { return VorSprite::set_width(value); }
    double get_height() const override { return VorSprite::get_height(); }
    double set_height(double value) override { return VorSprite::set_height(value); }

    bool broadcastToVorUI = true;
    std::string name;
    runtime::Value ptr_owner;
    bool recycled = false;
    double resize_ratio = 0;
    int32_t resize_ratio_axis = RESIZE_RATIO_Y;
    runtime::Ref<math::VorPoint> resize_point;
    std::string _originalKey;

protected:
    // Moves the sprite so that the resize point stays where it was before the size changed
    // from oldWidth × oldHeight.
    void keepResizePoint(double oldWidth, double oldHeight);

protected:
    // The widget's pictures are charged to the document that made it (VorUI::makePictures).
    bool makePictures(const std::function<void()>& make) override;
};

}  // namespace voruda::addons::ui
