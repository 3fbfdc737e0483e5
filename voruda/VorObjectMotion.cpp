// The object's update and motion step: the rest of the update past its plain way, the midpoint
// rule on velocity, acceleration and drag, and the position setters the step calls directly (in
// this file, so the step may inline them). The plain way and the motion step's short way for an
// object that only its velocity moves are inline, in VorObjectMotion.h.
#include "voruda/VorObjectMotion.h"

#include <algorithm>
#include <cmath>

#include "voruda/VorSprite.h"
#include "voruda/math/VorVelocity.h"
#include "voruda/util/VorVirtualReach.h"

namespace voruda {

using math::VorPoint;
using runtime::Ref;

namespace {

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

}  // namespace

// Read from the virtual table (util::reaches), which lets a subclass take the plain motion step:
// without the table's reads the sprite bench's update costs 285.3 instructions a sprite a frame more
// (18.7 of them the frame change's).
void VorObject::readObjectClassFacts() {
    uint8_t facts = kClassFactsKnown;
    if (util::reaches(*this, &VorObject::set_x, kObjectSetX)) facts |= kKeepsSetX;
    if (util::reaches(*this, &VorObject::set_y, kObjectSetY)) facts |= kKeepsSetY;
    if (sameAngleChangesNothing(*this)) facts |= kSameAngleChangesNothing;
    _classFacts = static_cast<uint8_t>(_classFacts | facts);
}

void VorObject::update(double elapsed) {
    if (const UpdateStage stage = updatePlainly(elapsed); stage != UpdateStage::kDone) updateFrom(stage, elapsed);
}

void VorObject::updateFrom(UpdateStage stage, double elapsed) {
    if (stage == UpdateStage::kFromStart && last) {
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
    if (moves && !movedByVelocityAlone<true>(elapsed)) updateMotionInFull(elapsed);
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
    if (!movedByVelocityAlone<true>(elapsed)) updateMotionInFull(elapsed);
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

}  // namespace voruda
