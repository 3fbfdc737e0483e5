/*
 * Gives a display object its place, colour, size, hit testing and drawing. The setters keep the
 * separate fields (x_, scaleX_, rotation_ and so on) and matrix_ in step, and contentMatrix adds
 * scrolling to matrix_. Walking up with get_parent, concatenatedMatrix chains these into global
 * coordinates; bounds, mouse position and point conversion build on it. Going down, render and
 * hitTestTree receive the parent's matrix instead and extend it by one level. The renderContent
 * and renderChildren here draw nothing, so a class with something to show overrides them.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/render/CpuRenderer.h"
#include "runtime/ClassBuilder.h"

namespace platform::display {

namespace {

// Bounding box of the transformed rectangle, taken from all four corners since rotation can make
// any of them the extreme. A quarter turn (a = 0, b = 1, c = -1, d = 0) takes 0, 0, 10, 4 to -4,
// 0, 4, 10.
geom::Rectangle transformRect(const geom::Rectangle& r, const geom::Matrix& m) {
    if (r.isEmpty()) return {};
    geom::Point corners[4] = {
        m.transformPoint({r.x, r.y}),
        m.transformPoint({r.x + r.width, r.y}),
        m.transformPoint({r.x, r.y + r.height}),
        m.transformPoint({r.x + r.width, r.y + r.height}),
    };
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// A colour transform that leaves every pixel fully transparent.
bool drawsNothing(const geom::ColorTransform& ct) {
    // Alpha changes linearly, so if input 0 (the offset alone) and input 255 both come out at 0 or
    // less, everything between does too. A multiplier of 0 with an offset of 10 still draws.
    return ct.alphaOffset <= 0 && ct.alphaMultiplier * 255 + ct.alphaOffset <= 0;
}

}  // namespace

runtime::ClassInfo& DisplayObject::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.display.DisplayObject",
                             &events::EventDispatcher::staticClassInfo());
        runtime::ClassBuilder<DisplayObject>(i)
            .property("x", &DisplayObject::get_x, &DisplayObject::set_x)
            .property("y", &DisplayObject::get_y, &DisplayObject::set_y)
            .property("scaleX", &DisplayObject::get_scaleX, &DisplayObject::set_scaleX)
            .property("scaleY", &DisplayObject::get_scaleY, &DisplayObject::set_scaleY)
            .property("rotation", &DisplayObject::get_rotation, &DisplayObject::set_rotation)
            .property("alpha", &DisplayObject::get_alpha, &DisplayObject::set_alpha)
            .property("visible", &DisplayObject::get_visible, &DisplayObject::set_visible)
            .property("width", &DisplayObject::get_width, &DisplayObject::set_width)
            .property("height", &DisplayObject::get_height, &DisplayObject::set_height)
            .property("name", &DisplayObject::get_name, &DisplayObject::set_name)
            .property("parent", &DisplayObject::get_parent)
            .property("stage", &DisplayObject::get_stage)
            .property("loaderInfo", &DisplayObject::get_loaderInfo, &DisplayObject::set_loaderInfo)
            .property("mouseX", &DisplayObject::get_mouseX)
            .property("mouseY", &DisplayObject::get_mouseY);
        return i;
    }();
    return info;
}

double DisplayObject::set_x(double v) {
    x_ = v;
    // Moving touches only the translation, so a skew given through setLocalMatrix survives it;
    // updateMatrix rebuilds from two scales and one angle and drops the skew.
    matrix_.tx = v;
    return v;
}

double DisplayObject::set_y(double v) {
    y_ = v;
    matrix_.ty = v;
    return v;
}

double DisplayObject::set_scaleX(double v) {
    scaleX_ = v;
    updateMatrix();
    return v;
}

double DisplayObject::set_scaleY(double v) {
    scaleY_ = v;
    updateMatrix();
    return v;
}

double DisplayObject::set_rotation(double degrees) {
    // Brings the angle into -180..180: 270 is stored as -90 and 450 as 90. An infinite or NaN
    // angle makes fmod give NaN, which is stored as 0 to keep it out of matrix_. The caller still
    // gets back the value it passed.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    else if (r < -180) r += 360;
    rotation_ = std::isnan(r) ? 0 : r;
    updateMatrix();
    return degrees;
}

double DisplayObject::set_alpha(double v) {
    color_.alphaMultiplier = v;
    return v;
}

bool DisplayObject::set_visible(bool v) { return visible_ = v; }

void DisplayObject::updateMatrix() {
    double cosR, sinR;
    double quarter = rotation_ / 90;
    if (quarter == std::floor(quarter)) {
        // Quarter turns stay exact so that turned bitmaps land on whole pixels.
        static constexpr double kCos[4] = {1, 0, -1, 0};
        static constexpr double kSin[4] = {0, 1, 0, -1};
        // Adding 4 after the first remainder lets negative turns index the tables: -90 degrees
        // gives quarter -1 and k = 3, so cos 0 and sin -1.
        int k = ((static_cast<int>(quarter) % 4) + 4) % 4;
        cosR = kCos[k];
        sinR = kSin[k];
    } else {
        double radians = rotation_ * M_PI / 180;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    matrix_ = geom::Matrix(cosR * scaleX_, sinR * scaleX_, -sinR * scaleY_, cosR * scaleY_, x_, y_);
}

void DisplayObject::setLocalMatrix(const geom::Matrix& m) {
    matrix_ = m;
    x_ = m.tx;
    y_ = m.ty;
    // The x axis (a, b) supplies scaleX_ and the angle, and the determinant divided by sx gives
    // scaleY_ with its sign. A horizontal mirror (-1, 0, 0, 1) thus reads back as scaleX_ 1,
    // rotation_ 180 and scaleY_ -1, which updateMatrix turns into the same matrix.
    double sx = std::hypot(m.a, m.b);
    if (sx != 0) {
        scaleX_ = sx;
        rotation_ = std::atan2(m.b, m.a) * 180 / M_PI;
        scaleY_ = (m.a * m.d - m.b * m.c) / sx;
    } else {
        scaleX_ = 0;
        scaleY_ = std::hypot(m.c, m.d);
        // With no x axis left, the angle comes from the y axis, which updateMatrix writes as
        // (-sin, cos) times scaleY_.
        rotation_ = scaleY_ != 0 ? std::atan2(-m.c, m.d) * 180 / M_PI : 0;
    }
}

void DisplayObject::setColorTransform(const geom::ColorTransform& ct) { color_ = ct; }

std::optional<geom::Rectangle> DisplayObject::set_scrollRect(std::optional<geom::Rectangle> r) {
    scrollRect_ = r;
    return r;
}

geom::Matrix DisplayObject::contentMatrix() const {
    if (!scrollRect_) return matrix_;
    // Shifts the scroll corner to the origin before the object's own transform: with a scrollRect_
    // x of 10 and x_ = 5, content at 10 appears at 5 in the parent.
    geom::Matrix m(1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y);
    m.concat(matrix_);
    return m;
}

geom::Matrix DisplayObject::concatenatedMatrix() const {
    geom::Matrix m = contentMatrix();
    // concat applies its argument after what m already does, so parents must be added from the
    // nearest outward.
    for (auto p = get_parent(); p; p = p->get_parent()) m.concat(p->contentMatrix());
    return m;
}

geom::Matrix DisplayObject::matrixTo(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    geom::Matrix m = concatenatedMatrix();
    // Goes up to the top of the tree and back down into targetSpace; with a null targetSpace the
    // result stays at the top.
    if (targetSpace) {
        geom::Matrix toTarget = targetSpace->concatenatedMatrix();
        toTarget.invert();
        m.concat(toTarget);
    }
    return m;
}

// Measured in the parent's coordinates, so scale and rotation count.
double DisplayObject::get_width() { return subtreeBounds(contentMatrix()).width; }

double DisplayObject::get_height() { return subtreeBounds(contentMatrix()).height; }

double DisplayObject::set_width(double v) {
    geom::Matrix own = scrollRect_ ? geom::Matrix(1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y)
                                   : geom::Matrix();
    // Measures without the object's own scale and rotation, so v / w is the new scale itself:
    // content 50 wide set to 100 gives scaleX_ 2. On a rotated object get_width then reports the
    // turned box, not v. A width of 0 is left alone, as no scale could reach v.
    double w = subtreeBounds(own).width;
    if (w != 0) set_scaleX(v / w);
    return v;
}

double DisplayObject::set_height(double v) {
    geom::Matrix own = scrollRect_ ? geom::Matrix(1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y)
                                   : geom::Matrix();
    double h = subtreeBounds(own).height;
    if (h != 0) set_scaleY(v / h);
    return v;
}

geom::Point DisplayObject::mouseLocal() const {
    auto stage = findStage();
    // Without a stage the pointer counts as (0, 0), which is still converted to local coordinates.
    geom::Point global = stage ? geom::Point(stage->pointerX(), stage->pointerY()) : geom::Point();
    return globalToLocal(global);
}

double DisplayObject::get_mouseX() { return mouseLocal().x; }

double DisplayObject::get_mouseY() { return mouseLocal().y; }

runtime::Ref<Stage> DisplayObject::get_stage() { return findStage(); }

runtime::Ref<Stage> DisplayObject::findStage() const {
    const DisplayObject* top = this;
    runtime::Ref<DisplayObjectContainer> holder;
    while (auto p = top->get_parent()) {
        // holder keeps the current parent alive while top refers to it as a raw pointer.
        holder = p;
        top = holder.get();
    }
    if (auto* stage = dynamic_cast<const Stage*>(top)) {
        // Recovers an owning reference from the raw pointer; it is null when no shared owner of
        // the stage remains.
        return std::const_pointer_cast<Stage>(
            std::dynamic_pointer_cast<const Stage>(stage->weak_from_this().lock()));
    }
    return nullptr;
}

geom::Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return subtreeBounds(matrixTo(targetSpace));
}

geom::Point DisplayObject::localToGlobal(const geom::Point& p) const {
    return concatenatedMatrix().transformPoint(p);
}

geom::Point DisplayObject::globalToLocal(const geom::Point& p) const {
    geom::Matrix m = concatenatedMatrix();
    m.invert();
    return m.transformPoint(p);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(nullptr).contains(x, y);
    auto p = get_parent();
    // hitsShape applies this object's own matrix itself, so it is given the parent's.
    return hitsShape({x, y}, p ? p->concatenatedMatrix() : geom::Matrix());
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

bool DisplayObject::hitContent(double x, double y) const { return contentBounds().contains(x, y); }

geom::Rectangle DisplayObject::subtreeBounds(const geom::Matrix& contentToSpace) const {
    // A scroll rectangle sets the bounds by itself, even where the content is smaller.
    if (scrollRect_) return transformRect(*scrollRect_, contentToSpace);
    return transformRect(contentBounds(), contentToSpace);
}

DisplayObject::HitResult DisplayObject::hitTestTree(const geom::Point& stagePoint,
                                                    const geom::Matrix& parentContent) {
    if (!visible_) return {};
    geom::Matrix world = contentMatrix();
    world.concat(parentContent);
    geom::Matrix inverse = world;
    // An object scaled to 0 has no inverse matrix and no area to hit.
    if (!inverse.invert()) return {};
    geom::Point p = inverse.transformPoint(stagePoint);
    // p is in content coordinates, which already include the scroll shift, so it compares directly
    // with scrollRect_.
    if (scrollRect_ && !scrollRect_->contains(p.x, p.y)) return {};
    return hitLocal(stagePoint, world, p);
}

DisplayObject::HitResult DisplayObject::hitLocal(const geom::Point&, const geom::Matrix&,
                                                 const geom::Point& point) {
    return {hitContent(point.x, point.y), nullptr};
}

// Follows the steps of hitTestTree but does not look at visible_, so hitTestPoint can succeed on a
// hidden object.
bool DisplayObject::hitsShape(const geom::Point& stagePoint, const geom::Matrix& parentContent) const {
    geom::Matrix world = contentMatrix();
    world.concat(parentContent);
    if (!world.invert()) return false;
    geom::Point p = world.transformPoint(stagePoint);
    if (scrollRect_ && !scrollRect_->contains(p.x, p.y)) return false;
    return hitContent(p.x, p.y);
}

void DisplayObject::render(render::Renderer& renderer, const geom::Matrix& parentContent,
                           const geom::ColorTransform& parentColor, BlendMode inheritedBlend) {
    if (!visible_) return;
    if (scrollRect_ && scrollRect_->isEmpty()) return;
    geom::ColorTransform color = color_;
    color.concat(parentColor);
    // Leaves out the children as well, since they would be drawn through this colour.
    if (drawsNothing(color)) return;
    // NORMAL counts as no choice of its own: under an ADD parent, a NORMAL child draws with ADD.
    BlendMode blend = blend_ != BlendMode::NORMAL ? blend_ : inheritedBlend;
    geom::Matrix world = contentMatrix();
    world.concat(parentContent);
    // The early returns lie above this line, which keeps pushClip and popClip paired. Content is
    // drawn before children, so children end up on top.
    if (scrollRect_) renderer.pushClip(*scrollRect_, world);
    renderContent(renderer, world, color, blend);
    renderChildren(renderer, world, color, blend);
    if (scrollRect_) renderer.popClip();
}

void DisplayObject::renderContent(render::Renderer&, const geom::Matrix&,
                                  const geom::ColorTransform&, BlendMode) {}

void DisplayObject::renderChildren(render::Renderer&, const geom::Matrix&,
                                   const geom::ColorTransform&, BlendMode) {}

void DisplayObject::drawInto(BitmapData& target, const geom::Matrix& matrix,
                             const geom::ColorTransform* colorTransform, BlendMode blend,
                             const geom::Rectangle* clipRect, bool smoothing) {
    (void)smoothing;
    // The object's own transform is replaced by `matrix`; its children keep theirs.
    render::CpuRenderer renderer(target);
    // Only the arguments decide the look: visible_, color_ and blend_ are not read, so a hidden
    // object still draws here. begin and end run even when nothing is drawn between them.
    renderer.begin(std::nullopt, clipRect);
    if (!scrollRect_ || !scrollRect_->isEmpty()) {
        geom::ColorTransform color = colorTransform ? *colorTransform : geom::ColorTransform();
        geom::Matrix world = matrix;
        if (scrollRect_) {
            world = geom::Matrix(1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y);
            world.concat(matrix);
            renderer.pushClip(*scrollRect_, world);
        }
        if (!drawsNothing(color)) {
            renderContent(renderer, world, color, blend);
            renderChildren(renderer, world, color, blend);
        }
        if (scrollRect_) renderer.popClip();
    }
    renderer.end();
}

bool DisplayObject::dispatchEvent(events::Event& event) {
    // The stage position is worked out from localX and localY, taken in this object's coordinates,
    // before the event is passed on; an event that already has one keeps it.
    if (auto* mouse = dynamic_cast<events::MouseEvent*>(&event); mouse && !mouse->hasStagePosition()) {
        geom::Point global = localToGlobal({mouse->localX, mouse->localY});
        mouse->stageX = global.x;
        mouse->stageY = global.y;
    }
    return EventDispatcher::dispatchEvent(event);
}

runtime::Ref<events::EventDispatcher> DisplayObject::eventParent() const { return get_parent(); }

void DisplayObject::dispatchStageChange(const char* type) {
    auto event = runtime::make<events::Event>(type, false, false);
    dispatchEvent(*event);
}

}  // namespace platform::display
