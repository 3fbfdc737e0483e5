#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda {
class VorBasic;
class VorCamera;
namespace math {
class VorPoint;
}
}  // namespace voruda

namespace voruda::input {

// The position part of a pointing device, as integers truncated toward zero: the global screen
// position in game pixels, and the screen and world positions seen through the default camera.
// Queries for other cameras work from the global position. A missing camera means VorG::camera,
// a missing point a new point from the pool, which the caller owns.
class VorPointer : public runtime::Object {
    RUNTIME_CLASS(VorPointer)

public:
    void construct() {}

    runtime::Ref<math::VorPoint> getScreenPosition(const runtime::Ref<VorCamera>& camera = nullptr,
                                                   runtime::Ref<math::VorPoint> point = nullptr);
    runtime::Ref<math::VorPoint> getWorldPosition(const runtime::Ref<VorCamera>& camera = nullptr,
                                                  runtime::Ref<math::VorPoint> point = nullptr);
    runtime::Ref<math::VorPoint> getPosition(runtime::Ref<math::VorPoint> point = nullptr);
    // Whether the pointer is over the object, tested in screen space for the camera; a group
    // (or sprite group) is tested member by member, every existing member visited. Anything
    // else, null among it, is never overlapped.
    bool overlaps(const runtime::Ref<VorBasic>& objectOrGroup,
                  const runtime::Ref<VorCamera>& camera = nullptr);
    // The global position from platform pointer coordinates (divided by the scale mode's scale).
    void setGlobalScreenPositionUnsafe(double newX, double newY);
    void updatePositions();
    std::string toString() const override;

    // Scratch space of updatePositions, getWorldPosition and overlaps.
    static const runtime::Ref<math::VorPoint>& _cachedPoint();

    int32_t x = 0;
    int32_t y = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t _globalScreenX = 0;
    int32_t _globalScreenY = 0;
};

}  // namespace voruda::input
