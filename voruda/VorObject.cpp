#include "voruda/VorObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorCamera.h"
#include "voruda/IVorGeometryWatcher.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorVelocity.h"
#include "voruda/tile/VorBaseTilemap.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorPartBlock.h"
#include "voruda/util/VorPath.h"
#include "voruda/util/VorStringUtil.h"
#include "voruda/util/VorVirtualReach.h"
#include "voruda/util/VorValueConv.h"

namespace voruda {

using math::VorPoint;
using math::VorRect;
using runtime::Ref;
using util::VorAxes;

namespace {

constexpr int32_t kObjectType = 1;
constexpr int32_t kTilemapType = 3;

// The view a screen-space question measures against. Without any camera (none given and no
// default), the view is the game area standing unscrolled at the world origin, and pixel
// snapping is left to the object.
struct Scroll {
    double x = 0;
    double y = 0;
};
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

// Tilemaps answer overlap and separation questions themselves, through their own tests; a tilemap
// on either side is never measured as a plain rectangle.
bool isTilemap(const VorBasic& basic) { return basic.vorudaType == kTilemapType; }
Ref<tile::VorBaseTilemap> asTilemap(const Ref<VorBasic>& basic) {
    return basic && isTilemap(*basic) ? runtime::cast<tile::VorBaseTilemap>(basic) : nullptr;
}

// A pair with a tilemap on either side goes to the tilemap's own test with the axis step as the
// per-tile callback, the other object first when the tilemap is the second of the pair. Absent
// when neither is a tilemap.
std::optional<bool> tilemapHandOff(const Ref<VorObject>& object1, const Ref<VorObject>& object2,
                                   bool (*step)(const Ref<VorObject>&, const Ref<VorObject>&)) {
    if (auto tilemap = asTilemap(object1)) return tilemap->overlapsWithCallback(object2, step);
    if (auto tilemap = asTilemap(object2)) return tilemap->overlapsWithCallback(object1, step, true);
    if ((object1 && isTilemap(*object1)) || (object2 && isTilemap(*object2))) return false;
    return std::nullopt;
}

// One axis of the midpoint rule on the velocity point: its coordinate moves by half the change
// twice, and the position's step is the velocity between. A plain point takes the same sums
// directly; any other goes through its setter, and the object's field is read again after each
// call, as a setter may replace it. The axis is a template argument, so neither the coordinate
// nor the setter is reached through a member pointer.
template <double VorPoint::*coordinate, double (VorPoint::*setter)(double)>
inline double motionStep(const VorObject& object, const Ref<VorPoint>& velocity, double acceleration, double drag,
                         double max, double elapsed) {
    const double old = (*velocity).*coordinate;
    const double delta = 0.5 * (math::VorVelocity::computeVelocity(old, acceleration, drag, max, elapsed) - old);
    if (object.isPlainPoint(*velocity)) {
        double& value = (*velocity).*coordinate;
        value = value + delta;
        const double step = value * elapsed;
        value = value + delta;
        return step;
    }
    ((*velocity).*setter)((*velocity).*coordinate + delta);
    const double step = (*velocity).*coordinate * elapsed;
    ((*velocity).*setter)((*velocity).*coordinate + delta);
    return step;
}

// The implementations whose work updateMotion may do inline (see there).
using ObjectSetter = util::Implementation<VorObject, double, double>;
VORUDA_IMPLEMENTATION(kObjectSetX, &VorObject::set_x)
VORUDA_IMPLEMENTATION(kObjectSetY, &VorObject::set_y)
VORUDA_IMPLEMENTATION(kObjectSetAngle, &VorObject::set_angle)
VORUDA_IMPLEMENTATION(kSpriteOwnSetAngle, &VorSprite::set_angle)
// The sprite's object part starts the sprite, so its entry in the table is this very function.
const ObjectSetter kSpriteSetAngle = reinterpret_cast<ObjectSetter>(kSpriteOwnSetAngle);

// Whether set_angle with the value the object already holds (the same bits, not a NaN) changes
// nothing: true for the object's own setter and the sprite's (which then only stores it).
inline bool sameAngleChangesNothing(VorObject& object) {
    return util::reaches(object, &VorObject::set_angle, kObjectSetAngle) ||
           util::reaches(object, &VorObject::set_angle, kSpriteSetAngle);
}

inline bool sameAngleBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

bool VorObject::defaultPixelPerfectPosition = false;
double VorObject::SEPARATE_BIAS = 4.0;
Ref<VorRect> VorObject::_firstSeparateVorRect;
Ref<VorRect> VorObject::_secondSeparateVorRect;

void VorObject::initStatics() {
    defaultPixelPerfectPosition = false;
    SEPARATE_BIAS = 4.0;
    _firstSeparateVorRect = VorRect::get();
    _secondSeparateVorRect = VorRect::get();
}

void VorObject::construct(double x_, double y_, double width_, double height_) {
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
    initVars();
}

void VorObject::initVars() {
    vorudaType = kObjectType;
    last = ownPoint(x, y);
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

Ref<VorPoint> VorObject::ownPoint(double x_, double y_) {
    Ref<VorPoint> point = _ownStorage ? _ownStorage->make<VorPoint>() : nullptr;
    if (!point) return VorPoint::get(x_, y_);
    _ownStorageExtent = static_cast<uint16_t>(_ownStorage->extent());
    point->_partOfObject = true;
    point->set(x_, y_);
    return point;
}

Ref<VorRect> VorObject::ownRect() {
    Ref<VorRect> rect = _ownStorage ? _ownStorage->make<VorRect>() : nullptr;
    if (!rect) return VorRect::get();
    _ownStorageExtent = static_cast<uint16_t>(_ownStorage->extent());
    rect->_partOfObject = true;
    return rect;
}

// The object's seven points and its rectangle.
std::size_t VorObject::ownStorageBytes() const {
    return 7 * util::VorPartBlock::bytesFor<VorPoint>() + util::VorPartBlock::bytesFor<VorRect>();
}


// The motion step of an object that only its velocity moves: no angular velocity, acceleration or
// drag (each +0), no acceleration or drag on either axis (zeros of either sign), a finite velocity
// within a cap it does not reach, in a point of exactly VorPoint, the object's own position and
// angle setters, and no geometry watcher. There computeVelocity gives each axis its velocity
// back, each half step is +0, the angle's setter would store the angle it holds, and nothing but
// the engine's own sums runs, so the full step comes down to these, bit for bit: the velocity
// plus +0 (a -0 comes out +0, as v + 0.5 * (v - v) gives it) and the position moved by it. False,
// with nothing changed, for anything else (a NaN or an infinity among the numbers included),
// which takes the full step.
[[gnu::always_inline]] inline bool VorObject::movedByVelocityAlone(double elapsed) {
    if ((std::bit_cast<uint64_t>(angularVelocity) | std::bit_cast<uint64_t>(angularAcceleration) |
         std::bit_cast<uint64_t>(angularDrag)) != 0)
        return false;
    // The full step's turn with a +0 angular velocity: the angle back, unless the product is a
    // NaN (an infinite or NaN step) or the sum turns a -0 angle into +0.
    const double turned = angle + angularVelocity * elapsed;
    if (!sameAngleBits(turned, angle) || turned != turned) return false;
    VorPoint* const moving = velocity.get();
    const VorPoint* const speeding = acceleration.get();
    const VorPoint* const slowing = drag.get();
    const VorPoint* const cap = maxVelocity.get();
    if (!moving || !speeding || !slowing || !cap) return false;
    constexpr uint64_t kNoSign = 0x7FFFFFFFFFFFFFFFu;
    if (((std::bit_cast<uint64_t>(speeding->x) | std::bit_cast<uint64_t>(speeding->y) |
          std::bit_cast<uint64_t>(slowing->x) | std::bit_cast<uint64_t>(slowing->y)) &
         kNoSign) != 0)
        return false;
    const double vx = moving->x;
    const double vy = moving->y;
    // Within the cap and finite at once: an infinite cap counts as the largest finite number, and
    // a NaN cap (std::min keeps its first argument) or velocity fails the comparison.
    constexpr double kLargest = std::numeric_limits<double>::max();
    if (!(std::fabs(vx) <= std::min(cap->x, kLargest) && std::fabs(vy) <= std::min(cap->y, kLargest))) return false;
    constexpr uint8_t kPlainStep = kKeepsSetX | kKeepsSetY | kSameAngleChangesNothing;
    if (_geometryWatched || (objectClassFacts() & kPlainStep) != kPlainStep || !isPlainPoint(*moving)) return false;
    const double halfX = vx + 0.0;
    const double halfY = vy + 0.0;
    moving->x = halfX;
    moving->y = halfY;
    x = x + halfX * elapsed;
    y = y + halfY * elapsed;
    return true;
}

void VorObject::readObjectClassFacts() {
    uint8_t facts = kClassFactsKnown;
    if (util::reaches(*this, &VorObject::set_x, kObjectSetX)) facts |= kKeepsSetX;
    if (util::reaches(*this, &VorObject::set_y, kObjectSetY)) facts |= kKeepsSetY;
    if (sameAngleChangesNothing(*this)) facts |= kSameAngleChangesNothing;
    _classFacts = static_cast<uint8_t>(_classFacts | facts);
}

void VorObject::update(double elapsed) {
    if (last) {
        if (isPlainPoint(*last)) {
            last->x = x;
            last->y = y;
        } else {
            last->set(x, y);
        }
    }
    // A completion callback may detach or replace the path, or let go of this object: neither
    // is freed before the event ends.
    if (path && path->active) path->update(elapsed);
    if (moves && !movedByVelocityAlone(elapsed)) updateMotionInFull(elapsed);
    wasTouching = touching;
    touching = NONE;
}

// Midpoint rule: the position moves by the mean of the old and the new velocity.
//
// The setters are called through the virtual table whenever a subclass extends them. Where the
// object's class keeps the object's own set_x and set_y, those are called directly, without the
// call through the table; where it keeps the object's or the sprite's
// set_angle and the angle comes out bit for bit unchanged (no angular motion), the call, which
// would store the same value, is left out.
void VorObject::updateMotion(double elapsed) {
    if (!movedByVelocityAlone(elapsed)) updateMotionInFull(elapsed);
}

void VorObject::updateMotionInFull(double elapsed) {
    // Without angular velocity, acceleration or drag, computeVelocity gives the velocity back
    // (a zero of either sign), so the half step is +0 whatever the cap.
    const bool still = angularVelocity == 0 && angularAcceleration == 0 && angularDrag == 0;
    double delta = still ? 0.0
                         : 0.5 * (math::VorVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag,
                                                                     maxAngular, elapsed) -
                                  angularVelocity);
    angularVelocity += delta;
    const double turned = angle + angularVelocity * elapsed;
    const uint8_t facts = objectClassFacts();
    if (!(sameAngleBits(turned, angle) && turned == turned) || !(facts & kSameAngleChangesNothing)) set_angle(turned);
    angularVelocity += delta;

    if (!velocity || !acceleration || !drag || !maxVelocity) return;

    // The points are read again after the position's setter, which a subclass may have extended;
    // a setter or a watcher that took them away ends the step.
    double step = motionStep<&VorPoint::x, &VorPoint::set_x>(*this, velocity, acceleration->x, drag->x, maxVelocity->x,
                                                             elapsed);
    bool foreign = true;
    if (facts & kKeepsSetX) {
        // Only a watcher can run foreign code in the object's own setter.
        foreign = _geometryWatched;
        VorObject::set_x(x + step);
    } else {
        set_x(x + step);
    }
    if (foreign && (!velocity || !acceleration || !drag || !maxVelocity)) return;
    step = motionStep<&VorPoint::y, &VorPoint::set_y>(*this, velocity, acceleration->y, drag->y, maxVelocity->y, elapsed);
    if (facts & kKeepsSetY)
        VorObject::set_y(y + step);
    else
        set_y(y + step);
}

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
    releaseOwnStorage();
}

// The parts made there that nobody holds are gone with their references; those a caller holds
// keep the storage until they go too.
void VorObject::releaseOwnStorage() {
    if (!_ownStorage) return;
    util::VorPartBlock* storage = _ownStorage;
    _ownStorage = nullptr;
    _ownStorageExtent = 0;
    storage->release();
}

void VorObject::reset(double x_, double y_) {
    touching = NONE;
    wasTouching = NONE;
    setPosition(x_, y_);
    if (last) last->set(x, y);
    if (velocity) velocity->set(0, 0);
    revive();
}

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

double VorObject::set_x(double value) {
    x = value;
    geometryChanged();
    return value;
}
double VorObject::set_y(double value) {
    y = value;
    geometryChanged();
    return value;
}
double VorObject::get_width() const { return width; }
double VorObject::get_height() const { return height; }
double VorObject::set_width(double value) {
    width = value;
    geometryChanged();
    return value;
}
double VorObject::set_height(double value) {
    height = value;
    geometryChanged();
    return value;
}

namespace {

// The watchers of the watched objects, by object. Made on first use and never destroyed, so
// objects that outlive the static destructors at exit can still take their entries out.
std::unordered_map<const VorObject*, std::weak_ptr<IVorGeometryWatcher>>& geometryWatchers() {
    static auto* table = new std::unordered_map<const VorObject*, std::weak_ptr<IVorGeometryWatcher>>();
    return *table;
}

}  // namespace

std::size_t VorObject::watchedObjectCount() { return geometryWatchers().size(); }

VorObject::~VorObject() {
    releaseOwnStorage();
    if (!_geometryWatched) return;
    auto& table = geometryWatchers();
    auto found = table.find(this);
    if (found == table.end()) return;
    auto watcher = found->second.lock();
    table.erase(found);
    _geometryWatched = false;
    if (watcher) watcher->geometryGone(*this, _geometrySlot);
}

void VorObject::tellGeometryWatcher() {
    auto found = geometryWatchers().find(this);
    if (found == geometryWatchers().end()) return;
    if (auto watcher = found->second.lock()) {
        watcher->geometryChanged(*this, _geometrySlot);
    } else {
        // The watcher is gone: nothing to tell from now on, and the setters need not look.
        geometryWatchers().erase(found);
        _geometryWatched = false;
    }
}

void VorObject::geometryUnreported() {
    if (!_geometryWatched) return;
    auto found = geometryWatchers().find(this);
    if (found == geometryWatchers().end()) return;
    if (auto watcher = found->second.lock()) watcher->geometryUnreported(*this, _geometrySlot);
}

void VorObject::watchGeometry(const std::shared_ptr<IVorGeometryWatcher>& watcher, int32_t slot) {
    auto& table = geometryWatchers();
    if (_geometryWatched) {
        auto found = table.find(this);
        auto before = found != table.end() ? found->second.lock() : nullptr;
        if (before && before != watcher) before->geometryUnreported(*this, _geometrySlot);
    }
    if (watcher) {
        table[this] = watcher;
        _geometryWatched = true;
        _geometrySlot = slot;
    } else {
        if (_geometryWatched) table.erase(this);
        _geometryWatched = false;
        _geometrySlot = -1;
    }
}

void VorObject::unwatchGeometry(const IVorGeometryWatcher* watcher) {
    if (!isGeometryWatchedBy(watcher)) return;
    geometryWatchers().erase(this);
    _geometryWatched = false;
    _geometrySlot = -1;
}

bool VorObject::isGeometryWatchedBy(const IVorGeometryWatcher* watcher) const {
    if (!_geometryWatched) return false;
    auto found = geometryWatchers().find(this);
    if (found == geometryWatchers().end()) return false;
    auto held = found->second.lock();
    return held && held.get() == watcher;
}

double VorObject::set_angle(double value) { return angle = value; }
bool VorObject::set_moves(bool value) { return moves = value; }
bool VorObject::set_immovable(bool value) { return immovable = value; }

bool VorObject::set_pixelPerfectRender(bool value) {
    pixelPerfectRender = value;
    return value;
}

bool VorObject::get_solid() const { return (allowCollisions & ANY) != NONE; }

bool VorObject::set_solid(bool value) {
    set_allowCollisions(value ? ANY : NONE);
    return value;
}

int32_t VorObject::set_allowCollisions(int32_t value) { return allowCollisions = value; }

Ref<util::VorPath> VorObject::set_path(const Ref<util::VorPath>& value) {
    if (value == path) return path;
    if (path) path->object.reset();
    if (value) value->object = selfAs<VorObject>();
    path = value;
    return path;
}

VorObject* VorObject::screenCenter(VorAxes axes) {
    if (axes != VorAxes::Y) set_x(static_cast<double>(VorG::width) * 0.5 - get_width() * 0.5);
    if (axes != VorAxes::X) set_y(static_cast<double>(VorG::height) * 0.5 - get_height() * 0.5);
    return this;
}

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

void VorObject::screenPositionInto(VorPoint& point, const Ref<VorCamera>& camera) const {
    Scroll scroll = scrollOf(viewOf(camera));
    if (isPlainPoint(point)) {
        // The sums below, without the point's setters.
        double px = x;
        double py = y;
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
    double factorX = scrollFactor ? scrollFactor->x : 1;
    double factorY = scrollFactor ? scrollFactor->y : 1;
    point.set_x(point.x - scroll.x * factorX);
    point.set_y(point.y - scroll.y * factorY);
}

Ref<VorRect> VorObject::getBoundingBox(const Ref<VorCamera>& camera) {
    Ref<VorPoint> q = getScreenPosition(_point, camera);
    Ref<VorRect> box = _rect ? _rect : VorRect::get();
    box->set(q->x, q->y, get_width(), get_height());
    if (q != _point) q->put();
    if (isPixelPerfectRender(camera)) box->floor();
    return box;
}

bool VorObject::isPixelPerfectRender(const Ref<VorCamera>& camera) {
    if (pixelPerfectRender) return *pixelPerfectRender;
    return pixelPerfectRenderOf(viewOf(camera));
}

bool VorObject::isOnScreen(const Ref<VorCamera>& camera) {
    Ref<VorCamera> view = viewOf(camera);
    Size size = viewSizeOf(view);
    Ref<VorPoint> q = getScreenPosition(_point, view);
    bool result = q->x + get_width() > 0 && q->x < size.width && q->y + get_height() > 0 && q->y < size.height;
    if (q != _point) q->put();
    return result;
}

bool VorObject::inWorldBounds() const {
    const Ref<VorRect>& bounds = VorG::worldBounds;
    if (!bounds) return false;
    return x + get_width() > bounds->x && x < bounds->x + bounds->width && y + get_height() > bounds->y &&
           y < bounds->y + bounds->height;
}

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
    if (isTilemap(*target)) return false;
    auto other = runtime::cast<VorObject>(target);
    if (!other) return false;
    if (inScreenSpace) return overlapsInScreenSpace(*other, camera);
    return other->x + other->get_width() > x && x + get_width() > other->x && other->y + other->get_height() > y &&
           y + get_height() > other->y;
}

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

bool VorObject::overlapsInScreenSpace(VorObject& other, const Ref<VorCamera>& camera) {
    Ref<VorCamera> view = viewOf(camera);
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
        result = point->x >= x && point->x < x + get_width() && point->y >= y && point->y < y + get_height();
    } else {
        Ref<VorCamera> view = viewOf(camera);
        Scroll scroll = scrollOf(view);
        double px = point->x - scroll.x;
        double py = point->y - scroll.y;
        Ref<VorPoint> q = getScreenPosition(_point, view);
        result = px >= q->x && px < q->x + get_width() && py >= q->y && py < q->y + get_height();
        if (q != _point) q->put();
    }
    point->putWeak();
    return result;
}

bool VorObject::overlapsCallback(const Ref<VorBasic>& target, double, double, bool inScreenSpace,
                                 const Ref<VorCamera>& camera) {
    return overlaps(target, inScreenSpace, camera);
}

bool VorObject::overlapsAtCallback(const Ref<VorBasic>& target, double px, double py, bool inScreenSpace,
                                   const Ref<VorCamera>& camera) {
    return overlapsAt(px, py, target, inScreenSpace, camera);
}

bool VorObject::isTouching(int32_t direction) const { return (touching & direction) > NONE; }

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

// ---- Separation -------------------------------------------------------------------------------
//
// Each axis is resolved on its own, horizontal first, from the motion each object made on that
// axis since its last update (position minus `last`). A pair is resolved only when the two moved
// differently on the axis, when their swept rectangles overlap, when the overlap is no deeper
// than their combined motion plus SEPARATE_BIAS, and when the meeting sides allow collisions on
// both. The horizontal sweep stands at the start-of-step y; the vertical one at the x that the
// horizontal pass left.

double VorObject::computeOverlap(const Ref<VorObject>& object1, const Ref<VorObject>& object2, bool checkMaxOverlap,
                                 bool horizontal) {
    if (!object1 || !object2 || !object1->last || !object2->last) return 0;
    const VorObject& o1 = *object1;
    const VorObject& o2 = *object2;
    auto along = [horizontal](const VorObject& o) { return horizontal ? o.x : o.y; };
    auto alongLast = [horizontal](const VorObject& o) { return horizontal ? o.last->x : o.last->y; };
    auto alongSize = [horizontal](const VorObject& o) { return horizontal ? o.get_width() : o.get_height(); };

    double d1 = along(o1) - alongLast(o1);
    double d2 = along(o2) - alongLast(o2);
    if (!(d1 > d2) && !(d1 < d2)) return 0;
    double a1 = std::fabs(d1);
    double a2 = std::fabs(d2);

    if (!_firstSeparateVorRect) _firstSeparateVorRect = VorRect::get();
    if (!_secondSeparateVorRect) _secondSeparateVorRect = VorRect::get();
    auto sweep = [&](const VorObject& o, double d, double a, VorRect& r) {
        double start = along(o) - (d > 0 ? d : 0);
        double size = alongSize(o) + a;
        if (horizontal) r.set(start, o.last->y, size, o.get_height());
        else r.set(o.x, start, o.get_width(), size);
    };
    VorRect& first = *_firstSeparateVorRect;
    VorRect& second = *_secondSeparateVorRect;
    sweep(o1, d1, a1, first);
    sweep(o2, d2, a2, second);
    if (!(first.x + first.width > second.x && second.x + second.width > first.x &&
          first.y + first.height > second.y && second.y + second.height > first.y))
        return 0;

    double limit = a1 + a2 + SEPARATE_BIAS;
    int32_t forward = horizontal ? RIGHT : DOWN;
    int32_t backward = horizontal ? LEFT : UP;
    double overlap;
    double depth;
    int32_t side1;
    int32_t side2;
    if (d1 > d2) {
        overlap = along(o1) + alongSize(o1) - along(o2);
        depth = overlap;
        side1 = forward;
        side2 = backward;
    } else {
        overlap = along(o1) - alongSize(o2) - along(o2);
        depth = -overlap;
        side1 = backward;
        side2 = forward;
    }
    // An overlap of exactly 0 (the faster of two objects moving the same way ending flush
    // against the other) still records the contact; it moves nothing.
    if ((checkMaxOverlap && depth > limit) || !(o1.allowCollisions & side1) || !(o2.allowCollisions & side2)) return 0;
    object1->touching |= side1;
    object2->touching |= side2;
    return overlap;
}

double VorObject::computeOverlapX(const Ref<VorObject>& object1, const Ref<VorObject>& object2,
                                  bool checkMaxOverlap) {
    return computeOverlap(object1, object2, checkMaxOverlap, true);
}

double VorObject::computeOverlapY(const Ref<VorObject>& object1, const Ref<VorObject>& object2,
                                  bool checkMaxOverlap) {
    return computeOverlap(object1, object2, checkMaxOverlap, false);
}

bool VorObject::separateAxis(const Ref<VorObject>& object1, const Ref<VorObject>& object2, bool horizontal) {
    if (!object1 || !object2) return false;
    // Held, with the points read after the position setters: a setter may be a game's own, which
    // may destroy either object (dropping its points) or let go of it.
    const Ref<VorObject> held1 = object1, held2 = object2;
    VorObject& o1 = *held1;
    VorObject& o2 = *held2;
    bool immovable1 = o1.immovable;
    bool immovable2 = o2.immovable;
    if (immovable1 && immovable2) return false;
    if (auto handed = tilemapHandOff(object1, object2, horizontal ? &VorObject::separateX : &VorObject::separateY))
        return *handed;
    if (!o1.velocity || !o2.velocity || !o1.last || !o2.last) return false;
    const Ref<math::VorPoint> velocity1 = o1.velocity, velocity2 = o2.velocity, last1 = o1.last, last2 = o2.last;

    double overlap = computeOverlap(held1, held2, true, horizontal);
    if (overlap == 0) return false;

    auto along = [horizontal](const VorObject& o) { return horizontal ? o.x : o.y; };
    auto setAlong = [horizontal](VorObject& o, double value) {
        if (horizontal) o.set_x(value);
        else o.set_y(value);
    };
    auto speed = [horizontal](const math::VorPoint& v) { return horizontal ? v.x : v.y; };
    auto setSpeed = [horizontal](math::VorPoint& v, double value) {
        if (horizontal) v.set_x(value);
        else v.set_y(value);
    };
    double d1 = o1.y - last1->y;
    double d2 = o2.y - last2->y;
    double vel1 = speed(*velocity1);
    double vel2 = speed(*velocity2);

    if (!immovable1 && !immovable2) {
        double half = overlap * 0.5;
        setAlong(o1, along(o1) - half);
        setAlong(o2, along(o2) + half);
        // A mass that is not positive would divide by zero or take a root of a negative number;
        // such a pair exchanges as if of equal mass.
        double mass1 = o1.mass;
        double mass2 = o2.mass;
        if (!(mass1 > 0 && mass2 > 0)) mass1 = mass2 = 1;
        double nv1 = std::sqrt(vel2 * vel2 * mass2 / mass1) * (vel2 > 0 ? 1 : -1);
        double nv2 = std::sqrt(vel1 * vel1 * mass1 / mass2) * (vel1 > 0 ? 1 : -1);
        double average = (nv1 + nv2) * 0.5;
        setSpeed(*velocity1, average + (nv1 - average) * o1.elasticity);
        setSpeed(*velocity2, average + (nv2 - average) * o2.elasticity);
    } else if (!immovable1) {
        setAlong(o1, along(o1) - overlap);
        setSpeed(*velocity1, vel2 - vel1 * o1.elasticity);
        // A rider that came down onto a moving platform is carried by the platform's step.
        if (!horizontal && o1.collisonXDrag && o2.active && o2.moves && d1 > d2) o1.set_x(o1.x + (o2.x - last2->x));
    } else {
        setAlong(o2, along(o2) + overlap);
        setSpeed(*velocity2, vel1 - vel2 * o2.elasticity);
        if (!horizontal && o2.collisonXDrag && o1.active && o1.moves && d1 < d2) o2.set_x(o2.x + (o1.x - last1->x));
    }
    return true;
}

bool VorObject::separate(const Ref<VorObject>& object1, const Ref<VorObject>& object2) {
    bool separatedX = separateX(object1, object2);
    bool separatedY = separateY(object1, object2);
    return separatedX || separatedY;
}

bool VorObject::separateX(const Ref<VorObject>& object1, const Ref<VorObject>& object2) {
    return separateAxis(object1, object2, true);
}

bool VorObject::separateY(const Ref<VorObject>& object1, const Ref<VorObject>& object2) {
    return separateAxis(object1, object2, false);
}

bool VorObject::updateTouchingFlagsAxis(const Ref<VorObject>& object1, const Ref<VorObject>& object2,
                                        bool horizontal) {
    if (!object1 || !object2) return false;
    if (auto handed = tilemapHandOff(object1, object2,
                                     horizontal ? &VorObject::updateTouchingFlagsX : &VorObject::updateTouchingFlagsY))
        return *handed;
    return computeOverlap(object1, object2, false, horizontal) != 0;
}

bool VorObject::updateTouchingFlags(const Ref<VorObject>& object1, const Ref<VorObject>& object2) {
    bool touchedX = updateTouchingFlagsX(object1, object2);
    bool touchedY = updateTouchingFlagsY(object1, object2);
    return touchedX || touchedY;
}

bool VorObject::updateTouchingFlagsX(const Ref<VorObject>& object1, const Ref<VorObject>& object2) {
    return updateTouchingFlagsAxis(object1, object2, true);
}

bool VorObject::updateTouchingFlagsY(const Ref<VorObject>& object1, const Ref<VorObject>& object2) {
    return updateTouchingFlagsAxis(object1, object2, false);
}

// ---- By name ----------------------------------------------------------------------------------

runtime::ClassInfo& VorObject::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.VorObject", &VorBasic::staticClassInfo());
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
            return [compute](const runtime::Values& args) {
                auto arg = [&](std::size_t k) { return k < args.size() ? args[k] : runtime::Value(); };
                bool limit = arg(2).isNull() ? true : arg(2).asBool();
                return runtime::Value(compute(arg(0).as<VorObject>(), arg(1).as<VorObject>(), limit));
            };
        };
        i.addStaticMethod("computeOverlapX", overlapByName(&VorObject::computeOverlapX));
        i.addStaticMethod("computeOverlapY", overlapByName(&VorObject::computeOverlapY));
        return i;
    }();
    return info;
}

}  // namespace voruda
