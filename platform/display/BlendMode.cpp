/*
 * Lists the blend mode names for the runtime and reduces a mode to one the renderers can apply.
 */
#include "platform/display/BlendMode.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(BlendMode) {
    // The names must stay in the order of the enum's declaration.
    static const runtime::EnumInfo info(
        "platform.display.BlendMode",
        std::vector<std::string>{"NORMAL", "ADD", "ALPHA", "DARKEN", "DIFFERENCE", "ERASE",
                                 "HARDLIGHT", "INVERT", "LAYER", "LIGHTEN", "MULTIPLY",
                                 "OVERLAY", "SCREEN", "SHADER", "SUBTRACT"});
    return info;
}

BlendMode effectiveBlendMode(BlendMode mode) {
    switch (mode) {
        case BlendMode::ADD:
        case BlendMode::MULTIPLY:
        case BlendMode::SCREEN:
        case BlendMode::SUBTRACT:
            return mode;
        // A mode added to the enum draws as NORMAL until it gets a case above.
        default:
            return BlendMode::NORMAL;
    }
}

}  // namespace platform::display
