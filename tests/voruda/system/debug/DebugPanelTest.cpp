/*
 * Exercises the debugger's Window on a headless stage: sizing, layout, pointer dragging and
 * resizing, saved visibility, teardown, drawing and access by reflection. A window is built loose,
 * put on a stage and given one frame, after which it swaps its enterFrame listener for mouse
 * listeners; pointer moves then set its hover flags, and a press turns the flag in force into a
 * drag or a resize. Windows that are not closable share a static id counter and one saved list, so
 * tests that build several runs of windows must reset the counter and control the save between
 * them.
 */
#include "voruda/system/debug/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/net/SharedObject.h"
#include "platform/text/TextField.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/system/debug/DebuggerFixture.h"
#include "voruda/VorG.h"
#include "voruda/system/debug/GraphicInteractive.h"
#include "voruda/system/ui/VorSystemButton.h"
#include "voruda/util/VorSave.h"

using platform::geom::Rectangle;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using DebugWindow = voruda::system::debug::Window;

namespace {

// Debugger windows on the headless stage, with the pointer injected through it.
class DebugPanelTest : public testsupport::DebuggerFixture {
protected:
    // Builds a window titled "Panel" with no parent, so it does not yet react to the pointer. The
    // defaults give a resizable, unbounded window that is not closable and therefore takes an id
    // and a place in the saved list.
    Ref<DebugWindow> make(double width, double height, bool resizable = true,
                          std::optional<Rectangle> bounds = std::nullopt, bool closable = false,
                          Ref<platform::display::BitmapData> icon = nullptr) {
        // The constructor takes the icon second and closable last, while this helper puts the icon
        // at the end so that most callers can omit it.
        return runtime::make<DebugWindow>("Panel", icon, width, height, resizable, bounds, closable);
    }
    // Onto the stage (or the given parent) at (x, y); one frame lets it take the pointer.
    Ref<DebugWindow> show(const Ref<DebugWindow>& window, double x, double y,
                          Ref<platform::display::Sprite> parent = nullptr) {
        window->set_x(x);
        window->set_y(y);
        if (parent) parent->addChild(window);
        else stage()->addChild(window);
        // Without this frame the window would still be waiting on enterFrame and would miss the
        // pointer events a test injects next.
        frame(16);
        return window;
    }
    // Looks the list up afresh on each call, because the saved entry may be replaced by a new
    // list. It needs a bound save: once the save is destroyed its data is null.
    Ref<runtime::Array> settings() { return VorG::save->data->get("windowSettings").asArray(); }
};

// The limits apply in a fixed order: absolute value, then the 50 × 30 minimum, then the bounds.
// That is why bounds of 40 × 20 give 40 × 20 and not the minimum.
TEST_F(DebugPanelTest, SizesCountByTheirAbsoluteValueWithinTheLimits) {
    struct Case {
        const char* what;
        double width, height;
        std::optional<Rectangle> bounds;
        double resizeW, resizeH;  // 0: no resize
        // Expected whole-pixel size. Fractions are cut off, not rounded: a resize to -120.7 gives
        // 120, where rounding would give 121.
        int32_t w, h;
    };
    const std::vector<Case> cases = {
        {"negative width", -300, 100, std::nullopt, 0, 0, 300, 100},
        {"below the minimum", 200, 100, std::nullopt, 10, 10, 50, 30},
        {"resized to 0", 200, 100, std::nullopt, -0.0, 0.5, 50, 30},
        {"negative resize", 200, 100, std::nullopt, -120.7, -80.2, 120, 80},
        {"beyond the bounds", 100, 50, Rectangle(0, 0, 200, 100), 500, 500, 200, 100},
        {"no upper limit", 100, 50, std::nullopt, 1e6, 2e6, 1000000, 2000000},
        {"bounds below the minimum win", 100, 50, Rectangle(0, 0, 40, 20), 100, 100, 40, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = make(c.width, c.height, true, c.bounds);
        // One nonzero value is enough to resize, so the row with -0.0 and 0.5 does reach resize
        // and comes back as 50 × 30.
        if (c.resizeW != 0 || c.resizeH != 0) w->resize(c.resizeW, c.resizeH);
        EXPECT_EQ(w->_width, c.w);
        EXPECT_EQ(w->_height, c.h);
        // The flat parts follow by scale only.
        EXPECT_DOUBLE_EQ(w->_header->get_scaleX(), c.w);
        // The body is what remains under the 15-pixel title bar, so a height of 100 gives a scale
        // of 85 on a part one pixel high.
        EXPECT_DOUBLE_EQ(w->_background->get_scaleY(), c.h - 15);
        EXPECT_DOUBLE_EQ(w->_shadow->get_y(), c.h);
    }
    auto bounded = make(100, 50, true, Rectangle(0, 0, 200, 100));
    EXPECT_EQ(bounded->maxSize.x, 200);
    EXPECT_EQ(bounded->maxSize.y, 100);
    // Positions are held so that the whole window stays inside: x may go up to 200 - 100 = 100 and
    // y up to 100 - 50 = 50, and neither may go below 0.
    bounded->reposition(180, 10);
    EXPECT_DOUBLE_EQ(bounded->get_x(), 100);
    bounded->reposition(-30, 70);
    EXPECT_DOUBLE_EQ(bounded->get_x(), 0);
    EXPECT_DOUBLE_EQ(bounded->get_y(), 50);
    // Without bounds nothing moves it; new bounds neither move nor resize it.
    auto free = make(100, 50);
    // Close to the largest finite double, so the same clamping code can run without ever limiting
    // an unbounded window.
    EXPECT_EQ(free->maxSize.x, 1.79e308);
    free->reposition(-500, 9000);
    EXPECT_DOUBLE_EQ(free->get_x(), -500);
    // The window is both larger than these bounds and outside them, so any clamping done during
    // the call would show in the two checks below.
    free->updateBounds(Rectangle(0, 0, 60, 40));
    EXPECT_EQ(free->_width, 100);
    EXPECT_DOUBLE_EQ(free->get_x(), -500);
}

// Zero is the one constructor size that is not raised to the minimum: the parts keep their natural
// sizes, 1 pixel wide, and the handle stays at 0 instead of moving to 0 - 10.
TEST_F(DebugPanelTest, AWindowMadeZeroByZeroKeepsUnscaledPartsAndIsStillBounded) {
    auto w = make(0, 0, true, Rectangle(0, 0, 300, 200), true);
    EXPECT_EQ(w->_width, 0);
    EXPECT_DOUBLE_EQ(w->_header->get_width(), 1);
    EXPECT_DOUBLE_EQ(w->_header->get_height(), 15);
    EXPECT_DOUBLE_EQ(w->_background->get_width(), 1);
    EXPECT_DOUBLE_EQ(w->_background->get_y(), 15);
    EXPECT_DOUBLE_EQ(w->_shadow->get_height(), 2);
    EXPECT_DOUBLE_EQ(w->_handle->get_x(), 0);
    // With a width and height of 0 the limits are the bounds themselves, 300 - 0 and 200 - 0.
    w->reposition(500, 500);
    EXPECT_DOUBLE_EQ(w->get_x(), 300);
    EXPECT_DOUBLE_EQ(w->get_y(), 200);
    // An explicit resize to zero does go through the minimum, unlike the zero passed to the
    // constructor.
    w->resize(0, 0);
    EXPECT_EQ(w->_width, 50);
}

// Child order is drawing order, so the shadow lies at the back and the handle and close button
// stay in front of the bar, the title and the icon.
TEST_F(DebugPanelTest, PartsStandInTheirLayoutOrder) {
    auto icon = runtime::make<voruda::system::debug::GraphicInteractive>(0, 0);
    auto w = make(200, 100, true, std::nullopt, true, icon);
    ASSERT_EQ(w->get_numChildren(), 7);
    EXPECT_EQ(w->getChildAt(0), w->_shadow);
    EXPECT_EQ(w->getChildAt(1), w->_background);
    EXPECT_EQ(w->getChildAt(2), w->_header);
    EXPECT_EQ(w->getChildAt(3), w->_title);
    // The icon is passed in as bitmap data and wrapped in a Bitmap of the window's own, which no
    // field checked here holds; it is found by its child index.
    auto picture = runtime::cast<platform::display::Bitmap>(w->getChildAt(4));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->get_bitmapData(), icon);
    EXPECT_DOUBLE_EQ(picture->get_x(), 5);
    EXPECT_DOUBLE_EQ(picture->get_y(), 2);
    EXPECT_DOUBLE_EQ(picture->get_alpha(), 0.8);
    EXPECT_EQ(w->getChildAt(5), w->_handle);
    EXPECT_EQ(w->getChildAt(6), w->_closeButton);
    // The title after the 11-pixel icon; the handle 10 × 10 and the close button 8 × 8.
    EXPECT_DOUBLE_EQ(w->_title->get_x(), 18);
    EXPECT_DOUBLE_EQ(w->_title->get_y(), -1);
    EXPECT_EQ(w->_title->get_text(), "Panel");
    // The handle sits flush in the bottom right corner: 200 - 10 = 190 and 100 - 10 = 90.
    EXPECT_DOUBLE_EQ(w->_handle->get_x(), 190);
    EXPECT_DOUBLE_EQ(w->_handle->get_y(), 90);
    // The button keeps 3 pixels from the right edge: 200 - 8 - 3 = 189. After the resize to 300
    // below it stands at 289.
    EXPECT_DOUBLE_EQ(w->_closeButton->get_x(), 189);
    EXPECT_DOUBLE_EQ(w->_closeButton->get_y(), 3);
    EXPECT_DOUBLE_EQ(w->_closeButton->get_alpha(), 0.8);
    w->resize(300, 150);
    EXPECT_DOUBLE_EQ(w->_handle->get_x(), 290);
    EXPECT_DOUBLE_EQ(w->_handle->get_y(), 140);
    EXPECT_DOUBLE_EQ(w->_closeButton->get_x(), 289);
    // Without an icon the title starts at 2; neither handle nor button unless asked for.
    auto plain = make(200, 100, false);
    EXPECT_DOUBLE_EQ(plain->_title->get_x(), 2);
    EXPECT_EQ(plain->_handle, nullptr);
    EXPECT_EQ(plain->_closeButton, nullptr);
    // Shadow, background, header and title; the optional parts are not created at all, so code
    // that touches them must allow for null.
    EXPECT_EQ(plain->get_numChildren(), 4);
}

// A drag keeps the grabbed point under the pointer. The press at (150, 105) is 50 right of and 5
// below the window's corner, so a move to (170, 135) puts the corner at (120, 130).
TEST_F(DebugPanelTest, TheTitleBarDragsWithinTheBoundsUntilAnyRelease) {
    auto w = show(make(200, 100, true, Rectangle(0, 0, 600, 400)), 100, 100);
    // The move has to come before the press: it sets the hover flag that the press turns into a
    // drag.
    headless->mouseMove(150, 105);
    EXPECT_TRUE(w->_overHeader);
    headless->mouseDown(150, 105);
    EXPECT_TRUE(w->_dragging);
    headless->mouseMove(170, 135);
    EXPECT_DOUBLE_EQ(w->get_x(), 120);
    EXPECT_DOUBLE_EQ(w->get_y(), 130);
    // The pointer asks for (850, 895), but the window stops at 600 - 200 = 400 and 400 - 100 =
    // 300.
    headless->mouseMove(900, 900);  // clamped to the bounds
    EXPECT_DOUBLE_EQ(w->get_x(), 400);
    EXPECT_DOUBLE_EQ(w->get_y(), 300);
    headless->mouseMove(-200, -200);
    EXPECT_DOUBLE_EQ(w->get_x(), 0);
    EXPECT_DOUBLE_EQ(w->get_y(), 0);
    // The release must end the drag even when it does not land on the window, since a clamped
    // window can be left far behind by the pointer.
    headless->mouseUp(700, 500);  // far from the window
    EXPECT_FALSE(w->_dragging);
    headless->mouseMove(300, 300);
    EXPECT_DOUBLE_EQ(w->get_x(), 0);
    EXPECT_DOUBLE_EQ(w->get_y(), 0);
    // A press on the body is neither a drag nor a resize.
    headless->mouseMove(50, 50);
    EXPECT_FALSE(w->_overHeader);
    headless->mouseDown(50, 50);
    EXPECT_FALSE(w->_dragging);
    EXPECT_FALSE(w->_resizing);
}

// The pointer's distance to the right and bottom edges is taken at the press and added to each
// later position, so the window does not jump when the handle is grabbed off its corner.
TEST_F(DebugPanelTest, TheHandleResizesKeepingTheEdgesDistanceToThePointer) {
    auto w = show(make(200, 100), 100, 100);
    // 3 pixels left of the right edge, 5 above the bottom edge.
    headless->mouseMove(297, 195);
    EXPECT_TRUE(w->_overHandle);
    EXPECT_FALSE(w->_overHeader);
    headless->mouseDown(297, 195);
    EXPECT_TRUE(w->_resizing);
    // The pointer is now 207 right of the window's left edge; adding the 3 pixels kept from the
    // press gives a width of 210. The height stays 95 + 5 = 100.
    headless->mouseMove(307, 195);
    EXPECT_EQ(w->_width, 210);
    EXPECT_EQ(w->_height, 100);
    headless->mouseMove(307, 225);
    EXPECT_EQ(w->_height, 130);
    EXPECT_DOUBLE_EQ(w->_handle->get_x(), 200);
    // Left of the window the pointer counts as 0: the size falls to the minimum.
    headless->mouseMove(20, 20);
    // The width would be 0 + 3 and the height 0 + 5, so both are raised to the minimum.
    EXPECT_EQ(w->_width, 50);
    EXPECT_EQ(w->_height, 30);
    headless->mouseUp(20, 20);
    EXPECT_FALSE(w->_resizing);
    // Were the resize still running, the width would become 300 + 3 = 303.
    headless->mouseMove(400, 400);
    EXPECT_EQ(w->_width, 50);
}

// Pointer positions are taken relative to the window, and negative ones become 0 before the
// comparison. There is no such folding on the far sides, so 201 on a width of 200 is simply
// outside.
TEST_F(DebugPanelTest, HoverCountsPositionsLeftOfOrAboveTheWindowAsZero) {
    auto w = show(make(200, 100), 100, 100);
    struct Case {
        double x, y;
        bool header, handle;
    };
    const std::vector<Case> cases = {
        {150, 105, true, false},   // the title bar
        {50, 105, true, false},    // left of the bar: x counts as 0
        {150, 20, true, false},    // above the window: y counts as 0
        {20, 20, true, false},     // both
        {295, 195, false, true},   // the handle
        {150, 150, false, false},  // the body
        {301, 150, false, false},  // right of the window
        {150, 201, false, false},  // below it
    };
    // One window serves all rows, so each row also shows that flags set by the row before are
    // cleared when they no longer apply.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        headless->mouseMove(c.x, c.y);
        EXPECT_EQ(w->_overHeader, c.header);
        EXPECT_EQ(w->_overHandle, c.handle);
    }
    // A window that cannot be resized leaves the handle flag as it was.
    auto fixed = show(make(200, 100, false), 500, 100);
    // Set by hand because nothing sets it on this window. The move below is on the title bar,
    // where a resizable window would clear the flag.
    fixed->_overHandle = true;
    headless->mouseMove(550, 105);
    EXPECT_TRUE(fixed->_overHeader);
    EXPECT_TRUE(fixed->_overHandle);
}

// Visibility here is the parent's, not the window's own, so hiding a container must also stop the
// windows inside it from reacting.
TEST_F(DebugPanelTest, AHiddenParentClearsTheHoverAndHaltsADrag) {
    auto holder = runtime::make<platform::display::Sprite>();
    stage()->addChild(holder);
    auto w = show(make(200, 100), 100, 100, holder);
    headless->mouseMove(150, 105);
    ASSERT_TRUE(w->_overHeader);
    holder->set_visible(false);
    // The flag is brought up to date by pointer moves, so a move is needed after hiding before the
    // flag can be checked.
    headless->mouseMove(150, 106);
    EXPECT_FALSE(w->_overHeader);
    headless->mouseDown(150, 106);
    EXPECT_FALSE(w->_dragging);
    headless->mouseUp(150, 106);
    // A drag under way stops following the pointer while the parent is hidden.
    holder->set_visible(true);
    // The hover flag was cleared while the parent was hidden, so another move has to set it before
    // a press can start a drag.
    headless->mouseMove(150, 105);
    headless->mouseDown(150, 105);
    holder->set_visible(false);
    headless->mouseMove(250, 205);
    EXPECT_DOUBLE_EQ(w->get_x(), 100);
    holder->set_visible(true);
    // The drag was only paused: the offset of 50 from the press still holds, and the next move
    // puts the window at 250 - 50 = 200.
    headless->mouseMove(250, 205);
    EXPECT_DOUBLE_EQ(w->get_x(), 200);
}

// Each window that is not closable takes the next id and uses it as its index in the saved list. A
// first run fills that list with ten true values, so later ids start without an element.
TEST_F(DebugPanelTest, NonClosableWindowsRememberTheirVisibility) {
    ASSERT_FALSE(VorG::save->data->has("windowSettings"));
    std::vector<Ref<DebugWindow>> windows;
    for (int i = 0; i < 10; ++i) windows.push_back(make(100, 50));
    ASSERT_NE(settings(), nullptr);
    EXPECT_EQ(settings()->items, runtime::Values(10, Value(true)));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(windows[i]->_id, i);
        EXPECT_TRUE(windows[i]->get_visible());
    }
    // A closable window takes no id and leaves the list alone.
    auto closable = make(100, 50, true, std::nullopt, true);
    // This 0 equals the first window's id. Hiding the closable window must not write there; the
    // reload further down still finds element 0 true.
    EXPECT_EQ(closable->_id, 0);
    EXPECT_EQ(DebugWindow::WINDOW_AMOUNT, 10);
    closable->setVisible(false);
    EXPECT_EQ(settings()->length(), 10);
    // The eleventh finds no element: hidden; showing it extends the list.
    auto eleventh = make(100, 50);
    EXPECT_EQ(eleventh->_id, 10);
    EXPECT_FALSE(eleventh->get_visible());
    eleventh->setVisible(true);
    ASSERT_EQ(settings()->length(), 11);
    EXPECT_EQ(settings()->get(10), Value(true));
    windows[3]->setVisible(false);
    EXPECT_EQ(settings()->get(3), Value(false));

    // Flushed to the store: a new run reads it back.
    VorG::save->destroy();
    platform::net::SharedObject::reset();
    VorG::save = runtime::make<voruda::util::VorSave>();
    ASSERT_TRUE(VorG::save->bind("voruda"));
    // Restarts the ids at 0, as a new run would. Otherwise the windows below would carry on from
    // id 11 and look up the wrong elements.
    DebugWindow::reset();
    std::vector<bool> seen;
    for (int i = 0; i < 12; ++i) seen.push_back(make(100, 50)->get_visible());
    // Element 3 was saved as false and element 10 was added as true; id 11 has no element and is
    // hidden.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true, false, true, true, true, true, true, true, true, false}));
}

// Only a stored true shows a window. Values such as 1 or "true" are not converted, and a missing
// element does not fall back to the first-run default once an entry exists.
TEST_F(DebugPanelTest, AMissingShortOrForeignEntryReadsAsHidden) {
    struct Case {
        const char* what;
        Value entry;
        std::vector<bool> visible;  // ids 0, 1, 2
    };
    auto list = [](runtime::Values items) { return Value(runtime::Array::make(std::move(items))); };
    const std::vector<Case> cases = {
        {"short list", list({Value(true), Value(false)}), {true, false, false}},
        {"not booleans", list({Value(1), Value("true"), Value()}), {false, false, false}},
        {"not a list", Value("on"), {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs ids 0 to 2 again to match its expected values, and the entry must be in
        // place before the windows are built, since they read it while being constructed.
        DebugWindow::reset();
        VorG::save->data->set("windowSettings", c.entry);
        std::vector<bool> seen;
        std::vector<Ref<DebugWindow>> windows;
        for (int i = 0; i < 3; ++i) {
            windows.push_back(make(100, 50));
            seen.push_back(windows.back()->get_visible());
        }
        EXPECT_EQ(seen, c.visible);
        // Showing one writes its element, into a list made again when the entry was none.
        windows[2]->setVisible(true);
        ASSERT_NE(settings(), nullptr);
        EXPECT_EQ(settings()->get(2), Value(true));
    }
    // Without a bound store the windows read as a first run would, and write nothing.
    VorG::save->destroy();
    DebugWindow::reset();
    std::vector<bool> seen;
    for (int i = 0; i < 11; ++i) seen.push_back(make(100, 50)->get_visible());
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true, true, true, true, true, true, true, true, false}));
    // This window has id 11, so with a bound save it would extend the list; here the call has to
    // cope with null data and leave it null.
    make(100, 50)->setVisible(true);
    EXPECT_EQ(VorG::save->data, nullptr);
}

// The button shows the opposite of the window's visibility: it is toggled and dimmed to 0.3 while
// the window is hidden. Showing raises the window among its siblings, hiding leaves the order
// alone.
TEST_F(DebugPanelTest, SetVisibleRaisesTheWindowAndDrivesTheToggleButton) {
    auto a = show(make(100, 50), 10, 10);
    auto b = show(make(100, 50), 20, 20);
    a->toggleButton = runtime::make<voruda::system::ui::VorSystemButton>(nullptr, nullptr, true);
    ASSERT_EQ(stage()->getChildIndex(a) + 1, stage()->getChildIndex(b));
    a->setVisible(false);
    EXPECT_FALSE(a->get_visible());
    EXPECT_TRUE(a->toggleButton->toggled);
    EXPECT_DOUBLE_EQ(a->toggleButton->get_alpha(), 0.3);
    EXPECT_LT(stage()->getChildIndex(a), stage()->getChildIndex(b));  // hiding does not reorder
    a->toggleVisible();
    EXPECT_TRUE(a->get_visible());
    EXPECT_FALSE(a->toggleButton->toggled);
    EXPECT_GT(stage()->getChildIndex(a), stage()->getChildIndex(b));
    b->putOnTop();
    EXPECT_GT(stage()->getChildIndex(b), stage()->getChildIndex(a));
    // Without a parent there is nothing to raise.
    auto loose = make(100, 50);
    loose->putOnTop();
    loose->setVisible(true);
    EXPECT_EQ(loose->get_parent(), nullptr);
    // A press on the title bar raises it too.
    headless->mouseMove(30, 15);
    // The point is (20, 5) inside the first window, on its bar, and 5 pixels above the second. The
    // press therefore reaches the first window although the second is in front.
    headless->mouseDown(30, 15);
    EXPECT_GT(stage()->getChildIndex(a), stage()->getChildIndex(b));
}

// Destroying clears the window's parts and listeners but does not take it out of its parent; that
// is left to the caller. Later calls on it must tolerate the null parts.
TEST_F(DebugPanelTest, DestroyDropsThePartsAndTheListenersAndCloseIsTheSame) {
    // Destroyed before it reached a stage: it never starts listening.
    auto early = make(200, 100);
    early->destroy();
    EXPECT_FALSE(early->hasEventListener("enterFrame"));
    show(early, 0, 0);
    EXPECT_FALSE(early->hasEventListener("mouseDown"));
    headless->mouseMove(50, 5);
    EXPECT_FALSE(early->_overHeader);

    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "close button" : "destroy");
        auto w = show(make(200, 100, true, Rectangle(0, 0, 900, 500), true), 300, 300);
        auto toggle = runtime::make<voruda::system::ui::VorSystemButton>();
        w->toggleButton = toggle;
        EXPECT_TRUE(w->hasEventListener("mouseDown"));
        EXPECT_FALSE(w->hasEventListener("enterFrame"));
        // Held separately because the window drops its own reference, and the button's state is
        // checked afterwards.
        auto button = w->_closeButton;
        if (byButton) {
            // Window position plus button position plus half of its 8 pixels, which is the
            // button's centre.
            headless->click(300 + 189 + 4, 300 + 3 + 4);
        } else {
            w->close();
        }
        EXPECT_EQ(w->_shadow, nullptr);
        EXPECT_EQ(w->_header, nullptr);
        EXPECT_EQ(w->_title, nullptr);
        EXPECT_EQ(w->_handle, nullptr);
        EXPECT_EQ(w->_closeButton, nullptr);
        EXPECT_EQ(w->_bounds, std::nullopt);
        EXPECT_EQ(button->upHandler, nullptr);  // the button was destroyed
        EXPECT_FALSE(w->hasEventListener("mouseDown"));
        // It stays in its parent with its icon (none here) and its toggle button.
        EXPECT_EQ(w->get_parent(), stage());
        EXPECT_EQ(w->get_numChildren(), 1);  // the close button's sprite stays
        EXPECT_EQ(w->toggleButton, toggle);
        // The pointer no longer reaches it, and its operations still run.
        headless->mouseMove(350, 305);
        EXPECT_FALSE(w->_overHeader);
        w->resize(100, 100);
        w->setVisible(true);
        // On both routes this is a second teardown, which must do no harm.
        w->destroy();
        w->removeChildren();
        stage()->removeChild(w);
    }
}

// A resizable, closable window with an icon, drawn over a white stage.
TEST_F(DebugPanelTest, DrawsItsBodyBarTitleIconHandleButtonAndShadow) {
    stage()->set_color(0xFFFFFF);
    auto icon = runtime::make<voruda::system::debug::GraphicInteractive>(0, 0);
    // The probes below add the window's position, (40, 30), to a point in its own coordinates.
    show(make(220, 120, true, std::nullopt, true, icon), 40, 30);
    auto picture = headless->render();
    writePng(*picture, "debugger-window");
    struct Probe {
        const char* what;
        int32_t x, y;
        uint32_t expected;
    };
    // Expected colours come from blending over white. For the body, alpha 0xDD keeps about 87% of
    // 0x5F, or 82, and lets through 34 of the white: 116, which is 0x74. The tolerance of 2 allows
    // for rounding.
    const std::vector<Probe> probes = {
        {"body", 40 + 100, 30 + 60, 0xFF747474u},        // 0xDD5F5F5F over white
        {"title bar", 40 + 150, 30 + 7, 0xFF444444u},    // 0xBB000000 over white
        {"shadow", 40 + 100, 30 + 121, 0xFF000000u},     // two rows under the bottom edge
        {"below the shadow", 40 + 100, 30 + 122, 0xFFFFFFFFu},
        {"right of the window", 40 + 221, 30 + 60, 0xFFFFFFFFu},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(testsupport::pixelNear(picture->getPixel32(p.x, p.y), p.expected, 2))
            << p.what << ": " << testsupport::hexColor(picture->getPixel32(p.x, p.y));
    // The icon, the title, the handle and the close button are lighter than the bar or body.
    auto lightest = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        // Compares the lowest colour byte only. The upper limits are exclusive, and a region must
        // stay inside the window, as one white stage pixel would satisfy the check by itself.
        uint32_t best = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) best = std::max(best, picture->getPixel32(x, y) & 0xFFu);
        return best;
    };
    // The threshold lies above both the bar's 0x44 and the body's 0x74, so the background alone
    // cannot reach it. Each region is the part's own rectangle, here 11 × 11 from (5, 2).
    EXPECT_GT(lightest(40 + 5, 30 + 2, 40 + 16, 30 + 13), 0x90u) << "icon";
    EXPECT_GT(lightest(40 + 18, 30 + 1, 40 + 60, 30 + 14), 0x90u) << "title";
    EXPECT_GT(lightest(40 + 210, 30 + 110, 40 + 220, 30 + 120), 0x90u) << "handle";
    EXPECT_GT(lightest(40 + 209, 30 + 3, 40 + 217, 30 + 11), 0x90u) << "close button";
}

// A long title beside the same window titled "": the two pictures differ only where the title may
// stand, from its x to 2 pixels left of the right edge, or to the close button.
TEST_F(DebugPanelTest, ALongTitleIsCutInsideTheWindowAndBeforeTheCloseButton) {
    stage()->set_color(0x000000);
    struct Case {
        const char* what;
        bool closable;
        bool icon;
        // With a close button this is its left edge, 120 - 8 - 3 = 109; without one it is 120 - 2
        // = 118.
        double right;  // where the title must end, in the window's coordinates
    };
    const Case cases[] = {
        {"closable", true, false, 109},
        {"closable, with an icon", true, true, 109},
        {"not closable", false, false, 118},
    };
    const std::string title = "Tracker: player and every enemy of the level";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto icon = c.icon ? runtime::make<voruda::system::debug::GraphicInteractive>(0, 0) : nullptr;
        auto titled = show(runtime::make<DebugWindow>(title, icon, 120, 60, true, std::nullopt, c.closable), 40, 30);
        // Same x and options, 170 pixels lower, so pixels at equal offsets can be compared and
        // only the title can make them differ.
        auto blank = show(runtime::make<DebugWindow>("", icon, 120, 60, true, std::nullopt, c.closable), 40, 200);
        EXPECT_LE(titled->_title->get_x() + titled->_title->get_width(), c.right);
        auto picture = headless->render();
        writePng(*picture, std::string("debugger-window-long-title-") + (c.closable ? "closable" : "plain") +
                               (c.icon ? "-icon" : ""));
        int32_t inside = 0;
        int32_t outside = 0;
        int32_t rightmost = -1;
        // The scan reaches past the window on purpose, two rows above it and far beyond its right
        // edge at 120, to catch text that spills out.
        for (int32_t y = -2; y < 16; ++y)
            for (int32_t x = -10; x < 300; ++x) {
                if (picture->getPixel32(40 + x, 30 + y) == picture->getPixel32(40 + x, 200 + y)) continue;
                rightmost = std::max(rightmost, x);
                // The condition picks which counter is raised: differences from the title's x up
                // to the limit count as inside, the rest as outside.
                ++(x >= titled->_title->get_x() && x < c.right ? inside : outside);
            }
        EXPECT_EQ(outside, 0) << "the title's rightmost pixel at x " << rightmost;
        // Without this, a title that was never drawn would pass, since it would leave nothing
        // outside either.
        EXPECT_GT(inside, 100) << "the title's start is drawn";
        stage()->removeChild(titled);
        stage()->removeChild(blank);
    }
}

// Reflection has to see the same statics, constructor and methods as direct calls, for the window
// and for the two other classes, which must also cast to it.
TEST_F(DebugPanelTest, ReachableByName) {
    const Value cls(&DebugWindow::staticClassInfo());
    // Colours come back as signed 32-bit integers, so the expected value is cast; with its top bit
    // set it is negative.
    EXPECT_EQ(runtime::Reflect::field(cls, "BG_COLOR"), Value(int32_t(0xDD5F5F5Fu)));
    EXPECT_EQ(runtime::Reflect::field(cls, "HEADER_COLOR"), Value(int32_t(0xBB000000u)));
    EXPECT_EQ(runtime::Reflect::field(cls, "HEADER_ALPHA"), Value(0.8));
    EXPECT_EQ(runtime::Reflect::field(cls, "HEADER_HEIGHT"), Value(15));
    runtime::Reflect::setField(cls, "WINDOW_AMOUNT", Value(4));
    EXPECT_EQ(DebugWindow::WINDOW_AMOUNT, 4);
    for (const char* name :
         {"voruda.system.debug.Window", "voruda.system.debug.watch.Watch", "voruda.system.debug.watch.Tracker"}) {
        SCOPED_TRACE(name);
        // Only four arguments are given, so the rest take their defaults: resizable, no bounds,
        // not closable. The null stands for the icon, and the width of -120 counts as 120.
        auto w = runtime::cast<DebugWindow>(
            runtime::ClassRegistry::require(name).create({Value("By name"), Value(), Value(-120), Value(60)}));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->_width, 120);
        EXPECT_TRUE(w->_resizable);
        EXPECT_FALSE(w->_closable);
        runtime::Reflect::callMethod(Value(w), "resize", {Value(10), Value(10)});
        EXPECT_EQ(w->_width, 50);
        // The sixth argument is the bounds. A number there cannot be turned into a rectangle, so
        // creation must throw instead of ignoring it.
        const runtime::Values withBounds = {Value("x"), Value(), Value(1), Value(1), Value(true), Value(1)};
        EXPECT_THROW(runtime::ClassRegistry::require(name).create(withBounds), runtime::Error);
    }
}

}  // namespace
