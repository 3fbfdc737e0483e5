#pragma once

#include <utility>

#include "runtime/Ref.h"

namespace platform::display {
class BitmapData;
}

namespace voruda::util {

// One entry of the bitmap pool's list. `next` owns the entry returned earlier; `prev` points
// back at the one returned later without owning it, so the list holds no cycle.
struct VorBitmapDataPoolNode {
    VorBitmapDataPoolNode(runtime::Ref<platform::display::BitmapData> bmd_, VorBitmapDataPoolNode* prev_,
                          runtime::Ref<VorBitmapDataPoolNode> next_)
        : bmd(std::move(bmd_)), prev(prev_), next(std::move(next_)) {}

    runtime::Ref<platform::display::BitmapData> bmd;
    VorBitmapDataPoolNode* prev = nullptr;
    runtime::Ref<VorBitmapDataPoolNode> next;
};

}  // namespace voruda::util
