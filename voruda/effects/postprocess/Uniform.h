#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace voruda::effects::postprocess {

// A custom float uniform of a post-process effect: its location in the effect's program and
// the value sent on every render.
class Uniform : public runtime::Object {
    RUNTIME_CLASS(Uniform)

public:
    void construct(int32_t id, double value) {
        this->id = id;
        this->value = value;
    }

    int32_t id = 0;
    double value = 0;
};

}  // namespace voruda::effects::postprocess
