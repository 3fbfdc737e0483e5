/*
 * Passes listener operations straight to the signal it is given, so what a repeated or absent
 * listener does is decided by that signal's class. No state is kept here, and the signal must not
 * be null, since each forwarder dereferences it. The same functions are also registered by name in
 * a class table, so both routes run the same code.
 */
#include "voruda/util/VorTypedSignal.h"

#include "runtime/ClassBuilder.h"

namespace voruda::util {

void VorTypedSignal::add(const runtime::Ref<IVorSignal>& signal, const Listener& listener) {
    signal->add(listener);
}

void VorTypedSignal::addOnce(const runtime::Ref<IVorSignal>& signal, const Listener& listener) {
    signal->addOnce(listener);
}

void VorTypedSignal::remove(const runtime::Ref<IVorSignal>& signal, const Listener& listener) {
    signal->remove(listener);
}

bool VorTypedSignal::has(const runtime::Ref<IVorSignal>& signal, const Listener& listener) {
    return signal->has(listener);
}

void VorTypedSignal::removeAll(const runtime::Ref<IVorSignal>& signal) { signal->removeAll(); }

runtime::Ref<runtime::Function> VorTypedSignal::get_dispatch(const runtime::Ref<IVorSignal>& signal) {
    // Relies on the signal's class exposing a field spelled exactly "dispatch"; renaming it there
    // would still compile here.
    return signal->getField("dispatch").asFunction();
}

// Each call makes a new signal, so two calls with the same argument share no listeners.
runtime::Ref<VorSignal0> VorTypedSignal::toSignal0(const runtime::Value&) { return runtime::make<VorSignal0>(); }
runtime::Ref<VorSignal1> VorTypedSignal::toSignal1(const runtime::Value&) { return runtime::make<VorSignal1>(); }
runtime::Ref<VorSignal2> VorTypedSignal::toSignal2(const runtime::Value&) { return runtime::make<VorSignal2>(); }
runtime::Ref<VorSignal3> VorTypedSignal::toSignal3(const runtime::Value&) { return runtime::make<VorSignal3>(); }
runtime::Ref<VorSignal4> VorTypedSignal::toSignal4(const runtime::Value&) { return runtime::make<VorSignal4>(); }

runtime::ClassInfo& VorTypedSignal::staticClassInfo() {
    // Built on the first call and then kept, so callers share one table.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorTypedSignal", &runtime::Object::staticClassInfo());
        // VorTypedSignal does not derive from Object, so the builder takes Object as its type.
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("add", &VorTypedSignal::add)
            .staticMethod("addOnce", &VorTypedSignal::addOnce)
            .staticMethod("remove", &VorTypedSignal::remove)
            .staticMethod("has", &VorTypedSignal::has)
            .staticMethod("removeAll", &VorTypedSignal::removeAll)
            .staticMethod("get_dispatch", &VorTypedSignal::get_dispatch)
            .staticMethod("toSignal0", &VorTypedSignal::toSignal0)
            .staticMethod("toSignal1", &VorTypedSignal::toSignal1)
            .staticMethod("toSignal2", &VorTypedSignal::toSignal2)
            .staticMethod("toSignal3", &VorTypedSignal::toSignal3)
            .staticMethod("toSignal4", &VorTypedSignal::toSignal4);
        return i;
    }();
    return info;
}

}  // namespace voruda::util
