#pragma once

#include <cstdint>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::util {

// One registration of a listener on a signal.
class VorSignalHandler : public runtime::Object, public IVorDestroyable {
    RUNTIME_CLASS(VorSignalHandler)

public:
    void construct(runtime::Ref<runtime::Function> listener = nullptr, bool dispatchOnce = false);

    // Drops the listener only; a removed handler is recognised by its null listener.
    void destroy() override;

    VorCallbackSlot<runtime::Function> listener;
    bool dispatchOnce = false;

    // Kept by the signal while it dispatches: whether the handler waits for its removal, and the
    // count of dispatches begun when it was queued; and whether a once-handler has run.
    bool removalQueued = false;
    std::uint64_t queuedAt = 0;
    bool calledOnce = false;
};

}  // namespace voruda::util
