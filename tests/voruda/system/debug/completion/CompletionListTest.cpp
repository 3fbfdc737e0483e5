/*
 * Drives the completion pop-up through its whole life: show hands it candidates, set_filter
 * narrows and orders them, and key presses sent to the stage move the selection, accept it or
 * close the list. The selected candidate's index is kept apart from the range of visible rows, so
 * the tests compare both with what the rows display. The fixture puts a five-row list on the stage
 * and records its closed and completed callbacks. Further tests drop lists inside their own
 * callbacks, measure what dropped lists leave behind, and probe a rendered picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/text/TextField.h"
#include "runtime/DeferredRelease.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/support/Cost.h"
#include "tests/voruda/system/debug/DebuggerFixture.h"
#include "voruda/system/debug/completion/CompletionList.h"
#include "voruda/system/debug/completion/CompletionListEntry.h"
#include "voruda/system/debug/completion/CompletionListScrollBar.h"

using runtime::Ref;
using runtime::Value;
using voruda::system::debug::completion::CompletionList;
using voruda::system::debug::completion::CompletionListEntry;

namespace {

class CompletionListTest : public testsupport::DebuggerFixture {
protected:
    void SetUp() override {
        DebuggerFixture::SetUp();
        // Comes before the list is made, because the rows take their backgrounds from statics of
        // CompletionListEntry.
        CompletionListEntry::reset();
        list = runtime::make<CompletionList>(5);
        platform::Lib::get_current()->addChild(list);
        list->closed = runtime::Function::make([this](const runtime::Values&) {
            ++closedCount;
            return Value();
        });
        list->completed = runtime::Function::make([this](const runtime::Values& args) {
            // Keeps a call without arguments, a null and a text apart, so a failed comparison
            // shows which one arrived.
            completedWith.push_back(args.empty() ? "<none>" : args[0].isNull() ? "<null>" : args[0].asString());
            return Value();
        });
    }
    void TearDown() override {
        // The fixture's reference goes before the rows' shared statics are reset.
        list = nullptr;
        CompletionListEntry::reset();
        DebuggerFixture::TearDown();
    }
    // Each text carries its own index, so a row's label tells which candidate it shows:
    // numbered(3) is item0, item1, item2.
    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back("item" + std::to_string(i));
        return out;
    }
    // The text of each row from the top; a row without a candidate gives "".
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (auto& e : list->entries) out.push_back(e->label->get_text());
        return out;
    }
    // The row marked as selected, or -1 for none. This is a place on the screen, not a candidate's
    // index: candidate 5 with the view starting at 1 is in row 4.
    int selectedRow() const {
        for (std::size_t i = 0; i < list->entries.size(); ++i)
            if (list->entries[i]->selected) return static_cast<int>(i);
        return -1;
    }
    // The handle is stretched to its length, so its vertical scale reads as pixels.
    double handleLength() const { return list->scrollBar->handle->get_scaleY(); }
    double handleY() const { return list->scrollBar->handle->get_y(); }

    Ref<CompletionList> list;
    int closedCount = 0;
    std::vector<std::string> completedWith;
};

TEST_F(CompletionListTest, LayoutOfFiveRows) {
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(list->actualHeight, 100);
    ASSERT_EQ(list->entries.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list->entries[i]->get_y(), 20 * i);
    EXPECT_EQ(list->scrollBar->get_x(), 150);
    EXPECT_EQ(list->scrollBar->get_width(), 5);
    EXPECT_EQ(list->scrollBar->get_height(), 100);
    // setY takes the position of the list's bottom edge: 300 less the height of 100 puts the top
    // at 200. The plain set_y places the top.
    list->setY(300);
    EXPECT_EQ(list->get_y(), 200);
    EXPECT_EQ(list->entries[1]->background->get_bitmapData(), list->entries[4]->background->get_bitmapData())
        << "the rows share their backgrounds";
    EXPECT_EQ(list->entries[0]->background->get_bitmapData(), CompletionListEntry::highlightBitmapData)
        << "row 0 selected from the start";
}

TEST_F(CompletionListTest, TheHandleShowsTheVisibleShare) {
    list->show(0, numbered(12));
    // The track of 100 pixels is shared among 12 candidates, and 5 visible ones take about 41.7 of
    // it.
    EXPECT_NEAR(handleLength(), 100.0 / 12 * 5, 1e-9);
    EXPECT_EQ(handleY(), 0);
    // First visible candidate, candidate count, visible rows. The handle starts at about 58.3 and,
    // at 41.7 long, ends exactly at the track's end.
    list->scrollBar->updateHandle(7, 12, 5);
    EXPECT_NEAR(handleY(), 100.0 / 12 * 7, 1e-9);
    list->show(0, numbered(3));
    // Three candidates in five rows would give about 167, so the length is capped at the track.
    EXPECT_EQ(handleLength(), 100);
    // With no candidates the share would be a division by zero; length and position must both come
    // out as 0.
    list->show(0, {});
    EXPECT_EQ(handleLength(), 0) << "no candidates";
    EXPECT_EQ(handleY(), 0);
    EXPECT_FALSE(list->get_visible()) << "an empty list closes";
}

TEST_F(CompletionListTest, UpAndDownMoveTheSelectionAndTheView) {
    struct Case {
        const char* name;
        int count;
        std::vector<int> keys;  // 38 up, 40 down
        // Expected index of the selected candidate, counted over the whole list.
        int selected;
        // Expected index of the candidate in the top row.
        int lower;
        // Expected row of the selection, which is selected less lower.
        int row;
    };
    // The view moves only when the selection leaves it. Five Downs from candidate 0 reach 5, one
    // past rows 0 to 4, so the view shifts to 1 to 5. Eleven Downs give 11 with the view at 7; of
    // the five Ups that follow, four stay inside the view, and the fifth reaches 6 and pulls the
    // top along.
    const std::vector<Case> cases = {
        {"Down past the last row scrolls", 12, {40, 40, 40, 40, 40}, 5, 1, 4},
        {"Up at the top stays", 12, {38}, 0, 0, 0},
        {"Down at the last candidate stays", 12, std::vector<int>(14, 40), 11, 7, 4},
        {"back up from the bottom", 12, {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 38, 38, 38, 38, 38}, 6, 6, 0},
        {"fewer candidates than rows", 3, {40, 40, 40, 40}, 2, 0, 2},
        {"fewer candidates, back up", 3, {40, 40, 38}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->close();
        list->show(0, numbered(c.count));
        for (int k : c.keys) headless->keyDown(k);
        EXPECT_EQ(list->selectedIndex, c.selected);
        EXPECT_EQ(list->lowerVisibleIndex, c.lower);
        EXPECT_EQ(selectedRow(), c.row);
        EXPECT_EQ(labels()[0], "item" + std::to_string(c.lower));
        if (c.count < 5) {
            // The upper index follows the number of rows, not of candidates; rows past the last
            // candidate are simply blank.
            EXPECT_EQ(list->upperVisibleIndex, 4);
            EXPECT_EQ(labels()[4], "");
        }
    }
}

TEST_F(CompletionListTest, FilterOrdersTheCandidates) {
    const std::vector<std::string> given = {"_onion", "Lemon", "onTop", "on", "bacon", "_on"};
    struct Case {
        std::string filter;
        std::vector<std::string> expected;
    };
    // A candidate starting with the filter comes first, then one starting with it after
    // underscores, then one that merely contains it; within a rank the shorter goes first.
    // Containing ignores case but starting does not: nothing here starts with "ON", so that filter
    // still finds all six and orders them by length alone. An empty filter keeps the given order.
    const std::vector<Case> cases = {
        {"on", {"on", "onTop", "_on", "_onion", "Lemon", "bacon"}},
        {"ON", {"on", "_on", "Lemon", "onTop", "bacon", "_onion"}},
        {"", given},
        {"emo", {"Lemon"}},
    };
    list->show(0, given);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        list->set_filter(c.filter);
        EXPECT_EQ(list->items, c.expected);
    }
    // More than a dozen candidates (sorted by merging): ranks first, then lengths, ties in the
    // given order.
    list->show(0, {"ab1", "b10", "_b1", "b2", "xb", "__b22", "b3", "cab", "b44", "_b5", "b6", "abc7", "b8", "b", "_bb",
                   "b99"});
    list->set_filter(std::string("b"));
    // The three ranks run from "b" to "b99", from "_b1" to "__b22", and from "xb" to "abc7".
    EXPECT_EQ(list->items, (std::vector<std::string>{"b", "b2", "b3", "b6", "b8", "b10", "b44", "b99", "_b1", "_b5",
                                                     "_bb", "__b22", "xb", "ab1", "cab", "abc7"}));
    // The rank itself: 2 for a direct start, 1 after leading underscores, 0 otherwise. In "a_x" a
    // letter comes before the underscore, so it ranks 0.
    EXPECT_EQ(CompletionList::startsWithExt("__x", "x"), 1);
    EXPECT_EQ(CompletionList::startsWithExt("x_", "x"), 2);
    EXPECT_EQ(CompletionList::startsWithExt("a_x", "x"), 0);
}

TEST_F(CompletionListTest, AFilterMatchingNothingClosesOnce) {
    list->show(0, {"alpha", "beta"});
    list->set_filter(std::string("zzz"));
    EXPECT_EQ(closedCount, 1);
    EXPECT_FALSE(list->get_visible());
    EXPECT_TRUE(list->items.empty());
    // The filter that emptied the list is still stored after the close it caused.
    EXPECT_EQ(list->filter, std::optional<std::string>("zzz"));
    EXPECT_EQ(labels(), std::vector<std::string>(5, ""));
    headless->keyDown(13);
    EXPECT_TRUE(completedWith.empty()) << "a hidden list ignores keys";
    // A new show drops the old filter; with "zzz" still applied these candidates would vanish at
    // once.
    list->show(0, {"alpha", "beta"});
    EXPECT_EQ(list->items, (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_TRUE(list->get_visible());

    // Closing with a filter and no candidates at all ends.
    list->show(0, {});
    list->set_filter(std::string("q"));
    // Zeroed here so that only the explicit close below is counted.
    closedCount = 0;
    list->close();
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(list->filter, std::nullopt);
}

TEST_F(CompletionListTest, ASecondShowShowsItsOwnCandidates) {
    list->show(0, {"a", "b"});
    // Shown again without a close in between: candidates and x position are both replaced.
    list->show(10, {"c"});
    EXPECT_EQ(list->items, std::vector<std::string>{"c"});
    EXPECT_EQ(list->get_x(), 10);
    EXPECT_EQ(labels()[0], "c");
}

TEST_F(CompletionListTest, BeforeTheFirstShowTheCandidatesAreEmpty) {
    // Filtering has to cope with there being no candidates yet.
    EXPECT_TRUE(list->filterItems(std::string("x")).empty());
    list->set_filter(std::string("x"));
    EXPECT_TRUE(list->items.empty());
}

TEST_F(CompletionListTest, EnterAndEscape) {
    list->show(0, numbered(3));
    headless->keyDown(40);
    headless->keyDown(13);
    // One Down moved from item0 to item1, and Enter reports that candidate before the list is gone
    // from view.
    EXPECT_EQ(completedWith, std::vector<std::string>{"item1"});
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(closedCount, 1);

    list->completed = nullptr;
    list->show(0, numbered(3));
    headless->keyDown(13);
    EXPECT_FALSE(list->get_visible()) << "Enter without `completed` only closes";
    EXPECT_EQ(closedCount, 2);

    list->show(0, numbered(3));
    headless->keyDown(27);
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(closedCount, 3);
    headless->keyDown(27);
    EXPECT_EQ(closedCount, 3) << "Escape while hidden";
}

TEST_F(CompletionListTest, SelectionChangedReportsTheCandidate) {
    std::vector<Value> seen;
    list->selectionChanged = runtime::Function::make([&](const runtime::Values& args) {
        seen.push_back(args.empty() ? Value() : args[0]);
        return Value();
    });
    list->show(0, {"a", "b"});
    // Drops whatever show itself reported, leaving only the key press to count.
    seen.clear();
    headless->keyDown(40);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].asString(), "b");
    // The callback refers to the local vector, so it is cleared before that goes out of scope.
    list->selectionChanged = nullptr;
}

// Each of the three callbacks may clear itself or let go of the list (taking it off the stage
// and dropping the last holder) and go on using its captures; the key's handling finishes,
// whether the key comes from the stage or is handed to the list through that holder.
TEST_F(CompletionListTest, CallbacksThatClearThemselvesOrDropTheListGoOn) {
    using Slot = voruda::util::VorCallbackSlot<runtime::Function>;
    struct Case {
        const char* name;
        // A pointer to member lets one loop body install its callback in any of the three slots.
        Slot CompletionList::*slot;
        int key;
    };
    // Each slot is paired with the key that sets it off: Enter, Down and Escape.
    const Case cases[] = {{"completed", &CompletionList::completed, 13},
                          {"selectionChanged", &CompletionList::selectionChanged, 40},
                          {"closed", &CompletionList::closed, 27}};
    for (const Case& c : cases) {
        for (int mode = 0; mode < 3; ++mode) {
            // Mode 0 clears the slot, mode 1 drops the list during a key press from the stage, and
            // mode 2 drops it while onKeyDown is being called through the very reference that is
            // cleared.
            const bool dropList = mode > 0, direct = mode == 2;
            SCOPED_TRACE(testing::Message()
                         << c.name << (dropList ? " drops the list" : " clears itself")
                         << (direct ? ", called through it" : ""));
            // Modes 1 and 2 leave no list behind, so the next round makes a fresh one.
            if (!list) {
                list = runtime::make<CompletionList>(5);
                platform::Lib::get_current()->addChild(list);
            }
            std::weak_ptr<CompletionList> weak = list;
            std::string heard;
            // Text this long is normally kept on the heap, so reading the captured copy after its
            // release is likely to show.
            const std::string words(48, 'k');
            CompletionList* raw = list.get();
            raw->show(0, numbered(3));
            (*list).*c.slot = runtime::Function::make([&, raw, words, slot = c.slot, dropList](const runtime::Values&) {
                // Both branches let go of the slot that holds this running function, yet its
                // captures are still read afterwards.
                if (dropList) {
                    platform::Lib::get_current()->removeChild(list);
                    list = nullptr;
                } else {
                    (*raw).*slot = nullptr;
                }
                heard += words;
                return Value();
            });
            if (direct) {
                auto key = runtime::make<platform::events::KeyboardEvent>(
                    platform::events::KeyboardEvent::KEY_DOWN);
                key->keyCode = c.key;
                list->onKeyDown(*key);
            } else {
                headless->keyDown(c.key);
            }
            EXPECT_EQ(heard, words);
            // The list is gone once the key has been handled in the dropping modes, so nothing
            // kept it alive for longer; in mode 0 it lives on.
            EXPECT_EQ(weak.expired(), dropList);
        }
    }
}

TEST_F(CompletionListTest, AWideLabelIsCutAndTheRowKeepsItsWidth) {
    auto& entry = list->entries[0];
    entry->setItem(std::string(60, 'w'));
    // The label is 150 wide for sixty letters and for one: its width does not follow the text.
    EXPECT_EQ(entry->label->get_width(), 150);
    entry->setItem("x");
    EXPECT_EQ(entry->label->get_width(), 150);
}

// Each list listens to the stage's key presses and is never destroyed: a dropped one must leave
// neither its memory nor an entry that every later key press walks.
TEST_F(CompletionListTest, DroppedListsCostNeitherMemoryNorKeyPresses) {
    // A list made and shown; and one on the stage, shown, closed and taken off, as the console's
    // pop-up lives, without a key and with one pressed while it shows.
    const std::function<void(const Ref<CompletionList>&)> lives[] = {
        [this](const Ref<CompletionList>& made) { made->show(0, numbered(3)); },
        [this](const Ref<CompletionList>& made) {
            platform::Lib::get_current()->addChild(made);
            made->show(0, numbered(3));
            made->close();
            platform::Lib::get_current()->removeChild(made);
        },
        [this](const Ref<CompletionList>& made) {
            platform::Lib::get_current()->addChild(made);
            made->show(0, numbered(3));
            headless->keyDown(40);
            made->close();
            platform::Lib::get_current()->removeChild(made);
        },
    };
    for (const auto& life : lives) {
        auto makeAndDrop = [&life](int n) {
            for (int i = 0; i < n; ++i) life(runtime::make<CompletionList>(5));
        };
        makeAndDrop(10);  // caches filled once
        // A key press makes the stage take out the entries of lists already dropped, so the
        // measured run does not start with leftovers.
        headless->keyDown(16);
        auto cost = testsupport::Cost::of([&] { makeAndDrop(2000); });
        // Checked only where the measurement gives a figure for kept memory.
        if (cost.keptBytes) {
            // Allows less than 8 bytes a list, so even one leaked pointer of that size for each
            // list would fail.
            EXPECT_LT(*cost.keptBytes, 2000 * 8) << "bytes kept by 2,000 dropped lists";
        }
    }
    headless->keyDown(16);
    const auto& keyStage = headless->stage();
    // The baseline, read just after a key press cleared out the dropped lists.
    const std::size_t withNone = keyStage->listenerCount(platform::events::KeyboardEvent::KEY_DOWN);

    auto makeShowAndDrop = [this](int n) {
        for (int i = 0; i < n; ++i) runtime::make<CompletionList>(5)->show(0, numbered(3));
    };
    makeShowAndDrop(2000);
    // What the next press walks: the dropped lists' entries not yet taken out stay within a
    // bound of the live ones, however many lists came and went.
    EXPECT_LE(keyStage->listenerCount(platform::events::KeyboardEvent::KEY_DOWN), 2 * (withNone + 1) + 8);
    list->show(0, numbered(3));
    headless->keyDown(40);
    EXPECT_EQ(selectedRow(), 1) << "the live list still hears the keys";
    // The press removed every dead entry, which brings the count back to the baseline.
    EXPECT_EQ(keyStage->listenerCount(platform::events::KeyboardEvent::KEY_DOWN), withNone);
}

TEST_F(CompletionListTest, ReachableByName) {
    auto& info = runtime::ClassRegistry::require("voruda.system.debug.completion.CompletionList");
    auto made = runtime::cast<CompletionList>(info.create({Value(3)}));
    ASSERT_NE(made, nullptr);
    // Three rows of 20 pixels.
    EXPECT_EQ(made->actualHeight, 60);
    made->show(0, {"one", "two", "none"});
    runtime::Reflect::setProperty(Value(made), "filter", Value("ne"));
    // Both contain "ne" without starting with it, so the shorter comes first; "two" is left out.
    EXPECT_EQ(made->items, (std::vector<std::string>{"one", "none"})) << "the write runs set_filter";
    EXPECT_EQ(runtime::Reflect::getProperty(Value(runtime::ClassRegistry::find(
                                                "voruda.system.debug.completion.CompletionListEntry")),
                                            "WIDTH")
                  .asInt(),
              150);
    EXPECT_NE(runtime::ClassRegistry::find("voruda.system.debug.completion.CompletionListScrollBar"), nullptr);
}

}  // namespace

namespace {

TEST_F(CompletionListTest, DrawsItsRowsSelectionAndHandle) {
    list->set_x(20);
    list->show(20, numbered(12));
    // After show, this places the list's top edge at 20.
    list->set_y(20);
    headless->keyDown(40);
    headless->keyDown(40);
    auto picture = headless->render();
    writePng(*picture, "completion-list");
    struct Probe {
        const char* what;
        int32_t x, y;
        uint32_t expected;
    };
    // Offsets are from the list's corner at (20, 20). 140 lies right of the short labels, +50 is
    // the middle of row 2, and 152 falls in the scroll bar at 150 to 155. The handle is about 42
    // long and still at the top, so +5 hits it and +90 hits the bare track.
    const std::vector<Probe> probes = {
        {"row 0", 20 + 140, 20 + 10, 0xFF5F5F5Fu},
        {"selected row 2", 20 + 140, 20 + 50, 0xFF6D6D6Du},
        {"row 4", 20 + 140, 20 + 90, 0xFF5F5F5Fu},
        {"handle", 20 + 152, 20 + 5, 0xFF222222u},
        {"track", 20 + 152, 20 + 90, 0xFF444444u},
    };
    for (const auto& p : probes)
        EXPECT_EQ(picture->getPixel32(p.x, p.y), p.expected) << p.what;
    // Looks for the label in row 2, which spans 40 to 60 below the list's top. Its background is
    // only 0x6D, so a blue value above 0xC0 has to come from the text.
    uint32_t lightest = 0;
    for (int32_t y = 20 + 40; y < 20 + 60; ++y)
        for (int32_t x = 20 + 4; x < 20 + 60; ++x) lightest = std::max(lightest, picture->getPixel32(x, y) & 0xFFu);
    EXPECT_GT(lightest, 0xC0u) << "the selected row's label";
}

}  // namespace
