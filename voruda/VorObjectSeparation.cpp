// Separation and touching flags of a pair of objects, one axis at a time; a tilemap on either
// side answers through its own per-tile test.
#include "voruda/VorObject.h"

#include <cmath>
#include <optional>

#include "voruda/VorObjectInternal.h"
#include "voruda/math/VorRect.h"

namespace voruda {

using math::VorRect;
using object_detail::asTilemap;
using object_detail::isTilemap;
using runtime::Ref;

namespace {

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

}  // namespace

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

}  // namespace voruda
