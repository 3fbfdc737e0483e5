#pragma once

#include "voruda/tweens/motion/Motion.h"

namespace voruda::tweens::motion {

// One full turn round a circle from a start angle (degrees, counter-clockwise on screen from
// +x); the object trails the computed position by one update until the last.
class CircularMotion : public Motion {
    RUNTIME_CLASS(CircularMotion)

public:
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    // Places `x`, `y` at the start of the circle. Without `useDuration` the number is a speed.
    CircularMotion* setMotion(double centerX, double centerY, double radius, double angle, bool clockwise,
                              double durationOrSpeed, bool useDuration = true);
    void update(double elapsed) override;
    double get_circumference() const;

    double angle = 0;
    double _centerX = 0, _centerY = 0, _radius = 0, _angleStart = 0, _angleFinish = 0;
};

}  // namespace voruda::tweens::motion
