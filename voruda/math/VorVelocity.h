#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda {
class VorSprite;
}

namespace voruda::math {

class VorPoint;

// Static motion helpers. The aiming functions set a sprite's velocity (move) or its
// acceleration with a per-axis speed cap (accelerate) towards a sprite's or a point's centre;
// a null or destroyed sprite is left alone, and so is every sprite while there is no mouse for
// the mouse versions.
class VorVelocity {
public:
    // maxTime in milliseconds: when positive, the speed becomes the whole number that covers the
    // distance in that time.
    static void moveTowardsObject(const runtime::Ref<VorSprite>& source, const runtime::Ref<VorSprite>& dest,
                                  double speed = 60, int32_t maxTime = 0);
    static void accelerateTowardsObject(const runtime::Ref<VorSprite>& source, const runtime::Ref<VorSprite>& dest,
                                        double acceleration, double maxSpeed);
    static void moveTowardsMouse(const runtime::Ref<VorSprite>& source, double speed = 60, int32_t maxTime = 0);
    static void accelerateTowardsMouse(const runtime::Ref<VorSprite>& source, double acceleration, double maxSpeed);
    static void moveTowardsPoint(const runtime::Ref<VorSprite>& source, const runtime::Ref<VorPoint>& target,
                                 double speed = 60, int32_t maxTime = 0);  // consumes
    static void accelerateTowardsPoint(const runtime::Ref<VorSprite>& source, const runtime::Ref<VorPoint>& target,
                                       double acceleration, double maxSpeed);  // consumes
    // A pooled point (degrees in).
    static runtime::Ref<VorPoint> velocityFromAngle(double angle, double speed);
    // A null parent faces angle 0, as a facing outside the direction table does.
    static runtime::Ref<VorPoint> velocityFromFacing(const runtime::Ref<VorSprite>& parent, double speed);
    // One axis of velocity integration: acceleration (NaN included) turns drag off, drag never
    // reverses the velocity, and a max of 0 means no cap.
    // Inline: every object's motion step runs it three times.
    static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
        if (acceleration != 0) {
            velocity += acceleration * elapsed;
        } else if (drag != 0) {
            double d = drag * elapsed;
            if (velocity - d > 0) velocity -= d;
            else if (velocity + d < 0) velocity += d;
            else velocity = 0;
        }
        // The cap as "a velocity other than 0 against a max other than 0": with a positive max a
        // zero velocity (or a NaN one) passes both comparisons unchanged anyway, so the common case
        // tests the max alone.
        if (max > 0) {
            // The same two comparisons as below, as selections (a NaN velocity passes both).
            velocity = max < velocity ? max : velocity;
            velocity = -max > velocity ? -max : velocity;
        } else if (velocity != 0 && max != 0) {
            if (velocity > max) velocity = max;
            else if (velocity < -max) velocity = -max;
        }
        return velocity;
    }
    // Radians.
    static void accelerateFromAngle(const runtime::Ref<VorSprite>& source, double radians, double acceleration,
                                    double maxSpeed, bool resetVelocity = true);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::math
