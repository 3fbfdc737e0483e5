/*
 * Keeps one named save slot bound to a local SharedObject. `bind` opens the store and exposes its
 * data object, `flush` writes it, and both `flush` and `close` report through `onDone`, which runs
 * the callback and then unbinds a slot that `close` marked. `destroy` returns every member to its
 * unbound state.
 */
#include "voruda/util/VorSave.h"

#include "platform/net/SharedObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace voruda::util {

using platform::net::SharedObject;
using platform::net::SharedObjectFlushStatus;

runtime::ClassInfo& VorSave::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorSave", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorSave>(i)
            .field("data", &VorSave::data)
            .field("name", &VorSave::name)
            .field("_sharedObject", &VorSave::_sharedObject)
            .field("_onComplete", &VorSave::_onComplete)
            .field("_closeRequested", &VorSave::_closeRequested)
            .field("lastError", &VorSave::lastError)
            .method("bind", &VorSave::bind)
            .method("flush", &VorSave::flush)
            .method("close", &VorSave::close)
            .method("erase", &VorSave::erase)
            .method("destroy", &VorSave::destroy)
            .method("onDone", &VorSave::onDone)
            .method("checkBinding", &VorSave::checkBinding)
            .constructor<>();
        return i;
    }();
    return info;
}

void VorSave::destroy() {
    _sharedObject = nullptr;
    name.reset();
    data = nullptr;
    _onComplete = nullptr;
    _closeRequested = false;
    lastError.clear();
}

bool VorSave::bind(const std::string& slotName) {
    destroy();
    name = slotName;
    try {
        _sharedObject = SharedObject::getLocal(slotName);
    } catch (const runtime::Error& e) {
        destroy();
        // The message is stored after `destroy`, which would otherwise clear it.
        lastError = e.message();
        runtime::Trace::trace("Warning: the save slot \"" + slotName + "\" cannot be bound: " + lastError,
                              {"voruda/util/VorSave.cpp", __LINE__, "VorSave", "bind", {}});
        return false;
    }
    data = _sharedObject->get_data();
    return true;
}

bool VorSave::flush(int32_t, std::function<void(bool)> onComplete) {
    if (!checkBinding()) return false;
    _onComplete = std::move(onComplete);
    SharedObjectFlushStatus result;
    try {
        result = _sharedObject->flush();
    } catch (const runtime::Error& e) {
        lastError = e.message();
        // Unless `close` asked for the write, the slot stays bound after a failure, so `data` is
        // kept and `flush` can be called again.
        return onDone(VorSaveStatus::ERROR);
    }
    lastError.clear();
    // A pending write counts as not yet saved: the callback is told false and `flush` returns
    // false.
    return onDone(result == SharedObjectFlushStatus::FLUSHED ? VorSaveStatus::SUCCESS
                                                              : VorSaveStatus::PENDING);
}

bool VorSave::close(int32_t minFileSize, std::function<void(bool)> onComplete) {
    // Set first because `onDone` reads it within `flush`. On an unbound slot the flag stays set
    // until the next `bind` clears it through `destroy`.
    _closeRequested = true;
    return flush(minFileSize, std::move(onComplete));
}

bool VorSave::erase() {
    if (!checkBinding()) return false;
    _sharedObject->clear();
    data = _sharedObject->get_data();
    return true;
}

bool VorSave::onDone(VorSaveStatus status) {
    // A save asked to close is closed even when the callback throws.
    VorOutsideCalls::thenEnd([&] { if (_onComplete) _onComplete.call(status == VorSaveStatus::SUCCESS); }, [&] {
        // A callback that binds the slot anew has cleared the flag through `destroy`, so the new
        // binding stays open.
        if (_closeRequested) destroy();
    });
    return status == VorSaveStatus::SUCCESS;
}

bool VorSave::checkBinding() const { return _sharedObject != nullptr; }

}  // namespace voruda::util
