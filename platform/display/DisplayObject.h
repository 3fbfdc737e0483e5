#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/display/BlendMode.h"
#include "platform/display/IBitmapDrawable.h"
#include "platform/display/Transform.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Value.h"

namespace platform::render {
class Renderer;
}

namespace platform::display {

class DisplayObjectContainer;
class InteractiveObject;
class LoaderInfo;
class Stage;

// A node of the display list: position, scale, rotation (degrees, clockwise on screen),
// alpha, visibility, an optional scroll rectangle, a colour transform and a blend mode.
// A child holds its parent weakly; the parent owns its children.
//
// Coordinates: the local matrix maps the object's own coordinates into its parent's. With a
// scroll rectangle the object shows only that rectangle of its own coordinates, moved so the
// rectangle's top-left corner sits at the object's origin ("content" coordinates below are the
// object's own coordinates, before that move).
class DisplayObject : public events::EventDispatcher, public IBitmapDrawable {
    RUNTIME_CLASS(DisplayObject)
public:
    DisplayObject() : transform_(*this) {}
    void construct() {}

    double get_x() const { return x_; }
    double set_x(double v);
    double get_y() const { return y_; }
    double set_y(double v);
    double get_scaleX() const { return scaleX_; }
    double set_scaleX(double v);
    double get_scaleY() const { return scaleY_; }
    double set_scaleY(double v);
    // Read back in -180..180.
    double get_rotation() const { return rotation_; }
    double set_rotation(double degrees);
    // The alpha multiplier of the colour transform.
    double get_alpha() const { return color_.alphaMultiplier; }
    double set_alpha(double v);
    bool get_visible() const { return visible_; }
    bool set_visible(bool v);
    // The size of the bounds in the parent's coordinates; setting one changes the scale along
    // that axis (nothing happens while the object has no size there).
    virtual double get_width();
    virtual double set_width(double v);
    virtual double get_height();
    virtual double set_height(double v);
    const std::string& get_name() const { return name_; }
    std::string set_name(const std::string& v) { return name_ = v; }
    BlendMode get_blendMode() const { return blend_; }
    BlendMode set_blendMode(BlendMode v) { return blend_ = v; }
    bool get_cacheAsBitmap() const { return cacheAsBitmap_; }
    bool set_cacheAsBitmap(bool v) { return cacheAsBitmap_ = v; }
    // A copy; changing it changes nothing until it is assigned back.
    std::optional<geom::Rectangle> get_scrollRect() const { return scrollRect_; }
    std::optional<geom::Rectangle> set_scrollRect(std::optional<geom::Rectangle> r);
    // Kept as data (an array of filter objects or null); the renderers do not apply them.
    runtime::Value get_filters() const { return filters_; }
    runtime::Value set_filters(runtime::Value v) { return filters_ = std::move(v); }

    // Where this object's content was loaded from; null unless someone gives it one (the
    // program gives its root sprite one at start-up). The object owns it.
    const runtime::Ref<LoaderInfo>& get_loaderInfo() const { return loaderInfo_; }
    runtime::Ref<LoaderInfo> set_loaderInfo(runtime::Ref<LoaderInfo> v) { return loaderInfo_ = std::move(v); }

    Transform& get_transform() { return transform_; }
    const Transform& get_transform() const { return transform_; }

    // The pointer's position in this object's coordinates (the stage's pointer; (0, 0) on the
    // stage while the object is not on a stage).
    double get_mouseX();
    double get_mouseY();

    runtime::Ref<DisplayObjectContainer> get_parent() const { return parent_.lock(); }
    // The stage this object is shown on, or null. Subclasses may answer otherwise.
    virtual runtime::Ref<Stage> get_stage();
    // The stage reached through the parent chain (what the display list itself uses).
    runtime::Ref<Stage> findStage() const;

    // The bounds of this object and its children in targetSpace's coordinates (null: the
    // stage's).
    geom::Rectangle getBounds(const DisplayObject* targetSpace) const;
    geom::Rectangle getRect(const DisplayObject* targetSpace) const { return getBounds(targetSpace); }
    geom::Point localToGlobal(const geom::Point& p) const;
    geom::Point globalToLocal(const geom::Point& p) const;
    // Whether the stage point (x, y) is over this object: within its bounds, or with shapeFlag
    // over its drawn content.
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;

    // Mouse events made by the program get their stage position from their local one.
    bool dispatchEvent(events::Event& event) override;
    runtime::Ref<events::EventDispatcher> eventParent() const override;

    // Renders this object and its children into target (BitmapData::draw).
    void drawInto(BitmapData& target, const geom::Matrix& matrix,
                  const geom::ColorTransform* colorTransform, BlendMode blend,
                  const geom::Rectangle* clipRect, bool smoothing) override;

    // ---- For the platform: transforms, bounds, hit-testing and rendering. ----

    geom::Matrix localMatrix() const { return matrix_; }
    void setLocalMatrix(const geom::Matrix& m);
    // Content coordinates to the parent's (the local matrix after the scroll rectangle's move).
    geom::Matrix contentMatrix() const;
    // Content coordinates to the stage's.
    geom::Matrix concatenatedMatrix() const;
    const geom::ColorTransform& colorTransform() const { return color_; }
    void setColorTransform(const geom::ColorTransform& ct);

    // What this object itself draws, in content coordinates; empty when nothing.
    virtual geom::Rectangle contentBounds() const { return {}; }
    // Whether the content point is on what this object itself draws.
    virtual bool hitContent(double x, double y) const;
    // The bounds of this object's drawing and its children's, through contentToSpace.
    virtual geom::Rectangle subtreeBounds(const geom::Matrix& contentToSpace) const;

    // The result of hit-testing the pointer: whether it is over something of this subtree,
    // and the interactive object that receives the mouse event (null: none here, though the
    // point may be covered).
    struct HitResult {
        bool hit = false;
        InteractiveObject* target = nullptr;
    };
    // parentContent maps the parent's content coordinates to the stage's.
    HitResult hitTestTree(const geom::Point& stagePoint, const geom::Matrix& parentContent);
    // Geometry only, ignoring visibility and mouse settings.
    virtual bool hitsShape(const geom::Point& stagePoint, const geom::Matrix& parentContent) const;

    // Draws this subtree: parentContent maps the parent's content coordinates to the stage's;
    // parentColor and inheritedBlend are the ancestors' colour transform and blend mode.
    void render(render::Renderer& renderer, const geom::Matrix& parentContent,
                const geom::ColorTransform& parentColor, BlendMode inheritedBlend);

    // Dispatches "addedToStage" or "removedFromStage" on this object and its descendants.
    virtual void dispatchStageChange(const char* type);

protected:
    // Hit-testing past visibility and the scroll rectangle: point is in content coordinates,
    // world maps them to the stage's.
    virtual HitResult hitLocal(const geom::Point& stagePoint, const geom::Matrix& world,
                               const geom::Point& point);
    virtual void renderContent(render::Renderer& renderer, const geom::Matrix& world,
                               const geom::ColorTransform& color, BlendMode blend);
    virtual void renderChildren(render::Renderer& renderer, const geom::Matrix& world,
                                const geom::ColorTransform& color, BlendMode blend);
    // Own coordinates to the target space, as getBounds uses it.
    geom::Matrix matrixTo(const DisplayObject* targetSpace) const;

private:
    friend class DisplayObjectContainer;
    void updateMatrix();
    geom::Point mouseLocal() const;

    double x_ = 0;
    double y_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double rotation_ = 0;
    bool visible_ = true;
    bool cacheAsBitmap_ = false;
    std::string name_;
    BlendMode blend_ = BlendMode::NORMAL;
    std::optional<geom::Rectangle> scrollRect_;
    runtime::Value filters_;
    runtime::Ref<LoaderInfo> loaderInfo_;
    geom::Matrix matrix_;
    geom::ColorTransform color_;
    Transform transform_;
    runtime::WeakRef<DisplayObjectContainer> parent_;
};

}  // namespace platform::display
