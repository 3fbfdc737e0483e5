#include "voruda/addons/ui/VorUICursor.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/Num.h"
#include "runtime/StableSort.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUICursorInternal.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/interfaces/ICursorPointable.h"

namespace voruda::addons::ui {

using runtime::Ref;
using detail::cursorAddress;
using detail::cursorCount;
using detail::cursorDestroyed;

// ---- Widget lists ----

namespace {

// Appends what addWidget registers: a cursor-pointable widget as it is (a group among them),
// the widgets of any other toolkit group with its nested groups flattened, and nothing else.
void cursorCollect(const VorUICursor::WidgetRef& widget, VorUICursor::Widgets& into) {
    if (std::dynamic_pointer_cast<interfaces::ICursorPointable>(widget)) {
        into.push_back(widget);
    } else if (auto group = std::dynamic_pointer_cast<VorUIGroup>(widget)) {
        const auto members = group->get_members();
        for (size_t i = 0; members && i < members->size(); ++i)
            if (auto inner = std::dynamic_pointer_cast<interfaces::IVorUIWidget>((*members)[i]))
                cursorCollect(inner, into);
    }
}

// The widgets of every list, by address.
std::unordered_set<const void*> cursorHeld(const std::vector<Ref<CursorWidgetList>>& lists) {
    std::unordered_set<const void*> held;
    for (const auto& record : lists)
        if (record)
            for (const auto& w : record->widgets) held.insert(cursorAddress(w));
    return held;
}

// What addWidget registers of the widget, less what the lists hold already (`held`, which takes
// in what is added): a widget is listed once, however often a layout or a group is registered.
void cursorCollectNew(const VorUICursor::WidgetRef& widget, VorUICursor::Widgets& into,
                      std::unordered_set<const void*>& held) {
    VorUICursor::Widgets found;
    cursorCollect(widget, found);
    for (auto& w : found)
        if (w && held.insert(cursorAddress(w)).second) into.push_back(std::move(w));
}

}  // namespace

VorUICursor::Widgets* VorUICursor::widgets() const {
    return _current ? &_current->widgets : nullptr;
}

VorUICursor::WidgetRef VorUICursor::getCurrentWidget() const {
    auto* list = widgets();
    if (!list || location < 0 || location >= cursorCount(list)) return nullptr;
    return (*list)[static_cast<size_t>(location)];
}

void VorUICursor::forgetDestroyed() {
    std::unordered_set<const void*> gone;
    for (const auto& record : _lists)
        if (record)
            for (const auto& w : record->widgets)
                if (cursorDestroyed(w)) gone.insert(cursorAddress(w));
    forgetWidgets(gone);
}

void VorUICursor::addWidgetsFromUI(const Ref<VorUI>& ui) {
    if (!ui || _destroyed) return;
    ui->registerCursor(selfAs<VorUICursor>());
    if (std::none_of(_layouts.begin(), _layouts.end(), [&](const auto& weak) { return weak.lock() == ui; }))
        _layouts.push_back(ui);
    refreshShown();
    if (ui->cursorLists) {
        const auto lists = *ui->cursorLists;
        for (const auto& list : lists) addWidgetList(list);
        if (!_lists.empty()) _current = _lists[0];
        set_location(0);
        set_listIndex(0);
        return;
    }
    const auto members = ui->get_members();
    auto* list = widgets();
    if (!members || !list) return;
    auto held = cursorHeld(_lists);
    bool added = false;
    for (size_t i = 0; i < members->size(); ++i) {
        auto member = (*members)[i];
        auto widget = std::dynamic_pointer_cast<interfaces::IVorUIWidget>(member);
        if (!widget) continue;
        if (std::dynamic_pointer_cast<interfaces::ICursorPointable>(member) ||
            std::dynamic_pointer_cast<VorUIGroup>(member)) {
            cursorCollectNew(widget, *list, held);
            added = true;
        }
    }
    // As addWidget for each of them: one stable sort gives the order of one sort per member.
    if (added) sortList(SortMethod::XY, list);
}

void VorUICursor::addWidget(const WidgetRef& widget) {
    auto* list = widgets();
    if (!list) return;
    auto held = cursorHeld(_lists);
    cursorCollectNew(widget, *list, held);
    // The sort is stable, so one sort after the walk gives the order of a sort after every add.
    sortList(SortMethod::XY, list);
}

void VorUICursor::addWidgetList(const Widgets& list) {
    if (_destroyed) return;
    for (const auto& record : _lists)
        if (record && record->widgets == list) return;
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (!list.empty()) {
        // An empty array keeps the box of zeros.
        double l = std::numeric_limits<double>::infinity(), t = l, r = -l, b = -l;
        for (const auto& w : list) {
            if (!w) continue;
            l = std::min(l, w->get_x());
            t = std::min(t, w->get_y());
            r = std::max(r, w->get_x() + w->get_width());
            b = std::max(b, w->get_y() + w->get_height());
        }
        left = runtime::Num::toInt(l);
        top = runtime::Num::toInt(t);
        width = runtime::Num::toInt(r - l);
        height = runtime::Num::toInt(b - t);
    }
    // Widgets another list holds stay there: a list of nothing new adds no list.
    auto held = cursorHeld(_lists);
    Widgets fresh;
    for (const auto& w : list) cursorCollectNew(w, fresh, held);
    if (fresh.empty() && !list.empty()) return;
    Ref<CursorWidgetList> record;
    if (_lists.size() == 1 && _lists[0]->widgets.empty()) {
        record = _lists[0];
        record->widgets.clear();
        record->x = left;
        record->y = top;
        record->width = width;
        record->height = height;
    } else {
        record = runtime::make<CursorWidgetList>(left, top, width, height);
        _lists.push_back(record);
    }
    // Every record is sorted below, the new one with it: its widgets need no sort of their own.
    record->widgets = std::move(fresh);
    runtime::StableSort::sort(_lists, &VorUICursor::_sortXYWidgetList);
    for (const auto& r : _lists) sortList(SortMethod::XY, &r->widgets);
}

void VorUICursor::forgetWidgets(const std::unordered_set<const void*>& gone,
                                const WidgetRef& replacement) {
    if (_destroyed || gone.empty()) return;
    auto isGone = [&gone](const WidgetRef& w) {
        return w && gone.count(dynamic_cast<const void*>(w.get())) > 0;
    };
    const WidgetRef current = getCurrentWidget();
    const auto currentRecord = _current;
    const bool wasVisible = visible;
    const int32_t wasAt = location;
    Widgets replacing;
    if (replacement) cursorCollect(replacement, replacing);
    bool changed = false;
    for (auto& record : _lists) {
        if (!record) continue;
        const auto before = record->widgets.size();
        std::erase_if(record->widgets, isGone);
        if (record->widgets.size() == before) continue;
        changed = true;
        if (!replacing.empty()) {
            record->widgets.insert(record->widgets.end(), replacing.begin(), replacing.end());
            sortList(_sortedByID.count(&record->widgets) ? SortMethod::ID : SortMethod::XY, &record->widgets);
        }
    }
    if (!changed) return;
    std::erase_if(_lists, [this](const Ref<CursorWidgetList>& r) {
        if (r && !r->widgets.empty()) return false;
        if (r) _sortedByID.erase(&r->widgets);
        return true;
    });
    if (_lists.empty()) _lists.push_back(runtime::make<CursorWidgetList>(0, 0, 0, 0));
    // The list the cursor was in, where it now stands; else the one that took its index.
    const auto kept = std::find(_lists.begin(), _lists.end(), currentRecord);
    listIndex = kept != _lists.end()
                    ? static_cast<int32_t>(kept - _lists.begin())
                    : std::clamp(listIndex, 0, static_cast<int32_t>(_lists.size()) - 1);
    _current = _lists[static_cast<size_t>(listIndex)];
    WidgetRef target = current && !isGone(current) ? current : nullptr;
    if (!target && current && !replacing.empty()) target = replacing.front();
    if (wasAt < 0)
        set_location(-1);
    else if (!target || !jumpTo(target))
        findVisibleLocation(wasAt, true, true);
    if (!wasVisible && visible) set_visible(false);
}

bool VorUICursor::removeWidget(const WidgetRef& widget, Widgets* list) {
    if (!list) list = widgets();
    if (!list) return false;
    auto it = std::find(list->begin(), list->end(), widget);
    if (it == list->end()) return false;
    list->erase(it);
    sortList(SortMethod::XY, list);
    return true;
}

void VorUICursor::clearWidgets() {
    if (auto* list = widgets()) list->clear();
}

}  // namespace voruda::addons::ui
