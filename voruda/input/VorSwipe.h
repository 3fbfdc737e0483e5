#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::math {
class VorPoint;
}

namespace voruda::input {

// One press-drag-release of a pointer button: where and when (game ticks, milliseconds) it
// started and ended. The points are held as given, not copied.
class VorSwipe : public runtime::Object {
    RUNTIME_CLASS(VorSwipe)

public:
    // The end time is the game's ticks now.
    void construct(int32_t id, const runtime::Ref<math::VorPoint>& startPosition,
                   const runtime::Ref<math::VorPoint>& endPosition, double startTimeInTicks);

    double get_distance() const;
    // Degrees from the start towards the end.
    double get_angle() const;
    // Seconds.
    double get_duration() const;
    std::string toString() const override;

    int32_t ID = 0;
    runtime::Ref<math::VorPoint> startPosition;
    runtime::Ref<math::VorPoint> endPosition;
    double _startTimeInTicks = 0;
    double _endTimeInTicks = 0;
};

}  // namespace voruda::input
