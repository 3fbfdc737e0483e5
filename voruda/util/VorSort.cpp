#include "voruda/util/VorSort.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"

namespace voruda::util {

int32_t VorSort::byValues(int32_t order, double value1, double value2) {
    if (value1 < value2) return order;
    if (value1 > value2) return runtime::Num::neg(order);
    return 0;
}

runtime::ClassInfo& VorSort::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorSort", &runtime::Object::staticClassInfo());
        i.addStatic("ASCENDING", [] { return runtime::Value(ASCENDING); });
        i.addStatic("DESCENDING", [] { return runtime::Value(DESCENDING); });
        runtime::ClassBuilder<runtime::Object>(i).staticMethod("byValues", &VorSort::byValues);
        return i;
    }();
    return info;
}

}  // namespace voruda::util
