#pragma once

#include <array>
#include <cstdint>

namespace platform::display {

// One recorded vector drawing call. Coordinates are in the Graphics' own space.
struct GraphicsCommand {
    enum class Op {
        BeginFill,  // style: index into the segment's fills
        EndFill,
        LineStyle,  // style: index into the segment's strokes, -1 for no line
        MoveTo,     // v: x, y
        LineTo,     // v: x, y
        CurveTo,    // v: control x, control y, anchor x, anchor y (quadratic)
        Rect,       // v: x, y, width, height
        RoundRect,  // v: x, y, width, height, corner ellipse width, corner ellipse height
        Ellipse,    // v: x, y, width, height of the bounding box
    };
    Op op = Op::MoveTo;
    std::array<double, 6> v{};
    int32_t style = -1;
};

}  // namespace platform::display
