#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/AnonObject.h"
#include "runtime/Object.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorCallbackSlot.h"
#include "voruda/util/VorSaveStatus.h"

namespace platform::net {
class SharedObject;
}

namespace voruda::util {

// A named, persistent key/value slot over the platform's local store. Values are set on `data`
// by field name and written by `flush`. The slot is bound exactly while it holds its store;
// while unbound `data` and `name` are null and flush, close and erase do nothing but answer
// false. Only the platform's runtime::Error is caught; other thrown values reach the caller. A
// refused binding is named in a warning on the trace output with the platform's reason (the
// storage folder and the system's words), and the reason of the last refusal, of the binding or
// of a flush, stays in `lastError` for the slot's users to name.
class VorSave : public runtime::Object, public IVorDestroyable {
    RUNTIME_CLASS(VorSave)

public:
    void construct() {}

    // Lets go of any earlier binding, then opens the store of `name`. False (and unbound) when
    // the platform refuses the name or the store.
    bool bind(const std::string& name);
    // Writes `data`; the callback, run before flush returns, is told whether the write
    // succeeded. `minFileSize` is accepted and not used.
    bool flush(int32_t minFileSize = 0, std::function<void(bool)> onComplete = nullptr);
    // A flush after which a bound slot is unbound, whatever the outcome.
    bool close(int32_t minFileSize = 0, std::function<void(bool)> onComplete = nullptr);
    // Deletes what the store holds; `data` is then the store's own emptied object, so values
    // set after an erase reach the next flush.
    bool erase();
    void destroy() override;

    bool onDone(VorSaveStatus status);
    bool checkBinding() const;

    runtime::Ref<runtime::AnonObject> data;
    std::optional<std::string> name;
    runtime::Ref<platform::net::SharedObject> _sharedObject;
    VorCallbackSlot<void(bool)> _onComplete;
    bool _closeRequested = false;
    // Why the last binding or flush was refused; empty when it was not.
    std::string lastError;
};

}  // namespace voruda::util
