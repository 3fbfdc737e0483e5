#pragma once

#include <functional>
#include <vector>

#include "runtime/Function.h"
#include "voruda/VorBasic.h"

namespace voruda::util {

class VorTimer;

// The engine plugin that advances its timers once per step. Invisible, so the plugin front end
// never draws it. It drops its timers (without cancelling them) whenever the engine's
// state-switched signal fires.
class VorTimerManager : public VorBasic {
    RUNTIME_CLASS(VorTimerManager)

public:
    using Timers = std::vector<runtime::Ref<VorTimer>>;

    void construct();

    // No duplicate test: the timer's `_inManager` flag keeps it from being added twice.
    void add(const runtime::Ref<VorTimer>& timer);
    // The last timer takes the removed one's place.
    void remove(const runtime::Ref<VorTimer>& timer);
    // First every due timer counts its loops, then the timers that looped get their callbacks,
    // one call each, in the order they looped.
    void update(double elapsed) override;
    // Runs every remaining loop of the active timers with a loop count, one callback per loop.
    // A timer that its callback stops or starts again is left as the callback left it.
    void completeAll();
    // Empties the list. The cleared timers are marked as out of the list, so a later start puts
    // them back.
    void clear();
    void forEach(const std::function<void(const runtime::Ref<VorTimer>&)>& function);
    void destroy() override;

    const Timers& timers() const { return _timers; }

private:
    runtime::Ref<runtime::Function> clearListener();
    // completeAll's loops for one timer.
    void completeLoops(const runtime::Ref<VorTimer>& timer);

    Timers _timers;
};

}  // namespace voruda::util
