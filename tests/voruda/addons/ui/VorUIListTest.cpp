/*
 * Tests the scrolling list, which shows a window of its members from scrollIndex on, hides the
 * rest and adds an arrow with a count at either end when something lies beyond it. Most tests
 * build a list, scroll it or change its members, and then compare the visible members, the two
 * counts and whether each arrow belongs to the group. The arrows are members of the list only
 * while they show, so membersOf filters them out before anything is counted. Other tests count
 * width reads to bound the cost of a layout, read rendered pixels, or let a member or a callback
 * change the list while it works.
 */
#include "voruda/addons/ui/VorUIList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/support/PngOutput.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "tests/voruda/addons/ui/WidthCountingRegion.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/math/VorPoint.h"
#include "voruda/ui/VorButton.h"
#include "voruda/util/VorCallbackSlot.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorSprite;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUIList;
using voruda::addons::ui::VorUISpriteButton;

namespace {

// A member whose visibility setter is the game's, run when a refresh shows it.
class ShownHookMember : public VorSprite {
public:
    // The base setter runs first, so the hook sees the member already visible. The hook may take
    // the member out of the list, and for that reason nothing of the member is touched after it
    // but the saved return value.
    bool set_visible(bool value) override {
        const bool was = VorSprite::set_visible(value);
        if (value && onShown) onShown.call();
        return was;
    }
    voruda::util::VorCallbackSlot<void()> onShown;
};

class VorUIListTest : public testsupport::ToolkitButtonFixture {
protected:
    static Ref<VorSprite> block(int32_t w, int32_t h) {
        auto s = make<VorSprite>();
        s->makeGraphic(w, h, voruda::util::VorColor(0xFF336699u));
        return s;
    }
    // A vertical list at (10, 30) of members with the given heights (20 wide each).
    Ref<VorUIList> column(const std::vector<int32_t>& heights, double height, const std::string& pattern = "<X> more...",
                          double spacing = 0) {
        // Passes width 0, which sets no limit, so the height alone decides how many members show.
        std::vector<Ref<VorSprite>> members;
        for (int32_t h : heights) members.push_back(block(20, h));
        return add(make<VorUIList>(10, 30, members, 0, height, pattern, VorUIList::STACK_VERTICAL, spacing));
    }
    // Gives positions within the vector passed in. After a removal these are positions among the
    // members left, not the original ones.
    static std::vector<int32_t> shown(const std::vector<Ref<VorSprite>>& members) {
        std::vector<int32_t> out;
        for (size_t k = 0; k < members.size(); ++k)
            if (members[k]->visible) out.push_back(static_cast<int32_t>(k));
        return out;
    }
    // Leaves out the arrows, and empty slots as well, since the cast of an empty slot gives null.
    // The positions can therefore differ from the slots of the list itself.
    static std::vector<Ref<VorSprite>> membersOf(const Ref<VorUIList>& list) {
        std::vector<Ref<VorSprite>> out;
        for (const auto& m : *list->get_members())
            if (auto s = std::dynamic_pointer_cast<VorSprite>(m); s && s != list->prevButton && s != list->nextButton)
                out.push_back(s);
        return out;
    }
    // Answers "?" for a button that is missing, of another kind or without a label, so that a
    // comparison fails with a readable text instead of a crash.
    static std::string labelOf(const Ref<VorSprite>& button) {
        auto b = std::dynamic_pointer_cast<VorUIButton>(button);
        return b && b->label ? b->label->get_text() : std::string("?");
    }
};

// One row: what goes into the list, then what must be seen. `amountPrevious` also stands for the
// scroll index expected after the list has corrected the one it was given.
struct VorUIListCase {
    const char* what;
    std::vector<int32_t> heights;
    double height;
    int32_t scrollIndex;
    std::string pattern;
    std::vector<int32_t> shown;
    int32_t amountPrevious, amountNext;
    bool prevArrow, nextArrow;
    std::string nextLabel;  // checked when the next arrow shows
};

TEST_F(VorUIListTest, WindowsCountsAndArrowsOnOneTable) {
    // With height 50 and members of 20, two fit (40) and a third would need 60, so three of five
    // remain. With {20, 40, 10} in 35, the 40 would reach 60 and is skipped, the 10 ends at 30 and
    // shows, and the skipped one does not count as a next member. Index 5 of three is first cut to
    // 3, then steps back over 2 and 1, and stops there because all three would need 60.
    const std::vector<VorUIListCase> cases = {
        {"no height limit: everything, no arrow", {20, 10, 30}, 0, 0, "<X> more...", {0, 1, 2}, 0, 0, false, false, ""},
        {"height 50, five of 20", {20, 20, 20, 20, 20}, 50, 0, "<X> more...", {0, 1}, 0, 3, false, true, "3 more..."},
        {"one step on", {20, 20, 20, 20, 20}, 50, 1, "<X> more...", {1, 2}, 1, 2, true, true, "2 more..."},
        {"the pattern twice", {20, 20, 20, 20, 20}, 50, 0, "<X>/<X>", {0, 1}, 0, 3, false, true, "3/3"},
        {"a pattern without <X>", {20, 20, 20}, 30, 0, "more", {0}, 0, 2, false, true, "more"},
        {"too large member skipped, later smaller one shown", {20, 40, 10}, 35, 0, "<X>", {0, 2}, 0, 0, false, false, ""},
        {"an index past the last: back to a full window", {20, 20, 20}, 50, 5, "<X>", {1, 2}, 1, 0, true, false, ""},
        {"the last member alone stays where it was put", {20, 20, 20, 20, 20}, 50, 4, "<X>", {4}, 4, 0, true, false,
         ""},
        {"everything fits: an index on a member still hides those before", {20, 20, 20}, 0, 1, "<X>", {1, 2}, 1, 0,
         true, false, ""},
        {"past the last of members that all fit: back to the first", {20, 20, 20}, 0, 7, "<X>", {0, 1, 2}, 0, 0,
         false, false, ""},
        {"negative scroll index is 0", {20, 20, 20}, 50, -3, "<X>", {0, 1}, 0, 1, false, true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = column(c.heights, c.height, c.pattern);
        list->set_scrollIndex(c.scrollIndex);
        auto members = membersOf(list);
        ASSERT_EQ(members.size(), c.heights.size());
        EXPECT_EQ(shown(members), c.shown);
        // The index that the list keeps is the corrected one, so -3 reads back as 0, and it equals
        // the number of members before the window.
        EXPECT_EQ(list->scrollIndex, c.amountPrevious);
        EXPECT_EQ(list->amountPrevious, c.amountPrevious);
        EXPECT_EQ(list->amountNext, c.amountNext);
        EXPECT_EQ(list->hasThis(list->prevButton), c.prevArrow);
        EXPECT_EQ(list->hasThis(list->nextButton), c.nextArrow);
        if (c.nextArrow) {
            EXPECT_EQ(labelOf(list->nextButton), c.nextLabel);
        }
        // Shown members stack from the list's corner; hidden ones sit at (0, 0), inactive.
        double yy = 30;
        // Only a visible member moves the expected position on, so a hidden one between two
        // visible ones must leave no gap.
        for (size_t k = 0; k < members.size(); ++k) {
            if (members[k]->visible) {
                EXPECT_TRUE(members[k]->active);
                EXPECT_EQ(members[k]->x, 10);
                EXPECT_EQ(members[k]->y, yy);
                yy += members[k]->get_height();
            } else {
                EXPECT_FALSE(members[k]->active);
                EXPECT_EQ(members[k]->x, 0);
                EXPECT_EQ(members[k]->y, 0);
            }
        }
        list->destroy();
    }
}

// The window's start, moved back in one backward pass, against the plain rule worked out
// afresh: an index on a member stays; one past the last steps back as long as the refresh's
// layout from the start before hides none of the members after it. A seeded sweep over sizes (zeros and members larger than the window
// included), spacings, windows (none, tight, roomy) and scroll indices past the end.
TEST_F(VorUIListTest, TheWindowsStartAgreesWithThePlainRule) {
    // A fixed seed, so that a failing round, named by its number, can be run again.
    std::mt19937 random(9107);
    // Both bounds are included, so a test such as pick(0, 4) == 0 holds for one draw in five.
    auto pick = [&random](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
    // Whether the refresh's layout from `first` shows every member from there to the last.
    auto showsAllFrom = [](const std::vector<int32_t>& sizes, int32_t first, double limit, double spacing) {
        double used = 0;
        for (std::size_t j = static_cast<std::size_t>(first); j < sizes.size(); ++j) {
            // The gap is added after the check, so the last member needs no room behind it: two of
            // 20 with a gap of 5 fit a limit of 45 exactly. A limit of 0 means none.
            if (limit > 0 && limit < sizes[j] + used) return false;
            used += sizes[j] + spacing;
        }
        return true;
    };
    for (int32_t round = 0; round < 400; ++round) {
        // May be 0, so lists without any member are covered too.
        std::vector<int32_t> sizes(static_cast<std::size_t>(pick(0, 9)));
        // One size in five is drawn from the wide range, which gives the zeros and the members too
        // large for the window; the others are ordinary sizes of 8 to 24.
        for (auto& size : sizes) size = pick(0, 4) == 0 ? pick(0, 60) : pick(8, 24);
        const double spacing = pick(0, 3) == 0 ? 0 : pick(0, 6);
        const double limit = pick(0, 4) == 0 ? 0 : pick(10, 120);
        // Goes up to 2 past the number of members, to reach the case in which the start has to
        // move back.
        const int32_t asked = pick(0, static_cast<int32_t>(sizes.size()) + 2);
        SCOPED_TRACE("round " + std::to_string(round));
        // Rounds alternate between the two directions. The limit goes to the axis in use, and the
        // other one gets 0.
        const bool horizontal = round % 2 == 0;
        std::vector<Ref<VorSprite>> members;
        for (int32_t size : sizes) members.push_back(horizontal ? block(size, 10) : block(10, size));
        auto list = add(make<VorUIList>(0, 0, members, horizontal ? limit : 0, horizontal ? 0 : limit, "<X>",
                                        horizontal ? VorUIList::STACK_HORIZONTAL : VorUIList::STACK_VERTICAL,
                                        spacing));
        list->set_scrollIndex(asked);
        int32_t plain = std::min(asked, static_cast<int32_t>(sizes.size()));
        // Only an index past the last member moves. With sizes {20, 60} and a limit of 50, asking
        // for 2 stays at 2: the 60 does not fit even alone, so the index may equal the number of
        // members.
        if (plain == static_cast<int32_t>(sizes.size()))
            while (plain > 0 && showsAllFrom(sizes, plain - 1, limit, spacing)) --plain;
        EXPECT_EQ(list->scrollIndex, plain);
        list->destroy();
    }
}

// Making a list of n members at once reads each member's width a fixed number of times.
TEST_F(VorUIListTest, MakingAListCostsInProportionToItsMembers) {
    auto readsFor = [this](int n) {
        std::vector<Ref<VorSprite>> members;
        for (int i = 0; i < n; ++i) members.push_back(make<testsupport::WidthCountingRegion>(0, 0, 10, 4));
        // Taken once the members exist, so that only the reads of the list itself count.
        const int64_t before = testsupport::WidthCountingRegion::reads;
        auto list = add(make<VorUIList>(0, 0, members, 0, 40));
        const int64_t reads = testsupport::WidthCountingRegion::reads - before;
        // Ten members of 4 fill the height of 40; all the others lie beyond the window.
        EXPECT_EQ(list->amountNext, n - 10);
        list->destroy();
        return reads;
    };
    const int64_t small = readsFor(200), large = readsFor(800);
    // Four times the members cost about four times the reads if the cost is linear and about
    // sixteen times if it is quadratic; 5 separates the two and leaves a little slack.
    EXPECT_LT(large, 5 * small) << small << " widths read for 200 members, " << large << " for 800";
}

// A list filled one member at a time lays out once for the step, not once a member: its
// widths read grow with the members, and the layout is the one a list made at once shows.
TEST_F(VorUIListTest, AListFilledByAddLaysOutOnceAStep) {
    auto fill = [this](int n) {
        auto list = add(make<VorUIList>(0, 0, std::vector<Ref<VorSprite>>{}, 0, 40));
        std::vector<Ref<VorSprite>> members;
        const int64_t before = testsupport::WidthCountingRegion::reads;
        for (int i = 0; i < n; ++i) {
            members.push_back(make<testsupport::WidthCountingRegion>(0, 0, 10, 4));
            list->add(members.back());
        }
        // Runs the layout that the adds put off. Without this frame the count of reads would leave
        // it out.
        step();
        // Read before the second list is made, so that the reads of that one stay out of the
        // count.
        const int64_t reads = testsupport::WidthCountingRegion::reads - before;
        auto atOnce = add(make<VorUIList>(0, 0, std::vector<Ref<VorSprite>>{}, 0, 40));
        std::vector<Ref<VorSprite>> same;
        for (int i = 0; i < n; ++i) same.push_back(make<testsupport::WidthCountingRegion>(0, 0, 10, 4));
        // Holds back the layout during the adds, so that the one refreshList after it is cleared
        // places all members together. This is the layout that the first list has to match.
        atOnce->_skipRefresh = true;
        for (const auto& member : same) atOnce->add(member);
        atOnce->_skipRefresh = false;
        atOnce->refreshList();
        EXPECT_EQ(list->amountNext, atOnce->amountNext);
        EXPECT_EQ(shown(members), shown(same));
        list->destroy();
        atOnce->destroy();
        return reads;
    };
    const int64_t small = fill(1000), large = fill(10000);
    // Ten times the members: linear cost gives about 10 times the reads, a layout for each add
    // about 100 times. The bound of 25 lies well between them.
    EXPECT_LT(large, 25 * small) << small << " widths read for 1,000 adds, " << large << " for 10,000";
}

TEST_F(VorUIListTest, ArrowsSitOutsideTheWindowAndAClickScrolls) {
    auto list = column({20, 20, 20, 20, 20}, 50, "<X> more...", 0);
    ASSERT_FALSE(list->hasThis(list->prevButton));
    auto next = std::dynamic_pointer_cast<VorUIButton>(list->nextButton);
    ASSERT_TRUE(next);
    // The down arrow 2 below the window, offset by the list's position; the count beside it.
    EXPECT_EQ(next->x, 10);
    EXPECT_EQ(next->y, 30 + 50 + 2);
    EXPECT_EQ(next->label->get_alignment(), "left");
    auto prev = list->prevButton;
    EXPECT_EQ(prev->x, 0) << "placed relative to the list while not a member";
    // Relative to the list, it sits 2 above the top edge. Once it joins, the position of the list
    // is added, which gives the 10 and the 30 - height - 2 checked after the click.
    EXPECT_EQ(prev->y, -prev->get_height() - 2);

    // Aims at the middle of the arrow, which lies outside the window itself. Each part of the
    // click gets its own frame.
    const double cx = next->x + next->get_width() / 2, cy = next->y + next->get_height() / 2;
    pointer(cx, cy);
    step();
    press(cx, cy);
    step();
    release(cx, cy);
    step();
    EXPECT_EQ(list->scrollIndex, 1);
    EXPECT_EQ(list->amountPrevious, 1);
    // The window now holds members 1 and 2, with one before it and two after it, so both arrows
    // are needed.
    EXPECT_EQ(list->amountNext, 2);
    EXPECT_TRUE(list->hasThis(list->prevButton));
    EXPECT_EQ(labelOf(list->prevButton), "1 more...");
    EXPECT_EQ(list->prevButton->x, 10);
    EXPECT_EQ(list->prevButton->y, 30 - list->prevButton->get_height() - 2);
    int buttonClicks = 0;
    // Adds 1 for each matching event. The list needs the click for scrolling, and this must
    // neither swallow the button's own report nor double it.
    for (const auto& e : state->events) buttonClicks += e == "click_button";
    EXPECT_EQ(buttonClicks, 1) << "the default arrow keeps reporting its own click";

    // Calls the handler directly with a step of -1. Back at the first member nothing is left
    // before the window, so the arrow leaves the group again.
    list->onClick(-1);
    EXPECT_EQ(list->scrollIndex, 0);
    EXPECT_FALSE(list->hasThis(list->prevButton));
}

TEST_F(VorUIListTest, HorizontalListsGapsAndEmptySlots) {
    std::vector<Ref<VorSprite>> members = {block(30, 10), block(30, 10), block(30, 10)};
    // Two members and a gap take 30 + 4 + 30 = 64 of the 70; a third would end at 98.
    auto list = add(make<VorUIList>(5, 5, members, 70, 0, "<X>", VorUIList::STACK_HORIZONTAL, 4));
    EXPECT_EQ(shown(members), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(members[1]->x, 5 + 30 + 4);
    EXPECT_EQ(list->amountNext, 1);
    EXPECT_EQ(list->nextButton->x, 5 + 70 + 2);
    // In a row the count of the previous arrow is aligned right, while the next arrow of a column,
    // tested above, has it aligned left.
    auto left = std::dynamic_pointer_cast<VorUIButton>(list->prevButton);
    EXPECT_EQ(left->label->get_alignment(), "right");

    // A member removed without splicing leaves an empty slot: it takes no space and no count.
    list->remove(members[0], false);
    ASSERT_FALSE((*list->get_members())[0]);
    list->refreshList();
    // The two members left need 64 of the 70, so both show from the corner of the list and no next
    // arrow remains.
    EXPECT_EQ(members[1]->x, 5);
    EXPECT_EQ(members[2]->x, 5 + 30 + 4);
    EXPECT_EQ(list->amountNext, 0);
    EXPECT_FALSE(list->hasThis(list->nextButton));
}

// Members taken out of a scrolled list: a window left past the last member moves back and
// shows as many as fit; one left on a member stays where it is.
TEST_F(VorUIListTest, AListWhoseMembersAreTakenOutShowsAsManyAsFit) {
    struct Removal {
        const char* what;
        int32_t scrollIndex;
        std::vector<int32_t> removed;  // indices among the five members
        std::vector<int32_t> shown;    // indices among those left
        int32_t amountPrevious, amountNext;
    };
    // The index is kept as a number and not tied to a member. Window at 4 with 0, 1 and 2 taken
    // out one by one: after the second removal four are left, 4 is past the end, and since all
    // four fit it goes back to 0. Window at 2 with the same three out: 2 is still the last
    // member's place, so that member shows alone.
    const std::vector<Removal> removals = {
        {"three left, the window past them: back to the first", 4, {0, 1, 2}, {0, 1, 2}, 0, 0},
        {"the last taken from a window on it: back to as many as fit", 5, {5}, {1, 2, 3, 4}, 1, 0},
        {"three left, the window on the last: it stays", 2, {0, 1, 2}, {2}, 2, 0},
        {"one taken from the window: it stays", 2, {3}, {2, 3, 4}, 2, 0},
        {"a full window stays", 1, {2}, {1, 2, 3, 4}, 1, 0},
    };
    for (const auto& r : removals) {
        SCOPED_TRACE(r.what);
        // Room for four members 20 high, with 5 of spacing: 4 × 20 + 3 × 5 = 95.
        auto list = column({20, 20, 20, 20, 20, 20}, 95, "<X> more...", 5);
        // Taken before the removals, so that the positions in `removed` keep their meaning while
        // the list shrinks.
        auto all = membersOf(list);
        list->set_scrollIndex(r.scrollIndex);
        // Makes sure that the start was accepted as given; otherwise the checks below would test
        // another situation than the one in the table.
        ASSERT_EQ(list->scrollIndex, r.scrollIndex);
        for (int32_t k : r.removed) list->remove(all[static_cast<size_t>(k)], true);
        auto left = membersOf(list);
        EXPECT_EQ(shown(left), r.shown);
        EXPECT_EQ(list->scrollIndex, r.amountPrevious);
        EXPECT_EQ(list->amountPrevious, r.amountPrevious);
        EXPECT_EQ(list->amountNext, r.amountNext);
        EXPECT_EQ(list->hasThis(list->prevButton), r.amountPrevious > 0);
        list->destroy();
    }
    // Where the larger member before the window would not fit, it stays where it is.
    auto uneven = column({20, 60, 20, 20}, 50);
    uneven->set_scrollIndex(2);
    EXPECT_EQ(uneven->scrollIndex, 2);
    EXPECT_EQ(shown(membersOf(uneven)), (std::vector<int32_t>{2, 3}));
}

// The default arrows' count text over the toolkit's dark chrome panel, on the headless stage
// (game scale 2): light letters outlined in dark, beside the arrow, as the rendered pixels show.
TEST_F(VorUIListTest, TheCountTextReadsOverTheChromePanel) {
    auto panel = add(make<voruda::addons::ui::VorUI9SliceSprite>(
        10, 10, Value(std::string(voruda::addons::ui::VorUIAssets::IMG_CHROME)),
        platform::geom::Rectangle(0, 0, 440, 120), std::vector<int32_t>{4, 4, 12, 12}));
    std::vector<Ref<VorSprite>> members;
    for (int32_t k = 0; k < 5; ++k) {
        auto b = make<VorUIButton>(0, 0, std::to_string(k));
        b->resize(30, 20);
        members.push_back(b);
    }
    // Wide enough for exactly three of the five buttons with their two gaps: 98.
    auto row = add(make<VorUIList>(130, 30, members, 3 * 30 + 2 * 4, 0, std::string(VorUIList::DEFAULT_MORE_STRING),
                                   VorUIList::STACK_HORIZONTAL, 4));
    // Height 30 takes one of the two blocks, which leaves one for the next arrow.
    auto column = add(make<VorUIList>(330, 30, std::vector<Ref<VorSprite>>{block(20, 20), block(20, 20)}, 0, 30));
    // One step on, the row shows buttons 1 to 3 with one on either side, so all three arrows
    // tested below read "1 more...".
    row->onClick(1);
    step();
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "toolkit-list-render", "list-count-text");
    // Weighs the channels by how bright they look to the eye, on a scale from 0 to 255.
    auto luminance = [](uint32_t argb) {
        return 0.299 * ((argb >> 16) & 0xFF) + 0.587 * ((argb >> 8) & 0xFF) + 0.114 * (argb & 0xFF);
    };
    // A spot on the panel well below the row and clear of its arrows, so that it gives the plain
    // background which the letters must stand out from.
    const double behind = luminance(frame->getPixel32(2 * 150, 2 * 110));
    for (const auto& [what, button] : {std::pair{"the row's next arrow", row->nextButton},
                                       std::pair{"the row's previous arrow", row->prevButton},
                                       std::pair{"the column's next arrow", column->nextButton}}) {
        SCOPED_TRACE(what);
        auto arrow = std::dynamic_pointer_cast<VorUIButton>(button);
        // True only if the arrow is a member of exactly one of the two lists, which means that it
        // is on show at this moment.
        ASSERT_TRUE(arrow && row->hasThis(arrow) != column->hasThis(arrow));
        EXPECT_EQ(arrow->label->get_text(), "1 more...");
        EXPECT_EQ(arrow->label->get_color(), voruda::util::VorColor(VorUIList::COUNT_TEXT_COLOR));
        // In the label's box: letters far brighter than the panel, and their dark outline.
        int32_t bright = 0, dark = 0;
        const auto* label = arrow->label.get();
        for (int32_t y = int32_t(label->y); y < int32_t(label->y + label->get_height()); ++y)
            for (int32_t x = int32_t(label->x); x < int32_t(label->x + label->get_width()); ++x) {
                // Skips the part of a label's box that reaches outside the frame.
                if (x < 0 || y < 0 || 2 * x >= frame->get_width() || 2 * y >= frame->get_height()) continue;
                // Reads one frame pixel for each game unit, the lower right of the 2 × 2 it
                // covers.
                const double l = luminance(frame->getPixel32(2 * x + 1, 2 * y + 1));
                bright += l > behind + 120;
                dark += l < 40;
            }
        // A minimum number, so that a few stray pixels cannot pass for letters or for their
        // outline.
        EXPECT_GT(bright, 15);
        EXPECT_GT(dark, 15);
    }
    panel->destroy();
}

TEST_F(VorUIListTest, HidingAndShowingRestoresTheWindow) {
    auto list = column({20, 20, 20, 20}, 50);
    list->set_scrollIndex(1);
    auto members = membersOf(list);
    list->set_visible(false);
    EXPECT_FALSE(list->visible);
    list->set_visible(true);
    // Showing the list again must bring back members 1 and 2 only, not all four.
    EXPECT_EQ(shown(members), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(list->hasThis(list->prevButton));
    EXPECT_TRUE(list->hasThis(list->nextButton));

    // The size is the stored window, not the members' extent.
    list->setSize(0, 30);
    EXPECT_EQ(list->get_width(), 0);
    EXPECT_EQ(list->get_height(), 30);
    EXPECT_EQ(shown(members), (std::vector<int32_t>{1}));
}

// A member shown by a scroll takes itself out of the list from its setter and is dropped, and its
// handler goes on with its captures: the refresh goes on placing it and ends, and the next one
// shows the member after it.
TEST_F(VorUIListTest, AMemberLeavingTheListFromItsSetterEndsTheRefresh) {
    auto leaving = make<ShownHookMember>();
    leaving->makeGraphic(20, 20, voruda::util::VorColor(0xFF336699u));
    // Height 20 has room for one member, so the leaving one is hidden at first and its setter runs
    // with true only when the list scrolls to it.
    auto list = add(make<VorUIList>(10, 30, std::vector<Ref<VorSprite>>{block(20, 20), leaving, block(20, 20)}, 0, 20,
                                    "<X> more...", VorUIList::STACK_VERTICAL));
    // Both are weak because the hook is stored in the member and the member in the list: strong
    // captures would form rings, and the check that the member was freed could never pass.
    runtime::WeakRef<VorUIList> weakList = list;
    runtime::WeakRef<VorSprite> weakMember = leaving;
    auto left = std::make_shared<std::vector<std::string>>();
    leaving->onShown = [weakList, weakMember, left] {
        auto l = weakList.lock();
        // `m` keeps the member alive inside this block only. After it the hook still uses `left`,
        // which it holds itself, so the closure has to outlive the removal.
        if (auto m = weakMember.lock(); l && m) {
            l->remove(m, true);
            m->destroy();
        }
        left->push_back("left");
    };
    // Leaves the list as the only owner, so that the removal inside the setter really lets the
    // member go while the refresh is still using it.
    leaving = nullptr;
    // Shows the leaving member, which sets off the hook in the middle of this very refresh.
    list->set_scrollIndex(1);
    EXPECT_EQ(*left, std::vector<std::string>{"left"});
    EXPECT_TRUE(weakMember.expired()) << "only the list held it";
    const auto members = membersOf(list);
    ASSERT_EQ(members.size(), 2u);
    // The same index again is the next refresh. Two members are left, and index 1 is now the block
    // that used to be third.
    list->set_scrollIndex(1);
    EXPECT_EQ(shown(members), (std::vector<int32_t>{1}));
}

TEST_F(VorUIListTest, GivenArrowButtonsOfThreeKinds) {
    int ownClicks = 0;
    // Counts the clicks that reach the callback given with the button, which tells whether the
    // list has replaced it.
    auto own = runtime::Function::make([&](const runtime::Values&) {
        ++ownClicks;
        return Value();
    });
    auto text = make<VorUIButton>(0, 0, std::string("prev"), own);
    auto sprite = make<VorUISpriteButton>(0, 0, block(8, 8), own);
    auto other = make<voruda::ui::VorButton>(0, 0, std::nullopt, own);
    for (auto given : std::vector<Ref<VorSprite>>{text, sprite, other}) {
        SCOPED_TRACE(given->classInfo().name());
        std::vector<Ref<VorSprite>> members = {block(20, 20), block(20, 20), block(20, 20)};
        auto list = add(make<VorUIList>(0, 100, members, 0, 30, "<X>", VorUIList::STACK_VERTICAL, 0, nullptr, nullptr,
                                        nullptr, given));
        EXPECT_EQ(list->nextButton, given);
        // Null for the two toolkit buttons, so it picks out the engine's own button, for which
        // other results are expected.
        auto* engine = dynamic_cast<voruda::ui::VorButton*>(given.get());
        // Calls the release callback directly, without pointer or frames. The kinds are tried in
        // turn because each has an `onUp` of its own type.
        auto fire = [&] {
            if (auto b = std::dynamic_pointer_cast<VorUIButton>(given)) return b->onUp->callback.call();
            if (auto b = std::dynamic_pointer_cast<VorUISpriteButton>(given)) return b->onUp->callback.call();
            return engine->onUp->callback.call();
        };
        const int before = ownClicks;
        fire();
        // The list puts its own scrolling in place of the callback of a toolkit button, so `own`
        // is not called and the index goes to 1. The engine's button is placed as given and keeps
        // calling `own`, and the list does not move.
        if (engine) {
            EXPECT_EQ(list->scrollIndex, 0) << "keeps its own callback";
            EXPECT_EQ(ownClicks, before + 1);
        } else {
            EXPECT_EQ(list->scrollIndex, 1);
            EXPECT_EQ(ownClicks, before);
        }
        if (auto b = std::dynamic_pointer_cast<VorUIButton>(given)) {
            // One of three members shows in a height of 30, so after one step one is left beyond
            // it.
            EXPECT_EQ(b->label->get_text(), "1") << "the count after the scroll";
        }
        list->destroy();
        // destroy lets go of the arrow even though the caller made it.
        EXPECT_FALSE(list->nextButton);
        EXPECT_FALSE(list->prevButtonOffset);
    }
}

TEST_F(VorUIListTest, CreatedAndSetByNameAndFreedWithoutDestroy) {
    voruda::addons::registerToolkitClasses();
    const auto* cls = runtime::ClassRegistry::find("voruda.addons.ui.VorUIList");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(runtime::Reflect::getProperty(Value(cls), "STACK_HORIZONTAL").asInt(), 0);
    EXPECT_EQ(runtime::Reflect::getProperty(Value(cls), "STACK_VERTICAL").asInt(), 1);
    // By name the members come in a runtime array, each as a plain object, and the constructor has
    // to turn them back into sprites.
    auto members = runtime::Array::make({Value(std::static_pointer_cast<runtime::Object>(block(20, 20))),
                                         Value(std::static_pointer_cast<runtime::Object>(block(20, 20))),
                                         Value(std::static_pointer_cast<runtime::Object>(block(20, 20)))});
    Value made = cls->create({Value(0), Value(0), Value(members), Value(0), Value(30)});
    auto list = made.as<VorUIList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->moreString, "<X> more...");
    EXPECT_EQ(list->amountNext, 2);
    // One member fits in 30, so two lie beyond it at index 0 and one at index 1.
    runtime::Reflect::setProperty(made, "scrollIndex", Value(1));
    EXPECT_EQ(list->amountNext, 1);
    runtime::Reflect::setProperty(made, "moreString", Value("+<X>"));
    // A new pattern must relabel the arrow at once, without a scroll.
    EXPECT_EQ(labelOf(list->nextButton), "+1");
    runtime::Reflect::setProperty(made, "spacing", Value(5));
    // From index 1 the last two members and their gap need 20 + 5 + 20 = 45 of the 100, so none is
    // left over.
    runtime::Reflect::setProperty(made, "height", Value(100));
    EXPECT_EQ(list->amountNext, 0);
    // Turned into a row, the list is limited by its width, which is 0 and so sets no limit.
    runtime::Reflect::setProperty(made, "stacking", Value(0));
    EXPECT_EQ(list->amountNext, 0);
    EXPECT_EQ(runtime::Reflect::callMethod(made, "getMoreString", {Value(7)}).asString(), "+7");
    // Dropped without destroy: the arrows' callbacks hold the list weakly, so it is freed.
    std::weak_ptr<VorUIList> weak = list;
    list.reset();
    // The last strong reference: `members` holds the blocks and not the list.
    made = Value();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
