#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda {
class VorBasic;
}

namespace voruda::util {

// Sort orders and comparators for StableSort (negative puts the first argument first). The
// comparators give 0 when either value is not a number, so they are not strict weak orderings:
// never hand them to std::sort.
class VorSort {
public:
    static constexpr int32_t ASCENDING = -1;
    static constexpr int32_t DESCENDING = 1;

    // By the y of two VorObjects. It takes any VorBasic so that it serves group sorts directly; a
    // null or non-positioned member compares as equal to anything.
    static int32_t byY(int32_t order, const runtime::Ref<VorBasic>& object1, const runtime::Ref<VorBasic>& object2);
    static int32_t byValues(int32_t order, double value1, double value2);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::util
