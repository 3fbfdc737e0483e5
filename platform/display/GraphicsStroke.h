#pragma once

#include <cstdint>

#include "platform/display/CapsStyle.h"
#include "platform/display/JointStyle.h"
#include "platform/display/LineScaleMode.h"

namespace platform::display {

// The line style of a Graphics command list, as set by lineStyle.
struct GraphicsStroke {
    double thickness = 0;  // 0..255; 0 is a hairline of one screen pixel
    uint32_t color = 0;    // 0xRRGGBB
    double alpha = 1;      // 0..1
    bool pixelHinting = false;
    LineScaleMode scaleMode = LineScaleMode::NORMAL;
    CapsStyle caps = CapsStyle::ROUND;
    JointStyle joints = JointStyle::ROUND;
    double miterLimit = 3;  // at least 1
};

}  // namespace platform::display
