#pragma once

#include "voruda/tweens/motion/Motion.h"

namespace voruda::tweens::motion {

// A quadratic curve from a start through the pull of a control point to an end; the object
// trails the computed position by one update until the last.
class QuadMotion : public Motion {
    RUNTIME_CLASS(QuadMotion)

public:
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    QuadMotion* setMotion(double fromX, double fromY, double controlX, double controlY, double toX, double toY,
                          double durationOrSpeed, bool useDuration = true);
    void update(double elapsed) override;
    // The length of the curve from the current position to the end, measured on every read.
    double get_distance();

    // Arc length of the quadratic curve start-control-end, in closed form. A curve that is a
    // straight segment (the control point at its middle or on one of its ends) has the straight
    // length; where the closed form is not finite the curve is measured by its chords.
    static double arcLength(double sx, double sy, double px, double py, double ex, double ey);

    double _distance = -1;
    double _fromX = 0, _fromY = 0, _toX = 0, _toY = 0, _controlX = 0, _controlY = 0;
};

}  // namespace voruda::tweens::motion
