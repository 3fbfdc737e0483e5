/*
 * Packs the single dispatch argument into a value list for the base signal's dispatchWith and
 * describes the class to the runtime.
 */
#include "voruda/util/VorSignal1.h"

#include "runtime/ClassBuilder.h"

namespace voruda::util {

void VorSignal1::construct() { dispatch = runtime::methodOf(selfAs<VorSignal1>(), &VorSignal1::dispatch1, "dispatch1"); }

void VorSignal1::dispatch1(runtime::Value value1) { dispatchWith(runtime::Values{std::move(value1)}); }

runtime::ClassInfo& VorSignal1::staticClassInfo() {
    // Built on the first call, then kept for the life of the program.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util._VorSignal.VorSignal1", &VorBaseSignal::staticClassInfo());
        runtime::ClassBuilder<VorSignal1>(i).method("dispatch1", &VorSignal1::dispatch1).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::util
