/*
 * Checks how the game wires its input devices together and what happens when the mouse is replaced
 * while it runs. The input list holds keyboard, mouse and gamepads in that order, and the mouse
 * draws its cursor into a container above the cameras. set_mouse must keep the global mouse, its
 * slot in the list and the cursor image in step, so the tests look at all three after a swap.
 */
#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "runtime/Reflect.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/input/mouse/VorMouseButton.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/frontEnds/VCRFrontEnd.h"

using runtime::Value;
using voruda::VorG;
using voruda::input::mouse::VorMouse;
using Manager = voruda::system::frontEnds::InputFrontEnd::Manager;

namespace {

struct VorGMouseTest : testsupport::GameFixture {};

}  // namespace

TEST_F(VorGMouseTest, InputsHoldTheKeyboardThenTheMouseOverTheInputContainer) {
    start();
    ASSERT_EQ(VorG::inputs->list.size(), 3u);
    EXPECT_EQ(VorG::inputs->list[0], Manager(VorG::keys));
    EXPECT_EQ(VorG::inputs->list[1], Manager(VorG::mouse));
    EXPECT_EQ(VorG::inputs->list[2], Manager(VorG::gamepads));
    EXPECT_EQ(VorG::mouse->cursorContainer, game->_inputContainer);
    // The container lies over the whole picture, so it and its children are closed to mouse
    // events, which then reach what is beneath.
    EXPECT_FALSE(game->_inputContainer->get_mouseEnabled());
    EXPECT_FALSE(game->_inputContainer->get_mouseChildren());
    EXPECT_NE(VorG::gamepads, nullptr);
    // Above the cameras.
    EXPECT_GT(game->getChildIndex(game->_inputContainer),
              game->getChildIndex(VorG::camera->flashSprite));
}

TEST_F(VorGMouseTest, ReplacingTheMouseDestroysTheOldOneAndKeepsOneImage) {
    start();
    auto old = VorG::mouse;
    auto container = game->_inputContainer;
    ASSERT_EQ(container->get_numChildren(), 1);
    auto replacement = runtime::make<VorMouse>(container);
    EXPECT_EQ(VorG::set_mouse(replacement), replacement);
    EXPECT_EQ(VorG::mouse, replacement);
    EXPECT_EQ(VorG::inputs->list[1], Manager(replacement));
    // A missing left button is the sign that the old mouse has been destroyed. The one remaining
    // child is then the replacement's cursor.
    EXPECT_EQ(old->_leftButton, nullptr);
    ASSERT_EQ(container->get_numChildren(), 1);
    EXPECT_EQ(container->getChildAt(0), replacement->_cursor);
    EXPECT_TRUE(container->get_visible());

    // Null, the same mouse, or one the inputs do not hold the old one for, change nothing.
    EXPECT_EQ(VorG::set_mouse(nullptr), replacement);
    EXPECT_EQ(VorG::set_mouse(replacement), replacement);
    EXPECT_NE(replacement->_leftButton, nullptr);
    // With its slot emptied, the current mouse is not found in the list and the swap is refused.
    // The slot is restored below, or the replacement by name would be refused as well.
    VorG::inputs->list[1] = nullptr;
    EXPECT_EQ(VorG::set_mouse(runtime::make<VorMouse>(container)), replacement);
    VorG::inputs->list[1] = replacement;

    // By name, through the setter.
    Value cls(&VorG::staticClassInfo());
    auto third = runtime::make<VorMouse>(container);
    runtime::Reflect::setProperty(cls, "mouse", Value(third));
    EXPECT_EQ(VorG::mouse, third);
    EXPECT_EQ(replacement->_leftButton, nullptr);
    EXPECT_EQ(runtime::Reflect::getProperty(cls, "mouse"), Value(third));
    EXPECT_EQ(runtime::Reflect::getProperty(cls, "keys"), Value(VorG::keys));
    EXPECT_EQ(runtime::Reflect::getProperty(cls, "vcr"), Value(VorG::vcr));
    EXPECT_TRUE(runtime::Reflect::getProperty(cls, "swipes").isArray());
    // The lookup must give the button of the newest mouse, not one kept from a mouse already
    // destroyed.
    EXPECT_EQ(voruda::input::mouse::VorMouseButton::getByID(-1), third->_leftButton);
}
