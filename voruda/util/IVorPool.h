#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Ref.h"

namespace voruda::util {

// The part of a pool that callers outside the pooled class may touch.
template <class T>
class IVorPool {
public:
    virtual ~IVorPool() = default;
    virtual void preAllocate(int32_t numObjects) = 0;
    // Empties the pool and gives back the array it held, stale slots included.
    virtual std::vector<runtime::Ref<T>> clear() = 0;
};

}  // namespace voruda::util
