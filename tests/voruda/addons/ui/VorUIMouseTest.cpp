/*
 * Checks that a replacement mouse can hold its global position while the pointer moves: one mouse
 * follows the pointer, is frozen at numbers written by hand, then follows again, with a frame run
 * before each reading.
 */
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUIMouse.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

using voruda::VorG;
using voruda::addons::ui::VorUIMouse;

namespace {

struct VorUIMouseTest : testsupport::GameFixture {};

}  // namespace

TEST_F(VorUIMouseTest, AFrozenGlobalPositionStaysWhileScreenPositionsFollowThePointer) {
    start();
    auto mouse = runtime::make<VorUIMouse>(game->_inputContainer);
    VorG::set_mouse(mouse);
    headless->mouseMove(100, 60);
    frame(17);
    EXPECT_EQ(mouse->_globalScreenX, 50);

    mouse->_globalScreenX = 200;
    mouse->_globalScreenY = 100;
    mouse->updateGlobalScreenPosition = false;
    headless->mouseMove(20, 40);
    frame(17);
    EXPECT_EQ(mouse->_globalScreenX, 200);
    EXPECT_EQ(mouse->_globalScreenY, 100);
    EXPECT_EQ(mouse->screenX, 10);
    EXPECT_EQ(mouse->screenY, 20);
    // The point comes from the global fields, so it gives 200 and 100, not the live 10 and 20.
    auto frozen = mouse->getScreenPosition();
    EXPECT_EQ(frozen->x, 200);
    EXPECT_EQ(frozen->y, 100);
    frozen->put();

    mouse->updateGlobalScreenPosition = true;
    // No new move is needed: the last pointer position, 20, is taken up again and halved to 10.
    frame(17);
    EXPECT_EQ(mouse->_globalScreenX, 10);
    EXPECT_EQ(VorG::inputs->list.size(), 3u);  // keyboard, this mouse in the old one's place, gamepads
    EXPECT_EQ(game->_inputContainer->get_numChildren(), 1);
}
