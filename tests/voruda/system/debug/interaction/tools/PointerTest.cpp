/*
 * Checks which object the pointer tool picks and how a pick changes the selection. A press or
 * release is acted on in the next update: it looks for the topmost visible object under the
 * pointer, searching nested groups, and then keeps, replaces, extends or clears the selection.
 * SetUp makes the pointer the active tool, so the tests can click straight away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/voruda/system/debug/interaction/InteractionFixture.h"
#include "voruda/VorSubState.h"
#include "voruda/system/debug/interaction/tools/Pointer.h"

using runtime::Ref;
using voruda::VorBasic;
using voruda::VorSprite;
using voruda::system::debug::interaction::tools::Pointer;

namespace {

// One event followed by one update. Presses and releases need not come in pairs, which lets a case
// test either alone.
struct PointerTestStep {
    bool press;
    int target;  // index of the sprite, -1 for empty space
};

// The numbers in before and after are indexes into the two sprites made for each case; after also
// fixes the order of the selection.
struct PointerTestCase {
    const char* name;
    std::vector<int> before;
    bool control;
    std::vector<PointerTestStep> steps;
    std::vector<int> after;
};

class PointerTest : public testsupport::InteractionFixture {
protected:
    void SetUp() override {
        InteractionFixture::SetUp();
        pointer = overlay->getTool(&Pointer::staticClassInfo());
        overlay->setActiveTool(pointer);
    }
    // Each event gets its own update, since a release sent before the update would hide the press
    // from the tool.
    void clickAt(double x, double y) {
        press(x, y);
        overlay->update();
        release(x, y);
        overlay->update();
    }
    Ref<voruda::system::debug::interaction::tools::Tool> pointer;
};

// For "press on one, release on another", the press selects sprite 0, then the release finds
// sprite 1 unselected and replaces it, leaving {1}. On a single object the release finds it
// already selected and changes nothing.
TEST_F(PointerTest, PressesAndReleasesSelectAsTheCasesSay) {
    const std::vector<PointerTestCase> cases = {
        {"press on empty space clears", {0}, false, {{true, -1}}, {}},
        {"release on empty space keeps", {0}, false, {{false, -1}}, {0}},
        {"press and release on one object", {}, false, {{true, 0}, {false, 0}}, {0}},
        {"press on one, release on another", {}, false, {{true, 0}, {false, 1}}, {1}},
        {"CONTROL adds", {0}, true, {{true, 1}}, {0, 1}},
        {"a selected object keeps the selection", {0, 1}, false, {{true, 0}}, {0, 1}},
        {"an unselected object replaces it", {0}, false, {{true, 1}}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        overlay->clearSelection();
        std::vector<Ref<VorSprite>> sprites = {addSprite(10, 10), addSprite(50, 10)};
        for (int i : c.before) overlay->selectedItems->add(sprites[i]);
        if (c.control) headless->keyDown(17);
        for (const auto& s : c.steps) {
            // Adding 5 aims at the middle of a 10 by 10 sprite; (200, 200) is clear of both
            // sprites.
            double x = s.target < 0 ? 200 : sprites[s.target]->x + 5;
            double y = s.target < 0 ? 200 : sprites[s.target]->y + 5;
            if (s.press) {
                press(x, y);
            } else {
                release(x, y);
            }
            if (c.control) headless->keyDown(17);  // held: the auto-repeat renews it
            overlay->update();
        }
        if (c.control) headless->keyUp(17);
        std::vector<Ref<VorBasic>> expected;
        for (int i : c.after) expected.push_back(sprites[i]);
        EXPECT_EQ(selected(), expected);
        // Takes the sprites out so that later cases cannot hit them at the same positions.
        for (auto& s : sprites) voruda::VorG::get_state()->remove(s, true);
    }
}

TEST_F(PointerTest, TheVisibleObjectDrawnLastIsHitAtAnyDepth) {
    auto below = addSprite(10, 10);
    auto nested = runtime::make<voruda::group::VorTypedGroup>();
    auto inner = runtime::make<voruda::group::VorTypedGroup>();
    nested->add(inner);
    voruda::VorG::get_state()->add(nested);
    auto deep = addSprite(12, 12, inner);
    // (15, 15) lies in both sprites, which cover 10 to 20 and 12 to 22, so the drawing order
    // decides.
    clickAt(15, 15);
    EXPECT_EQ(selected(), std::vector<Ref<VorBasic>>{deep}) << "the nested sprite is drawn last";

    // Both are added after the nested group and would win as the last drawn if their flags were
    // ignored.
    auto hidden = addSprite(12, 12);
    hidden->visible = false;
    auto gone = addSprite(12, 12);
    gone->exists = false;
    clickAt(15, 15);
    EXPECT_EQ(selected(), std::vector<Ref<VorBasic>>{deep}) << "invisible and non-existing ones are passed over";

    // With the inner group hidden, the search falls through to the first sprite, which is not
    // selected and so replaces the nested one.
    inner->visible = false;
    clickAt(15, 15);
    EXPECT_EQ(selected(), std::vector<Ref<VorBasic>>{below}) << "nor is a hidden group searched";
}

TEST_F(PointerTest, ObjectsOfAnOpenSubStateAreNeverHit) {
    auto sub = runtime::make<voruda::VorSubState>();
    auto onSub = addSprite(10, 10, sub);
    voruda::VorG::get_state()->openSubState(sub);
    // A frame runs after the request, so the sub state is open when the click comes. Its sprite
    // covers the clicked point, so nothing but the search's limits keeps it unselected.
    frame(17);
    clickAt(15, 15);
    EXPECT_TRUE(selected().empty());
}

TEST_F(PointerTest, AnInactivePointerSelectsNothing) {
    addSprite(10, 10);
    // Undoes the activation in SetUp; the click would otherwise hit the sprite, which covers 10 to
    // 20 on both axes.
    overlay->setActiveTool(nullptr);
    clickAt(15, 15);
    EXPECT_TRUE(selected().empty());
}

}  // namespace
