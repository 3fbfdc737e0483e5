#include "voruda/math/VorVelocity.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/math/VorPoint.h"

namespace voruda::math {

double VorVelocity::computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
    if (acceleration != 0) {
        velocity += acceleration * elapsed;
    } else if (drag != 0) {
        double d = drag * elapsed;
        if (velocity - d > 0) velocity -= d;
        else if (velocity + d < 0) velocity += d;
        else velocity = 0;
    }
    if (velocity != 0 && max != 0) {
        if (velocity > max) velocity = max;
        else if (velocity < -max) velocity = -max;
    }
    return velocity;
}

runtime::Ref<VorPoint> VorVelocity::velocityFromAngle(double angle, double speed) {
    double a = angle * (3.141592653589793 / 180);
    return VorPoint::get(std::cos(a) * speed, std::sin(a) * speed);
}

runtime::ClassInfo& VorVelocity::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.math.VorVelocity", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("computeVelocity", &VorVelocity::computeVelocity)
            .staticMethod("velocityFromAngle", &VorVelocity::velocityFromAngle);
        return i;
    }();
    return info;
}

}  // namespace voruda::math
