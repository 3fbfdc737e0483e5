// The layout's part in keeping the focus cursors that took its widgets in step with it: a
// widget it destroys, gives up or replaces leaves them.
#include <algorithm>
#include <unordered_set>

#include "voruda/VorBasic.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/group/VorTypedGroup.h"

namespace voruda::addons::ui {

namespace {

// The object's address and those of everything its groups hold, nested groups walked.
void vorUICursorsCollect(runtime::Object* thing, std::unordered_set<const void*>& into) {
    if (!thing || !into.insert(dynamic_cast<const void*>(thing)).second) return;
    auto* basic = dynamic_cast<VorBasic*>(thing);
    if (!basic) return;
    auto group = group::VorTypedGroup::resolveGroup(basic->selfAs<VorBasic>());
    if (!group || !group->members) return;
    for (const auto& member : *group->members) vorUICursorsCollect(member.get(), into);
}

}  // namespace

void VorUI::registerCursor(const runtime::Ref<VorUICursor>& cursor) {
    if (!cursor) return;
    std::erase_if(_cursors, [&](const runtime::WeakRef<VorUICursor>& weak) {
        auto held = weak.lock();
        return !held || held == cursor;
    });
    _cursors.push_back(cursor);
}

std::vector<runtime::Ref<VorUICursor>> VorUI::cursorsToTell() {
    std::vector<runtime::Ref<VorUICursor>> found;
    // A cursor that took the widgets of a screen's layout took those of its nested layouts and
    // tab pages with them. The walk up is bounded, so parents set in a ring end too.
    auto take = [&found](const VorUI& ui) {
        for (const auto& weak : ui._cursors)
            if (auto cursor = weak.lock();
                cursor && std::find(found.begin(), found.end(), cursor) == found.end())
                found.push_back(std::move(cursor));
    };
    take(*this);
    auto ui = superIndex();
    for (int depth = 0; ui && depth < 256; ++depth, ui = ui->superIndex()) take(*ui);
    return found;
}

void VorUI::tellCursorsGone(runtime::Object* thing, const WidgetRef& replacement) {
    const auto cursors = cursorsToTell();
    if (cursors.empty()) return;
    std::unordered_set<const void*> gone;
    vorUICursorsCollect(thing, gone);
    for (const auto& cursor : cursors) cursor->forgetWidgets(gone, replacement);
}

}  // namespace voruda::addons::ui
