#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/util/VorCallbackSlot.h"

namespace platform::events {
class KeyboardEvent;
}

namespace voruda::system::debug::completion {

class CompletionListEntry;
class CompletionListScrollBar;

// The console's pop-up of candidate completions: a fixed number of rows over the candidates that
// contain the filter, those starting with it first, with Up and Down moving the selection, Enter
// accepting it and Escape closing. The callbacks (`completed` and `selectionChanged` take the
// candidate, null when there is none; `closed` takes nothing) are optional. An absent filter
// and the empty one differ: closing makes it absent, showing makes it "".
class CompletionList : public platform::display::Sprite {
    RUNTIME_CLASS(CompletionList)

public:
    void construct(int32_t capacity);

    // Every show shows the candidates it is given; none at all closes the list.
    void show(double x, const std::vector<std::string>& items);
    // The list's bottom edge at y.
    void setY(double y);
    void close();
    const std::optional<std::string>& get_filter() const { return filter; }
    std::optional<std::string> set_filter(const std::optional<std::string>& value);
    // Listened on the stage for the list's whole life (the stage holds it weakly).
    void onKeyDown(platform::events::KeyboardEvent& event);

    void createPopupEntries(int32_t amount);
    void createScrollBar();
    void updateIndices(int32_t modifier);
    int32_t bound(int32_t index) const;
    void updateEntries();
    void updateLabels();
    void updateSelectedItem();
    void setItems(const std::optional<std::vector<std::string>>& list);
    std::vector<std::string> filterItems(const std::optional<std::string>& filter) const;
    static std::vector<std::string>& sortItems(const std::string& filter, std::vector<std::string>& items);
    // 2: starts with `start`; 1: starts with it after its leading underscores; 0: neither.
    static int32_t startsWithExt(const std::string& text, const std::string& start);

    util::VorCallbackSlot<runtime::Function> completed;
    util::VorCallbackSlot<runtime::Function> selectionChanged;
    util::VorCallbackSlot<runtime::Function> closed;
    std::optional<std::string> filter;
    std::vector<std::string> items;
    std::vector<runtime::Ref<CompletionListEntry>> entries;
    std::vector<std::string> originalItems;
    int32_t selectedIndex = 0;
    int32_t lowerVisibleIndex = 0;
    int32_t upperVisibleIndex = 0;
    runtime::Ref<CompletionListScrollBar> scrollBar;
    int32_t actualHeight = 0;

private:
    int32_t rows() const { return static_cast<int32_t>(entries.size()); }
    int32_t count() const { return static_cast<int32_t>(items.size()); }
    // A close is under way: the one it may cause itself ends at once.
    bool _closing = false;
};

}  // namespace voruda::system::debug::completion
