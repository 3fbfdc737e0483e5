/*
 * Packs three dispatch arguments, in parameter order, into a value list for the base signal's
 * dispatchWith and describes the class to the runtime.
 */
#include "voruda/util/VorSignal3.h"

#include "runtime/ClassBuilder.h"

namespace voruda::util {

// The name given here matches the one registered in staticClassInfo, so keep them alike.
void VorSignal3::construct() { dispatch = runtime::methodOf(selfAs<VorSignal3>(), &VorSignal3::dispatch3, "dispatch3"); }

void VorSignal3::dispatch3(runtime::Value value1, runtime::Value value2, runtime::Value value3) { dispatchWith(runtime::Values{std::move(value1), std::move(value2), std::move(value3)}); }

runtime::ClassInfo& VorSignal3::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util._VorSignal.VorSignal3", &VorBaseSignal::staticClassInfo());
        runtime::ClassBuilder<VorSignal3>(i).method("dispatch3", &VorSignal3::dispatch3).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::util
