/*
 * Steers sprites either by writing their velocity directly or by setting an acceleration with a
 * speed cap on each axis. An aiming function first checks that the sprite has the points it will
 * write, then takes the angle to the target and passes it to setVelocity or accelerateFromAngle.
 * Angles between these steps are in radians, while velocityFromAngle takes degrees. Point targets
 * may be weak, so every path past the null check has to release them.
 */
#include "voruda/math/VorVelocity.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/input/mouse/VorMouse.h"
#include "runtime/Num.h"
#include "voruda/VorSprite.h"
#include "voruda/math/VorAngle.h"
#include "voruda/math/VorMath.h"
#include "voruda/math/VorPoint.h"

namespace voruda::math {

using runtime::Ref;

namespace {

bool canMove(const Ref<VorSprite>& source) { return source && source->velocity; }

// accelerateFromAngle writes to all three points, so one missing point rules the sprite out.
bool canAccelerate(const Ref<VorSprite>& source) {
    return source && source->velocity && source->acceleration && source->maxVelocity;
}

// Callers must have checked canMove first, since velocity is used here without a test.
void setVelocity(VorSprite& source, double radians, double speed) {
    source.velocity->set_x(std::cos(radians) * speed);
    source.velocity->set_y(std::sin(radians) * speed);
}

// 100 pixels in 300 ms is 100 / 0.3, so the speed becomes 333 per second. Dividing by 1000.0 keeps
// fractions of a second, which integer division would drop to 0.
double speedWithin(int32_t distance, double speed, int32_t maxTime) {
    return maxTime > 0 ? runtime::Num::toInt(distance / (maxTime / 1000.0)) : speed;
}

}  // namespace

void VorVelocity::moveTowardsObject(const Ref<VorSprite>& source, const Ref<VorSprite>& dest, double speed,
                                    int32_t maxTime) {
    // dest only supplies a position, so it needs no velocity of its own.
    if (!canMove(source) || !dest) return;
    double a = VorAngle::angleBetween(source, dest);
    setVelocity(*source, a, speedWithin(VorMath::distanceBetween(source, dest), speed, maxTime));
}

void VorVelocity::accelerateTowardsObject(const Ref<VorSprite>& source, const Ref<VorSprite>& dest,
                                          double acceleration, double maxSpeed) {
    if (!canAccelerate(source) || !dest) return;
    // Leaves resetVelocity at its default, so the sprite's current velocity is cleared before it
    // accelerates.
    accelerateFromAngle(source, VorAngle::angleBetween(source, dest), acceleration, maxSpeed);
}

void VorVelocity::moveTowardsMouse(const Ref<VorSprite>& source, double speed, int32_t maxTime) {
    // The mouse is checked before the angle and distance helpers, which both measure towards it.
    if (!canMove(source) || !VorG::mouse) return;
    double a = VorAngle::angleBetweenMouse(source);
    setVelocity(*source, a, speedWithin(VorMath::distanceToMouse(source), speed, maxTime));
}

void VorVelocity::accelerateTowardsMouse(const Ref<VorSprite>& source, double acceleration, double maxSpeed) {
    if (!canAccelerate(source) || !VorG::mouse) return;
    accelerateFromAngle(source, VorAngle::angleBetweenMouse(source), acceleration, maxSpeed);
}

void VorVelocity::moveTowardsPoint(const Ref<VorSprite>& source, const Ref<VorPoint>& target, double speed,
                                   int32_t maxTime) {
    if (!target) return;
    // Both reads see the target; it goes back to its pool after the last one.
    bool weak = target->_weak;
    // With the flag down, the angle call cannot put the target back before the distance call reads
    // it.
    target->_weak = false;
    if (canMove(source)) {
        double a = VorAngle::angleBetweenPoint(source, target);
        setVelocity(*source, a, speedWithin(VorMath::distanceToPoint(source, target), speed, maxTime));
    }
    // Restored outside the if, so a weak target is also released when the sprite cannot move.
    target->_weak = weak;
    target->putWeak();
}

void VorVelocity::accelerateTowardsPoint(const Ref<VorSprite>& source, const Ref<VorPoint>& target,
                                         double acceleration, double maxSpeed) {
    if (!target) return;
    if (!canAccelerate(source)) {
        // The angle call below normally consumes the target; on this early exit nothing else would
        // release it.
        target->putWeak();
        return;
    }
    accelerateFromAngle(source, VorAngle::angleBetweenPoint(source, target), acceleration, maxSpeed);
}

// 90 degrees at speed 100 gives about (0, 100). The caller owns the returned point.
runtime::Ref<VorPoint> VorVelocity::velocityFromAngle(double angle, double speed) {
    double a = angle * (3.141592653589793 / 180);
    return VorPoint::get(std::cos(a) * speed, std::sin(a) * speed);
}

runtime::Ref<VorPoint> VorVelocity::velocityFromFacing(const runtime::Ref<VorSprite>& parent, double speed) {
    // The facing has to be turned into degrees here, because velocityFromAngle converts from
    // degrees itself.
    return velocityFromAngle(parent ? VorAngle::angleFromFacing(parent->facing, true) : 0, speed);
}

// The cap is split like the acceleration, so both axes together reach maxSpeed: at 60 degrees, 200
// becomes about 100 and 173.2.
void VorVelocity::accelerateFromAngle(const Ref<VorSprite>& source, double radians, double acceleration,
                                      double maxSpeed, bool resetVelocity) {
    // Checked again because this function can also be called directly, without an aiming function
    // in front.
    if (!canAccelerate(source)) return;
    double cos = std::cos(radians);
    double sin = std::sin(radians);
    // Without the reset, earlier sideways motion would continue alongside the new acceleration.
    if (resetVelocity) source->velocity->set(0, 0);
    source->acceleration->set(cos * acceleration, sin * acceleration);
    // A cap is a size without direction, so the sign of the cosine and sine is dropped. At angle 0
    // the y cap is exactly 0, which computeVelocity takes as no cap.
    source->maxVelocity->set(std::fabs(cos * maxSpeed), std::fabs(sin * maxSpeed));
}

runtime::ClassInfo& VorVelocity::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.math.VorVelocity", &runtime::Object::staticClassInfo());
        // Built on runtime::Object because VorVelocity has only static functions and is not a
        // runtime object itself.
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("accelerateTowardsObject", &VorVelocity::accelerateTowardsObject)
            .staticMethod("accelerateTowardsMouse", &VorVelocity::accelerateTowardsMouse)
            .staticMethod("accelerateTowardsPoint", &VorVelocity::accelerateTowardsPoint)
            .staticMethod("velocityFromAngle", &VorVelocity::velocityFromAngle)
            .staticMethod("velocityFromFacing", &VorVelocity::velocityFromFacing)
            .staticMethod("computeVelocity", &VorVelocity::computeVelocity);
        // Absent arguments take the defaults of the typed signatures: speed 60, no time limit,
        // and a velocity reset.
        auto speedArg = [](const runtime::Value& v) { return v.isNull() ? 60.0 : v.asFloat(); };
        auto timeArg = [](const runtime::Value& v) { return v.isNull() ? 0 : v.asInt(); };
        // A function pointer does not carry default arguments, so the functions that have them are
        // wrapped by hand to fill in what is absent.
        i.addStaticMethod("moveTowardsObject", [=](const runtime::Values& a) {
            using runtime::detail::argAt;
            moveTowardsObject(argAt(a, 0).as<VorSprite>(), argAt(a, 1).as<VorSprite>(), speedArg(argAt(a, 2)),
                              timeArg(argAt(a, 3)));
            return runtime::Value();
        });
        i.addStaticMethod("moveTowardsMouse", [=](const runtime::Values& a) {
            using runtime::detail::argAt;
            moveTowardsMouse(argAt(a, 0).as<VorSprite>(), speedArg(argAt(a, 1)), timeArg(argAt(a, 2)));
            return runtime::Value();
        });
        i.addStaticMethod("moveTowardsPoint", [=](const runtime::Values& a) {
            using runtime::detail::argAt;
            moveTowardsPoint(argAt(a, 0).as<VorSprite>(), argAt(a, 1).as<VorPoint>(), speedArg(argAt(a, 2)),
                             timeArg(argAt(a, 3)));
            return runtime::Value();
        });
        i.addStaticMethod("accelerateFromAngle", [](const runtime::Values& a) {
            using runtime::detail::argAt;
            // Null is tested before the conversion, so leaving the argument out means true, while
            // an explicit false keeps the velocity.
            runtime::Value reset = argAt(a, 4);
            accelerateFromAngle(argAt(a, 0).as<VorSprite>(), argAt(a, 1).asFloat(), argAt(a, 2).asFloat(),
                                argAt(a, 3).asFloat(), reset.isNull() || reset.asBool());
            return runtime::Value();
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::math
