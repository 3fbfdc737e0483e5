/*
 * Packs two dispatch arguments into a value list for the base signal's dispatchWith and describes
 * the class to the runtime.
 */
#include "voruda/util/VorSignal2.h"

#include "runtime/ClassBuilder.h"

namespace voruda::util {

void VorSignal2::construct() { dispatch = runtime::methodOf(selfAs<VorSignal2>(), &VorSignal2::dispatch2, "dispatch2"); }

// The list keeps the parameter order, so value1 stays ahead of value2.
void VorSignal2::dispatch2(runtime::Value value1, runtime::Value value2) { dispatchWith(runtime::Values{std::move(value1), std::move(value2)}); }

runtime::ClassInfo& VorSignal2::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util._VorSignal.VorSignal2", &VorBaseSignal::staticClassInfo());
        runtime::ClassBuilder<VorSignal2>(i).method("dispatch2", &VorSignal2::dispatch2).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::util
