#pragma once

#include "runtime/Object.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/VorColor.h"

namespace voruda {
class VorSprite;
}

namespace voruda::tweens::misc {

// Blends two ARGB colours channel by channel (each truncated toward zero, then held to 0..255).
// A sprite, when given, receives the colour through its colour setter and the alpha byte / 255
// through its alpha setter. The sprite is not owned.
class ColorTween : public VorTween {
    RUNTIME_CLASS(ColorTween)

public:
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    ColorTween* tween(double duration, util::VorColor fromColor, util::VorColor toColor,
                      const runtime::Ref<VorSprite>& sprite = nullptr);

    void destroy() override;
    void update(double elapsed) override;

    runtime::Ref<VorSprite> sprite() const { return _sprite.lock(); }

    util::VorColor color;
    util::VorColor startColor;
    util::VorColor endColor;

private:
    runtime::WeakRef<VorSprite> _sprite;
};

}  // namespace voruda::tweens::misc
