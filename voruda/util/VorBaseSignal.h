#pragma once

#include <vector>

#include "runtime/Value.h"
#include "voruda/util/IVorSignal.h"
#include "voruda/util/VorSignalHandler.h"

namespace voruda::util {

// The listener list and every signal operation except the arity of the dispatch. Removals asked
// for during a dispatch are queued in `pendingRemove` and applied when the dispatch ends, so the
// walk never sees the list shortened by `remove`.
class VorBaseSignal : public IVorSignal {
    RUNTIME_CLASS(VorBaseSignal)

public:
    using Handler = runtime::Ref<VorSignalHandler>;

    void add(const Listener& listener) override;
    void addOnce(const Listener& listener) override;
    void remove(const Listener& listener) override;
    bool has(const Listener& listener) override;
    // Empties the list at once, also inside a dispatch, which then ends.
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

protected:
    // The one dispatch algorithm behind dispatch0 ... dispatch4. A listener that throws ends the
    // walk, but the signal still leaves its dispatching state and applies the queued removals
    // before the error goes on, so later removals are not stuck in the queue.
    void dispatchWith(const runtime::Values& args);

private:
    void finishDispatch();
};

}  // namespace voruda::util
