/*
 * Checks both ways to erase a selection: the DELETE key, which works while no tool is active, and
 * activating the eraser. Both kill the selected sprites and empty the selection, and SHIFT with
 * DELETE also takes the sprites out of the groups that hold them. The key path depends on update
 * turns, so the order of key events and updates matters.
 */
#include <gtest/gtest.h>

#include "tests/voruda/system/debug/interaction/InteractionFixture.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/debug/interaction/tools/Eraser.h"

using runtime::Ref;
using voruda::VorG;
using voruda::group::VorTypedGroup;
using voruda::system::debug::interaction::tools::Eraser;

namespace {

class EraserTest : public testsupport::InteractionFixture {};

TEST_F(EraserTest, DeleteKillsTheSelectionAndShiftAlsoEmptiesItsSlots) {
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "with SHIFT" : "without SHIFT");
        auto other = runtime::make<VorTypedGroup>();
        VorG::get_state()->add(other);
        auto sprite = addSprite(10, 10);
        // The sprite now sits in the state and in a second group, which shows that removal reaches
        // every group holding it.
        other->add(sprite);
        auto selectedGroup = runtime::make<VorTypedGroup>();
        auto inSelectedGroup = addSprite(40, 10, selectedGroup);
        VorG::get_state()->add(selectedGroup);
        overlay->selectedItems->add(sprite);
        overlay->selectedItems->add(selectedGroup);

        if (shift) headless->keyDown(16);
        headless->keyDown(46);
        headless->keyUp(46);
        overlay->update();
        EXPECT_TRUE(sprite->exists) << "DELETE is seen in the second update after its release";
        // The first SHIFT key-down lapsed with the update above, so it is renewed for the turn in
        // which DELETE is acted on.
        if (shift) headless->keyDown(16);
        overlay->update();
        if (shift) headless->keyUp(16);

        EXPECT_FALSE(sprite->alive);
        EXPECT_FALSE(sprite->exists);
        EXPECT_TRUE(selected().empty());
        EXPECT_EQ(VorG::get_state()->indexOf(sprite) >= 0, !shift);
        EXPECT_EQ(other->indexOf(sprite) >= 0, !shift);
        if (shift) {
            EXPECT_EQ((*other->members)[0], nullptr) << "the slot stays, empty";
        }
        EXPECT_TRUE(selectedGroup->exists) << "a selected group is not killed";
        EXPECT_TRUE(inSelectedGroup->exists) << "nor searched";
        // Two more turns let the key states of this round run out before the next one.
        overlay->update();
        overlay->update();
    }
}

TEST_F(EraserTest, ActivatingErasesAndSwitchesItselfOff) {
    auto sprite = addSprite(10, 10);
    overlay->selectedItems->add(sprite);
    // No update is called: the erasing happens within the activation itself, which also leaves no
    // tool active.
    overlay->setActiveTool(overlay->getTool(&Eraser::staticClassInfo()));
    EXPECT_FALSE(sprite->exists);
    EXPECT_EQ(overlay->activeTool, nullptr);
    EXPECT_TRUE(VorG::mouse->useSystemCursor);
    EXPECT_TRUE(selected().empty());
}

}  // namespace
