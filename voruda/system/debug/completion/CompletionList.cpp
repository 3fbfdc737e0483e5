/*
 * Keeps a pop-up of candidates in step with a filter, a selection and a scrolled range of rows.
 * show and set_filter pass originalItems through filterItems and sortItems into setItems, which
 * selects the first candidate and redraws through updateEntries. Up and Down go through
 * updateIndices to the same redraw, while Enter reports the selected candidate and closes.
 * selectedIndex, lowerVisibleIndex and upperVisibleIndex are indices into items, not row numbers,
 * and the visible range follows the selection.
 */
#include "voruda/system/debug/completion/CompletionList.h"

#include <algorithm>

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Regex.h"
#include "runtime/StableSort.h"
#include "runtime/Str.h"
#include "voruda/VorG.h"
#include "voruda/system/debug/completion/CompletionListEntry.h"
#include "voruda/system/debug/completion/CompletionListScrollBar.h"

namespace voruda::system::debug::completion {

using platform::events::KeyboardEvent;
using runtime::Ref;
using runtime::Value;

namespace {

constexpr int32_t kCompletionListBarWidth = 5;
constexpr int32_t kCompletionListEnter = 13;
constexpr int32_t kCompletionListEscape = 27;
constexpr int32_t kCompletionListUp = 38;
constexpr int32_t kCompletionListDown = 40;

}  // namespace

// The order matters: the scroll bar takes its height from actualHeight, and the selection is drawn
// on rows that must exist. With a capacity of 8 the visible range starts as 0 to 7. Keys are heard
// only if there is a stage at this moment.
void CompletionList::construct(int32_t capacity) {
    selectedIndex = lowerVisibleIndex = upperVisibleIndex = 0;
    entries.clear();
    Sprite::construct();
    set_visible(false);
    actualHeight = capacity * CompletionListEntry::HEIGHT;
    upperVisibleIndex = capacity - 1;
    createPopupEntries(capacity);
    createScrollBar();
    updateSelectedItem();
    if (auto stage = VorG::get_stage())
        stage->addEventListener<CompletionList, KeyboardEvent>(KeyboardEvent::KEY_DOWN, this,
                                                               &CompletionList::onKeyDown);
}

void CompletionList::createPopupEntries(int32_t amount) {
    for (int32_t i = 0; i < amount; ++i) {
        auto entry = runtime::make<CompletionListEntry>();
        entries.push_back(entry);
        addChild(entry);
        entry->set_y(CompletionListEntry::HEIGHT * i);
    }
}

void CompletionList::createScrollBar() {
    scrollBar = runtime::make<CompletionListScrollBar>(CompletionListEntry::WIDTH, 0, kCompletionListBarWidth,
                                                       actualHeight);
    addChild(scrollBar);
}

void CompletionList::show(double x, const std::vector<std::string>& newItems) {
    set_visible(true);
    set_x(x);
    originalItems = newItems;
    if (filter != std::optional<std::string>("")) {
        set_filter("");
    } else {
        // The filter stays "", but the candidates shown are always the ones given now.
        setItems(filterItems(filter));
    }
    updateEntries();
}

void CompletionList::setY(double y) { set_y(y - actualHeight); }

// With a filter set, the full candidate list is put back first. If that list is empty, setItems
// calls close again and _closing stops the recursion. The closed callback runs even if the list
// was already hidden.
void CompletionList::close() {
    if (_closing) return;
    _closing = true;
    set_visible(false);
    if (filter) {
        setItems(filterItems(std::nullopt));
        filter = std::nullopt;
    }
    _closing = false;
    if (closed) closed.callWith({});
}

// Filtering starts from originalItems each time, so a shorter filter brings candidates back. The
// field is assigned last, so callbacks run by setItems still see the former filter.
std::optional<std::string> CompletionList::set_filter(const std::optional<std::string>& value) {
    if (value == filter) return value;
    setItems(filterItems(value));
    filter = value;
    return value;
}

void CompletionList::onKeyDown(KeyboardEvent& event) {
    if (!get_visible()) return;
    switch (event.keyCode) {
        case kCompletionListEnter:
            // Reported before close, which may reset the selection to the first candidate.
            if (completed) {
                bool inside = selectedIndex >= 0 && selectedIndex < count();
                completed.callWith({inside ? Value(items[static_cast<std::size_t>(selectedIndex)]) : Value()});
            }
            close();
            return;
        case kCompletionListEscape:
            close();
            return;
        case kCompletionListUp:
            updateIndices(-1);
            break;
        case kCompletionListDown:
            updateIndices(1);
            break;
        default:
            break;
    }
    updateEntries();
}

// The range moves only when the selection leaves it: with 5 rows over 12 candidates, a selection
// going from 4 to 5 shifts the range from 0-4 to 1-5.
void CompletionList::updateIndices(int32_t modifier) {
    selectedIndex = bound(selectedIndex + modifier);
    if (lowerVisibleIndex <= selectedIndex && selectedIndex <= upperVisibleIndex) return;
    lowerVisibleIndex = bound(lowerVisibleIndex + modifier);
    upperVisibleIndex = bound(upperVisibleIndex + modifier);
    // For an empty list bound gives -1 for all three indices, so the difference equals the count
    // of 0 and nothing more is adjusted.
    if (upperVisibleIndex - lowerVisibleIndex == count()) return;
    // Clamping may have narrowed the range, so it is widened back to the row count: with 5 rows
    // over 12 candidates, a step of 5 from 6-10 clamps both ends to 11, and the lower one returns
    // to 7.
    if (lowerVisibleIndex == 0) {
        upperVisibleIndex = rows() - 1;
    } else if (upperVisibleIndex == count() - 1) {
        lowerVisibleIndex = count() - rows();
    }
}

int32_t CompletionList::bound(int32_t index) const { return std::min(std::max(index, 0), count() - 1); }

void CompletionList::updateEntries() {
    updateLabels();
    updateSelectedItem();
    scrollBar->updateHandle(lowerVisibleIndex, count(), rows());
}

void CompletionList::updateLabels() {
    for (int32_t i = 0; i < rows(); ++i) {
        int32_t index = lowerVisibleIndex + i;
        // Rows past the last candidate are blanked, so none keeps a label from a longer list.
        bool inside = index >= 0 && index < count();
        entries[static_cast<std::size_t>(i)]->setItem(inside ? items[static_cast<std::size_t>(index)] : "");
    }
}

// The selectionChanged callback runs on each call, also when the selection is the same as before.
void CompletionList::updateSelectedItem() {
    for (auto& entry : entries) entry->set_selected(false);
    int32_t row = selectedIndex - lowerVisibleIndex;
    if (row >= 0 && row < rows()) entries[static_cast<std::size_t>(row)]->set_selected(true);
    if (selectionChanged) {
        bool inside = selectedIndex >= 0 && selectedIndex < count();
        selectionChanged.callWith({inside ? Value(items[static_cast<std::size_t>(selectedIndex)]) : Value()});
    }
}

void CompletionList::setItems(const std::optional<std::vector<std::string>>& list) {
    if (!list) return;
    // A copy first: the close below may replace the list's own source.
    std::vector<std::string> next = *list;
    if (next.empty()) close();
    items = std::move(next);
    selectedIndex = 0;
    lowerVisibleIndex = 0;
    upperVisibleIndex = rows() - 1;
    updateEntries();
}

// Case is ignored for containment only; sortItems gets the filter as typed, so "ge" keeps "Gear"
// but does not rank it as a prefix match. An absent filter keeps everything, as an empty one does.
std::vector<std::string> CompletionList::filterItems(const std::optional<std::string>& value) const {
    std::string wanted = runtime::Str::toLowerCase(value.value_or(""));
    std::vector<std::string> kept;
    for (const auto& item : originalItems)
        if (runtime::Str::toLowerCase(item).find(wanted) != std::string::npos) kept.push_back(item);
    return std::move(sortItems(value.value_or(""), kept));
}

// Higher ranks come first, then shorter texts, then the given order: for "get", the candidates
// target, _get, getWidth and get become get, getWidth, _get, target. The list is changed in place
// and returned.
std::vector<std::string>& CompletionList::sortItems(const std::string& value, std::vector<std::string>& list) {
    if (value.empty()) return list;
    // Each candidate's rank and length are worked out once rather than at every comparison; the
    // comparison of them is the same, so the stable sort gives the same order.
    struct Key {
        int32_t rank;
        int32_t length;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        keys.push_back({startsWithExt(list[i], value), runtime::Str::length(list[i]), i});
    runtime::StableSort::sort(keys, [](const Key& a, const Key& b) -> int32_t {
        if (b.rank < a.rank) return -a.rank;
        if (b.rank > a.rank) return b.rank;
        return a.length - b.length;
    });
    std::vector<std::string> sorted;
    sorted.reserve(list.size());
    for (const auto& key : keys) sorted.push_back(std::move(list[key.index]));
    list = std::move(sorted);
    return list;
}

int32_t CompletionList::startsWithExt(const std::string& text, const std::string& start) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the text.
    if (text.rfind(start, 0) == 0) return 2;
    static const Ref<runtime::Regex> leadingUnderscores = runtime::make<runtime::Regex>("^[_]+");
    std::string trimmed = leadingUnderscores->replace(text, "");
    return trimmed.rfind(start, 0) == 0 ? 1 : 0;
}

runtime::ClassInfo& CompletionList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.completion.CompletionList",
                             &platform::display::Sprite::staticClassInfo());
        // The filter is registered with its accessors rather than as a plain field, since a bare
        // write would leave items unfiltered.
        runtime::ClassBuilder<CompletionList>(i)
            .field("completed", &CompletionList::completed)
            .field("selectionChanged", &CompletionList::selectionChanged)
            .field("closed", &CompletionList::closed)
            .property("filter", &CompletionList::get_filter, &CompletionList::set_filter, &CompletionList::filter)
            .field("items", &CompletionList::items)
            .field("originalItems", &CompletionList::originalItems)
            .field("selectedIndex", &CompletionList::selectedIndex)
            .field("lowerVisibleIndex", &CompletionList::lowerVisibleIndex)
            .field("upperVisibleIndex", &CompletionList::upperVisibleIndex)
            .field("scrollBar", &CompletionList::scrollBar)
            .field("actualHeight", &CompletionList::actualHeight)
            .method("show", &CompletionList::show)
            .method("setY", &CompletionList::setY)
            .method("close", &CompletionList::close)
            .method("set_filter", &CompletionList::set_filter)
            .method("updateIndices", &CompletionList::updateIndices)
            .method("bound", &CompletionList::bound)
            .method("updateEntries", &CompletionList::updateEntries)
            .method("filterItems", &CompletionList::filterItems)
            .staticMethod("startsWithExt", &CompletionList::startsWithExt)
            .constructor<int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::completion
