#pragma once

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
};

}  // namespace voruda::util
