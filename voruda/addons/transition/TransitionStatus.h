#pragma once

#include <cstdint>
#include <string>

#include "runtime/ClassInfo.h"

namespace voruda::addons::transition {

// Where a transition, or one tile of it, stands: coming in (covering the screen), going out
// (uncovering it), nothing covered, all covered, or no status at all. Plain integers. An effect
// started with IN ends at FULL; started with anything else it ends at EMPTY.
class TransitionStatus {
public:
    static constexpr int32_t IN = 0;
    static constexpr int32_t OUT = 1;
    static constexpr int32_t EMPTY = 2;
    static constexpr int32_t FULL = 3;
    static constexpr int32_t NONE = -1;

    // The name of the tile animation a status plays: "in", "out", "full", else "empty".
    static std::string animationName(int32_t status);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::addons::transition
