/*
 * Compares two numbers, or the y of two objects, and answers with the caller's order value or its
 * negation, so one comparator serves both directions.
 */
#include "voruda/util/VorSort.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorObject.h"

namespace voruda::util {

int32_t VorSort::byY(int32_t order, const runtime::Ref<VorBasic>& object1, const runtime::Ref<VorBasic>& object2) {
    auto* a = dynamic_cast<VorObject*>(object1.get());
    auto* b = dynamic_cast<VorObject*>(object2.get());
    if (!a || !b) return 0;
    return byValues(order, a->y, b->y);
}

int32_t VorSort::byValues(int32_t order, double value1, double value2) {
    // With ASCENDING (-1), 3 against 5 gives -1 and 3 goes first; with DESCENDING (1) it gives 1
    // and 5 goes first. Equal values give 0.
    if (value1 < value2) return order;
    if (value1 > value2) return runtime::Num::neg(order);
    return 0;
}

runtime::ClassInfo& VorSort::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorSort", &runtime::Object::staticClassInfo());
        i.addStatic("ASCENDING", [] { return runtime::Value(ASCENDING); });
        i.addStatic("DESCENDING", [] { return runtime::Value(DESCENDING); });
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("byY", &VorSort::byY)
            .staticMethod("byValues", &VorSort::byValues);
        return i;
    }();
    return info;
}

}  // namespace voruda::util
