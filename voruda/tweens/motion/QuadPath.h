#pragma once

#include <cstdint>
#include <vector>

#include "voruda/math/VorPoint.h"
#include "voruda/tweens/motion/Motion.h"

namespace voruda::tweens::motion {

// A walk along a chain of quadratic curves at an even pace: curve k runs from point 2k, pulled
// by point 2k + 1, to point 2k + 2. The object is placed at the new position each update. The
// points come from the shared point pool and go back to it on destroy.
class QuadPath : public Motion {
    RUNTIME_CLASS(QuadPath)

public:
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    QuadPath* addPoint(double x = 0, double y = 0);
    // The point at `index` modulo the count; null for a negative index. Throws without points.
    runtime::Ref<math::VorPoint> getPoint(int32_t index = 0);
    double getCurveLength(const runtime::Ref<math::VorPoint>& start, const runtime::Ref<math::VorPoint>& control,
                          const runtime::Ref<math::VorPoint>& end);
    // Rebuilds the curve tables when points were added; throws for an even count or below three.
    void updatePath();
    // Without `useDuration` the number is a speed (above 0).
    QuadPath* setMotion(double durationOrSpeed, bool useDuration = true);
    QuadPath* start() override;
    void update(double elapsed) override;
    void destroy() override;

    std::vector<runtime::Ref<math::VorPoint>> _points;
    double _distance = 0;
    double _speed = 0;
    int32_t _index = 0;
    int32_t _numSegs = 0;
    bool _updateCurve = true;
    std::vector<double> _curveT;
    std::vector<double> _curveD;
    runtime::Ref<math::VorPoint> _a;
    runtime::Ref<math::VorPoint> _b;
    runtime::Ref<math::VorPoint> _c;
};

}  // namespace voruda::tweens::motion
