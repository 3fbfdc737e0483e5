/*
 * Checks the tools window, the key and pointer flags, the cursors, the selection outlines,
 * clean-up, access by name and the rendered look. Input events record state and overlay->update()
 * is the turn on which that state ages, so the input tests send events, step update by hand and
 * read the flags in between. The overlay changes the shared VorG::mouse while a tool is active and
 * has to give it back when the window or the debugger is hidden. setActiveTool toggles, so each
 * test must know which tool is on before it calls it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsCommand.h"
#include "platform/display/GraphicsSegment.h"
#include "platform/display/GraphicsStroke.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/system/debug/interaction/InteractionFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/debug/interaction/tools/Eraser.h"
#include "voruda/system/debug/interaction/tools/GraphicMoverTool.h"
#include "voruda/system/debug/interaction/tools/Mover.h"
#include "voruda/system/debug/interaction/tools/Pointer.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/ui/VorSystemButton.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSpriteUtil.h"

using platform::display::BitmapData;
using runtime::Ref;
using voruda::VorG;
using voruda::system::debug::interaction::Interaction;
using voruda::system::debug::interaction::tools::Eraser;
using voruda::system::debug::interaction::tools::Mover;
using voruda::system::debug::interaction::tools::Pointer;
using voruda::system::debug::interaction::tools::Tool;

namespace {

class InteractionTest : public testsupport::InteractionFixture {
protected:
    Ref<Tool> tool(const runtime::ClassInfo& c) { return overlay->getTool(&c); }
    // Counts the cursor sprites by their own flag, whether or not the layer that holds them is
    // visible, so the layer has to be checked separately.
    int32_t visibleCursors() {
        int32_t n = 0;
        for (int32_t i = 0; i < overlay->_customCursor->get_numChildren(); ++i)
            n += overlay->_customCursor->getChildAt(i)->get_visible();
        return n;
    }
    // Gathers the rectangles of all segments in drawing order; strokes are kept per segment and
    // have to be read from there.
    static std::vector<platform::display::GraphicsCommand> rects(const platform::display::Graphics& g) {
        std::vector<platform::display::GraphicsCommand> out;
        for (const auto& s : g.segments())
            for (const auto& c : s.commands)
                if (c.op == platform::display::GraphicsCommand::Op::Rect) out.push_back(c);
        return out;
    }
};

TEST_F(InteractionTest, TheToolsWindowHoldsTwoButtons) {
    EXPECT_EQ(overlay->_title->get_text(), "Tools");
    EXPECT_EQ(overlay->_width, 55);
    EXPECT_EQ(overlay->_height, 35);
    EXPECT_EQ(overlay->get_x(), 2);
    EXPECT_EQ(overlay->get_y(), 100);
    ASSERT_EQ(overlay->_tools.size(), 3u);
    auto pointer = tool(Pointer::staticClassInfo());
    auto mover = tool(Mover::staticClassInfo());
    EXPECT_EQ(pointer->button->get_x(), 10);
    EXPECT_EQ(pointer->button->get_y(), 20);
    EXPECT_EQ(mover->button->get_x(), 30);
    EXPECT_EQ(tool(Eraser::staticClassInfo())->button, nullptr);
    EXPECT_DOUBLE_EQ(pointer->button->get_alpha(), 0.3) << "buttons start dimmed";
    EXPECT_EQ(tool(Tool::staticClassInfo()), pointer) << "the first tool of the class or a subclass";

    // A tool without a button leaves its slot empty.
    overlay->addTool(runtime::make<Eraser>());
    // Slots are 20 apart, starting at x = 10, and follow the tool's index. The two erasers take
    // indexes 2 and 3 without showing anything, so this mover, at index 4, lands at 10 + 4 * 20 =
    // 90.
    auto late = runtime::make<Mover>();
    overlay->addTool(late);
    EXPECT_EQ(late->button->get_x(), 90);
    EXPECT_EQ(overlay->_width, 100);
}

TEST_F(InteractionTest, KeyTurnsFollowTheUpdates) {
    // A key-down counts for the current turn alone. A key that is to be held across several
    // updates needs a new key-down before each of them, as a keyboard's auto-repeat would send.
    headless->keyDown(65);
    EXPECT_TRUE(overlay->keyPressed(65));
    overlay->update();
    EXPECT_FALSE(overlay->keyPressed(65)) << "pressed only until the next update";
    EXPECT_FALSE(overlay->keyPressed(66)) << "a key never seen";
    EXPECT_FALSE(overlay->keyJustPressed(66));

    // keyJustPressed answers to the release, one turn late. Read before each of four updates it
    // gives false, true, false, false, so a tool that asks inside update sees it on the second
    // update after the key-up.
    headless->keyUp(65);
    std::vector<bool> just;
    for (int i = 0; i < 4; ++i) {
        just.push_back(overlay->keyJustPressed(65));
        overlay->update();
    }
    // Each value is the one the tools see inside the update that follows.
    EXPECT_EQ(just, (std::vector<bool>{false, true, false, false}))
        << "the first update after the release, the second, later ones";

    // A key-down while the debugger is hidden counts at the first update after it is shown.
    VorG::debugger->set_visible(false);
    // Updates while hidden do not advance the turn, so the key-down of 67 still belongs to the
    // current turn when the debugger comes back, in spite of the update in between.
    overlay->update();
    overlay->update();
    headless->keyDown(67);
    overlay->update();
    VorG::debugger->set_visible(true);
    EXPECT_TRUE(overlay->keyPressed(67));
}

TEST_F(InteractionTest, PointerFlagsIgnoreEngineButtonsAndKeepTheLastEvent) {
    // The pointer tool's button: (2 + 10, 100 + 20) on the container, in stage pixels.
    auto button = tool(Pointer::staticClassInfo())->button;
    // The container is not scaled, so these are stage pixels and go to the headless mouse directly
    // rather than through moveTo. The extra 3 puts the point inside the button.
    double bx = overlay->get_x() + button->get_x() + 3;
    double by = overlay->get_y() + button->get_y() + 3;
    headless->mouseMove(bx, by);
    headless->mouseDown(bx, by);
    EXPECT_FALSE(overlay->pointerJustPressed);
    EXPECT_FALSE(overlay->pointerPressed);
    headless->mouseUp(bx, by);
    EXPECT_EQ(overlay->activeTool, tool(Pointer::staticClassInfo())) << "the button itself was clicked";
    EXPECT_FALSE(overlay->pointerJustReleased);

    // (200, 200) in game pixels is well clear of the tools window. With no update between the two
    // events, the release wipes the just-pressed flag; a test that needs a tool to see the press
    // must update before it releases.
    press(200, 200);
    release(200, 200);
    EXPECT_FALSE(overlay->pointerJustPressed) << "a press and a release: only the release is seen";
    EXPECT_TRUE(overlay->pointerJustReleased);
    EXPECT_FALSE(overlay->pointerPressed);
    overlay->update();
    EXPECT_FALSE(overlay->pointerJustReleased);
}

TEST_F(InteractionTest, NothingRunsWhileTheDebuggerOrTheWindowIsHidden) {
    for (bool hideDebugger : {true, false}) {
        SCOPED_TRACE(hideDebugger ? "debugger hidden" : "window hidden");
        if (hideDebugger) {
            VorG::debugger->set_visible(false);
        } else {
            overlay->set_visible(false);
        }
        // The turn counter shows whether update did its work: it stays put while either one is
        // hidden and goes up by exactly one on the first update after both are shown.
        int32_t turn = overlay->_turn;
        press(200, 200);
        overlay->update();
        EXPECT_EQ(overlay->_turn, turn);
        EXPECT_TRUE(overlay->pointerJustPressed) << "the handlers run, the flags stay";
        EXPECT_FALSE(overlay->isActive());
        release(200, 200);
        // Both are shown again whichever was hidden, so the second pass starts from the same state
        // as the first.
        VorG::debugger->set_visible(true);
        overlay->set_visible(true);
        overlay->update();
        EXPECT_EQ(overlay->_turn, turn + 1);
    }
}

TEST_F(InteractionTest, ActiveToolCursorAndButtons) {
    auto pointer = tool(Pointer::staticClassInfo());
    auto mover = tool(Mover::staticClassInfo());
    // Three tools but two cursors: the eraser registers none. The sprites keep the order of
    // registration, the pointer's at 0 and the mover's at 1.
    ASSERT_EQ(overlay->_customCursor->get_numChildren(), 2);
    EXPECT_EQ(overlay->_customCursor->getChildAt(0)->get_name(), "Pointer");

    overlay->setActiveTool(pointer);
    EXPECT_EQ(overlay->activeTool, pointer);
    EXPECT_FALSE(VorG::mouse->useSystemCursor);
    EXPECT_TRUE(overlay->_customCursor->get_visible());
    EXPECT_DOUBLE_EQ(pointer->button->get_alpha(), 1.0);
    EXPECT_TRUE(pointer->isActive());
    EXPECT_EQ(visibleCursors(), 1);
    EXPECT_TRUE(overlay->_customCursor->getChildAt(0)->get_visible());

    overlay->setActiveTool(mover);
    EXPECT_DOUBLE_EQ(pointer->button->get_alpha(), 0.3);
    EXPECT_TRUE(overlay->_customCursor->getChildAt(1)->get_visible());
    EXPECT_EQ(visibleCursors(), 1);

    // The mouse over the debugger: the system cursor, and nothing else touched.
    overlay->_debuggerInteraction = true;
    // Starting from false proves that it is the update that turns the system cursor on. The flag
    // for the mouse being over the debugger is set by hand here, and cleared before the next tool
    // change so that it cannot affect it.
    VorG::mouse->set_useSystemCursor(false);
    overlay->update();
    EXPECT_TRUE(VorG::mouse->useSystemCursor);
    overlay->_debuggerInteraction = false;

    overlay->setActiveTool(mover);
    EXPECT_EQ(overlay->activeTool, nullptr) << "the same tool again switches it off";
    EXPECT_TRUE(VorG::mouse->useSystemCursor);
    EXPECT_FALSE(overlay->_customCursor->get_visible());

    // No tool is active at this point, so the call switches the pointer on.
    overlay->setActiveTool(pointer);
    overlay->toggleVisible();
    EXPECT_FALSE(overlay->get_visible());
    EXPECT_EQ(overlay->activeTool, nullptr) << "hiding the window switches the tool off";
    overlay->toggleVisible();
}

TEST_F(InteractionTest, CursorRegistration) {
    overlay->registerCustomCursor("Null", nullptr);
    EXPECT_EQ(overlay->_customCursor->get_numChildren(), 2) << "a null image registers nothing";
    overlay->registerCustomCursor("Pointer", runtime::make<BitmapData>(4, 4));
    ASSERT_EQ(overlay->_customCursor->get_numChildren(), 3) << "a name twice: a second sprite";
    EXPECT_FALSE(overlay->_customCursor->getChildAt(2)->get_visible());
    // Cursors are matched by name, so the sprites at 0 and 2 both appear while the mover's at 1
    // stays hidden.
    overlay->setActiveTool(tool(Pointer::staticClassInfo()));
    EXPECT_EQ(visibleCursors(), 2) << "both sprites of the name";
    overlay->setToolsCursorVisibility(false);
    EXPECT_EQ(visibleCursors(), 0);
    EXPECT_FALSE(overlay->_customCursor->get_visible());
    // The layer is shown whenever the system cursor is turned off, so the two calls work on the
    // same pair of states from opposite ends.
    overlay->setSystemCursorVisibility(false);
    EXPECT_TRUE(overlay->_customCursor->get_visible());
    EXPECT_FALSE(VorG::mouse->useSystemCursor);
}

TEST_F(InteractionTest, ShowingAndHidingTheDebuggerSavesAndRestoresTheMouse) {
    struct Case {
        bool visible;
        bool system;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        // The mouse has to be set before the signal is sent, because the overlay saves what it
        // finds at that moment.
        VorG::mouse->set_visible(c.visible);
        VorG::mouse->set_useSystemCursor(c.system);
        VorG::debugger->set_visible(true);
        // The signal is dispatched by hand so that the overlay's listener is sure to run with the
        // new visibility.
        VorG::debugger->visibilityChanged->dispatch0();
        overlay->setActiveTool(tool(Pointer::staticClassInfo()));
        // Flipping the value shows that hiding really restores the saved one. For the first case,
        // true is saved, the mouse is set to false here, and true must come back.
        VorG::mouse->set_visible(!c.visible);
        VorG::debugger->set_visible(false);
        VorG::debugger->visibilityChanged->dispatch0();
        EXPECT_EQ(VorG::mouse->visible, c.visible);
        EXPECT_EQ(VorG::mouse->useSystemCursor, c.system);
        EXPECT_FALSE(overlay->_customCursor->get_visible());
        // Leaves no tool active, so that the next round's call switches the pointer on instead of
        // toggling it off.
        overlay->setActiveTool(nullptr);
    }
}

TEST_F(InteractionTest, HidingTheWindowGivesTheGameItsMouseBack) {
    struct Case {
        bool visible;
        bool system;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.visible ? "visible" : "hidden") + (c.system ? ", system cursor" : ""));
        VorG::mouse->set_visible(c.visible);
        VorG::mouse->set_useSystemCursor(c.system);
        // A second overlay is made inside the loop because the constructor takes the mouse state,
        // which must be the case's own. The fixture's overlay was made before any case was set.
        auto made = runtime::make<Interaction>(container);
        container->addChild(made);
        made->setActiveTool(made->getTool(&Pointer::staticClassInfo()));
        made->toggleVisible();
        EXPECT_FALSE(made->get_visible());
        EXPECT_EQ(VorG::mouse->visible, c.visible) << "as the overlay found it when made";
        EXPECT_EQ(VorG::mouse->useSystemCursor, c.system);

        // The game changes its mouse while the overlay is hidden; showing takes the new state.
        VorG::mouse->set_visible(!c.visible);
        // Showing saves the mouse state afresh. In the first case the constructor saved visible =
        // true, the game then set false, and the next hide must give back false, not the older
        // true.
        made->toggleVisible();
        made->setActiveTool(made->getTool(&Pointer::staticClassInfo()));
        made->toggleVisible();
        EXPECT_EQ(VorG::mouse->visible, !c.visible) << "as the overlay found it when shown";
        EXPECT_EQ(VorG::mouse->useSystemCursor, c.system);
        // TearDown knows just the fixture's overlay, so this one has to drop its listeners here.
        made->destroy();
    }
}

TEST_F(InteractionTest, SelectionOutlinesOnlyWhenBlitting) {
    auto onScreen = addSprite(10, 20);
    auto offScreen = addSprite(2000, 2000);
    auto noScroll = addSprite(50, 50);
    // An object without a scroll factor has no screen position to work out, so the outline pass
    // must skip it rather than read through the null.
    noScroll->scrollFactor = nullptr;
    for (auto& s : {onScreen, offScreen, noScroll}) overlay->selectedItems->add(s);

    voruda::util::VorSpriteUtil::reset();
    VorG::signals->postDraw->dispatch0();
    EXPECT_TRUE(rects(*voruda::util::VorSpriteUtil::flashGfx).empty()) << "the tile renderer: no outline";
    EXPECT_EQ(overlay->getDebugGraphics(), nullptr);

    VorG::renderBlit = true;
    // With the shared surface gone, the draw has to make its own before it can outline anything.
    voruda::util::VorSpriteUtil::flashGfx = nullptr;
    VorG::camera->scroll->set(4, 5);
    VorG::signals->postDraw->dispatch0();
    auto gfx = voruda::util::VorSpriteUtil::flashGfx;
    ASSERT_NE(gfx, nullptr) << "the surface is made when missing";
    auto drawn = rects(*gfx);
    ASSERT_EQ(drawn.size(), 1u);
    // World position minus camera scroll: 10 - 4 = 6 and 20 - 5 = 15, with the sprite's size of 10
    // by 10. The sprite at (2000, 2000) is off screen and gets no rectangle, which leaves one.
    EXPECT_EQ(drawn[0].v[0], 6);
    EXPECT_EQ(drawn[0].v[1], 15);
    EXPECT_EQ(drawn[0].v[2], 10);
    EXPECT_EQ(drawn[0].v[3], 10);
    ASSERT_FALSE(gfx->segments().front().strokes.empty());
    EXPECT_EQ(gfx->segments().front().strokes.back().color, 0xFF0000u);
    EXPECT_DOUBLE_EQ(gfx->segments().front().strokes.back().thickness, 1.5);

    VorG::signals->postDraw->dispatch0();
    EXPECT_EQ(rects(*gfx).size(), 1u) << "cleared before each draw";
}

TEST_F(InteractionTest, DestroyLeavesTheSelectedObjectsAndNoListener) {
    auto sprite = addSprite(10, 10);
    overlay->selectedItems->add(sprite);
    // Other parts of the engine may listen to this signal as well, so the test compares counts
    // instead of expecting an empty list.
    size_t postDrawBefore = VorG::signals->postDraw->handlers.size();
    overlay->destroy();
    EXPECT_TRUE(sprite->exists);
    EXPECT_NE(sprite->scrollFactor, nullptr) << "not destroyed";
    EXPECT_EQ(VorG::get_state()->indexOf(sprite), 0);
    EXPECT_EQ(VorG::signals->postDraw->handlers.size(), postDrawBefore - 1);
    EXPECT_TRUE(VorG::debugger->visibilityChanged->handlers.empty());
    // The engine's input managers listen to the stage too, so the overlay's listeners are seen
    // by what they would do.
    press(200, 200);
    EXPECT_FALSE(overlay->pointerJustPressed);
    EXPECT_FALSE(overlay->pointerPressed);
    EXPECT_FALSE(container->hasEventListener("mouseOver"));
    EXPECT_FALSE(container->hasEventListener("mouseOut"));
    EXPECT_EQ(container->get_numChildren(), 1) << "the cursor layer left, the window stays";
    EXPECT_EQ(overlay->_header, nullptr) << "the window's own parts went too";
    overlay->destroy();  // twice is harmless
    // Late input and a late update must pass without touching the parts that are gone. TearDown
    // then destroys the overlay once more.
    headless->keyDown(65);
    overlay->update();
}

TEST_F(InteractionTest, ReachableByName) {
    for (const char* name : {"voruda.system.debug.interaction.Interaction", "voruda.system.debug.interaction.tools.Tool",
                             "voruda.system.debug.interaction.tools.Pointer", "voruda.system.debug.interaction.tools.Mover",
                             "voruda.system.debug.interaction.tools.Eraser"})
        EXPECT_NE(runtime::ClassRegistry::find(name), nullptr) << name;
    // Class arguments by name are class values.
    for (const runtime::ClassInfo* c : {&Pointer::staticClassInfo(), &Mover::staticClassInfo(), &Eraser::staticClassInfo()})
        EXPECT_EQ(runtime::Reflect::callMethod(runtime::Value(overlay), "getTool", {runtime::Value(c)}).as<Tool>(),
                  overlay->getTool(c))
            << c->name();
    // A null class finds no tool and gives null, even though tools are present.
    EXPECT_TRUE(runtime::Reflect::callMethod(runtime::Value(overlay), "getTool", {runtime::Value()}).isNull());
    auto tool = runtime::make<Tool>();
    // setButton takes the class of the icon, not an instance: the button makes the bitmap itself,
    // which is why the icon's bitmap data is then of that class.
    runtime::Reflect::callMethod(runtime::Value(tool), "setButton",
                                 {runtime::Value(&voruda::system::debug::interaction::tools::GraphicMoverTool::staticClassInfo())});
    ASSERT_TRUE(tool->button);
    ASSERT_TRUE(tool->button->_icon);
    EXPECT_TRUE(runtime::cast<voruda::system::debug::interaction::tools::GraphicMoverTool>(
        tool->button->_icon->get_bitmapData()));
    EXPECT_TRUE(tool->button->toggled);
}

}  // namespace

namespace {

TEST_F(InteractionTest, DrawsTheToolsWindowWithOneActiveAndOneDimmedButton) {
    overlay->setActiveTool(overlay->getTool(&Pointer::staticClassInfo()));
    auto picture = headless->render();
    writePng(*picture, "interaction-tools");
    // Takes the highest value of the lowest colour byte in the 11 by 11 pixels from the given
    // corner, as a measure of how bright the icon's lightest pixel is.
    auto lightest = [&](int32_t x0, int32_t y0) {
        uint32_t best = 0;
        for (int32_t y = y0; y < y0 + 11; ++y)
            for (int32_t x = x0; x < x0 + 11; ++x) best = std::max(best, picture->getPixel32(x, y) & 0xFFu);
        return best;
    };
    // Corners are the window's position plus the button's: (12, 120) for the pointer and (32, 120)
    // for the mover. The active icon must exceed 192, and the dimmed one must lie above 96 yet
    // more than 48 below the active one.
    uint32_t active = lightest(2 + 10, 100 + 20);
    uint32_t dimmed = lightest(2 + 30, 100 + 20);
    EXPECT_GT(active, 0xC0u);
    EXPECT_LT(dimmed + 0x30u, active);
    EXPECT_GT(dimmed, 0x60u) << "the dimmed icon still shows over the body";
}

}  // namespace
