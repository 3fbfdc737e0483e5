/*
 * Supplies the runtime description of the frame kinds; the unnamed argument selects by type, its
 * value being ignored.
 */
#include "voruda/graphics/frames/VorFrameType.h"

namespace voruda::graphics::frames {

const runtime::EnumInfo& enumInfoOf(VorFrameType) {
    static const runtime::EnumInfo info("voruda.graphics.frames.VorFrameType",
                                        std::vector<std::string>{"REGULAR", "EMPTY"});
    return info;
}

}  // namespace voruda::graphics::frames
