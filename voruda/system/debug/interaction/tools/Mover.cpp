/*
 * Moves the selected objects by as much as the pointer has moved since the last frame handled
 * here. Each update first looks at the press state, then stores the pointer position, so
 * doDragging compares the new position with the previous one. The selection itself belongs to the
 * overlay.
 */
#include "voruda/system/debug/interaction/tools/Mover.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorObject.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/debug/interaction/Interaction.h"
#include "voruda/system/debug/interaction/tools/GraphicMoverTool.h"

namespace voruda::system::debug::interaction::tools {

using runtime::Ref;

Ref<Tool> Mover::init(const Ref<Interaction>& brain) {
    Tool::init(brain);
    _lastCursorPosition = runtime::make<math::VorPoint>(brain->vorudaPointer->x, brain->vorudaPointer->y);
    // The name comes before setCursor, which registers the image under the name held at that
    // moment.
    _name = "Mover";
    setButton(&GraphicMoverTool::staticClassInfo());
    setCursor(runtime::make<GraphicMoverTool>(0, 0));
    return selfAs<Tool>();
}

void Mover::update() {
    auto b = brain();
    if (!b) return;
    if (!isActive() && !b->keyPressed(input::keyboard::VorKey::SHIFT)) return;
    if (b->pointerPressed) {
        if (!_dragging) {
            _dragging = true;
        } else {
            doDragging();
        }
    } else if (b->pointerJustReleased) {
        _dragging = false;
    }
    // Stored last, after any drag: done earlier, dx and dy would be 0. With 100 stored and the
    // pointer at 104, the objects move by 4 and 104 is stored.
    _lastCursorPosition->set_x(b->vorudaPointer->x);
    _lastCursorPosition->set_y(b->vorudaPointer->y);
}

void Mover::doDragging() {
    auto b = brain();
    if (!b || !b->selectedItems || !b->selectedItems->members) return;
    double dx = b->vorudaPointer->x - _lastCursorPosition->x;
    double dy = b->vorudaPointer->y - _lastCursorPosition->y;
    auto members = b->selectedItems->members;
    for (std::size_t i = 0; i < members->size(); ++i) {
        // Members that are not a VorObject have no position to shift and are passed over.
        auto object = std::dynamic_pointer_cast<VorObject>((*members)[i]);
        if (!object) continue;
        object->set_x(object->x + dx);
        object->set_y(object->y + dy);
    }
}

runtime::ClassInfo& Mover::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.interaction.tools.Mover", &Tool::staticClassInfo());
        runtime::ClassBuilder<Mover>(i)
            .field("_dragging", &Mover::_dragging)
            .field("_lastCursorPosition", &Mover::_lastCursorPosition)
            .method("doDragging", &Mover::doDragging)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::interaction::tools
