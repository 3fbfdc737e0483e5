/*
 * Hands the base signal an empty value list on each dispatch0 call and describes the class to the
 * runtime.
 */
#include "voruda/util/VorSignal0.h"

#include "runtime/ClassBuilder.h"

namespace voruda::util {

void VorSignal0::construct() { dispatch = runtime::methodOf(selfAs<VorSignal0>(), &VorSignal0::dispatch0, "dispatch0"); }

void VorSignal0::dispatch0() { dispatchWith(runtime::Values{}); }

runtime::ClassInfo& VorSignal0::staticClassInfo() {
    // The lambda runs on the first call only; later calls share its result.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util._VorSignal.VorSignal0", &VorBaseSignal::staticClassInfo());
        runtime::ClassBuilder<VorSignal0>(i).method("dispatch0", &VorSignal0::dispatch0).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::util
