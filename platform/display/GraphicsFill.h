#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/GradientType.h"
#include "platform/display/InterpolationMethod.h"
#include "platform/display/SpreadMethod.h"
#include "platform/geom/Matrix.h"
#include "runtime/Ref.h"

namespace platform::display {

class BitmapData;

// One fill of a Graphics command list, as begun by beginFill, beginBitmapFill or
// beginGradientFill. Only the fields of its kind are meaningful.
struct GraphicsFill {
    enum class Kind { Solid, Bitmap, Gradient };
    Kind kind = Kind::Solid;

    // Solid: 0xRRGGBB and an alpha fraction 0..1.
    uint32_t color = 0;
    double alpha = 1;

    // Bitmap: the matrix maps bitmap pixels to the Graphics' coordinates.
    runtime::Ref<BitmapData> bitmap;
    bool repeat = true;
    bool smooth = false;

    // Gradient: the matrix maps gradient space (the colour axis from -819.2 to 819.2 along x;
    // for radial gradients the circle of that radius) to the Graphics' coordinates. The stop
    // lists have one length; ratios run from 0 to 255 and never decrease.
    GradientType gradientType = GradientType::LINEAR;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;
    SpreadMethod spread = SpreadMethod::PAD;
    InterpolationMethod interpolation = InterpolationMethod::RGB;
    double focalPointRatio = 0;  // -1..1, along the gradient's x axis

    geom::Matrix matrix;
};

}  // namespace platform::display
