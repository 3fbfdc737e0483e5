#pragma once

#include "voruda/tweens/motion/Motion.h"

namespace voruda::tweens::motion {

// A cubic Bezier curve through two control points; the object trails the computed position by
// one update until the last. Timed by a duration only.
class CubicMotion : public Motion {
    RUNTIME_CLASS(CubicMotion)

public:
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    CubicMotion* setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY, double toX,
                           double toY, double duration);
    void update(double elapsed) override;

    double _fromX = 0, _fromY = 0, _toX = 0, _toY = 0, _aX = 0, _aY = 0, _bX = 0, _bY = 0;
};

}  // namespace voruda::tweens::motion
