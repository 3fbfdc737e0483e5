/*
 * Turns an eased progress value into an angle and copies it to an optional sprite. `tween` stores
 * the start angle and the signed range and starts the tween; each `update` lets the base class
 * advance `scale` first and then derives the angle from it. The sprite is held weakly and locked
 * at each use, so the angle keeps moving after the sprite is gone.
 */
#include "voruda/tweens/misc/AngleTween.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/VorSprite.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::tweens::misc {

void AngleTween::construct(const runtime::Value& options, const runtime::Ref<VorTweenManager>& manager) {
    VorTween::construct(options, manager);
}

AngleTween* AngleTween::tween(double fromAngle, double toAngle, double duration,
                              const runtime::Ref<VorSprite>& sprite) {
    angle = _start = fromAngle;
    _range = toAngle - fromAngle;
    this->duration = duration;
    _sprite = sprite;
    if (sprite) sprite->set_angle(std::fmod(fromAngle, 360.0));
    start();
    return this;
}

void AngleTween::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which one may let go of.
    const auto held = weak_from_this().lock();
    VorTween::update(elapsed);
    angle = _start + _range * scale;
    // Only the sprite gets the reduced angle. From 0 to 720 at scale 0.75, `angle` is 540 and the
    // sprite receives 180.
    if (auto s = sprite()) s->set_angle(std::fmod(angle, 360.0));
}

void AngleTween::destroy() {
    VorTween::destroy();
    // After this a step still running finds no sprite and sets nothing on it.
    _sprite.reset();
}

runtime::ClassInfo& AngleTween::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.misc.AngleTween", &VorTween::staticClassInfo());
        runtime::ClassBuilder<AngleTween>(i)
            .field("angle", &AngleTween::angle)
            .field("_start", &AngleTween::_start)
            .field("_range", &AngleTween::_range)
            .method("tween", &AngleTween::tween)
            .constructor<runtime::Value, runtime::Ref<VorTweenManager>>();
        i.addProperty("sprite", [](runtime::Object& o) { return runtime::Value(static_cast<AngleTween&>(o).sprite()); });
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::misc
