#pragma once

#include <cstdint>
#include <vector>

#include "voruda/math/VorPoint.h"
#include "voruda/tweens/motion/Motion.h"

namespace voruda::tweens::motion {

// A walk along a polyline at an even pace; the object is placed at the new position each update.
// The points come from the shared point pool and go back to it on destroy.
class LinearPath : public Motion {
    RUNTIME_CLASS(LinearPath)

public:
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    LinearPath* addPoint(double x = 0, double y = 0);
    // The point at `index` modulo the count; null for a negative index. Throws without points.
    runtime::Ref<math::VorPoint> getPoint(int32_t index = 0);
    // Rebuilds the progress table when points were added; throws below two points.
    void updatePath();
    // Without `useDuration` the number is a speed (above 0).
    LinearPath* setMotion(double durationOrSpeed, bool useDuration = true);
    LinearPath* start() override;
    void update(double elapsed) override;
    void destroy() override;

    double distance = 0;
    std::vector<runtime::Ref<math::VorPoint>> points;
    std::vector<double> _pointD{0.0};
    std::vector<double> _pointT{0.0};
    double _speed = 0;
    int32_t _index = 0;
    runtime::Ref<math::VorPoint> _last;
    runtime::Ref<math::VorPoint> _prevPoint;
    runtime::Ref<math::VorPoint> _nextPoint;
};

}  // namespace voruda::tweens::motion
