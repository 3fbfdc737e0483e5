#pragma once

#include <optional>

#include "platform/display/CapsStyle.h"
#include "platform/display/JointStyle.h"
#include "platform/display/LineScaleMode.h"
#include "runtime/Object.h"
#include "voruda/util/VorColor.h"

namespace voruda::util {

// The outline of a shape drawn by VorSpriteUtil. Every field may be absent: several drawing
// operations write their defaults into the caller's record, so absent and present differ.
class LineStyle : public runtime::Object {
    RUNTIME_CLASS(LineStyle)

public:
    void construct() {}

    std::optional<double> thickness;
    // Its top byte is the line's alpha.
    std::optional<VorColor> color;
    std::optional<bool> pixelHinting;
    std::optional<platform::display::LineScaleMode> scaleMode;
    std::optional<platform::display::CapsStyle> capsStyle;
    std::optional<platform::display::JointStyle> jointStyle;
    std::optional<double> miterLimit;
};

}  // namespace voruda::util
