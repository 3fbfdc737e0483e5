/*
 * Turns a press or release of the pointer into a change of the overlay's selection. The update
 * searches the current state's members for a visible sprite under the pointer; a hit goes to
 * handleItemClick, while a press on nothing empties the selection. The selection is shared with
 * the other tools through the overlay.
 */
#include "voruda/system/debug/interaction/tools/Pointer.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/debug/interaction/Interaction.h"
#include "voruda/system/debug/interaction/tools/GraphicCursorCross.h"

namespace voruda::system::debug::interaction::tools {

using runtime::Ref;

Ref<Tool> Pointer::init(const Ref<Interaction>& brain) {
    Tool::init(brain);
    _name = "Pointer";
    setButton(&GraphicCursorCross::staticClassInfo());
    setCursor(runtime::make<GraphicCursorCross>(0, 0));
    return selfAs<Tool>();
}

void Pointer::update() {
    if (!isActive()) return;
    auto b = brain();
    // Both edges of a click are handled, but only the press may clear the selection when nothing
    // is hit.
    if (!b->pointerJustPressed && !b->pointerJustReleased) return;
    auto state = VorG::get_state();
    Ref<VorObject> item;
    if (state && state->members) item = pinpointItemInGroup(*state->members, b->vorudaPointer);
    if (item) {
        handleItemClick(item);
    } else if (b->pointerJustPressed) {
        b->clearSelection();
    }
}

void Pointer::handleItemClick(const Ref<VorObject>& item) {
    auto b = brain();
    if (!b || !b->selectedItems) return;
    auto& selection = b->selectedItems;
    // A plain click on an unselected item replaces the selection. A click on an item already in it
    // keeps the others, so several objects stay selected when one of them is pressed.
    if (selection->length > 0 && !b->keyPressed(input::keyboard::VorKey::CONTROL) && selection->indexOf(item) < 0)
        b->clearSelection();
    selection->add(item);
}

Ref<VorObject> Pointer::pinpointItemInGroup(const group::VorTypedGroup::Members& members,
                                            const Ref<math::VorPoint>& cursor) {
    // A copy: a hit test never changes the list, but the walk must not depend on that.
    group::VorTypedGroup::Members entries = members;
    // The index is signed so that the loop ends below 0; an unsigned one would wrap, and an empty
    // list would start out of range.
    for (auto i = static_cast<std::ptrdiff_t>(entries.size()) - 1; i >= 0; --i) {
        const auto& entry = entries[static_cast<std::size_t>(i)];
        // A hidden or non-existing group is skipped with everything inside it.
        if (!entry || !entry->visible || !entry->exists) continue;
        Ref<VorObject> candidate;
        // A group is never a result itself; only a sprite found within it is.
        if (auto group = std::dynamic_pointer_cast<group::VorTypedGroup>(entry)) {
            if (group->members) candidate = pinpointItemInGroup(*group->members, cursor);
        } else if (auto sprite = std::dynamic_pointer_cast<VorSprite>(entry)) {
            if (sprite->overlapsPoint(cursor, true, nullptr)) candidate = sprite;
        }
        if (candidate) return candidate;
    }
    return nullptr;
}

runtime::ClassInfo& Pointer::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.interaction.tools.Pointer", &Tool::staticClassInfo());
        runtime::ClassBuilder<Pointer>(i)
            .method("handleItemClick", &Pointer::handleItemClick)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::interaction::tools
