#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Value.h"
#include "voruda/util/IVorSignal.h"
#include "voruda/util/VorSignalHandler.h"

namespace voruda::util {

// The listener list and every signal operation except the arity of the dispatch. Removals asked
// for during a dispatch (`remove`, `removeAll`, `destroy`) are queued and applied when the
// outermost dispatch ends, so no walk sees the list shortened under it. A dispatch started from
// a listener (a nested one) passes over the handlers queued for removal before it began, and a
// once-handler is called once whatever the nesting. A listener may drop the signal's last holder
// while others follow: nothing is freed before the event ends, so the walk goes on.
class VorBaseSignal : public IVorSignal {
    RUNTIME_CLASS(VorBaseSignal)

public:
    using Handler = runtime::Ref<VorSignalHandler>;

    void add(const Listener& listener) override;
    void addOnce(const Listener& listener) override;
    void remove(const Listener& listener) override;
    bool has(const Listener& listener) override;
    // Empties the list; inside a dispatch, when the dispatch ends (the walk goes on meanwhile).
    void removeAll() override;
    void destroy() override;

    // The existing handler when the listener is already registered with the same once-flag;
    // throws when it is registered with the other one.
    Handler registerListener(const Listener& listener, bool dispatchOnce);
    Handler getHandler(const Listener& listener) const;

    static bool sameListener(const Listener& a, const Listener& b);

    std::vector<Handler> handlers;
    std::vector<Handler> pendingRemove;
    // True while a dispatch runs (any of the nested ones).
    bool processingListeners = false;
    // After destroy the lists read as absent by name.
    bool destroyed = false;
    // A destroy asked for during a dispatch.
    bool destroyPending = false;

protected:
    // The one dispatch algorithm behind dispatch0 ... dispatch4. A listener that throws ends the
    // walk, but the signal still leaves its dispatching state and applies the queued removals
    // before the error goes on, so later removals are not stuck in the queue.
    void dispatchWith(const runtime::Values& args);

private:
    void finishDispatch();
    // The removal asked for a handler during a dispatch.
    void queueRemoval(const Handler& handler);

    // The dispatches running, the outermost counted first; removals wait for the last to end.
    int dispatchDepth_ = 0;
    // Counts every dispatch begun: a handler queued before a dispatch began is passed over by it.
    std::uint64_t dispatchesBegun_ = 0;
    void removeHandler(const Handler& handler);
};

}  // namespace voruda::util
