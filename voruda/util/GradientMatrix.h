#pragma once

#include <cstdint>
#include <vector>

#include "platform/geom/Matrix.h"
#include "runtime/Object.h"

namespace voruda::util {

// What VorGradient.createGradientMatrix answers: the gradient box, each colour's alpha (0..1)
// and the colour stops (0..255), in the order of the colours.
class GradientMatrix : public runtime::Object {
    RUNTIME_CLASS(GradientMatrix)

public:
    void construct() {}

    platform::geom::Matrix matrix;
    std::vector<double> alpha;
    std::vector<int32_t> ratio;
};

}  // namespace voruda::util
