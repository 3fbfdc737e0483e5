#include "voruda/graphics/frames/VorImageFrame.h"

#include "runtime/ClassBuilder.h"

namespace voruda::graphics::frames {

runtime::ClassInfo& VorImageFrame::staticClassInfo() {
    static runtime::ClassInfo info("voruda.graphics.frames.VorImageFrame", &VorFramesCollection::staticClassInfo());
    return info;
}

}  // namespace voruda::graphics::frames
