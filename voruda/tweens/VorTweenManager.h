#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/Function.h"
#include "runtime/Value.h"
#include "voruda/VorBasic.h"
#include "voruda/util/VorColor.h"

namespace voruda {
class VorObject;
class VorSprite;
namespace math {
class VorPoint;
}
}  // namespace voruda

namespace voruda::tweens {

class VorTween;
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

// The engine plugin that advances its tweens once per step and then completes those that
// reached the end of a run. Invisible, so the plugin front end never draws it. It empties itself
// (destroying its tweens, ending none) whenever the engine's state-switched signal fires.
class VorTweenManager : public VorBasic {
    RUNTIME_CLASS(VorTweenManager)

public:
    using Tweens = std::vector<runtime::Ref<VorTween>>;

    void construct();

    // Each factory makes its kind with `options` and this manager, sets it up (which starts it)
    // and adds it.
    runtime::Ref<misc::VarTween> tween(const runtime::Value& object, const runtime::Value& values,
                                       double duration = 1, const runtime::Value& options = {});
    runtime::Ref<misc::NumTween> num(double fromValue, double toValue, double duration = 1,
                                     const runtime::Value& options = {},
                                     const std::function<void(double)>& tweenFunction = {});
    runtime::Ref<misc::AngleTween> angle(const runtime::Ref<VorSprite>& sprite, double fromAngle,
                                         double toAngle, double duration = 1, const runtime::Value& options = {});
    runtime::Ref<misc::ColorTween> color(const runtime::Ref<VorSprite>& sprite, double duration,
                                         util::VorColor fromColor, util::VorColor toColor,
                                         const runtime::Value& options = {});

    // The motions: `durationOrSpeed` is a speed in units per second when `useDuration` is false.
    using Points = std::vector<runtime::Ref<math::VorPoint>>;
    runtime::Ref<motion::LinearMotion> linearMotion(const runtime::Ref<VorObject>& object, double fromX, double fromY,
                                                    double toX, double toY, double durationOrSpeed = 1,
                                                    bool useDuration = true, const runtime::Value& options = {});
    runtime::Ref<motion::QuadMotion> quadMotion(const runtime::Ref<VorObject>& object, double fromX, double fromY,
                                                double controlX, double controlY, double toX, double toY,
                                                double durationOrSpeed = 1, bool useDuration = true,
                                                const runtime::Value& options = {});
    runtime::Ref<motion::CubicMotion> cubicMotion(const runtime::Ref<VorObject>& object, double fromX, double fromY,
                                                  double aX, double aY, double bX, double bY, double toX,
                                                  double toY, double duration = 1, const runtime::Value& options = {});
    runtime::Ref<motion::CircularMotion> circularMotion(const runtime::Ref<VorObject>& object, double centerX,
                                                        double centerY, double radius, double angle, bool clockwise,
                                                        double durationOrSpeed = 1, bool useDuration = true,
                                                        const runtime::Value& options = {});
    runtime::Ref<motion::LinearPath> linearPath(const runtime::Ref<VorObject>& object, const Points& points,
                                                double durationOrSpeed = 1, bool useDuration = true,
                                                const runtime::Value& options = {});
    runtime::Ref<motion::QuadPath> quadPath(const runtime::Ref<VorObject>& object, const Points& points,
                                            double durationOrSpeed = 1, bool useDuration = true,
                                            const runtime::Value& options = {});

    // A factory reached by name (any of the above), its arguments in the order above; an omitted
    // or null duration is 1 and an omitted or null use-duration flag true.
    static runtime::Value callFactory(VorTweenManager& manager, const std::string& factory,
                                      const runtime::Values& args);

    // Appends the tween (a tween already present is appended again); starts it when asked.
    runtime::Ref<VorTween> add(runtime::Ref<VorTween> tween, bool start = false);
    template <class T>
        requires(std::is_base_of_v<VorTween, T> && !std::is_same_v<T, VorTween>)
    runtime::Ref<T> add(runtime::Ref<T> tween, bool start = false) {
        add(runtime::Ref<VorTween>(tween), start);
        return tween;
    }
    // Deactivates (and destroys, when asked) the tween; its first occurrence in the list is
    // replaced by the last tween.
    runtime::Ref<VorTween> remove(runtime::Ref<VorTween> tween, bool destroy = true);
    template <class T>
        requires(std::is_base_of_v<VorTween, T> && !std::is_same_v<T, VorTween>)
    runtime::Ref<T> remove(runtime::Ref<T> tween, bool destroy = true) {
        remove(runtime::Ref<VorTween>(tween), destroy);
        return tween;
    }
    // Removes and destroys every tween (first, then last to second); no tween ends.
    void clear();
    // Brings every active tween that neither loops nor ping-pongs to its end; they complete in
    // the next update.
    void completeAll();
    void forEach(const std::function<void(const runtime::Ref<VorTween>&)>& function);

    // Updates every active tween of the list as the step found it, then the ones added
    // meanwhile, then finishes the ones that reached their end, in that order. A tween cancelled
    // or removed by another's callback is passed over, and none is skipped by a removal.
    void update(double elapsed) override;
    // Leaves the list as it is and stops listening to the state switch.
    void destroy() override;

    const Tweens& tweens() const { return _tweens; }

private:
    runtime::Ref<runtime::Function> clearListener();
    // Runs `step` on each tween listed when it begins, then on each one added while it runs.
    template <class Step>
    void walk(Step&& step);

    Tweens _tweens;
    // While a walk runs, the tweens added meanwhile (null otherwise).
    Tweens* _added = nullptr;
};

}  // namespace voruda::tweens
