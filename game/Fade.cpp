/*
 * Turns plain numbers and callbacks into the option objects and function values that the engine's
 * tweens and timers take. No handle is returned, so a caller cannot cancel what it started, and a
 * callback that touches an object should hold it weakly.
 */
#include "game/Fade.h"

#include <utility>

#include "runtime/AnonObject.h"
#include "runtime/Convert.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/tweens/VorEase.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/VorTimer.h"

namespace game {

namespace {

runtime::Value fadeAlpha(double alpha) {
    auto values = runtime::AnonObject::make();
    values->set("alpha", runtime::Value(alpha));
    return runtime::Value(values);
}

}  // namespace

void Fade::to(const runtime::Value& object, double alpha, double duration) {
    voruda::tweens::VorTween::tween(object, fadeAlpha(alpha), duration);
}

void Fade::easedTo(const runtime::Value& object, double alpha, double duration, double startDelay) {
    auto options = runtime::AnonObject::make();
    options->set("ease", runtime::Value(runtime::functionOf(&voruda::tweens::VorEase::quadOut)));
    // A delay of 0 is left out of the options altogether.
    if (startDelay != 0) options->set("startDelay", runtime::Value(startDelay));
    voruda::tweens::VorTween::tween(object, fadeAlpha(alpha), duration, runtime::Value(options));
}

void Fade::after(double seconds, std::function<void()> callback) {
    // The timer passes arguments and expects a Value back; this wrapper drops the first and
    // supplies an empty second.
    auto body = runtime::Function::make([callback = std::move(callback)](const runtime::Values&) {
        callback();
        return runtime::Value();
    });
    runtime::make<voruda::util::VorTimer>()->start(seconds, body);
}

}  // namespace game
