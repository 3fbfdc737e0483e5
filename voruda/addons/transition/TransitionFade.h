#pragma once

#include <cstdint>
#include <string>

#include "platform/display/BitmapData.h"
#include "runtime/Ref.h"
#include "voruda/addons/transition/TransitionEffect.h"

namespace voruda::tweens {
class VorTween;
}

namespace voruda::addons::transition {

// Covers or uncovers the screen with one sheet in the data's colour: with direction (0, 0) a
// screen-sized rectangle whose alpha is tweened; with a straight direction a sheet twice the
// screen along it, solid in one half and fading out in the other, slid across; with a diagonal
// direction a sheet three times the screen each way with a diagonal edge, slid both ways. The
// tween runs on the engine's tweens with the data's tween options, whose "onComplete" it takes.
class TransitionFade : public TransitionEffect {
    RUNTIME_CLASS(TransitionFade)

public:
    void construct(const runtime::Ref<TransitionData>& data);

    // Also cancels the running tween, so nothing calls into a destroyed effect.
    void destroy() override;
    void start(int32_t status) override;
    void setTweenValues(int32_t status, double directionX, double directionY);
    runtime::Ref<VorSprite> makeSprite(double directionX, double directionY);
    // The diagonal sheet: 3W × 3H, the data's colour in the left W columns and the top H rows,
    // the grey ramp stretched over the rest.
    runtime::Ref<platform::display::BitmapData> getGradient();
    void finishTween(const runtime::Ref<tweens::VorTween>& tween);

    runtime::Ref<VorSprite> back;
    std::string tweenStr;
    std::string tweenStr2;
    double tweenValStart = 0;
    double tweenValStart2 = 0;
    double tweenValEnd = 0;
    double tweenValEnd2 = 0;
    // The tween start made, while it runs.
    runtime::Ref<tweens::VorTween> _tween;

private:
    void applyStartValue(const std::string& property, double value);
};

}  // namespace voruda::addons::transition
