#pragma once

#include <functional>
#include <unordered_map>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorPool.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda {
class VorObject;
namespace util {
class VorTimer;
}
}  // namespace voruda

namespace voruda::effects {

// Makes an object blink: its visibility is inverted once per interval for a duration, driven
// by a timer of the global timer manager, and finally set to `endVisibility`. An object has
// at most one flicker at a time; instances are recycled through a last-in, first-out pool, so
// a flicker kept after it completed or stopped may be handed out again. A state switch releases
// the running flickers.
class VorFlicker : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorFlicker)

public:
    using Callback = std::function<void(const runtime::Ref<VorFlicker>&)>;
    using ObjectRef = runtime::Ref<VorObject>;

    // Free flickers; put destroys them.
    static util::VorPool<VorFlicker>& _pool();
    // The running flicker of every flickering object, by the object's identity (the map never
    // keeps an object alive once its flicker is released).
    static std::unordered_map<const VorObject*, runtime::Ref<VorFlicker>>& _boundObjects();

    // The flicker running on the object. An interval of 0 or less is the current step's game
    // time, or one update step when that is 0 too. loops = int(duration / interval), so a
    // duration below one interval flickers until stopped. Without forceRestart an object that
    // flickers keeps its flicker unchanged. Null for a null object.
    static runtime::Ref<VorFlicker> flicker(const ObjectRef& object, double duration = 1, double interval = 0.04,
                                            bool endVisibility = true, bool forceRestart = true,
                                            Callback completionCallback = {}, Callback progressCallback = {});
    static bool isFlickering(const ObjectRef& object);
    static void stopFlickering(const ObjectRef& object);
    // Releases every running flicker, each object left as its completion would leave it, without
    // the completion callbacks. Runs at every state switch, which drops the flickers' timers.
    static void releaseAll();
    // Empties the pool and forgets every bound object (test fixtures).
    static void reset();

    void construct() {}

    // Cancels the timer, makes the object visible (whatever endVisibility says) and releases
    // the flicker; the completion callback does not run.
    void stop();
    // Drops the object, timer and callbacks; the timer is not cancelled.
    void destroy() override;

    ObjectRef object;
    bool endVisibility = true;
    runtime::Ref<util::VorTimer> timer;
    util::VorCallbackSlot<void(const runtime::Ref<VorFlicker>&)> completionCallback;
    util::VorCallbackSlot<void(const runtime::Ref<VorFlicker>&)> progressCallback;
    double duration = 0;
    double interval = 0;

private:
    void start(const ObjectRef& object, double duration, double interval, bool endVisibility,
               Callback completionCallback, Callback progressCallback);
    void release();
    void flickerProgress(const runtime::Ref<util::VorTimer>& timer);
};

}  // namespace voruda::effects
