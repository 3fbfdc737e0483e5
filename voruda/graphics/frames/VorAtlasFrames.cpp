#include "voruda/graphics/frames/VorAtlasFrames.h"

#include "runtime/ClassBuilder.h"

namespace voruda::graphics::frames {

runtime::ClassInfo& VorAtlasFrames::staticClassInfo() {
    static runtime::ClassInfo info("voruda.graphics.frames.VorAtlasFrames", &VorFramesCollection::staticClassInfo());
    return info;
}

}  // namespace voruda::graphics::frames
