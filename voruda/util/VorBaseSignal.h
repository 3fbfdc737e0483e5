#pragma once

#include <vector>

#include "runtime/Value.h"
#include "voruda/util/IVorSignal.h"
#include "voruda/util/VorSignalHandler.h"

namespace voruda::util {

// The listener list and every signal operation except the arity of the dispatch. Removals asked
// for during a dispatch (`remove`, `removeAll`, `destroy`) are queued and applied when the
// dispatch ends, so the walk never sees the list shortened under it. The signal is held while
// it dispatches: a listener may drop its last holder while others follow.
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
    void removeHandler(const Handler& handler);
};

}  // namespace voruda::util
