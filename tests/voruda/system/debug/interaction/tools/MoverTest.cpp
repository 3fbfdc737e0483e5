/*
 * Checks that the mover shifts the selection along with a held pointer, either as the active tool
 * or through SHIFT while it is not. The first update after a press arms the drag and records where
 * it starts; later updates apply the pointer's movement, and the update after the release ends it.
 * Each test therefore steps update by hand after every move.
 */
#include <gtest/gtest.h>

#include "tests/voruda/system/debug/interaction/InteractionFixture.h"
#include "voruda/system/debug/interaction/tools/Mover.h"
#include "voruda/system/debug/interaction/tools/Pointer.h"

using runtime::Ref;
using voruda::system::debug::interaction::tools::Mover;
using voruda::system::debug::interaction::tools::Pointer;

namespace {

class MoverTest : public testsupport::InteractionFixture {
protected:
    // getTool returns the base type, and the cast gives access to the drag flag.
    Ref<Mover> mover() { return std::dynamic_pointer_cast<Mover>(overlay->getTool(&Mover::staticClassInfo())); }
};

TEST_F(MoverTest, TheArmingFrameMovesNothingAndLaterFramesDrag) {
    auto sprite = addSprite(10, 10);
    overlay->selectedItems->add(sprite);
    overlay->setActiveTool(mover());
    press(100, 100);
    overlay->update();
    EXPECT_TRUE(mover()->_dragging);
    EXPECT_EQ(sprite->x, 10);
    moveTo(104, 97);
    overlay->update();
    // The pointer went from (100, 100) to (104, 97), so the sprite moves by (4, -3) from (10, 10)
    // to (14, 7). At x = 110 it stands at 20, ten from the start, so no step is counted twice.
    EXPECT_EQ(sprite->x, 14);
    EXPECT_EQ(sprite->y, 7);
    moveTo(110, 97);
    overlay->update();
    EXPECT_EQ(sprite->x, 20);
    release(110, 97);
    overlay->update();
    EXPECT_FALSE(mover()->_dragging);
    moveTo(150, 150);
    overlay->update();
    EXPECT_EQ(sprite->x, 20) << "no drag without the pointer held";
}

TEST_F(MoverTest, ShiftDragsWhileAnotherToolOrNoneIsActive) {
    struct Case {
        const char* name;
        bool pointerActive;
        bool shift;
        double expectedX;
    };
    const Case cases[] = {
        {"no tool, no SHIFT", false, false, 10},
        {"no tool, SHIFT", false, true, 15},
        {"the pointer active, SHIFT", true, true, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        overlay->clearSelection();
        // Because setActiveTool toggles, the pointer case relies on the round before having left
        // no tool active.
        overlay->setActiveTool(c.pointerActive ? overlay->getTool(&Pointer::staticClassInfo()) : nullptr);
        auto sprite = addSprite(10, 200);
        overlay->selectedItems->add(sprite);
        press(300, 100);  // empty space: the pointer, when active, clears nothing it would keep
        if (c.shift) headless->keyDown(16);
        overlay->update();
        // An active pointer tool clears the selection on a press over empty space, so the sprite
        // is put back before the update that drags.
        overlay->selectedItems->add(sprite);
        moveTo(305, 100);
        if (c.shift) headless->keyDown(16);
        overlay->update();
        EXPECT_EQ(sprite->x, c.expectedX);
        release(305, 100);
        // SHIFT stays held through the last update, so it is the release of the pointer that ends
        // the drag.
        if (c.shift) headless->keyDown(16);
        overlay->update();
        if (c.shift) headless->keyUp(16);
        EXPECT_FALSE(mover()->_dragging);
    }
}

}  // namespace
