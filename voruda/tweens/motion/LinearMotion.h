#pragma once

#include "voruda/tweens/motion/Motion.h"

namespace voruda::tweens::motion {

// A straight move; the object trails the computed position by one update until the last.
class LinearMotion : public Motion {
    RUNTIME_CLASS(LinearMotion)

public:
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    // Without `useDuration` the number is a speed in units per second (above 0).
    LinearMotion* setMotion(double fromX, double fromY, double toX, double toY, double durationOrSpeed,
                            bool useDuration = true);
    void update(double elapsed) override;
    // The length of the move, measured once per setMotion.
    double get_distance();

    double _fromX = 0, _fromY = 0, _moveX = 0, _moveY = 0;
    double _distance = -1;
};

}  // namespace voruda::tweens::motion
