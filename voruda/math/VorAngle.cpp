/*
 * Converts, wraps and measures angles, mostly for directions between sprites, points and the
 * mouse. The measuring methods reduce their input to an offset (dx, dy) and share one helper that
 * turns it into an angle. A positive angle goes from the positive x axis towards positive y, which
 * is down here, so angleFromFacing gives 90 for DOWN and -90 for UP. Points taken from the pool
 * are given back only after their coordinates have been read.
 */
#include "voruda/math/VorAngle.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/math/VorPoint.h"

namespace voruda::math {

namespace {

constexpr double kPi = 3.141592653589793;

// The origin may be null, and then the sprite's position alone is its centre.
double originX(const VorSprite& sprite) { return sprite.origin ? sprite.origin->x : 0; }
double originY(const VorSprite& sprite) { return sprite.origin ? sprite.origin->y : 0; }

// atan2 takes dy first and keeps the quadrant: (0, 10) gives 90 degrees and (-10, 0) gives 180. A
// zero offset gives 0 instead of failing.
double towards(double dx, double dy, bool asDegrees) {
    double radians = std::atan2(dy, dx);
    return asDegrees ? radians * (180 / kPi) : radians;
}

}  // namespace

// Takes off or adds one full turn per pass: 190 becomes -170, and 540 becomes 180 and stops there
// because the test is strict.
double VorAngle::wrapAngle(double angle) {
    while (angle > 180) angle -= 360;
    while (angle < -180) angle += 360;
    return angle;
}

double VorAngle::asDegrees(double radians) { return radians * (180 / kPi); }

double VorAngle::asRadians(double degrees) { return degrees * (kPi / 180); }

double VorAngle::angleBetween(const runtime::Ref<VorSprite>& spriteA, const runtime::Ref<VorSprite>& spriteB,
                              bool asDegrees) {
    if (!spriteA || !spriteB) return 0;
    return towards(spriteB->x + originX(*spriteB) - (spriteA->x + originX(*spriteA)),
                   spriteB->y + originY(*spriteB) - (spriteA->y + originY(*spriteA)), asDegrees);
}

double VorAngle::angleBetweenPoint(const runtime::Ref<VorSprite>& sprite, const runtime::Ref<VorPoint>& target,
                                   bool asDegrees) {
    if (!target) return 0;
    double result =
        sprite ? towards(target->x - (sprite->x + originX(*sprite)), target->y - (sprite->y + originY(*sprite)), asDegrees)
               : 0;
    // The target may go back to the pool here, so the angle has to be worked out before this call.
    target->putWeak();
    return result;
}

double VorAngle::angleBetweenMouse(const runtime::Ref<VorObject>& object, bool asDegrees) {
    const auto& mouse = VorG::mouse;
    if (!object || !mouse) return 0;
    auto p = object->getScreenPosition();
    double dx = mouse->screenX - p->x;
    double dy = mouse->screenY - p->y;
    // Both offsets are already copied out of the pooled point, which must not be read after this.
    p->put();
    return towards(dx, dy, asDegrees);
}

// The flags are matched as whole values, not bit by bit: LEFT with UP is 0x0101 and gives -135,
// while LEFT with RIGHT (0x0011) matches no case and stays 0.
double VorAngle::angleFromFacing(int32_t facingBitmask, bool asDegrees) {
    double degrees = 0;
    switch (facingBitmask) {
        case 0x0001: degrees = 180; break;
        case 0x0010: degrees = 0; break;
        case 0x0100: degrees = -90; break;
        case 0x1000: degrees = 90; break;
        case 0x0101: degrees = -135; break;
        case 0x0110: degrees = -45; break;
        case 0x1001: degrees = 135; break;
        case 0x1010: degrees = 45; break;
        default: break;
    }
    return asDegrees ? degrees : degrees * (kPi / 180);
}

// The angle is in degrees: radius 2 at 90 gives about (0, 2). A point passed in is overwritten and
// returned.
runtime::Ref<VorPoint> VorAngle::getCartesianCoords(double radius, double angle, runtime::Ref<VorPoint> point) {
    if (!point) point = VorPoint::get();
    double radians = angle * kPi / 180;
    point->set(std::cos(radians) * radius, std::sin(radians) * radius);
    return point;
}

// The result holds the radius in x and the degrees in y: (0, 5) becomes (5, 90), and (0, 0) gives
// (0, 0).
runtime::Ref<VorPoint> VorAngle::getPolarCoords(double x, double y, runtime::Ref<VorPoint> point) {
    if (!point) point = VorPoint::get();
    point->set(std::sqrt(x * x + y * y), std::atan2(y, x) * (180 / kPi));
    return point;
}

double VorAngle::get_TO_DEG() { return 180 / kPi; }

double VorAngle::get_TO_RAD() { return kPi / 180; }

runtime::ClassInfo& VorAngle::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.math.VorAngle", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("wrapAngle", &VorAngle::wrapAngle)
            .staticMethod("asDegrees", &VorAngle::asDegrees)
            .staticMethod("asRadians", &VorAngle::asRadians)
            .staticMethod("angleBetween", &VorAngle::angleBetween)
            .staticMethod("angleBetweenPoint", &VorAngle::angleBetweenPoint)
            .staticMethod("angleBetweenMouse", &VorAngle::angleBetweenMouse)
            .staticMethod("angleFromFacing", &VorAngle::angleFromFacing)
            .staticMethod("getCartesianCoords", &VorAngle::getCartesianCoords)
            .staticMethod("getPolarCoords", &VorAngle::getPolarCoords)
            .staticMethod("get_TO_DEG", &VorAngle::get_TO_DEG)
            .staticMethod("get_TO_RAD", &VorAngle::get_TO_RAD)
            .staticProperty("TO_DEG", &VorAngle::get_TO_DEG)
            .staticProperty("TO_RAD", &VorAngle::get_TO_RAD);
        return i;
    }();
    return info;
}

}  // namespace voruda::math
