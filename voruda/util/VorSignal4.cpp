/*
 * Packs four dispatch arguments, in parameter order, into a value list for the base signal's
 * dispatchWith and describes the class to the runtime.
 */
#include "voruda/util/VorSignal4.h"

#include "runtime/ClassBuilder.h"

namespace voruda::util {

void VorSignal4::construct() { dispatch = runtime::methodOf(selfAs<VorSignal4>(), &VorSignal4::dispatch4, "dispatch4"); }

void VorSignal4::dispatch4(runtime::Value value1, runtime::Value value2, runtime::Value value3, runtime::Value value4) { dispatchWith(runtime::Values{std::move(value1), std::move(value2), std::move(value3), std::move(value4)}); }

runtime::ClassInfo& VorSignal4::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        // The parent's class info is fetched first, so it exists before this one refers to it.
        runtime::ClassInfo i("voruda.util._VorSignal.VorSignal4", &VorBaseSignal::staticClassInfo());
        runtime::ClassBuilder<VorSignal4>(i).method("dispatch4", &VorSignal4::dispatch4).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::util
