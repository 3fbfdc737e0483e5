#include "voruda/graphics/frames/VorTileFrames.h"

#include "runtime/ClassBuilder.h"

namespace voruda::graphics::frames {

runtime::ClassInfo& VorTileFrames::staticClassInfo() {
    static runtime::ClassInfo info("voruda.graphics.frames.VorTileFrames", &VorFramesCollection::staticClassInfo());
    return info;
}

}  // namespace voruda::graphics::frames
