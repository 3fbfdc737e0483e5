#pragma once

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::util {

// A multicast callback. Listeners are function values; two listeners are the same when their
// function identities are equal (the same free function, or the same method of the same object).
class IVorSignal : public runtime::Object, public IVorDestroyable {
    RUNTIME_CLASS(IVorSignal)

public:
    using Listener = runtime::Ref<runtime::Function>;

    virtual void add(const Listener& listener) = 0;
    virtual void addOnce(const Listener& listener) = 0;
    virtual void remove(const Listener& listener) = 0;
    virtual void removeAll() = 0;
    virtual bool has(const Listener& listener) = 0;

    // The signal's own dispatch bound to it; called with the signal's arguments.
    VorCallbackSlot<runtime::Function> dispatch;
};

}  // namespace voruda::util
