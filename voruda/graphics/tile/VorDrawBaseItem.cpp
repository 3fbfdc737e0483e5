/*
 * Supplies the neutral behaviour of a draw batch: rendering and adding a quad do nothing and both
 * counts are 0, so each kind of batch overrides what it supports. It also describes the class to
 * the runtime, listing fields, properties and methods under the names they are reached by.
 */
#include "voruda/graphics/tile/VorDrawBaseItem.h"

#include "runtime/ClassBuilder.h"
#include "voruda/graphics/VorGraphic.h"

namespace voruda::graphics::tile {

// Cuts both links, so code walking a chain must read the link it follows before calling this, as
// take and giveBack in VorDrawStack do.
void VorDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    nextTyped = nullptr;
    next = nullptr;
}

void VorDrawBaseItem::dispose() {
    graphics = nullptr;
    next = nullptr;
    // Empties the optional kind, which reset leaves in place because a pooled batch is reused as
    // the same kind.
    type.reset();
    nextTyped = nullptr;
}

void VorDrawBaseItem::render(platform::display::Graphics&, bool) {}

void VorDrawBaseItem::addQuad(const runtime::Ref<frames::VorFrame>&, const math::VorMatrix&,
                              const platform::geom::ColorTransform*) {}

int32_t VorDrawBaseItem::get_numVertices() const { return 0; }

int32_t VorDrawBaseItem::get_numTriangles() const { return 0; }

runtime::ClassInfo& VorDrawBaseItem::staticClassInfo() {
    // Built once, on the first call; asking for the base class's info inside the lambda makes sure
    // that one exists first.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.tile.VorDrawBaseItem", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorDrawBaseItem>(i)
            .field("nextTyped", &VorDrawBaseItem::nextTyped)
            .field("next", &VorDrawBaseItem::next)
            .field("graphics", &VorDrawBaseItem::graphics)
            .field("antialiasing", &VorDrawBaseItem::antialiasing)
            .field("colored", &VorDrawBaseItem::colored)
            .field("hasColorOffsets", &VorDrawBaseItem::hasColorOffsets)
            .field("blending", &VorDrawBaseItem::blending)
            .field("type", &VorDrawBaseItem::type)
            .property("numVertices", &VorDrawBaseItem::get_numVertices)
            .property("numTriangles", &VorDrawBaseItem::get_numTriangles)
            .method("reset", &VorDrawBaseItem::reset)
            .method("dispose", &VorDrawBaseItem::dispose)
            .method("get_numVertices", &VorDrawBaseItem::get_numVertices)
            .method("get_numTriangles", &VorDrawBaseItem::get_numTriangles)
            .staticMethod("blendToInt", &VorDrawBaseItem::blendToInt)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::tile
