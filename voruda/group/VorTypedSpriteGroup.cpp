/*
 * Makes a list of sprites act as one sprite. An inner VorTypedGroup keeps the membership, while
 * setters here turn a change of position, angle, alpha or flags into a delta, factor or plain
 * value and hand it to pass, which applies a transform method to the members through eachMember. A
 * member that is itself a group repeats this one level down. Changes to offset, origin, scale and
 * scrollFactor arrive through callback points instead. _sprites shares the inner group's list
 * object. After destroy lets go of the inner group, walks visit nothing and queries give fallbacks
 * such as null, 0 or -1.
 */
#include "voruda/group/VorTypedSpriteGroup.h"

#include <limits>

#include "runtime/ClassBuilder.h"
#include "voruda/VorCamera.h"
#include "voruda/math/VorCallbackPoint.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::group {

using math::VorCallbackPoint;
using math::VorPoint;
using runtime::Ref;
using util::VorDestroyUtil;

namespace {

// A member's point takes the values of one of its group's. A member that is a group itself takes
// them without its point's callbacks and passes them on once, so a change reaches each level of
// nested groups once rather than once per coordinate and level (twice the work per level).
void copyVorTypedSpriteGroupPoint(const VorTypedSpriteGroup::Sprite& sprite, VorPoint& to, const Ref<VorPoint>& from,
                                  void (VorTypedSpriteGroup::*callback)(VorPoint&)) {
    // The cast decides the route: null means a plain sprite, whose point can simply copy the
    // values.
    auto* inner = dynamic_cast<VorTypedSpriteGroup*>(sprite.get());
    if (!inner) {
        to.copyFrom(from);
        return;
    }
    // Writing the fields directly fires no callback, so the inner group's callback has to be run
    // by hand afterwards. Going from (1, 1) to (2, 3) this way causes one pass over the inner
    // members; without the final call they would keep their old values.
    to.x = from->x;
    to.y = from->y;
    // This branch bypasses copyFrom, so the source point is offered back to the pool explicitly.
    // Both coordinates must have been read before this.
    from->putWeak();
    (inner->*callback)(to);
}

constexpr int32_t kSpriteGroupType = 4;

// Gives null for an empty slot and also for a member that is not a VorSprite, so callers test the
// result once for both cases.
Ref<VorSprite> asSprite(const VorTypedGroup::Member& member) { return std::dynamic_pointer_cast<VorSprite>(member); }

}  // namespace

// Walks by index and reads the size again at each step, so the function may change the list
// meanwhile. A sprite appended during the walk is visited too; if slot 0 of A, B, C is erased
// while A is being handled, B slides into slot 0 and the walk goes on with C. Each sprite is held
// by a local handle during its call, so dropping it from the list does not free it early.
template <class F>
void VorTypedSpriteGroup::eachMember(F&& function) const {
    // A local hold keeps the list alive even when a member's reaction destroys this group.
    std::shared_ptr<Members> list = _sprites;
    // There is no inner group before construct has made one or after destroy has let go of it; the
    // walk then does nothing, which lets setters run at those times.
    if (!group || !list) return;
    for (std::size_t i = 0; i < list->size(); ++i)
        if (Sprite sprite = asSprite((*list)[i])) function(sprite);
}

// The bridge between setters and transform methods. The value is worked out once by the caller,
// before the walk, so each member receives the same delta even though the group's own field
// changes only afterwards.
template <class T>
void VorTypedSpriteGroup::pass(Pass<T> function, const T& value) {
    eachMember([&](const Sprite& sprite) { (this->*function)(sprite, value); });
}

// Asks by identity whether the sprite is a direct member; nested groups are not searched. Callers
// must rule out null first, because the scan below would match an empty slot.
bool VorTypedSpriteGroup::holds(const Sprite& sprite) const {
    if (!_sprites) return false;
    // The inner group's index is used only while it works on the very same list object; otherwise
    // the shared list is scanned.
    if (group && group->members == _sprites) return group->indexOf(sprite) >= 0;
    for (const auto& member : *_sprites)
        if (member == sprite) return true;
    return false;
}

// The base part is constructed before the inner group exists, so setters and point callbacks that
// run during it have no members to reach. The flag is set first because set_x and set_y read it.
void VorTypedSpriteGroup::construct(double x_, double y_, int32_t maxSize_) {
    _skipTransformChildren = false;
    VorSprite::construct(x_, y_);
    group = runtime::make<VorTypedGroup>(maxSize_);
    // Shares the list rather than copying it: what the inner group adds or removes shows up in
    // eachMember at once.
    _sprites = group->members;
}

// Replaces the sprite's plain points with ones that report changes to this group. It does not
// chain to a base version, so what the group needs has to be set up here.
void VorTypedSpriteGroup::initVars() {
    vorudaType = kSpriteGroupType;
    // The points may be held by others (tweens) after the group is gone: they reach it weakly.
    runtime::WeakRef<VorTypedSpriteGroup> weak = selfAs<VorTypedSpriteGroup>();
    // Builds one point per callback. Each point stores its own copy of the weak handle, so the
    // local variable captured by reference may go out of scope when initVars returns. If the group
    // no longer exists, a change to the point is simply not passed on.
    auto point = [&weak](void (VorTypedSpriteGroup::*callback)(VorPoint&)) {
        return runtime::make<VorCallbackPoint>([weak, callback](VorPoint& p) {
            if (auto self = weak.lock()) ((*self).*callback)(p);
        });
    };
    offset = point(&VorTypedSpriteGroup::offsetCallback);
    origin = point(&VorTypedSpriteGroup::originCallback);
    scale = point(&VorTypedSpriteGroup::scaleCallback);
    scrollFactor = point(&VorTypedSpriteGroup::scrollFactorCallback);
    scale->set(1, 1);
    scrollFactor->set(1, 1);
    // With no base initVars call, the motion fields would otherwise be left without their setup,
    // and update relies on them when moves is set.
    initMotionVars();
}

// The copy takes over this group's position and maximum size. Cloned members go through add, so
// the copy's position, alpha, scroll factor and cameras are applied to them there.
VorTypedSpriteGroup::Sprite VorTypedSpriteGroup::clone() {
    auto copy = runtime::make<VorTypedSpriteGroup>(x, y, get_maxSize());
    eachMember([&](const Sprite& sprite) { copy->add(sprite->clone()); });
    return copy;
}

// ---- Members ----

// add, remove and replace copy the sprites they are given, since the argument may be a slot of
// the list, and keep to the inner group they began with: the sprite's setters (a game's own) may
// destroy this group, which lets go of it.
VorTypedSpriteGroup::Sprite VorTypedSpriteGroup::add(const Sprite& given) {
    // Takes a sprite placed relative to the group and makes its values absolute before the inner
    // group stores it. The given sprite is returned even when it is not added, so the result does
    // not tell whether it went in; null comes back for a null argument.
    const Sprite sprite = given;
    if (!sprite) return nullptr;
    // A group inside itself would pass every change on forever.
    const Ref<VorTypedGroup> inner = group;
    // These checks must come before any setter call. Adding a sprite twice would otherwise shift
    // it by the group's position a second time.
    if (!inner || !_sprites || sprite.get() == this || holds(sprite)) return sprite;
    // A maxSize of 0 means no limit. A full list still accepts a sprite if it has an empty slot:
    // with maxSize 3, length 3 and a null at index 1, getFirstNull gives 1 and the add goes on. A
    // refused sprite leaves here with its position untouched.
    if (inner->maxSize > 0 && inner->length >= inner->maxSize && inner->getFirstNull() < 0) return sprite;
    // With the group at x 100, a sprite given at x 5 ends up at 105. Alpha is multiplied in the
    // same spirit: 0.8 in a group of alpha 0.5 becomes 0.4.
    sprite->set_x(sprite->x + x);
    sprite->set_y(sprite->y + y);
    sprite->set_alpha(sprite->alpha * alpha);
    // The scroll factor is overwritten, not multiplied: the sprite's own value is lost. Both
    // points are tested because a destroyed sprite or group may no longer have them.
    if (sprite->scrollFactor && scrollFactor)
        copyVorTypedSpriteGroupPoint(sprite, *sprite->scrollFactor, scrollFactor,
                                     &VorTypedSpriteGroup::scrollFactorCallback);
    sprite->set_cameras(_cameras);
    return asSprite(inner->add(sprite));
}

// Undoes the shift made by add, so a sprite at x 105 in a group at x 100 returns to 5. Alpha and
// scroll factor stay as they are. The membership test comes first: subtracting the position from a
// sprite that was never added would displace it.
VorTypedSpriteGroup::Sprite VorTypedSpriteGroup::remove(const Sprite& given, bool splice) {
    const Sprite sprite = given;
    const Ref<VorTypedGroup> inner = group;
    if (!sprite || !inner || !holds(sprite)) return nullptr;
    sprite->set_x(sprite->x - x);
    sprite->set_y(sprite->y - y);
    // A null list stands for the default cameras, so the sprite stops following the group's own
    // choice.
    sprite->set_cameras(nullptr);
    return asSprite(inner->remove(sprite, splice));
}

// Goes straight to the inner group rather than through add, so no position, alpha or camera change
// is applied here to the sprite that comes back. It is null if the inner group returns something
// that is not a sprite.
VorTypedSpriteGroup::Sprite VorTypedSpriteGroup::recycle(const runtime::ClassInfo* objectClass,
                                                         const VorTypedGroup::Factory& factory, bool force) {
    const Ref<VorTypedGroup> inner = group;
    if (!inner) return nullptr;
    auto recycled = asSprite(inner->recycle(objectClass, factory, force));
    // Width and height are derived from the members, so a change of membership can change the
    // group's extent.
    geometryChanged();
    return recycled;
}

// Swaps within the inner group without the adjustments of add and remove: this method neither
// shifts the old sprite back nor shifts the new one by the group's position.
VorTypedSpriteGroup::Sprite VorTypedSpriteGroup::replace(const Sprite& oldGiven, const Sprite& newGiven) {
    const Sprite oldObject = oldGiven;
    const Sprite newObject = newGiven;
    const Ref<VorTypedGroup> inner = group;
    if (!inner) return nullptr;
    auto replaced = asSprite(inner->replace(oldObject, newObject));
    geometryChanged();
    return replaced;
}

// This and the lookups below answer from the inner group and give null once it is gone, or when
// the member found is not a sprite.
VorTypedSpriteGroup::Sprite VorTypedSpriteGroup::getFirstAvailable(const runtime::ClassInfo* objectClass,
                                                                   bool force) {
    return group ? asSprite(group->getFirstAvailable(objectClass, force)) : nullptr;
}

// Index of an empty slot, with -1 meaning none; add depends on that negative value to recognise a
// full list.
int32_t VorTypedSpriteGroup::getFirstNull() { return group ? group->getFirstNull() : -1; }

VorTypedSpriteGroup::Sprite VorTypedSpriteGroup::getFirstExisting() {
    return group ? asSprite(group->getFirstExisting()) : nullptr;
}

VorTypedSpriteGroup::Sprite VorTypedSpriteGroup::getFirstAlive() {
    return group ? asSprite(group->getFirstAlive()) : nullptr;
}

VorTypedSpriteGroup::Sprite VorTypedSpriteGroup::getFirstDead() {
    return group ? asSprite(group->getFirstDead()) : nullptr;
}

// Without an inner group the two counts are -1, while get_length is 0, so test for a negative
// result before using a count in arithmetic.
int32_t VorTypedSpriteGroup::countLiving() { return group ? group->countLiving() : -1; }

int32_t VorTypedSpriteGroup::countDead() { return group ? group->countDead() : -1; }

VorTypedSpriteGroup::Sprite VorTypedSpriteGroup::getRandom(int32_t startIndex, int32_t length) {
    return group ? asSprite(group->getRandom(startIndex, length)) : nullptr;
}

Ref<VorTypedGroupIterator> VorTypedSpriteGroup::iterator(const VorTypedGroup::Filter& filter) {
    if (group) return group->iterator(filter);
    // Callers get a usable iterator even after destroy: over an empty list its length is 0 and
    // hasNext is false at once.
    return runtime::make<VorTypedGroupIterator>(std::make_shared<Members>(), filter);
}

// The loops hold the inner group: the function may destroy this group, which lets go of it; the
// loop then goes on over an empty group.
void VorTypedSpriteGroup::forEach(const VorTypedGroup::Callback& function, bool recurse) {
    if (group) group->forEach(function, recurse);
}

void VorTypedSpriteGroup::forEachAlive(const VorTypedGroup::Callback& function, bool recurse) {
    if (group) group->forEachAlive(function, recurse);
}

void VorTypedSpriteGroup::forEachDead(const VorTypedGroup::Callback& function, bool recurse) {
    if (group) group->forEachDead(function, recurse);
}

void VorTypedSpriteGroup::forEachExists(const VorTypedGroup::Callback& function, bool recurse) {
    if (group) group->forEachExists(function, recurse);
}

void VorTypedSpriteGroup::forEachOfType(const runtime::ClassInfo* objectClass,
                                        const VorTypedGroup::Callback& function, bool recurse) {
    if (group) group->forEachOfType(objectClass, function, recurse);
}

// Empties the list without moving anyone back: unlike remove, no position is subtracted here from
// the sprites that leave.
void VorTypedSpriteGroup::clear() {
    const Ref<VorTypedGroup> inner = group;
    if (!inner) return;
    inner->clear();
    geometryChanged();
}

void VorTypedSpriteGroup::sort(const VorTypedGroup::Comparator& function, int32_t order) {
    // An empty comparator is ignored. The local handle keeps the inner group alive if the
    // comparator leads to this group being destroyed in the middle of the sort.
    if (const Ref<VorTypedGroup> inner = group; inner && function) inner->sort(function, order);
}

// While the group lives this is the live list, so writing to it changes the membership and skips
// the adjustments of add. After destroy each call returns a fresh empty list that is connected to
// nothing.
std::shared_ptr<VorTypedSpriteGroup::Members> VorTypedSpriteGroup::get_members() const {
    return _sprites ? _sprites : std::make_shared<Members>();
}

int32_t VorTypedSpriteGroup::get_length() const { return group ? group->length : 0; }

int32_t VorTypedSpriteGroup::get_maxSize() const { return group ? group->maxSize : 0; }

// The returned limit is what the inner group settles on, or 0 if there is none to ask.
int32_t VorTypedSpriteGroup::set_maxSize(int32_t value) {
    const Ref<VorTypedGroup> inner = group;
    return inner ? inner->set_maxSize(value) : 0;
}

// ---- Life cycle ----

// A member's call may destroy this group, which lets go of its inner group, or let go of this
// one: neither is freed before the event ends.
void VorTypedSpriteGroup::update(double elapsed) {
    if (group) group->update(elapsed);
    // Runs after the members' own updates, and only for a group that has moves set.
    if (moves) updateMotion(elapsed);
}

void VorTypedSpriteGroup::draw() {
    if (group) group->draw();
}

// The inner group is a separate object with its own state, so killing the sprite side alone would
// leave it running; revive mirrors this.
void VorTypedSpriteGroup::kill() {
    VorSprite::kill();
    if (group) group->kill();
}

void VorTypedSpriteGroup::revive() {
    VorSprite::revive();
    if (group) group->revive();
}

// The points go first, then the members, then the base part. By the time the base destroy runs,
// group is null, so a setter called from there finds no members to pass a change to.
void VorTypedSpriteGroup::destroy() {
    offset = VorDestroyUtil::destroy(offset);
    origin = VorDestroyUtil::destroy(origin);
    scale = VorDestroyUtil::destroy(scale);
    scrollFactor = VorDestroyUtil::destroy(scrollFactor);
    // Let go of first: a member's destroy that destroys this group again finds it destroyed.
    const Ref<VorTypedGroup> inner = std::move(group);
    group = nullptr;
    _sprites = nullptr;
    VorDestroyUtil::destroy(inner);
    VorSprite::destroy();
}

// Reviving comes before the move because set_x and set_y, like the walk in setPosition, depend on
// the exists flags. Members then receive the absolute position, not an offset from it.
void VorTypedSpriteGroup::reset(double x_, double y_) {
    revive();
    setPosition(x_, y_);
    eachMember([&](const Sprite& sprite) { sprite->reset(x_, y_); });
}

// ---- Position and settings ----

void VorTypedSpriteGroup::setPosition(double x_, double y_) {
    // Moves the members by the difference in a single walk. From (10, 10) to (25, 30) the deltas
    // are 15 and 20, so a member at (12, 10) goes to (27, 30). Both are taken before x and y
    // change. Members that do not exist stay where they are.
    double dx = x_ - x;
    double dy = y_ - y;
    eachMember([&](const Sprite& sprite) {
        if (!sprite->exists) return;
        xTransform(sprite, dx);
        yTransform(sprite, dy);
    });
    // The members have already moved, so set_x and set_y must update only the group itself;
    // without the flag they would be shifted twice. It has to be cleared again, or later moves
    // would leave the members behind.
    _skipTransformChildren = true;
    set_x(x_);
    set_y(y_);
    _skipTransformChildren = false;
}

// Passes on the difference, so members keep their distance from the group: going from x 10 to 25
// moves a member at 12 to 27. The delta needs the old x, hence the assignment comes after the
// pass. A group that does not exist stores the value and leaves the members alone.
double VorTypedSpriteGroup::set_x(double value) {
    if (!_skipTransformChildren && exists && value != x) pass(&VorTypedSpriteGroup::xTransform, value - x);
    x = value;
    geometryChanged();
    return value;
}

double VorTypedSpriteGroup::set_y(double value) {
    if (!_skipTransformChildren && exists && value != y) pass(&VorTypedSpriteGroup::yTransform, value - y);
    y = value;
    geometryChanged();
    return value;
}

// Adds the change to each member's own angle: turning the group from 30 to 45 takes a member at 10
// to 25. Members turn in place, since their positions are not touched here.
double VorTypedSpriteGroup::set_angle(double value) {
    if (exists && value != angle) pass(&VorTypedSpriteGroup::angleTransform, value - angle);
    return angle = value;
}

// Clamps to 0..1 before comparing, so setting 1.5 on a group already at 1 passes nothing on.
double VorTypedSpriteGroup::set_alpha(double value) {
    if (value < 0) value = 0;
    if (value > 1) value = 1;
    if (exists && value != alpha) {
        // Scaling by the ratio keeps the members' relative alphas: from 0.5 to 0.25 the factor is
        // 0.5, and a member at 0.4 goes to 0.2. From 0 there is no ratio to divide by, so the
        // members all receive the group's new alpha and their earlier differences are gone.
        if (alpha > 0)
            pass(&VorTypedSpriteGroup::alphaTransform, value / alpha);
        else
            pass(&VorTypedSpriteGroup::alphaSetTransform, value);
    }
    return alpha = value;
}

// From here on most setters pass the value itself, not a difference: a member's own setting is
// overwritten whenever the group's changes. Setting the value the group already has reaches no
// member, even one that differs.
int32_t VorTypedSpriteGroup::set_facing(int32_t direction) {
    if (exists && direction != facing) pass(&VorTypedSpriteGroup::facingTransform, direction);
    return facing = direction;
}

bool VorTypedSpriteGroup::set_flipX(bool value) {
    if (exists && value != flipX) pass(&VorTypedSpriteGroup::flipXTransform, value);
    return flipX = value;
}

bool VorTypedSpriteGroup::set_flipY(bool value) {
    if (exists && value != flipY) pass(&VorTypedSpriteGroup::flipYTransform, value);
    return flipY = value;
}

bool VorTypedSpriteGroup::set_moves(bool value) {
    if (exists && value != moves) pass(&VorTypedSpriteGroup::movesTransform, value);
    return moves = value;
}

bool VorTypedSpriteGroup::set_immovable(bool value) {
    if (exists && value != immovable) pass(&VorTypedSpriteGroup::immovableTransform, value);
    return immovable = value;
}

// Compares through get_solid and stores through the base setter, unlike flags such as moves that
// are plain fields here.
bool VorTypedSpriteGroup::set_solid(bool value) {
    if (exists && value != get_solid()) pass(&VorTypedSpriteGroup::solidTransform, value);
    return VorSprite::set_solid(value);
}

bool VorTypedSpriteGroup::set_pixelPerfectRender(bool value) {
    if (exists && pixelPerfectRender != value) pass(&VorTypedSpriteGroup::pixelPerfectTransform, value);
    return VorSprite::set_pixelPerfectRender(value);
}

// The pass carries the colour as an int32_t because that is the parameter type of gColorTransform.
// It replaces the members' colours and does not tint them.
util::VorColor VorTypedSpriteGroup::set_color(util::VorColor value) {
    if (exists && value != color) pass(&VorTypedSpriteGroup::gColorTransform, static_cast<int32_t>(value));
    return color = value;
}

VorSprite::Blend VorTypedSpriteGroup::set_blend(Blend value) {
    if (exists && value != blend) pass(&VorTypedSpriteGroup::blendTransform, value);
    return blend = value;
}

bool VorTypedSpriteGroup::set_visible(bool value) {
    if (exists && value != visible) pass(&VorTypedSpriteGroup::visibleTransform, value);
    return VorSprite::set_visible(value);
}

bool VorTypedSpriteGroup::set_active(bool value) {
    if (exists && value != active) pass(&VorTypedSpriteGroup::activeTransform, value);
    return VorSprite::set_active(value);
}

// No exists test here or in set_exists: bringing back a group starts while exists is still false,
// and with the test the members would never hear of it.
bool VorTypedSpriteGroup::set_alive(bool value) {
    if (value != alive) pass(&VorTypedSpriteGroup::aliveTransform, value);
    return VorSprite::set_alive(value);
}

bool VorTypedSpriteGroup::set_exists(bool value) {
    if (value != exists) pass(&VorTypedSpriteGroup::existsTransform, value);
    return VorSprite::set_exists(value);
}

// Compares list handles, not contents: a new list naming the same cameras counts as a change,
// while editing the current list in place goes unnoticed. Members are handed the same list object.
VorCameraList VorTypedSpriteGroup::set_cameras(const VorCameraList& value) {
    if (value != get_cameras()) pass(&VorTypedSpriteGroup::camerasTransform, value);
    return VorSprite::set_cameras(value);
}

// Span of the members along one axis, chosen by the two member pointers. Members at x 10 with
// width 20 and at x 50 with width 5 give a low of 10 and a high of 55, so the result is 45.
// Members that do not exist count as well.
double VorTypedSpriteGroup::extent(double VorObject::*position, double (VorObject::*size)() const) const {
    if (get_length() == 0) return 0;
    bool any = false;
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    eachMember([&](const Sprite& sprite) {
        any = true;
        double start = (*sprite).*position;
        double end = start + ((*sprite).*size)();
        if (start < low) low = start;
        if (end > high) high = end;
    });
    // A list can have a length and still hold nothing but empty slots; the limits are then still
    // infinite, so 0 is returned instead of their difference.
    return any ? high - low : 0;
}

double VorTypedSpriteGroup::get_width() const { return extent(&VorObject::x, &VorObject::get_width); }

double VorTypedSpriteGroup::get_height() const { return extent(&VorObject::y, &VorObject::get_height); }

// The size follows from the members and cannot be assigned: the setter hands the value back and
// changes nothing.
double VorTypedSpriteGroup::set_width(double value) { return value; }

double VorTypedSpriteGroup::set_height(double value) { return value; }

// A group has no picture of its own, so the graphic loaders do nothing and return the group to
// keep chained calls working.
VorSprite* VorTypedSpriteGroup::loadGraphicFromSprite(const Sprite&) { return this; }

VorSprite* VorTypedSpriteGroup::loadGraphic(const runtime::Value&, bool, int32_t, int32_t, bool, OptString) {
    return this;
}

VorSprite* VorTypedSpriteGroup::loadRotatedGraphic(const runtime::Value&, int32_t, int32_t, bool, bool, OptString) {
    return this;
}

VorSprite* VorTypedSpriteGroup::makeGraphic(int32_t, int32_t, util::VorColor, bool, OptString) { return this; }

// draw goes only to the inner group, so the steps that prepare or alter a sprite's own picture are
// empty here, and pixels, frame and frames are never stored.
void VorTypedSpriteGroup::resetHelpers() {}

void VorTypedSpriteGroup::stamp(const Sprite&, int32_t, int32_t) {}

void VorTypedSpriteGroup::updateColorTransform() {}

void VorTypedSpriteGroup::calcFrame(bool) {}

// Null whatever was set before, because set_pixels only echoes its argument.
VorSprite::BitmapRef VorTypedSpriteGroup::get_pixels() const { return nullptr; }

VorSprite::BitmapRef VorTypedSpriteGroup::set_pixels(const BitmapRef& pixels) { return pixels; }

VorSprite::FrameRef VorTypedSpriteGroup::set_frame(const FrameRef& value) { return value; }

VorSprite::FramesRef VorTypedSpriteGroup::set_frames(const FramesRef& value) { return value; }

// ---- Questions ----

bool VorTypedSpriteGroup::isOnScreen(const Ref<VorCamera>& camera) {
    // True as soon as one existing, visible member is on the camera. eachMember cannot stop early,
    // so the test of result is what spares the remaining members the question. An empty group is
    // not on screen.
    bool result = false;
    eachMember([&](const Sprite& sprite) {
        if (!result && sprite->exists && sprite->visible && sprite->isOnScreen(camera)) result = true;
    });
    return result;
}

namespace {

// Members would each put a weak point back into the pool, and a later member could then take
// it from there as scratch while it is still being asked about: the point stays out of the pool
// for the whole question and goes back once.
template <class Ask>
bool askWithPoint(const Ref<VorPoint>& point, Ask&& ask) {
    // Only a point that arrives weak is handled; a null or ordinary point goes through unchanged.
    // With nested groups, the outermost call has already cleared the flag, so inner calls see an
    // ordinary point and leave the return to the pool to the outermost one.
    bool weak = point && point->_weak;
    if (weak) point->_weak = false;
    bool result = ask();
    if (weak) {
        point->_weak = true;
        point->putWeak();
    }
    return result;
}

}  // namespace

// The point and camera go to each member unchanged, so a member answers in its own absolute
// coordinates. The gaps between members do not count as part of the group.
bool VorTypedSpriteGroup::overlapsPoint(const Ref<VorPoint>& point, bool inScreenSpace,
                                        const Ref<VorCamera>& camera) {
    return askWithPoint(point, [&] {
        bool result = false;
        eachMember([&](const Sprite& sprite) {
            if (!result && sprite->exists && sprite->visible && sprite->overlapsPoint(point, inScreenSpace, camera))
                result = true;
        });
        return result;
    });
}

// Same walk as overlapsPoint, but members test their pixels against the mask, which is passed on
// as given.
bool VorTypedSpriteGroup::pixelsOverlapPoint(const Ref<VorPoint>& point, int32_t mask, const Ref<VorCamera>& camera) {
    return askWithPoint(point, [&] {
        bool result = false;
        eachMember([&](const Sprite& sprite) {
            if (!result && sprite->exists && sprite->visible && sprite->pixelsOverlapPoint(point, mask, camera))
                result = true;
        });
        return result;
    });
}

// Recolours members whether or not they exist or are visible. The result is empty (no list) when
// positions were not asked for, and a list of length 0 when they were but none was found, so
// callers can tell the two apart.
std::optional<VorSprite::PointList> VorTypedSpriteGroup::replaceColor(util::VorColor color_,
                                                                     util::VorColor newColor, bool fetchPositions) {
    std::optional<PointList> positions;
    if (fetchPositions) positions.emplace();
    eachMember([&](const Sprite& sprite) {
        auto found = sprite->replaceColor(color_, newColor, fetchPositions);
        // Lists are joined in member order, exactly as each member reported them; nothing marks
        // which member a position came from.
        if (positions && found) positions->insert(positions->end(), found->begin(), found->end());
    });
    return positions;
}

// ---- Member passes ----

template <class T>
void VorTypedSpriteGroup::transformEach(const Transform<T>& function, const T& value) {
    // Calls the function for hidden and non-existing members too, unlike
    // multiTransformChildren_Float. An empty function is ignored, since calling an empty
    // std::function would throw.
    if (function) eachMember([&](const Sprite& sprite) { function(sprite, value); });
}

// This and the next wrappers give transformEach a fixed signature for each value type, so that
// they can be registered under their names in staticClassInfo.
void VorTypedSpriteGroup::transformChildren_platform_display_BlendMode(const Transform<Blend>& function,
                                                                       Blend value) {
    transformEach(function, value);
}

void VorTypedSpriteGroup::transformChildren_Int(const Transform<int32_t>& function, int32_t value) {
    transformEach(function, value);
}

void VorTypedSpriteGroup::transformChildren_Float(const Transform<double>& function, double value) {
    transformEach(function, value);
}

void VorTypedSpriteGroup::transformChildren_Bool(const Transform<bool>& function, bool value) {
    transformEach(function, value);
}

void VorTypedSpriteGroup::transformChildren_Array_voruda_VorCamera(const Transform<VorCameraList>& function,
                                                                   VorCameraList value) {
    transformEach(function, value);
}

void VorTypedSpriteGroup::transformChildren_voruda_math_VorPoint(const Transform<Ref<VorPoint>>& function,
                                                                 Ref<VorPoint> value) {
    transformEach(function, value);
}

// Applies several functions per sprite in one walk, pairing them with the values by index: with
// values 5 and -3, a sprite gets the first function with 5, then the second with -3, before the
// next sprite's turn. If there are fewer values than functions nothing is applied at all; surplus
// values are ignored.
void VorTypedSpriteGroup::multiTransformChildren_Float(const std::vector<Transform<double>>& functions,
                                                       const std::vector<double>& values) {
    if (values.size() < functions.size()) return;
    eachMember([&](const Sprite& sprite) {
        // Checked once per sprite, so a function that ends the sprite's existence does not stop
        // the remaining functions for it.
        if (!sprite->exists) return;
        for (std::size_t i = 0; i < functions.size(); ++i)
            if (functions[i]) functions[i](sprite, values[i]);
    });
}

// The transforms go through the member's setter instead of writing the field, so a nested group
// moves its own members as well.
void VorTypedSpriteGroup::xTransform(const Sprite& sprite, double dx) { sprite->set_x(sprite->x + dx); }

void VorTypedSpriteGroup::yTransform(const Sprite& sprite, double dy) { sprite->set_y(sprite->y + dy); }

void VorTypedSpriteGroup::angleTransform(const Sprite& sprite, double dAngle) {
    sprite->set_angle(sprite->angle + dAngle);
}

// A result above 1 is cut off when the member is a group: a factor of 2 on 0.8 asks for 1.6 and
// stores 1, so a later halving gives 0.5, not 0.8.
void VorTypedSpriteGroup::alphaTransform(const Sprite& sprite, double factor) {
    sprite->set_alpha(sprite->alpha * factor);
}

// Used when the group leaves alpha 0, where alphaTransform would have no finite factor to work
// with.
void VorTypedSpriteGroup::alphaSetTransform(const Sprite& sprite, double value) { sprite->set_alpha(value); }

void VorTypedSpriteGroup::facingTransform(const Sprite& sprite, int32_t facing_) { sprite->set_facing(facing_); }

void VorTypedSpriteGroup::flipXTransform(const Sprite& sprite, bool flipX_) { sprite->set_flipX(flipX_); }

void VorTypedSpriteGroup::flipYTransform(const Sprite& sprite, bool flipY_) { sprite->set_flipY(flipY_); }

void VorTypedSpriteGroup::movesTransform(const Sprite& sprite, bool moves_) { sprite->set_moves(moves_); }

void VorTypedSpriteGroup::pixelPerfectTransform(const Sprite& sprite, bool pixelPerfect) {
    sprite->set_pixelPerfectRender(pixelPerfect);
}

void VorTypedSpriteGroup::gColorTransform(const Sprite& sprite, int32_t color_) { sprite->set_color(color_); }

void VorTypedSpriteGroup::blendTransform(const Sprite& sprite, Blend blend_) { sprite->set_blend(blend_); }

void VorTypedSpriteGroup::immovableTransform(const Sprite& sprite, bool immovable_) {
    sprite->set_immovable(immovable_);
}

void VorTypedSpriteGroup::visibleTransform(const Sprite& sprite, bool visible_) { sprite->set_visible(visible_); }

void VorTypedSpriteGroup::activeTransform(const Sprite& sprite, bool active_) { sprite->set_active(active_); }

void VorTypedSpriteGroup::solidTransform(const Sprite& sprite, bool solid) { sprite->set_solid(solid); }

void VorTypedSpriteGroup::aliveTransform(const Sprite& sprite, bool alive_) { sprite->set_alive(alive_); }

void VorTypedSpriteGroup::existsTransform(const Sprite& sprite, bool exists_) { sprite->set_exists(exists_); }

void VorTypedSpriteGroup::camerasTransform(const Sprite& sprite, VorCameraList cameras) {
    sprite->set_cameras(cameras);
}

// Both tests matter: a destroyed member may have no point left, and a call by name can pass a null
// point. The same holds for the three transforms below.
void VorTypedSpriteGroup::offsetTransform(const Sprite& sprite, Ref<VorPoint> point) {
    if (sprite->offset && point)
        copyVorTypedSpriteGroupPoint(sprite, *sprite->offset, point, &VorTypedSpriteGroup::offsetCallback);
}

void VorTypedSpriteGroup::originTransform(const Sprite& sprite, Ref<VorPoint> point) {
    if (sprite->origin && point)
        copyVorTypedSpriteGroupPoint(sprite, *sprite->origin, point, &VorTypedSpriteGroup::originCallback);
}

void VorTypedSpriteGroup::scaleTransform(const Sprite& sprite, Ref<VorPoint> point) {
    if (sprite->scale && point)
        copyVorTypedSpriteGroupPoint(sprite, *sprite->scale, point, &VorTypedSpriteGroup::scaleCallback);
}

void VorTypedSpriteGroup::scrollFactorTransform(const Sprite& sprite, Ref<VorPoint> point) {
    if (sprite->scrollFactor && point)
        copyVorTypedSpriteGroupPoint(sprite, *sprite->scrollFactor, point, &VorTypedSpriteGroup::scrollFactorCallback);
}

// Common end of the four point callbacks. Setting the group's scale to (2, 2) lands here and sends
// the point itself to scaleTransform for each member, which copies the values over the member's
// own; they are not multiplied together.
void VorTypedSpriteGroup::pointCallback(VorPoint& point, Pass<Ref<VorPoint>> function) {
    // Fired from initVars too, before the inner group exists: nothing to pass on then.
    if (!group) return;
    // The transforms take an owning handle, so one is obtained from the reference the callback was
    // given; the point then stays alive for the whole walk.
    pass(function, point.selfAs<VorPoint>());
}

void VorTypedSpriteGroup::offsetCallback(VorPoint& point) { pointCallback(point, &VorTypedSpriteGroup::offsetTransform); }

void VorTypedSpriteGroup::originCallback(VorPoint& point) { pointCallback(point, &VorTypedSpriteGroup::originTransform); }

void VorTypedSpriteGroup::scaleCallback(VorPoint& point) { pointCallback(point, &VorTypedSpriteGroup::scaleTransform); }

void VorTypedSpriteGroup::scrollFactorCallback(VorPoint& point) {
    pointCallback(point, &VorTypedSpriteGroup::scrollFactorTransform);
}

// ---- By name ----

namespace {

// Anything that is not an array becomes a null list. Array items keep their order and are
// converted one by one.
VorCameraList camerasFromValue(const runtime::Value& value) {
    auto array = value.asArray();
    if (!array) return nullptr;
    auto list = std::make_shared<std::vector<Ref<VorCamera>>>();
    for (const auto& item : array->items) list->push_back(item.as<VorCamera>());
    return list;
}

// Lets the handlers below read optional arguments by position: one left out by the caller reads as
// a default Value instead of reaching past the end.
runtime::Value argAt(const runtime::Values& args, std::size_t i) {
    return i < args.size() ? args[i] : runtime::Value();
}

using Self = VorTypedSpriteGroup;

// The cast is unchecked: it may be used only on objects whose class is this one or derives from
// it, which holds for handlers looked up through this ClassInfo.
Self& self(runtime::Object& o) { return static_cast<Self&>(o); }

}  // namespace

runtime::ClassInfo& VorTypedSpriteGroup::staticClassInfo() {
    // Built once, on the first call, which also fetches the base class's info at that moment; this
    // avoids depending on the order in which static objects of different source files are set up.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.group.VorTypedSpriteGroup", &VorSprite::staticClassInfo());
        runtime::ClassBuilder<Self>(i)
            .field("group", &Self::group)
            .field("_skipTransformChildren", &Self::_skipTransformChildren)
            .property("length", &Self::get_length)
            .property("maxSize", &Self::get_maxSize, &Self::set_maxSize)
            .method("get_length", &Self::get_length)
            .method("get_maxSize", &Self::get_maxSize)
            .method("set_maxSize", &Self::set_maxSize)
            .method("add", &Self::add)
            .method("remove", &Self::remove)
            .method("replace", &Self::replace)
            .method("getFirstNull", &Self::getFirstNull)
            .method("getFirstExisting", &Self::getFirstExisting)
            .method("getFirstAlive", &Self::getFirstAlive)
            .method("getFirstDead", &Self::getFirstDead)
            .method("countLiving", &Self::countLiving)
            .method("countDead", &Self::countDead)
            .method("getRandom", &Self::getRandom)
            .method("iterator", &Self::iterator)
            .method("forEach", &Self::forEach)
            .method("forEachAlive", &Self::forEachAlive)
            .method("forEachDead", &Self::forEachDead)
            .method("forEachExists", &Self::forEachExists)
            .method("clear", &Self::clear)
            .method("sort", &Self::sort)
            .method("transformChildren_platform_display_BlendMode", &Self::transformChildren_platform_display_BlendMode)
            .method("transformChildren_Int", &Self::transformChildren_Int)
            .method("transformChildren_Float", &Self::transformChildren_Float)
            .method("transformChildren_Bool", &Self::transformChildren_Bool)
            .method("transformChildren_voruda_math_VorPoint", &Self::transformChildren_voruda_math_VorPoint)
            .method("multiTransformChildren_Float", &Self::multiTransformChildren_Float)
            .method("xTransform", &Self::xTransform)
            .method("yTransform", &Self::yTransform)
            .method("angleTransform", &Self::angleTransform)
            .method("alphaTransform", &Self::alphaTransform)
            .method("facingTransform", &Self::facingTransform)
            .method("flipXTransform", &Self::flipXTransform)
            .method("flipYTransform", &Self::flipYTransform)
            .method("movesTransform", &Self::movesTransform)
            .method("pixelPerfectTransform", &Self::pixelPerfectTransform)
            .method("gColorTransform", &Self::gColorTransform)
            .method("blendTransform", &Self::blendTransform)
            .method("immovableTransform", &Self::immovableTransform)
            .method("visibleTransform", &Self::visibleTransform)
            .method("activeTransform", &Self::activeTransform)
            .method("solidTransform", &Self::solidTransform)
            .method("aliveTransform", &Self::aliveTransform)
            .method("existsTransform", &Self::existsTransform)
            .method("offsetTransform", &Self::offsetTransform)
            .method("originTransform", &Self::originTransform)
            .method("scaleTransform", &Self::scaleTransform)
            .method("scrollFactorTransform", &Self::scrollFactorTransform)
            .constructor<double, double, int32_t>();

        // A copy of the member list: by-name readers see the members, not the list itself.
        auto members = [](runtime::Object& o) { return runtime::toValue(*self(o).get_members()); };
        // Both names share one getter and are given no setter, so the membership is changed by
        // name through methods such as add and remove.
        i.addProperty("members", members);
        i.addProperty("_sprites", members);
        i.addMethod("get_members", [members](runtime::Object& o, const runtime::Values&) { return members(o); });

        // Class arguments arrive as class values.
        i.addMethod("recycle", [](runtime::Object& o, const runtime::Values& args) {
            // Positions follow the C++ signature: class, factory, force.
            auto factory = runtime::fromValue<VorTypedGroup::Factory>(argAt(args, 1));
            return runtime::toValue(self(o).recycle(argAt(args, 0).asClass(), factory, argAt(args, 2).asBool()));
        });
        i.addMethod("getFirstAvailable", [](runtime::Object& o, const runtime::Values& args) {
            return runtime::toValue(self(o).getFirstAvailable(argAt(args, 0).asClass(), argAt(args, 1).asBool()));
        });
        i.addMethod("forEachOfType", [](runtime::Object& o, const runtime::Values& args) {
            self(o).forEachOfType(argAt(args, 0).asClass(),
                                  runtime::fromValue<VorTypedGroup::Callback>(argAt(args, 1)),
                                  argAt(args, 2).asBool());
            return runtime::Value();
        });

        // Camera lists arrive as arrays of cameras (null: the default cameras).
        i.addMethod("transformChildren_Array_voruda_VorCamera",
                    [](runtime::Object& o, const runtime::Values& args) {
                        // Skips the conversion to a camera list: the function receives the
                        // caller's original Value, the same one for each sprite, so script code
                        // sees the array it passed in.
                        auto function = runtime::fromValue<std::function<void(const Sprite&, runtime::Value)>>(
                            argAt(args, 0));
                        if (!function) return runtime::Value();
                        runtime::Value cameras = argAt(args, 1);
                        self(o).eachMember([&](const Sprite& sprite) { function(sprite, cameras); });
                        return runtime::Value();
                    });
        i.addMethod("camerasTransform", [](runtime::Object& o, const runtime::Values& args) {
            self(o).camerasTransform(argAt(args, 0).as<VorSprite>(), camerasFromValue(argAt(args, 1)));
            return runtime::Value();
        });

        // The point callbacks, each taking the changed point.
        auto callback = [&i](const char* name, void (Self::*method)(VorPoint&)) {
            // The method pointer is captured by value because the handler outlives this builder
            // function; the reference to i is used only while registering.
            i.addMethod(name, [method](runtime::Object& o, const runtime::Values& args) {
                // A missing argument, or one that is not a point, makes the call do nothing.
                if (auto point = argAt(args, 0).as<VorPoint>()) (self(o).*method)(*point);
                return runtime::Value();
            });
        };
        callback("offsetCallback", &Self::offsetCallback);
        callback("originCallback", &Self::originCallback);
        callback("scaleCallback", &Self::scaleCallback);
        callback("scrollFactorCallback", &Self::scrollFactorCallback);
        return i;
    }();
    return info;
}

}  // namespace voruda::group
