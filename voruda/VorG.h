#pragma once

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/math/VorRandom.h"

namespace voruda {

// The engine facade's statics. Only the shared random generator is here so far.
class VorG {
public:
    static runtime::Ref<math::VorRandom> random;

    // A fresh random generator.
    static void reset();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda
