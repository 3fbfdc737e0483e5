#pragma once

#include "platform/geom/Matrix.h"

namespace voruda::math {

// The platform matrix with four cheap rotations. The fixed ones are exact (no trigonometry).
class VorMatrix : public platform::geom::Matrix {
public:
    using platform::geom::Matrix::Matrix;

    // Note the order: the cosine first.
    VorMatrix& rotateWithTrig(double cos, double sin);
    VorMatrix& rotateBy180();
    // A quarter turn clockwise on a y-down screen.
    VorMatrix& rotateByPositive90();
    VorMatrix& rotateByNegative90();
};

}  // namespace voruda::math
