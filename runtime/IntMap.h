#pragma once

#include <cstdint>
#include <string>

#include "runtime/MapBase.h"

namespace runtime {

// A map from Int keys to values, iterated in insertion order.
class IntMap : public MapBase<int32_t> {
    RUNTIME_CLASS(IntMap)
public:
    void construct() {}
};

}  // namespace runtime
