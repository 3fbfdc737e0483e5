#include "voruda/addons/ui/VorUICursor.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/Num.h"
#include "voruda/VorBasic.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUICursorInternal.h"
#include "voruda/group/VorTypedGroup.h"

namespace voruda::addons::ui {

using runtime::Ref;
using detail::cursorCount;

namespace {

// A navigation entry's whole-pixel position: a widget's truncated x and y, or a list's box.
struct CursorEntryPoint {
    int32_t x, y;
};

std::vector<CursorEntryPoint> cursorEntryPoints(const VorUICursor::Widgets* widgets,
                                                const std::vector<Ref<CursorWidgetList>>* lists) {
    std::vector<CursorEntryPoint> points;
    if (widgets) {
        points.reserve(widgets->size());
        for (const auto& w : *widgets)
            points.push_back(w ? CursorEntryPoint{runtime::Num::toInt(w->get_x()),
                                                  runtime::Num::toInt(w->get_y())}
                               : CursorEntryPoint{0, 0});
    } else if (lists) {
        points.reserve(lists->size());
        for (const auto& l : *lists)
            points.push_back(l ? CursorEntryPoint{l->x, l->y} : CursorEntryPoint{0, 0});
    }
    return points;
}

// The entries of one navigation table ordered by row (y), then x, then index, so that a row
// step is two binary searches instead of a walk over every entry. The rule it answers: among
// the entries whose dy from the reference is not 0 and lies on the asked side, the smallest
// |dy| (nearest false: the largest), then the smallest |dx|, then the first index.
class CursorRowTable {
public:
    explicit CursorRowTable(std::vector<CursorEntryPoint> points) : points_(std::move(points)) {
        order_.reserve(points_.size());
        for (size_t i = 0; i < points_.size(); ++i)
            order_.push_back({points_[i].y, points_[i].x, static_cast<int32_t>(i)});
        std::sort(order_.begin(), order_.end());
    }

    // The winning index, or −1 without a candidate (or without the reference entry).
    int32_t pick(int32_t index, bool downwards, bool nearest) const {
        if (index < 0 || index >= static_cast<int32_t>(points_.size())) return -1;
        const auto ref = points_[static_cast<size_t>(index)];
        constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
        constexpr int32_t highest = std::numeric_limits<int32_t>::max();
        int32_t row;
        if (nearest) {
            if (downwards) {
                auto it =
                    std::upper_bound(order_.begin(), order_.end(), Entry{ref.y, highest, highest});
                if (it == order_.end()) return -1;
                row = it->y;
            } else {
                auto it =
                    std::lower_bound(order_.begin(), order_.end(), Entry{ref.y, lowest, lowest});
                if (it == order_.begin()) return -1;
                row = std::prev(it)->y;
            }
        } else {
            const Entry& end = downwards ? order_.back() : order_.front();
            if (downwards ? end.y <= ref.y : end.y >= ref.y) return -1;
            row = end.y;
        }
        // In that row: the first entry at or right of the reference's x, and the first of those
        // sharing the largest x left of it.
        auto right = std::lower_bound(order_.begin(), order_.end(), Entry{row, ref.x, lowest});
        const bool hasRight = right != order_.end() && right->y == row;
        const Entry* best = hasRight ? &*right : nullptr;
        if (right != order_.begin() && std::prev(right)->y == row) {
            auto left =
                std::lower_bound(order_.begin(), right, Entry{row, std::prev(right)->x, lowest});
            if (!best) {
                best = &*left;
            } else {
                const int64_t dl = int64_t(ref.x) - left->x, dr = int64_t(right->x) - ref.x;
                if (dl < dr || (dl == dr && left->index < right->index)) best = &*left;
            }
        }
        return best ? best->index : -1;
    }

private:
    struct Entry {
        int32_t y, x, index;
        bool operator<(const Entry& o) const {
            if (y != o.y) return y < o.y;
            if (x != o.x) return x < o.x;
            return index < o.index;
        }
    };
    std::vector<CursorEntryPoint> points_;
    std::vector<Entry> order_;
};

// The row tables of one key press, each built when first asked for: positions do not change
// while a press is worked out, however many hidden widgets it steps over.
class CursorPressTables {
public:
    const CursorRowTable& of(const VorUICursor::Widgets* widgets) {
        auto& table = widgetTables_[widgets];
        if (!table) table = std::make_unique<CursorRowTable>(cursorEntryPoints(widgets, nullptr));
        return *table;
    }
    const CursorRowTable& of(const std::vector<Ref<CursorWidgetList>>& lists) {
        if (!listTable_)
            listTable_ = std::make_unique<CursorRowTable>(cursorEntryPoints(nullptr, &lists));
        return *listTable_;
    }

private:
    std::unordered_map<const VorUICursor::Widgets*, std::unique_ptr<CursorRowTable>> widgetTables_;
    std::unique_ptr<CursorRowTable> listTable_;
};

// One attempt of a navigation step of (dx, dy); the widget it reports.
VorUICursor::WidgetRef cursorStep(VorUICursor& cursor, int32_t dx, int32_t dy,
                                  CursorPressTables& tables) {
    const int32_t listCount = static_cast<int32_t>(cursor._lists.size());
    if (dy == 0) {
        const int32_t t = cursor.location + dx;
        if (t >= 0 && t < cursorCount(cursor.widgets())) {
            cursor.location = t;
            cursor._updateCursor();
        } else if (cursor.wrap) {
            if (listCount == 1) {
                cursor.set_location(
                    VorUICursor::_wrapX(dx, cursor.location, cursorCount(cursor.widgets())));
            } else if (listCount > 1) {
                int32_t m = cursor.listIndex + dx;
                if (m < 0 || m >= listCount)
                    m = VorUICursor::_wrapX(dx, cursor.listIndex, listCount);
                cursor.set_listIndex(m);
                if (dx == -1) cursor.set_location(cursorCount(cursor.widgets()) - 1);
            }
        }
        return cursor.getCurrentWidget();
    }
    // A vertical step needs the current widget as its reference; without one it moves nothing
    // and reports no widget.
    if (!cursor.getCurrentWidget()) return nullptr;
    const int32_t r = tables.of(cursor.widgets()).pick(cursor.location, dy >= 0, true);
    if (r != -1) {
        cursor.location = std::min(r, cursorCount(cursor.widgets()) - 1);
        cursor._updateCursor();
        return cursor.getCurrentWidget();
    }
    if (!cursor.wrap) return nullptr;
    if (listCount == 1) {
        const int32_t w = tables.of(cursor.widgets()).pick(cursor.location, dy < 0, false);
        cursor.set_location(w < 0 ? cursor.location : w);
    } else {
        const auto& lists = tables.of(cursor._lists);
        const int32_t d = lists.pick(cursor.listIndex, dy >= 0, true);
        const int32_t w = d != -1 ? d : lists.pick(cursor.listIndex, dy < 0, false);
        cursor.set_listIndex(w < 0 ? cursor.listIndex : w);
        if (dy == -1) cursor.set_location(cursorCount(cursor.widgets()) - 1);
    }
    return cursor.getCurrentWidget();
}

}  // namespace

// ---- Ordering ----

int32_t VorUICursor::_sortXYVisible(const WidgetRef& a, const WidgetRef& b) {
    const bool va = a && a->get_visible(), vb = b && b->get_visible();
    if (va != vb) return va ? -1 : 1;
    if (!a || !b) return 0;
    if (a->get_y() != b->get_y()) return a->get_y() < b->get_y() ? -1 : 1;
    if (a->get_x() != b->get_x()) return a->get_x() < b->get_x() ? -1 : 1;
    return 0;
}

int32_t VorUICursor::_sortIDVisible(const WidgetRef& a, const WidgetRef& b) {
    const bool va = a && a->get_visible(), vb = b && b->get_visible();
    if (va != vb) return va ? -1 : 1;
    if (!a || !b) return 0;
    if (a->get_ID() != b->get_ID()) return a->get_ID() < b->get_ID() ? -1 : 1;
    return 0;
}

int32_t VorUICursor::_sortXYWidgetList(const Ref<CursorWidgetList>& a,
                                       const Ref<CursorWidgetList>& b) {
    if (a->y != b->y) return a->y < b->y ? -1 : 1;
    if (a->x != b->x) return a->x < b->x ? -1 : 1;
    return 0;
}

void VorUICursor::sortWidgets(SortMethod method, Widgets* list) {
    refreshShown();
    sortList(method, list);
}

void VorUICursor::sortList(SortMethod method, Widgets* list) {
    if (!list) list = widgets();
    if (!list) return;
    if (method == SortMethod::ID)
        _sortedByID.insert(list);
    else
        _sortedByID.erase(list);
    // The order of the plain comparators, with "shown" for their "visible"; each widget's key
    // is read once, and equal keys keep their order.
    struct Key {
        bool shown;
        double first, second;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& w = (*list)[i];
        if (!w)
            keys.push_back({false, 0, 0, i});
        else if (method == SortMethod::ID)
            keys.push_back({isShown(w), static_cast<double>(w->get_ID()), 0, i});
        else
            keys.push_back({isShown(w), w->get_y(), w->get_x(), i});
    }
    // A null entry sorts with the hidden ones, as one at (0, 0) (or of ID 0) would.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.shown != b.shown) return a.shown;
        if (a.first != b.first) return a.first < b.first;
        return a.second < b.second;
    });
    Widgets sorted;
    sorted.reserve(list->size());
    for (const auto& key : keys) sorted.push_back((*list)[key.index]);
    list->swap(sorted);
}

bool VorUICursor::isShown(const WidgetRef& widget) const {
    return widget && widget->get_visible() && widget->get_active() && widget->get_exists() &&
           !_hiddenByGroup.count(dynamic_cast<const void*>(widget.get()));
}

namespace {

// Every object below a hidden (or non-existent) group of the group, nested groups walked.
void cursorHiddenBelow(const Ref<VorBasic>& thing, bool hiddenAbove, std::unordered_set<const void*>& into) {
    auto group = group::VorTypedGroup::resolveGroup(thing);
    if (!group || !group->members) return;
    const bool hidden = hiddenAbove || !thing->visible || !thing->active || !thing->exists;
    for (std::size_t i = 0; group->members && i < group->members->size(); ++i) {
        const auto member = (*group->members)[i];
        if (!member) continue;
        if (hidden) into.insert(dynamic_cast<const void*>(member.get()));
        cursorHiddenBelow(member, hidden, into);
    }
}

}  // namespace

void VorUICursor::refreshShown() {
    _hiddenByGroup.clear();
    std::erase_if(_layouts, [](const runtime::WeakRef<VorUI>& weak) { return weak.expired(); });
    for (const auto& weak : _layouts)
        if (auto ui = weak.lock()) cursorHiddenBelow(ui, false, _hiddenByGroup);
}

void VorUICursor::sortListsAgain() {
    const auto current = getCurrentWidget();
    refreshShown();
    for (const auto& record : _lists)
        if (record)
            sortList(_sortedByID.count(&record->widgets) ? SortMethod::ID : SortMethod::XY, &record->widgets);
    if (!current || location < 0) return;
    auto* list = widgets();
    if (!list) return;
    auto at = std::find(list->begin(), list->end(), current);
    if (at != list->end()) location = static_cast<int32_t>(at - list->begin());
}

// ---- Navigation ----

int32_t VorUICursor::set_location(int32_t value) {
    location = std::min(value, cursorCount(widgets()) - 1);
    _updateCursor();
    return location;
}

int32_t VorUICursor::set_listIndex(int32_t value) {
    const int32_t count = static_cast<int32_t>(_lists.size());
    if (value >= count) value = count - 1;
    if (value < 0) value = 0;
    listIndex = value;
    // The location is measured against the list being left; the placement then moves on.
    set_location(0);
    return listIndex;
}

void VorUICursor::findVisibleLocation(int32_t start, bool forward, bool wrap_) {
    refreshShown();
    set_location(start);
    if (location == -1) return;
    bool wrapped = false;
    for (;;) {
        auto widget = getCurrentWidget();
        if (isShown(widget)) return;
        const int32_t last = cursorCount(widgets()) - 1;
        const int32_t end = forward ? last : 0;
        if (location == end) {
            if (!wrap_ || wrapped) {
                set_location(-1);
                return;
            }
            wrapped = true;
            set_location(forward ? 0 : last);
        } else {
            set_location(location + (forward ? 1 : -1));
        }
        if (location == -1) return;
    }
}

bool VorUICursor::jumpTo(const WidgetRef& widget) {
    for (size_t i = 0; i < _lists.size(); ++i) {
        auto& ws = _lists[i]->widgets;
        auto it = std::find(ws.begin(), ws.end(), widget);
        if (it == ws.end()) continue;
        const auto index = static_cast<int32_t>(it - ws.begin());
        set_listIndex(static_cast<int32_t>(i));
        location = std::min(index, cursorCount(widgets()) - 1);
        _updateCursor();
        return true;
    }
    return false;
}

bool VorUICursor::jumpToXY(double px, double py) { return jumpToNearest(px, py, 0, 0); }

bool VorUICursor::jumpToNearest(double px, double py, double scrollX, double scrollY) {
    refreshShown();
    int32_t bestList = -1, bestIndex = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < _lists.size(); ++i) {
        const auto& ws = _lists[i]->widgets;
        for (size_t j = 0; j < ws.size(); ++j) {
            const auto& w = ws[j];
            if (!isShown(w)) continue;
            double x = px, y = py;
            if (auto* object = dynamic_cast<const VorObject*>(w.get()); object && object->scrollFactor) {
                x -= scrollX * (1 - object->scrollFactor->x);
                y -= scrollY * (1 - object->scrollFactor->y);
            }
            const double wx = w->get_x(), wy = w->get_y(), ww = w->get_width(),
                         wh = w->get_height();
            if (!(wx <= x && x <= wx + ww && wy <= y && y <= wy + wh)) continue;
            const double dx = wx + ww * 0.5 - x, dy = wy + wh * 0.5 - y;
            const double distance = dx * dx + dy * dy;
            if (bestList < 0 || distance < bestDistance) {
                bestList = static_cast<int32_t>(i);
                bestIndex = static_cast<int32_t>(j);
                bestDistance = distance;
            }
        }
    }
    if (bestList < 0) return false;
    set_listIndex(bestList);
    location = std::min(bestIndex, cursorCount(widgets()) - 1);
    _updateCursor();
    return true;
}

// ---- Movement ----

int32_t VorUICursor::_wrapX(int32_t dX, int32_t value, int32_t max) {
    const int32_t sum = value + dX;
    if (sum < 0) return sum + max;
    if (sum >= max) return sum - max;
    return sum;
}

int32_t VorUICursor::_findNextY(int32_t dir, int32_t index, const Widgets* ws,
                                const std::vector<Ref<CursorWidgetList>>* lists) const {
    return CursorRowTable(cursorEntryPoints(ws, ws ? nullptr : lists)).pick(index, dir >= 0, true);
}

int32_t VorUICursor::_wrapY(int32_t dir, int32_t index, const Widgets* ws,
                            const std::vector<Ref<CursorWidgetList>>* lists) const {
    const int32_t found =
        CursorRowTable(cursorEntryPoints(ws, ws ? nullptr : lists)).pick(index, dir < 0, false);
    return found < 0 ? index : found;
}

void VorUICursor::_doInput(int32_t dx, int32_t dy, int32_t recursion) {
    if (ignoreNextInput) {
        ignoreNextInput = false;
        return;
    }
    // Shown and hidden as the layouts stand now: a tab page shown since takes its place, and
    // a widget destroyed since is gone.
    forgetDestroyed();
    sortListsAgain();
    // A hidden widget reached is stepped past by taking the same step again, at most as many
    // times as the list then holds widgets.
    CursorPressTables tables;
    WidgetRef reported;
    for (int32_t attempt = recursion;; ++attempt) {
        reported = cursorStep(*this, dx, dy, tables);
        if (!reported || isShown(reported) || attempt >= cursorCount(widgets())) break;
    }
    report("cursor_jump", reported);
}

}  // namespace voruda::addons::ui
