#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"

namespace voruda::util {

// Sort orders and comparators for StableSort (negative puts the first argument first). The
// comparators give 0 when either value is not a number, so they are not strict weak orderings:
// never hand them to std::sort. byY comes with the positioned-object class.
class VorSort {
public:
    static constexpr int32_t ASCENDING = -1;
    static constexpr int32_t DESCENDING = 1;

    static int32_t byValues(int32_t order, double value1, double value2);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::util
