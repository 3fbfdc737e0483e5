/*
 * Kills the selected objects and, when Shift is down, also takes them out of the current state's
 * groups. Deletion starts either from the Delete key, checked on every update, or from activating
 * the tool, which acts once and switches itself off. Both ways go through doDeletion, which
 * empties the selection afterwards.
 */
#include "voruda/system/debug/interaction/tools/Eraser.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/system/debug/interaction/Interaction.h"

namespace voruda::system::debug::interaction::tools {

using input::keyboard::VorKey;
using runtime::Ref;

Ref<Tool> Eraser::init(const Ref<Interaction>& brain) {
    Tool::init(brain);
    _name = "Eraser";
    return selfAs<Tool>();
}

void Eraser::update() {
    auto b = brain();
    // Shift counts only if a key-down for it was recorded in the current turn.
    if (b && b->keyJustPressed(VorKey::DELETE)) doDeletion(b->keyPressed(VorKey::SHIFT));
}

void Eraser::activate() {
    auto b = brain();
    if (!b) return;
    doDeletion(b->keyPressed(VorKey::SHIFT));
    b->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
    auto b = brain();
    if (!b || !b->selectedItems) return;
    // The local reference makes sure that the group cleared below is the one just processed, even
    // if the field changes while objects are killed.
    auto selection = b->selectedItems;
    findAndDelete(selection, remove);
    selection->clear();
}

void Eraser::findAndDelete(const Ref<group::VorTypedGroup>& group, bool remove) {
    if (!group || !group->members) return;
    auto members = group->members;
    for (std::size_t i = 0; i < members->size(); ++i) {
        auto member = (*members)[i];
        // Groups within the selection are skipped, so neither they nor their members are killed.
        if (!member || std::dynamic_pointer_cast<group::VorTypedGroup>(member)) continue;
        member->kill();
        if (remove) removeFromMemory(member, VorG::get_state());
    }
}

// Searches nested groups to any depth and goes on after a match, so an object held by several
// groups is removed from each. A null group, such as a missing state, ends the search.
void Eraser::removeFromMemory(const Ref<VorBasic>& object, const Ref<group::VorTypedGroup>& group) {
    if (!group || !group->members) return;
    auto members = group->members;
    for (std::size_t i = 0; i < members->size(); ++i) {
        auto entry = (*members)[i];
        if (!entry) continue;
        if (auto inner = std::dynamic_pointer_cast<group::VorTypedGroup>(entry)) {
            removeFromMemory(object, inner);
        } else if (entry == object) {
            group->remove(entry, false);  // the slot stays, null
        }
    }
}

runtime::ClassInfo& Eraser::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.interaction.tools.Eraser", &Tool::staticClassInfo());
        runtime::ClassBuilder<Eraser>(i)
            .method("doDeletion", &Eraser::doDeletion)
            .method("findAndDelete", &Eraser::findAndDelete)
            .method("removeFromMemory", &Eraser::removeFromMemory)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::interaction::tools
