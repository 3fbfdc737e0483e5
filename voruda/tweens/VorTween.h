#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorCallbackSlot.h"
#include "voruda/util/VorColor.h"

namespace voruda {
class VorObject;
class VorSprite;
namespace math {
class VorPoint;
}
}  // namespace voruda

namespace voruda::tweens {

class VorTweenManager;
namespace misc {
class VarTween;
class NumTween;
class AngleTween;
class ColorTween;
}  // namespace misc
namespace motion {
class LinearMotion;
class QuadMotion;
class CubicMotion;
class CircularMotion;
class LinearPath;
class QuadPath;
}  // namespace motion

// The clock of one tween: delays, the eased progress `scale` of the current run, its direction,
// the run types, the callbacks, the count of finished runs and the chain that follows. Each kind
// turns `scale` into its effect in its own `update`.
//
// A tween is owned by its manager's list (and by whoever else keeps it); it points back at the
// manager weakly. Callbacks and `ease` are function values taking the tween (`ease`: a float).
class VorTween : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorTween)

public:
    static constexpr int32_t PERSIST = 1;
    static constexpr int32_t LOOPING = 2;
    static constexpr int32_t PINGPONG = 4;
    static constexpr int32_t ONESHOT = 8;
    static constexpr int32_t BACKWARD = 16;

    // Made by the plugin front end; null until then.
    static runtime::Ref<VorTweenManager> globalManager;
    // Drops the global manager (test fixtures).
    static void reset();

    // `options`: any value with named fields ("type", "onStart", "onUpdate", "onComplete",
    // "ease", "loopDelay", "startDelay"); null stands for {type: ONESHOT}. Without a manager the
    // global one is used.
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    // The factories of the global manager (see VorTweenManager).
    static runtime::Ref<misc::VarTween> tween(const runtime::Value& object, const runtime::Value& values,
                                              double duration = 1, const runtime::Value& options = {});
    static runtime::Ref<misc::NumTween> num(double fromValue, double toValue, double duration = 1,
                                            const runtime::Value& options = {},
                                            const std::function<void(double)>& tweenFunction = {});
    static runtime::Ref<misc::AngleTween> angle(const runtime::Ref<VorSprite>& sprite, double fromAngle,
                                                double toAngle, double duration = 1,
                                                const runtime::Value& options = {});
    static runtime::Ref<misc::ColorTween> color(const runtime::Ref<VorSprite>& sprite, double duration,
                                                util::VorColor fromColor, util::VorColor toColor,
                                                const runtime::Value& options = {});
    using Points = std::vector<runtime::Ref<math::VorPoint>>;
    static runtime::Ref<motion::LinearMotion> linearMotion(const runtime::Ref<VorObject>& object, double fromX,
                                                           double fromY, double toX, double toY,
                                                           double durationOrSpeed = 1, bool useDuration = true,
                                                           const runtime::Value& options = {});
    static runtime::Ref<motion::QuadMotion> quadMotion(const runtime::Ref<VorObject>& object, double fromX,
                                                       double fromY, double controlX, double controlY, double toX,
                                                       double toY, double durationOrSpeed = 1, bool useDuration = true,
                                                       const runtime::Value& options = {});
    static runtime::Ref<motion::CubicMotion> cubicMotion(const runtime::Ref<VorObject>& object, double fromX,
                                                         double fromY, double aX, double aY, double bX, double bY,
                                                         double toX, double toY, double duration = 1,
                                                         const runtime::Value& options = {});
    static runtime::Ref<motion::CircularMotion> circularMotion(const runtime::Ref<VorObject>& object, double centerX,
                                                               double centerY, double radius, double angle,
                                                               bool clockwise, double durationOrSpeed = 1,
                                                               bool useDuration = true,
                                                               const runtime::Value& options = {});
    static runtime::Ref<motion::LinearPath> linearPath(const runtime::Ref<VorObject>& object, const Points& points,
                                                       double durationOrSpeed = 1, bool useDuration = true,
                                                       const runtime::Value& options = {});
    static runtime::Ref<motion::QuadPath> quadPath(const runtime::Ref<VorObject>& object, const Points& points,
                                                   double durationOrSpeed = 1, bool useDuration = true,
                                                   const runtime::Value& options = {});

    // A new run from now; a tween of zero duration runs too and completes on its first update.
    virtual VorTween* start();
    void restart();
    // Ends the tween now (its chain starts) and removes and destroys it.
    void cancel();
    // Completes a run; the manager calls it after the update pass.
    void finish();
    // Appends `tween` to the chain, taking it out of its manager; returns this tween.
    VorTween* then(const runtime::Ref<VorTween>& tween);
    // Appends a pause of `delay` seconds to the chain; returns this tween.
    VorTween* wait(double delay);
    VorTween* setDelays(double startDelay = 0, double loopDelay = 0);
    // Appends `chain` after this tween's own chain.
    void setChain(const std::vector<runtime::Ref<VorTween>>& chain);

    // Clears the callbacks, the ease, the manager and the chain; flags and clock stay.
    void destroy() override;
    virtual void update(double elapsed);
    virtual void onEnd();

    bool set_active(bool value);
    int32_t set_type(int32_t value);
    double set_startDelay(double value);
    double set_loopDelay(double value);
    // Progress of the current run before easing.
    double get_percent() const;
    double set_percent(double value);

    // A null options value becomes a new {type: ONESHOT}.
    static runtime::Value resolveTweenOptions(const runtime::Value& options);
    void setVarsOnEnd();
    void processTweenChain();
    void doNextTween(const runtime::Ref<VorTween>& tween);

    runtime::Ref<VorTweenManager> manager() const { return _manager.lock(); }

    bool active = false;
    double duration = 0;
    util::VorCallbackSlot<runtime::Function> ease;
    util::VorCallbackSlot<runtime::Function> onStart;
    util::VorCallbackSlot<runtime::Function> onUpdate;
    util::VorCallbackSlot<runtime::Function> onComplete;
    int32_t type = ONESHOT;
    bool finished = false;
    double scale = 0;
    bool backward = false;
    int32_t executions = 0;
    double startDelay = 0;
    double loopDelay = 0;

    double _secondsSinceStart = 0;
    double _delayToUse = 0;
    bool _running = false;
    bool _waitingForRestart = false;
    // Counts the calls of start: a completion that starts its tween again is seen by finish.
    std::uint64_t _starts = 0;
    std::vector<runtime::Ref<VorTween>> _chainedTweens;

protected:
    // An option by name; null when the options value has no such field.
    static runtime::Value option(const runtime::Value& options, const char* name);
    double applyEase(double value) const;
    void call(const util::VorCallbackSlot<runtime::Function>& callback);
    void addChainedTween(const runtime::Ref<VorTween>& tween);

    runtime::WeakRef<VorTweenManager> _manager;

private:
    static int32_t normalizeType(int32_t value);
};

}  // namespace voruda::tweens
