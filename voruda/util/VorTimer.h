#pragma once

#include <cstdint>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::util {

class VorTimerManager;

// Calls `onComplete` (with the timer) after `time` seconds of game time, once per loop, for
// `loops` loops (0: endless). Its manager advances it; the timer points back at the manager
// weakly, the manager's list owns the running timers.
class VorTimer : public runtime::Object, public IVorDestroyable {
    RUNTIME_CLASS(VorTimer)

public:
    // Made by the plugin front end; null until then.
    static runtime::Ref<VorTimerManager> globalManager;
    // Drops the global manager (test fixtures); not `reset`, which restarts a timer.
    static void resetStatics();

    // Without a manager, the global manager at this moment.
    void construct(const runtime::Ref<VorTimerManager>& manager = nullptr);

    // Negative duration and loop count count as their magnitudes.
    runtime::Ref<VorTimer> start(double duration = 1, const runtime::Ref<runtime::Function>& callback = nullptr,
                                 int32_t loopCount = 1);
    // A negative duration keeps the current `time`.
    runtime::Ref<VorTimer> reset(double newDuration = -1);
    void cancel();
    // Counts and ends loops; calls nothing. A timer whose `time` is zero or less and that loops
    // endlessly ends at most one loop per call.
    void update(double elapsed);
    void onLoopFinished();
    // Silences the timer: it keeps counting and leaves its manager when it finishes.
    void destroy() override;

    double get_timeLeft() const { return time - _timeCounter; }
    double get_elapsedTime() const { return _timeCounter; }
    int32_t get_loopsLeft() const { return loops - _loopsCounter; }
    int32_t get_elapsedLoops() const { return _loopsCounter; }
    double get_progress() const { return time > 0 ? _timeCounter / time : 0; }

    runtime::Ref<VorTimerManager> manager() const { return _manager.lock(); }
    void set_manager(const runtime::Ref<VorTimerManager>& manager) { _manager = manager; }

    double time = 0;
    int32_t loops = 0;
    bool active = false;
    bool finished = false;
    VorCallbackSlot<runtime::Function> onComplete;
    double _timeCounter = 0;
    int32_t _loopsCounter = 0;
    bool _inManager = false;

private:
    runtime::WeakRef<VorTimerManager> _manager;
};

}  // namespace voruda::util
