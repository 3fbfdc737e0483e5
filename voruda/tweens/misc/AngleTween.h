#pragma once

#include "runtime/Object.h"
#include "voruda/tweens/VorTween.h"

namespace voruda {
class VorSprite;
}

namespace voruda::tweens::misc {

// Moves an angle in degrees; a sprite, when given, receives it through its angle setter,
// reduced by fmod 360 (the sign follows the angle: -370 gives -10). The sprite is not owned.
class AngleTween : public VorTween {
    RUNTIME_CLASS(AngleTween)

public:
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    // Sets the sprite's angle to the start angle at once.
    AngleTween* tween(double fromAngle, double toAngle, double duration,
                      const runtime::Ref<VorSprite>& sprite = nullptr);

    void destroy() override;
    void update(double elapsed) override;

    runtime::Ref<VorSprite> sprite() const { return _sprite.lock(); }

    // Not wrapped.
    double angle = 0;
    double _start = 0;
    double _range = 0;

private:
    runtime::WeakRef<VorSprite> _sprite;
};

}  // namespace voruda::tweens::misc
