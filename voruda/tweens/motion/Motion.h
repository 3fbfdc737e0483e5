#pragma once

#include <string>

#include "runtime/Object.h"
#include "voruda/tweens/VorTween.h"

namespace voruda {
class VorObject;
}

namespace voruda::tweens::motion {

// A tween that moves an object: each kind turns `scale` into the position `x`, `y`, which
// `postUpdate` hands to the object. The object is held weakly and made immovable from
// `setObject` until `onEnd`, which restores its flag; without an object nothing moves.
class Motion : public VorTween {
    RUNTIME_CLASS(Motion)

public:
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    // A null object changes nothing.
    Motion* setObject(const runtime::Ref<VorObject>& object);
    void update(double elapsed) override;
    void postUpdate();
    void onEnd() override;
    void destroy() override;

    runtime::Ref<VorObject> object() const { return _object.lock(); }
    void set_object(const runtime::Ref<VorObject>& object) { _object = object; }

    double x = 0;
    double y = 0;
    bool _wasObjectImmovable = false;

protected:
    // The delay of the current run.
    double currentDelay() const { return executions > 0 ? loopDelay : startDelay; }
    // The duration a speed gives for `length`; throws for a speed that gives none.
    static double durationFromSpeed(const char* motion, double length, double speed);

private:
    runtime::WeakRef<VorObject> _object;
};

}  // namespace voruda::tweens::motion
