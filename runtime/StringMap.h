#pragma once

#include <string>

#include "runtime/MapBase.h"

namespace runtime {

// A map from text keys to values, iterated in insertion order.
class StringMap : public MapBase<std::string> {
    RUNTIME_CLASS(StringMap)
public:
    void construct() {}
};

}  // namespace runtime
