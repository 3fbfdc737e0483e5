#pragma once

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda::math {

class VorPoint;

// Static motion helpers. The aiming functions that take sprites or the mouse (moveTowards...,
// accelerateTowards..., accelerateFromAngle, velocityFromFacing) come with the sprite class.
class VorVelocity {
public:
    // One axis of velocity integration: acceleration (NaN included) turns drag off, drag never
    // reverses the velocity, and a max of 0 means no cap.
    static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed);
    // A pooled point (degrees in).
    static runtime::Ref<VorPoint> velocityFromAngle(double angle, double speed);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::math
