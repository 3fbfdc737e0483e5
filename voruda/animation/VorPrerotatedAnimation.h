#pragma once

#include <cstdint>
#include <string>

#include "voruda/animation/VorBaseAnimation.h"

namespace voruda::animation {

// Picks the nearest pre-rendered rotation for an angle: frame k of the sprite's collection is
// the image turned by k × baked degrees. The controller keeps it apart from its named
// animations and drives it by angle whenever no frame animation is current.
class VorPrerotatedAnimation : public VorBaseAnimation {
    RUNTIME_CLASS(VorPrerotatedAnimation)

public:
    static const std::string PREROTATED;

    // Throws a runtime::Error unless 0 < baked <= 720 (any other value leaves no rotation).
    void construct(const runtime::Ref<VorAnimationController>& parent, double baked);

    // The angle is cut to whole degrees before the nearest rotation is chosen; a non-finite
    // angle counts as 0. The value given is stored unchanged.
    double set_angle(double value);
    // Always sets the parent's frameIndex: this animation is never the controller's current one.
    int32_t set_curIndex(int32_t value) override;
    runtime::Ref<VorBaseAnimation> clone(
        const runtime::Ref<VorAnimationController>& newParent) override;

    double get_angle() const { return angle; }

    int32_t rotations = 0;
    double baked = 0;
    double angle = 0;
};

}  // namespace voruda::animation
