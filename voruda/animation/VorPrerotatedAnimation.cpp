/*
 * Turns an angle into the index of the nearest pre-rendered rotation and hands that index to the
 * controller. construct derives the number of rotations from the baked step, set_angle relies on
 * it to keep its result in range, and set_curIndex forwards the index when it changes.
 */
#include "voruda/animation/VorPrerotatedAnimation.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Num.h"
#include "voruda/animation/VorAnimationController.h"

namespace voruda::animation {

using runtime::Num;

const std::string VorPrerotatedAnimation::PREROTATED = "prerotated_animation";

void VorPrerotatedAnimation::construct(const runtime::Ref<VorAnimationController>& parent_,
                                       double baked_) {
    // Negating the range test also rejects NaN, which fails both comparisons. At 720 the count
    // below is floor(0.5 + 0.5) = 1; a larger step would give 0 and leave set_angle's modulo
    // without a divisor.
    if (!(baked_ > 0 && baked_ <= 720))
        throw runtime::Error("VorPrerotatedAnimation: the baked angle " + Num::format(baked_) +
                             " leaves no rotation");
    angle = 0;
    VorBaseAnimation::construct(parent_, PREROTATED);
    baked = baked_;
    rotations = Num::floorInt(360 / baked + 0.5);
}

double VorPrerotatedAnimation::set_angle(double value) {
    int32_t oldIndex = curIndex;
    double finite = std::isfinite(value) ? value : 0;
    // fmod keeps the sign of its argument, so -90 stays -90 here and becomes 270 on the next line.
    int32_t degrees = Num::floorInt(std::fmod(finite, 360.0));
    if (degrees < 0) degrees += 360;
    // Adding a half before flooring rounds to the nearest rotation, and the modulo wraps the top
    // back to frame 0: with baked 45 and 8 rotations, 350 degrees gives floor(8.28) = 8, which
    // becomes 0.
    int32_t index = Num::mod(Num::floorInt(degrees / baked + 0.5), rotations);
    // Stored first: the frame's callback may destroy the sprite, and this animation with it.
    angle = value;
    if (index != oldIndex) set_curIndex(index);
    return value;
}

int32_t VorPrerotatedAnimation::set_curIndex(int32_t value) {
    curIndex = value;
    if (auto p = parent.lock()) p->set_frameIndex(value);
    return value;
}

runtime::Ref<VorBaseAnimation> VorPrerotatedAnimation::clone(
    const runtime::Ref<VorAnimationController>& newParent) {
    return runtime::make<VorPrerotatedAnimation>(newParent, baked);
}

runtime::ClassInfo& VorPrerotatedAnimation::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.animation.VorPrerotatedAnimation",
                             &VorBaseAnimation::staticClassInfo());
        runtime::ClassBuilder<VorPrerotatedAnimation>(i)
            .staticProperty("PREROTATED", [] { return PREROTATED; })
            .field("rotations", &VorPrerotatedAnimation::rotations)
            .field("baked", &VorPrerotatedAnimation::baked)
            .property("angle", &VorPrerotatedAnimation::get_angle,
                      &VorPrerotatedAnimation::set_angle, &VorPrerotatedAnimation::angle)
            .method("set_angle", &VorPrerotatedAnimation::set_angle)
            .method("set_curIndex", &VorPrerotatedAnimation::set_curIndex)
            .constructor<runtime::Ref<VorAnimationController>, double>();
        return i;
    }();
    return info;
}

}  // namespace voruda::animation
