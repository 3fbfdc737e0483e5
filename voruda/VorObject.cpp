/*
 * Gives a game object its place, size, motion values and touch flags, and answers where it is on
 * screen and what it overlaps. World-space tests compare x, y and the size directly; screen-space
 * tests first go through getScreenPosition, which takes off the camera's scroll weighted by
 * scrollFactor. The methods share _point and _rect as scratch space to avoid taking pooled objects
 * on each call, so a result kept there lasts only until the next call that uses it. Construction
 * sets the position before initVars, and destroy gives the points and rects back.
 */
#include "voruda/VorObject.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObjectInternal.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorPartBlock.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorPath.h"
#include "voruda/util/VorStringUtil.h"
#include "voruda/util/VorValueConv.h"

namespace voruda {

using math::VorPoint;
using math::VorRect;
using object_detail::asTilemap;
using object_detail::isTilemap;
using runtime::Ref;
using util::VorAxes;

namespace {

constexpr int32_t kObjectType = 1;

// The view a screen-space question measures against. Without any camera (none given and no
// default), the view is the game area standing unscrolled at the world origin, and pixel
// snapping is left to the object.
struct Scroll {
    double x = 0;
    double y = 0;
};
// A missing camera, or one without a scroll point, counts as a scroll of 0, 0, so callers need no
// null test of their own.
Scroll scrollOf(const Ref<VorCamera>& camera) {
    if (!camera || !camera->scroll) return {};
    return {camera->scroll->x, camera->scroll->y};
}
struct Size {
    double width = 0;
    double height = 0;
};
Size viewSizeOf(const Ref<VorCamera>& camera) {
    if (!camera) return {static_cast<double>(VorG::width), static_cast<double>(VorG::height)};
    return {static_cast<double>(camera->get_width()), static_cast<double>(camera->get_height())};
}
bool pixelPerfectRenderOf(const Ref<VorCamera>& camera) { return camera && camera->pixelPerfectRender; }
// A reference, not a copy: it is asked once per drawn sprite and camera.
const Ref<VorCamera>& viewOf(const Ref<VorCamera>& camera) { return camera ? camera : VorG::camera; }

}  // namespace

bool VorObject::defaultPixelPerfectPosition = false;
double VorObject::SEPARATE_BIAS = 4.0;
Ref<VorRect> VorObject::_firstSeparateVorRect;
Ref<VorRect> VorObject::_secondSeparateVorRect;

// The two shared rects are null until this has run, so it must come before any code that uses
// them. Calling it again puts both settings back to their starting values.
void VorObject::initStatics() {
    defaultPixelPerfectPosition = false;
    SEPARATE_BIAS = 4.0;
    _firstSeparateVorRect = VorRect::get();
    _secondSeparateVorRect = VorRect::get();
}

void VorObject::construct(double x_, double y_, double width_, double height_) {
    // A block that is already there is kept, and a size of zero means none is made. This stands
    // before the first ownPoint and ownRect calls.
    if (!_ownStorage) {
        if (const std::size_t bytes = ownStorageBytes(); bytes > 0) _ownStorage = util::VorPartBlock::make(bytes);
    }
    _point = ownPoint();
    _rect = ownRect();
    VorBasic::construct();
    set_x(x_);
    set_y(y_);
    set_width(width_);
    set_height(height_);
    // Last, because it copies x and y into last. An object made at 30, 40 starts with last at 30,
    // 40 and so does not seem to have moved there from 0, 0.
    initVars();
}

void VorObject::initVars() {
    vorudaType = kObjectType;
    last = ownPoint(x, y);
    // A factor of 1 moves the object fully with the camera's scroll, 0.5 half as far, and 0 pins
    // it to the screen.
    scrollFactor = ownPoint(1, 1);
    pixelPerfectPosition = defaultPixelPerfectPosition;
    initMotionVars();
}

void VorObject::initMotionVars() {
    velocity = ownPoint();
    acceleration = ownPoint();
    drag = ownPoint();
    maxVelocity = ownPoint(10000, 10000);
}

// A bare object has no picture of its own. The empty body is still registered by name, so draw can
// be called on any object.
void VorObject::draw() {}

void VorObject::destroy() {
    VorBasic::destroy();
    using util::VorDestroyUtil;
    velocity = VorDestroyUtil::put(velocity);
    acceleration = VorDestroyUtil::put(acceleration);
    drag = VorDestroyUtil::put(drag);
    maxVelocity = VorDestroyUtil::put(maxVelocity);
    scrollFactor = VorDestroyUtil::put(scrollFactor);
    last = VorDestroyUtil::put(last);
    _point = VorDestroyUtil::put(_point);
    _rect = VorDestroyUtil::put(_rect);
    // Stays last, after every point and rect field has been through put.
    releaseOwnStorage();
}

// Puts the object back into play at a new place. Touch flags of both steps are cleared, so
// justTouched does not compare with contacts at the old place, and velocity is zeroed;
// acceleration and drag are left as they were.
void VorObject::reset(double x_, double y_) {
    touching = NONE;
    wasTouching = NONE;
    setPosition(x_, y_);
    // Follows the move, so the jump to the new place is not taken for motion between last and the
    // present position.
    if (last) last->set(x, y);
    if (velocity) velocity->set(0, 0);
    revive();
}

// Zero already kills: health 1 with damage 1 leaves 0 and calls kill. Negative damage adds health.
// An object whose health is at or below zero calls kill again on each further hit.
void VorObject::hurt(double damage) {
    health = health - damage;
    if (health <= 0) kill();
}

void VorObject::setPosition(double x_, double y_) {
    set_x(x_);
    set_y(y_);
}

void VorObject::setSize(double width_, double height_) {
    set_width(width_);
    set_height(height_);
}
double VorObject::get_width() const { return width; }
double VorObject::get_height() const { return height; }
double VorObject::set_width(double value) {
    width = value;
    // Told after the new width is stored, so whatever depends on the size sees the new value.
    // set_height does the same, so setSize brings two calls, the first with the old height still
    // in place.
    geometryChanged();
    return value;
}
double VorObject::set_height(double value) {
    height = value;
    geometryChanged();
    return value;
}

double VorObject::set_angle(double value) { return angle = value; }
bool VorObject::set_moves(bool value) { return moves = value; }
bool VorObject::set_immovable(bool value) { return immovable = value; }

// Once set, even to false, the object's own choice counts and isPixelPerfectRender stops asking
// the camera.
bool VorObject::set_pixelPerfectRender(bool value) {
    pixelPerfectRender = value;
    return value;
}

// One open side is enough: an object that collides only on DOWN is solid.
bool VorObject::get_solid() const { return (allowCollisions & ANY) != NONE; }

// Overwrites all sides at once. Setting true on an object that allowed only DOWN opens every side,
// so writing back the value that get_solid gave is not always without effect.
bool VorObject::set_solid(bool value) {
    set_allowCollisions(value ? ANY : NONE);
    return value;
}

int32_t VorObject::set_allowCollisions(int32_t value) { return allowCollisions = value; }

// Keeps the link in both directions: the old path forgets this object before the new one is told
// of it. Setting the path already held returns early, so its link is neither cut nor made again.
Ref<util::VorPath> VorObject::set_path(const Ref<util::VorPath>& value) {
    if (value == path) return path;
    if (path) path->object.reset();
    if (value) value->object = selfAs<VorObject>();
    path = value;
    return path;
}

// Each test excludes the opposite axis, so a value that is neither X nor Y centres both. In a game
// 640 wide, an object 100 wide gets x = 320 - 50 = 270. The result is a world position and ignores
// scroll, so it is the middle of the view only while the camera is unscrolled.
VorObject* VorObject::screenCenter(VorAxes axes) {
    if (axes != VorAxes::Y) set_x(static_cast<double>(VorG::width) * 0.5 - get_width() * 0.5);
    if (axes != VorAxes::X) set_y(static_cast<double>(VorG::height) * 0.5 - get_height() * 0.5);
    return this;
}

// Fills the caller's point, or one taken from the pool when none is given; that one is the
// caller's to put back. getMidpoint, getHitbox and getScreenPosition follow the same rule.
Ref<VorPoint> VorObject::getPosition(Ref<VorPoint> point) {
    if (!point) point = VorPoint::get();
    point->set(x, y);
    return point;
}

Ref<VorPoint> VorObject::getMidpoint(Ref<VorPoint> point) {
    if (!point) point = VorPoint::get();
    point->set(x + get_width() * 0.5, y + get_height() * 0.5);
    return point;
}

Ref<VorRect> VorObject::getHitbox(Ref<VorRect> rect) {
    if (!rect) rect = VorRect::get();
    rect->set(x, y, get_width(), get_height());
    return rect;
}

Ref<VorPoint> VorObject::getScreenPosition(Ref<VorPoint> point, const Ref<VorCamera>& camera) {
    if (!point) point = VorPoint::get();
    screenPositionInto(*point, camera);
    return point;
}

// Works out where the object appears for a camera, or for the default camera when none is given.
// It writes into the caller's point, so the drawing code can ask often without touching the pool.
void VorObject::screenPositionInto(VorPoint& point, const Ref<VorCamera>& camera) const {
    Scroll scroll = scrollOf(viewOf(camera));
    // A plain point can be written field by field; any other has to go through its setters. Both
    // branches must give the same numbers, so a change to one belongs in the other too.
    if (isPlainPoint(point)) {
        // The sums below, without the point's setters.
        double px = x;
        double py = y;
        // Only the object's position is rounded, before the scroll comes off, so a fraction in the
        // scroll survives. With x 10.7, scroll 4.5 and factor 0.5, the result is 10 - 2.25 = 7.75.
        if (pixelPerfectPosition) {
            px = runtime::Num::floorInt(px);
            py = runtime::Num::floorInt(py);
        }
        point.x = px - scroll.x * (scrollFactor ? scrollFactor->x : 1);
        point.y = py - scroll.y * (scrollFactor ? scrollFactor->y : 1);
        return;
    }
    point.set(x, y);
    if (pixelPerfectPosition) point.floor();
    // Without a scrollFactor point the object scrolls fully, as with a factor of 1.
    double factorX = scrollFactor ? scrollFactor->x : 1;
    double factorY = scrollFactor ? scrollFactor->y : 1;
    point.set_x(point.x - scroll.x * factorX);
    point.set_y(point.y - scroll.y * factorY);
}

// The box is normally _rect itself, so the next call overwrites it: a caller that needs it longer
// must copy it and must not put it back to the pool. Only when _rect is null does a pooled rect
// come back instead.
Ref<VorRect> VorObject::getBoundingBox(const Ref<VorCamera>& camera) {
    Ref<VorPoint> q = getScreenPosition(_point, camera);
    Ref<VorRect> box = _rect ? _rect : VorRect::get();
    box->set(q->x, q->y, get_width(), get_height());
    // getScreenPosition takes a pooled point when _point is null, and that one has to be returned
    // here. When q is _point, it stays with the object.
    if (q != _point) q->put();
    if (isPixelPerfectRender(camera)) box->floor();
    return box;
}

// The object's own setting wins, then that of the given or default camera; with neither, the
// answer is false.
bool VorObject::isPixelPerfectRender(const Ref<VorCamera>& camera) {
    if (pixelPerfectRender) return *pixelPerfectRender;
    return pixelPerfectRenderOf(viewOf(camera));
}

bool VorObject::isOnScreen(const Ref<VorCamera>& camera) {
    // A counted copy, because viewOf only gives a reference. Size and position below are then sure
    // to be taken from the same camera.
    Ref<VorCamera> view = viewOf(camera);
    Size size = viewSizeOf(view);
    Ref<VorPoint> q = getScreenPosition(_point, view);
    // All four comparisons are strict, so a box that merely touches an edge is off screen: at x
    // -100 with width 100, the sum is 0 and the first test fails. One pixel more inside is enough.
    bool result = q->x + get_width() > 0 && q->x < size.width && q->y + get_height() > 0 && q->y < size.height;
    if (q != _point) q->put();
    return result;
}

// True as soon as part of the box lies inside the world, not only when all of it does. Touching an
// edge from outside does not count, and without bounds nothing is inside.
bool VorObject::inWorldBounds() const {
    const Ref<VorRect>& bounds = VorG::worldBounds;
    if (!bounds) return false;
    return x + get_width() > bounds->x && x < bounds->x + bounds->width && y + get_height() > bounds->y &&
           y < bounds->y + bounds->height;
}

// Sorts the target by kind, and the order matters. A group is opened first and its members come
// back here through overlapsCallback, so nested groups work as well. A tilemap is asked next, so
// that it answers with its own test and not as one large box. What is left is compared box against
// box.
bool VorObject::overlaps(const Ref<VorBasic>& target, bool inScreenSpace, const Ref<VorCamera>& camera) {
    if (!target) return false;
    if (auto group = group::VorTypedGroup::resolveGroup(target)) {
        // The camera travels in the callback, so the group passes none of its own.
        return group::VorTypedGroup::overlaps(
            [this, camera](const Ref<VorBasic>& member, double px, double py, bool screen, const Ref<VorBasic>&) {
                return overlapsCallback(member, px, py, screen, camera);
            },
            group, 0, 0, inScreenSpace, nullptr);
    }
    if (auto tilemap = asTilemap(target)) return tilemap->overlaps(selfAs<VorObject>(), inScreenSpace, camera);
    // A tilemap that asTilemap does not hand over is answered with false and never falls through
    // to the box test.
    if (isTilemap(*target)) return false;
    auto other = runtime::cast<VorObject>(target);
    if (!other) return false;
    if (inScreenSpace) return overlapsInScreenSpace(*other, camera);
    // Strict on each side, so neighbours do not overlap: a box from 0 to 10 and one starting at 10
    // fail at 10 > 10.
    return other->x + other->get_width() > x && x + get_width() > other->x && other->y + other->get_height() > y &&
           y + get_height() > other->y;
}

// Asks the question of overlaps for a trial position, without moving the object. px and py travel
// through the group to each member unchanged. For a tilemap the offset is turned round: an object
// at x 10 tried at 15 is tested against a tilemap at 0 as if that stood at -5.
bool VorObject::overlapsAt(double px, double py, const Ref<VorBasic>& target, bool inScreenSpace,
                           const Ref<VorCamera>& camera) {
    if (!target) return false;
    if (auto group = group::VorTypedGroup::resolveGroup(target)) {
        return group::VorTypedGroup::overlaps(
            [this, camera](const Ref<VorBasic>& member, double mx, double my, bool screen, const Ref<VorBasic>&) {
                return overlapsAtCallback(member, mx, my, screen, camera);
            },
            group, px, py, inScreenSpace, nullptr);
    }
    // The tilemap is moved by the opposite of this object's trial offset.
    if (auto tilemap = asTilemap(target))
        return tilemap->overlapsAt(tilemap->x - (px - x), tilemap->y - (py - y), selfAs<VorObject>(), inScreenSpace,
                                   camera);
    if (isTilemap(*target)) return false;
    auto other = runtime::cast<VorObject>(target);
    if (!other) return false;
    if (inScreenSpace) return overlapsInScreenSpace(*other, camera);
    return other->x + other->get_width() > px && px + get_width() > other->x && other->y + other->get_height() > py &&
           py + get_height() > other->y;
}

// Each object is placed with its own scrollFactor, so the answer can differ from the world test.
// With scroll x 100, an object at x 100 with factor 1 and one at x 0 with factor 0 both appear at
// 0 and overlap, though they lie 100 apart in the world.
bool VorObject::overlapsInScreenSpace(VorObject& other, const Ref<VorCamera>& camera) {
    Ref<VorCamera> view = viewOf(camera);
    // Two positions are needed at the same time and _point holds this object's, so the other one
    // goes into a pooled point, returned below.
    Ref<VorPoint> p = other.getScreenPosition(VorPoint::get(), view);
    Ref<VorPoint> q = getScreenPosition(_point, view);
    bool result = p->x + other.get_width() > q->x && q->x + get_width() > p->x && p->y + other.get_height() > q->y &&
                  q->y + get_height() > p->y;
    p->put();
    if (q != _point) q->put();
    return result;
}

bool VorObject::overlapsPoint(const Ref<VorPoint>& point, bool inScreenSpace, const Ref<VorCamera>& camera) {
    if (!point) return false;
    bool result;
    if (!inScreenSpace) {
        // Left and top edges belong to the box, right and bottom do not: at x 10 with width 20, 10
        // is inside and 30 is not. A point on the seam of two adjoining boxes thus lies in only
        // one of them.
        result = point->x >= x && point->x < x + get_width() && point->y >= y && point->y < y + get_height();
    } else {
        Ref<VorCamera> view = viewOf(camera);
        Scroll scroll = scrollOf(view);
        // The point comes in world coordinates and loses the full scroll, while the object loses
        // its scroll by scrollFactor. For an object with factor 1 and no rounding, the result
        // equals the world test.
        double px = point->x - scroll.x;
        double py = point->y - scroll.y;
        Ref<VorPoint> q = getScreenPosition(_point, view);
        result = px >= q->x && px < q->x + get_width() && py >= q->y && py < q->y + get_height();
        if (q != _point) q->put();
    }
    // Follows the last read of point; nothing here may use it afterwards.
    point->putWeak();
    return result;
}

// The offsets go unused, because overlaps measures from the object's real position; they are there
// to fit the callback that groups call.
bool VorObject::overlapsCallback(const Ref<VorBasic>& target, double, double, bool inScreenSpace,
                                 const Ref<VorCamera>& camera) {
    return overlaps(target, inScreenSpace, camera);
}

// Passes the offsets on, unlike overlapsCallback, since here they are the trial position itself.
bool VorObject::overlapsAtCallback(const Ref<VorBasic>& target, double px, double py, bool inScreenSpace,
                                   const Ref<VorCamera>& camera) {
    return overlapsAt(px, py, target, inScreenSpace, camera);
}

// A mask of several sides asks for any one of them, not for all.
bool VorObject::isTouching(int32_t direction) const { return (touching & direction) > NONE; }

// The whole mask must have been clear in the step before. If LEFT was touched already and DOWN is
// new, asking for DOWN gives true, but asking for LEFT and DOWN together gives false.
bool VorObject::justTouched(int32_t direction) const {
    return (touching & direction) > NONE && (wasTouching & direction) <= NONE;
}

std::string VorObject::toString() const {
    using util::LabelValuePair;
    return util::VorStringUtil::getDebugString(
        {LabelValuePair::weak("x", x), LabelValuePair::weak("y", y), LabelValuePair::weak("w", get_width()),
         LabelValuePair::weak("h", get_height()), LabelValuePair::weak("visible", visible),
         LabelValuePair::weak("velocity", runtime::Value(velocity))});
}

// ---- By name ----------------------------------------------------------------------------------

runtime::ClassInfo& VorObject::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.VorObject", &VorBasic::staticClassInfo());
        // Entries made with property name a getter and a setter, so that a write by name can do
        // the setter's work, such as the geometryChanged call after a new width. Entries made with
        // field name the bare member, without a setter.
        runtime::ClassBuilder<VorObject>(i)
            .property("x", &VorObject::get_x, &VorObject::set_x, &VorObject::x)
            .property("y", &VorObject::get_y, &VorObject::set_y, &VorObject::y)
            .property("width", &VorObject::get_width, &VorObject::set_width, &VorObject::width)
            .property("height", &VorObject::get_height, &VorObject::set_height, &VorObject::height)
            .property("pixelPerfectRender", &VorObject::get_pixelPerfectRender, &VorObject::set_pixelPerfectRender,
                      &VorObject::pixelPerfectRender)
            .field("pixelPerfectPosition", &VorObject::pixelPerfectPosition)
            .property("angle", &VorObject::get_angle, &VorObject::set_angle, &VorObject::angle)
            .property("moves", &VorObject::get_moves, &VorObject::set_moves, &VorObject::moves)
            .property("immovable", &VorObject::get_immovable, &VorObject::set_immovable, &VorObject::immovable)
            .field("scrollFactor", &VorObject::scrollFactor)
            .field("velocity", &VorObject::velocity)
            .field("acceleration", &VorObject::acceleration)
            .field("drag", &VorObject::drag)
            .field("maxVelocity", &VorObject::maxVelocity)
            .field("last", &VorObject::last)
            .field("mass", &VorObject::mass)
            .field("elasticity", &VorObject::elasticity)
            .field("angularVelocity", &VorObject::angularVelocity)
            .field("angularAcceleration", &VorObject::angularAcceleration)
            .field("angularDrag", &VorObject::angularDrag)
            .field("maxAngular", &VorObject::maxAngular)
            .field("health", &VorObject::health)
            .field("touching", &VorObject::touching)
            .field("wasTouching", &VorObject::wasTouching)
            .property("allowCollisions", &VorObject::get_allowCollisions, &VorObject::set_allowCollisions,
                      &VorObject::allowCollisions)
            .property("solid", &VorObject::get_solid, &VorObject::set_solid)
            .field("collisonXDrag", &VorObject::collisonXDrag)
            .field("_point", &VorObject::_point)
            .field("_rect", &VorObject::_rect)
            .property("path", &VorObject::get_path, &VorObject::set_path, &VorObject::path)
            .method("initVars", &VorObject::initVars)
            .method("initMotionVars", &VorObject::initMotionVars)
            .method("update", &VorObject::update)
            .method("updateMotion", &VorObject::updateMotion)
            .method("draw", &VorObject::draw)
            .method("destroy", &VorObject::destroy)
            .method("reset", &VorObject::reset)
            .method("hurt", &VorObject::hurt)
            .method("setPosition", &VorObject::setPosition)
            .method("setSize", &VorObject::setSize)
            .method("set_x", &VorObject::set_x)
            .method("set_y", &VorObject::set_y)
            .method("get_width", &VorObject::get_width)
            .method("get_height", &VorObject::get_height)
            .method("set_width", &VorObject::set_width)
            .method("set_height", &VorObject::set_height)
            .method("set_angle", &VorObject::set_angle)
            .method("set_moves", &VorObject::set_moves)
            .method("set_immovable", &VorObject::set_immovable)
            .method("set_pixelPerfectRender", &VorObject::set_pixelPerfectRender)
            .method("get_solid", &VorObject::get_solid)
            .method("set_solid", &VorObject::set_solid)
            .method("set_allowCollisions", &VorObject::set_allowCollisions)
            .method("screenCenter", &VorObject::screenCenter)
            .method("getPosition", &VorObject::getPosition)
            .method("getMidpoint", &VorObject::getMidpoint)
            .method("getHitbox", &VorObject::getHitbox)
            .method("inWorldBounds", &VorObject::inWorldBounds)
            .method("getScreenPosition", &VorObject::getScreenPosition)
            .method("getBoundingBox", &VorObject::getBoundingBox)
            .method("isPixelPerfectRender", &VorObject::isPixelPerfectRender)
            .method("isOnScreen", &VorObject::isOnScreen)
            .method("overlaps", &VorObject::overlaps)
            .method("overlapsAt", &VorObject::overlapsAt)
            .method("overlapsPoint", &VorObject::overlapsPoint)
            .method("overlapsCallback", &VorObject::overlapsCallback)
            .method("overlapsAtCallback", &VorObject::overlapsAtCallback)
            .method("isTouching", &VorObject::isTouching)
            .method("justTouched", &VorObject::justTouched)
            .method("toString", &VorObject::toString)
            .staticField("defaultPixelPerfectPosition", &VorObject::defaultPixelPerfectPosition)
            .staticField("SEPARATE_BIAS", &VorObject::SEPARATE_BIAS)
            .staticProperty("LEFT", +[] { return LEFT; })
            .staticProperty("RIGHT", +[] { return RIGHT; })
            .staticProperty("UP", +[] { return UP; })
            .staticProperty("DOWN", +[] { return DOWN; })
            .staticProperty("NONE", +[] { return NONE; })
            .staticProperty("CEILING", +[] { return CEILING; })
            .staticProperty("FLOOR", +[] { return FLOOR; })
            .staticProperty("WALL", +[] { return WALL; })
            .staticProperty("ANY", +[] { return ANY; })
            .staticField("_firstSeparateVorRect", &VorObject::_firstSeparateVorRect)
            .staticField("_secondSeparateVorRect", &VorObject::_secondSeparateVorRect)
            .staticMethod("separate", &VorObject::separate)
            .staticMethod("separateX", &VorObject::separateX)
            .staticMethod("separateY", &VorObject::separateY)
            .staticMethod("updateTouchingFlags", &VorObject::updateTouchingFlags)
            .staticMethod("updateTouchingFlagsX", &VorObject::updateTouchingFlagsX)
            .staticMethod("updateTouchingFlagsY", &VorObject::updateTouchingFlagsY)
            .constructor<double, double, double, double>();
        // The limit flag is on unless the caller passes it.
        auto overlapByName = [](double (*compute)(const Ref<VorObject>&, const Ref<VorObject>&, bool)) {
            // Wraps a function taking two objects and a flag for calls by name. Missing arguments
            // read as null, so a call with only the two objects runs with the limit on, while an
            // explicit false switches it off.
            return [compute](const runtime::Values& args) {
                auto arg = [&](std::size_t k) { return k < args.size() ? args[k] : runtime::Value(); };
                bool limit = arg(2).isNull() ? true : arg(2).asBool();
                return runtime::Value(compute(arg(0).as<VorObject>(), arg(1).as<VorObject>(), limit));
            };
        };
        // Added by hand and not through the builder, because the third argument may be left out.
        i.addStaticMethod("computeOverlapX", overlapByName(&VorObject::computeOverlapX));
        i.addStaticMethod("computeOverlapY", overlapByName(&VorObject::computeOverlapY));
        return i;
    }();
    return info;
}

}  // namespace voruda
