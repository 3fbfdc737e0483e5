/*
 * Stores a listener with its once flag, lets go of the listener on destroy, and describes the
 * class to the runtime.
 */
#include "voruda/util/VorSignalHandler.h"

#include "runtime/ClassBuilder.h"

namespace voruda::util {

void VorSignalHandler::construct(runtime::Ref<runtime::Function> listener_, bool dispatchOnce_) {
    listener = std::move(listener_);
    dispatchOnce = dispatchOnce_;
}

void VorSignalHandler::destroy() { listener = nullptr; }

runtime::ClassInfo& VorSignalHandler::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util._VorSignal.VorSignalHandler", &runtime::Object::staticClassInfo());
        // The fields removalQueued, queuedAt and calledOnce are left out of this registration,
        // being the signal's own bookkeeping during a dispatch.
        runtime::ClassBuilder<VorSignalHandler>(i)
            .field("listener", &VorSignalHandler::listener)
            .field("dispatchOnce", &VorSignalHandler::dispatchOnce)
            .method("destroy", &VorSignalHandler::destroy)
            .constructor<runtime::Ref<runtime::Function>, bool>();
        return i;
    }();
    return info;
}

}  // namespace voruda::util
