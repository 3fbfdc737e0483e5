/*
 * Checks how window mouse events become button states, positions, swipes and a drawn cursor. Some
 * effects of an event show at once and others only after a step, so the tests check on both sides
 * of a step. A step converts the pointer from stage pixels to game, screen and world coordinates,
 * moves the buttons on and turns a release it sees into a swipe. The game empties its swipe list
 * within the step, which is why the fixture copies it in a postUpdate handler. Cursor images,
 * focus, destroy() and replay are covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/ui/Mouse.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/input/VorSwipe.h"
#include "voruda/input/mouse/GraphicCursor.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/input/mouse/VorMouseButton.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/replay/MouseRecord.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorSignal0.h"

using platform::display::Stage;
using platform::ui::Mouse;
using runtime::Value;
using voruda::VorG;
using voruda::input::mouse::GraphicCursor;
using voruda::input::mouse::VorMouse;
using voruda::input::mouse::VorMouseButton;

namespace {

// One image asset, "cursor.png", 7 × 9.
class OneImageLibrary : public platform::assets::AssetLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType>) override {
        return id == "cursor.png";
    }
    // Builds a new bitmap on each call; an unknown id gives null.
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        if (id != "cursor.png") return nullptr;
        return runtime::make<platform::display::BitmapData>(7, 9, true, 0xFF0000FFu);
    }
};

// The mouse of a started 480 × 270 game on the 960 × 540 stage (scale 2). Each step keeps a
// copy of the swipes made in it, which the game empties at its end.
struct VorMouseTest : testsupport::GameFixture {
    // Resources are registered before start(), by the end of which the arrow cursor is already
    // loaded. The handler overwrites swipes in each step, so an empty list means that the last
    // step made none.
    void SetUp() override {
        GameFixture::SetUp();
        assets::registerEmbeddedResources();
        start();
        mouse = VorG::mouse;
        ASSERT_NE(mouse, nullptr);
        VorG::signals->postUpdate->add(runtime::Function::make([this](const runtime::Values&) {
            swipes = VorG::swipes;
            return Value();
        }));
    }
    void step() { frame(17); }

    runtime::Ref<VorMouse> mouse;
    std::vector<runtime::Ref<voruda::input::VorSwipe>> swipes;
};

}  // namespace

TEST_F(VorMouseTest, AClickThroughAnOffsetScaleModeAndAZoomedScrolledCamera) {
    // 1000 wide: scale 2, the game moved 20 window pixels right.
    headless->resize(1000, 540);
    // The game is 480 × 2 = 960 wide, so half of the 40 spare pixels lies to its left.
    ASSERT_EQ(VorG::scaleMode->offset->x, 20);
    auto camera = runtime::make<voruda::VorCamera>(0, 0, 480, 270, 1);
    VorG::cameras->reset(camera);
    camera->set_zoom(2);
    camera->scroll->set(10, -5);

    // World is screen plus scroll: 170 + 10 = 180, and 92.5 - 5 = 87.5 reads as 87. In the second
    // row the game's y is 0, so screen is (135 + 0) / 2 = 67.5 and world 62.5, read as 67 and 62.
    const struct {
        double stageX, stageY;
        int32_t globalX, globalY, screenX, screenY, worldX, worldY;
    } cases[] = {
        // global (100, 50); screen ((2 - 1) × 240 + 100) / 2 = 170, (135 + 50) / 2 = 92.5.
        {221, 101, 100, 50, 170, 92, 180, 87},
        // Left of the game: (9 - 20) / 2 = -5.5 truncates to -5; screen (240 - 5) / 2 = 117.5.
        {9, 0, -5, 0, 117, 67, 127, 62},
    };
    for (const auto& c : cases) {
        headless->mouseDown(c.stageX, c.stageY);
        step();
        EXPECT_EQ(mouse->_globalScreenX, c.globalX) << c.stageX;
        EXPECT_EQ(mouse->_globalScreenY, c.globalY) << c.stageX;
        EXPECT_EQ(mouse->screenX, c.screenX) << c.stageX;
        EXPECT_EQ(mouse->screenY, c.screenY) << c.stageX;
        EXPECT_EQ(mouse->x, c.worldX) << c.stageX;
        EXPECT_EQ(mouse->y, c.worldY) << c.stageX;
        EXPECT_TRUE(mouse->get_justPressed());
        // The press is placed in the step that first sees it.
        EXPECT_EQ(mouse->_leftButton->justPressedPosition->x, c.screenX);
        EXPECT_EQ(mouse->_leftButton->justPressedTimeInTicks, game->ticks);
        // The drawn cursor sits at the unscaled pointer in the game sprite.
        EXPECT_EQ(mouse->cursorContainer->get_x(), c.stageX - 20);
        headless->mouseUp(c.stageX, c.stageY);
        step();
        EXPECT_TRUE(mouse->get_justReleased());
        ASSERT_EQ(swipes.size(), 1u);
        // -1 is the left button's ID. One step separates press and release, hence the 17 ms.
        EXPECT_EQ(swipes[0]->ID, -1);
        EXPECT_EQ(static_cast<int32_t>(swipes[0]->endPosition->x), c.screenX);
        EXPECT_DOUBLE_EQ(swipes[0]->get_duration(), 0.017);
        EXPECT_TRUE(VorG::swipes.empty());
    }
}

// A press and release within one gap (a quick tap): the step sees the press, the next one the
// release, with the swipe of that press.
TEST_F(VorMouseTest, AQuickTapIsSeenPressedThenReleasedWithItsOwnSwipe) {
    headless->mouseMove(200, 100);
    headless->mouseDown(200, 100);
    headless->mouseUp(200, 100);
    step();
    EXPECT_TRUE(mouse->get_justPressed());
    EXPECT_FALSE(mouse->get_justReleased());
    EXPECT_TRUE(swipes.empty());
    const double pressedAt = mouse->_leftButton->justPressedTimeInTicks;
    step();
    EXPECT_FALSE(mouse->get_justPressed());
    EXPECT_TRUE(mouse->get_justReleased());
    ASSERT_EQ(swipes.size(), 1u);
    // The swipe starts at the button's press position: stage (200, 100) at scale 2 is (100, 50).
    EXPECT_EQ(swipes[0]->startPosition, mouse->_leftButton->justPressedPosition);
    EXPECT_EQ(swipes[0]->startPosition->x, 100);
    EXPECT_EQ(swipes[0]->startPosition->y, 50);
    EXPECT_EQ(swipes[0]->_startTimeInTicks, pressedAt);
    EXPECT_DOUBLE_EQ(swipes[0]->get_duration(), 17 / 1000.0);  // one step
    EXPECT_DOUBLE_EQ(swipes[0]->get_distance(), 0);
    step();
    EXPECT_FALSE(mouse->get_justReleased());
    EXPECT_TRUE(mouse->_leftButton->get_released());
    EXPECT_TRUE(swipes.empty());

    headless->mouseDown(40, 20);
    step();
    // A release and a new press in one gap: no step sees the release, the new press is placed.
    headless->mouseDown(80, 60);
    headless->mouseUp(80, 60);
    headless->mouseDown(80, 60);
    step();
    // The first press, at (20, 10) in game units, yields no swipe, because a release that no step
    // sees is lost. The swipe made later starts at (80, 60) / 2 = (40, 30), the second press.
    EXPECT_TRUE(swipes.empty());
    EXPECT_TRUE(mouse->get_justPressed());
    headless->mouseUp(80, 60);
    step();
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0]->startPosition->x, 40);
    EXPECT_EQ(swipes[0]->startPosition->y, 30);
}

// The last event replaces the delta instead of adding to it: 3 then -2 reads -2, not 1. The value
// is there as soon as the event arrives, lasts through the next step and is cleared by the one
// after.
TEST_F(VorMouseTest, WheelLastsOneStepWithTheLastDelta) {
    headless->wheel(10, 10, 3);
    headless->wheel(10, 10, -2);
    EXPECT_EQ(mouse->wheel, -2);
    step();
    EXPECT_EQ(mouse->wheel, -2);
    step();
    EXPECT_EQ(mouse->wheel, 0);
    mouse->enabled = false;
    headless->wheel(10, 10, 5);
    step();
    EXPECT_EQ(mouse->wheel, 0);
}

TEST_F(VorMouseTest, LeavingTheWindowReleasesMiddleAndRightOnly) {
    for (auto button :
         {Stage::MouseButton::Left, Stage::MouseButton::Middle, Stage::MouseButton::Right})
        headless->mouseDown(50, 50, button);
    step();
    EXPECT_TRUE(mouse->get_justPressedMiddle());
    EXPECT_TRUE(mouse->get_justPressedRight());
    step();
    // Leaving sends the middle and right buttons through a normal release, with a swipe for each,
    // while the left button goes on being held.
    headless->mouseLeave();
    step();
    EXPECT_TRUE(mouse->get_pressed());
    EXPECT_FALSE(mouse->get_justReleased());
    EXPECT_TRUE(mouse->get_justReleasedMiddle());
    EXPECT_TRUE(mouse->get_justReleasedRight());
    EXPECT_EQ(swipes.size(), 2u);
    EXPECT_EQ(runtime::Reflect::getProperty(Value(mouse), "pressedRight"), Value(false));
}

// The left button goes down before the mouse is disabled and its release is then ignored, so it
// settles from 2 to 1. Position does not depend on enabled: stage x 100 becomes screen x 50, while
// the cursor container takes the unscaled 100.
TEST_F(VorMouseTest, DisabledButtonsIgnoreEventsButSettleAndPositionsFollow) {
    headless->mouseDown(20, 20);
    mouse->enabled = false;
    headless->mouseDown(40, 40, Stage::MouseButton::Right);
    step();
    EXPECT_EQ(mouse->_leftButton->current, 2);
    EXPECT_FALSE(mouse->get_pressedRight());
    headless->mouseUp(20, 20);
    headless->mouseMove(100, 60);
    step();
    EXPECT_EQ(mouse->_leftButton->current, 1);
    EXPECT_EQ(mouse->screenX, 50);
    EXPECT_EQ(mouse->cursorContainer->get_x(), 100);
}

TEST_F(VorMouseTest, FocusShowsTheSystemCursorWhileAwayAndReleasesOnReturn) {
    // The game has started: the arrow is loaded and shown, the system cursor hidden.
    ASSERT_NE(mouse->_cursor, nullptr);
    EXPECT_TRUE(mouse->cursorContainer->get_visible());
    EXPECT_FALSE(Mouse::visible());
    headless->mouseDown(20, 20);
    step();
    headless->focus(false);
    EXPECT_TRUE(Mouse::visible());
    EXPECT_FALSE(mouse->cursorContainer->get_visible());
    headless->focus(true);
    // The return of focus sets the button straight to 0, without passing through -1, so the next
    // step reports neither a release nor a swipe. The keyboard differs: its held keys read just
    // released.
    EXPECT_EQ(mouse->_leftButton->current, 0);
    EXPECT_FALSE(Mouse::visible());
    EXPECT_TRUE(mouse->cursorContainer->get_visible());
    step();
    EXPECT_FALSE(mouse->get_justReleased());
    EXPECT_TRUE(swipes.empty());

    // Hidden before focus loss: hidden after focus gain.
    mouse->set_visible(false);
    headless->focus(false);
    headless->focus(true);
    EXPECT_FALSE(mouse->visible);
    EXPECT_FALSE(mouse->cursorContainer->get_visible());
    EXPECT_FALSE(Mouse::visible());

    // With the system cursor in use the drawn one stays hidden.
    mouse->set_useSystemCursor(true);
    mouse->set_visible(true);
    EXPECT_TRUE(Mouse::visible());
    EXPECT_FALSE(mouse->cursorContainer->get_visible());
    // Setting the property by reflection runs the setter, so the drawn cursor comes back at once.
    runtime::Reflect::setProperty(Value(mouse), "useSystemCursor", Value(false));
    EXPECT_FALSE(Mouse::visible());
    EXPECT_TRUE(mouse->cursorContainer->get_visible());
}

TEST_F(VorMouseTest, LoadTakesClassesBitmapsAndAssetIds) {
    auto square = runtime::make<platform::display::BitmapData>(5, 6, true, 0xFF00FF00u);
    auto library = runtime::make<OneImageLibrary>();
    platform::assets::Assets::initialize([library] { return library; });
    // Null and a value of an unsupported kind fall back to the 24 × 32 arrow. The plain bitmap
    // class and an unknown id still produce a cursor, but one without an image, which the checks
    // below count as size 0.
    const struct {
        const char* what;
        Value graphic;
        int32_t width, height;
    } cases[] = {
        {"null", Value(), 24, 32},
        {"the arrow's class", Value(&GraphicCursor::staticClassInfo()), 24, 32},
        {"a bitmap class", Value(&platform::display::Bitmap::staticClassInfo()), 0, 0},
        {"bitmap data", Value(square), 5, 6},
        {"an image asset", Value("cursor.png"), 7, 9},
        {"an unknown id", Value("no/such/image.png"), 0, 0},
        {"another kind", Value(12), 24, 32},
    };
    for (const auto& c : cases) {
        // The arguments are graphic, scale, x and y. Each load replaces the previous cursor, so
        // the container keeps a single child.
        mouse->load(c.graphic, 2, 3, 4);
        ASSERT_NE(mouse->_cursor, nullptr) << c.what;
        auto data = mouse->_cursor->get_bitmapData();
        EXPECT_EQ(data ? data->get_width() : 0, c.width) << c.what;
        EXPECT_EQ(data ? data->get_height() : 0, c.height) << c.what;
        EXPECT_EQ(mouse->_cursor->get_x(), 3);
        EXPECT_EQ(mouse->_cursor->get_scaleY(), 2);
        EXPECT_EQ(mouse->cursorContainer->get_numChildren(), 1) << c.what;
        EXPECT_EQ(mouse->cursorContainer->getChildAt(0), mouse->_cursor);
    }
    // The arrow's tip is its top-left pixel.
    mouse->load();
    auto arrow = mouse->_cursor->get_bitmapData();
    // The shift by 24 leaves the alpha byte. Column 23 is the last of the arrow's 24, and its top
    // pixel is fully transparent.
    EXPECT_GT(arrow->getPixel32(0, 0) >> 24, 0u);
    EXPECT_EQ(arrow->getPixel32(23, 0) >> 24, 0u);

    // Shown: unload goes back to the arrow; hidden: the image goes.
    mouse->load(Value(square));
    mouse->unload();
    EXPECT_EQ(mouse->_cursor->get_bitmapData()->get_width(), 24);
    mouse->set_visible(false);
    mouse->unload();
    EXPECT_EQ(mouse->_cursor, nullptr);
    EXPECT_EQ(mouse->cursorContainer->get_numChildren(), 0);
    // With nothing loaded, unload() changes nothing, and showing the mouse again loads a cursor
    // anew.
    mouse->unload();
    mouse->set_visible(true);
    EXPECT_EQ(mouse->cursorContainer->get_numChildren(), 1);
}

TEST_F(VorMouseTest, ButtonsByIdAndDestroyStopsListening) {
    EXPECT_EQ(VorMouseButton::getByID(-1), mouse->_leftButton);
    EXPECT_EQ(VorMouseButton::getByID(-2), mouse->_middleButton);
    EXPECT_EQ(VorMouseButton::getByID(-3), mouse->_rightButton);
    for (int32_t id : {0, 1, -4}) EXPECT_EQ(VorMouseButton::getByID(id), nullptr) << id;

    // Both objects are inspected after destroy(), so references are taken first. destroy() runs
    // twice because a repeated call must do no harm.
    auto left = mouse->_leftButton;
    auto container = mouse->cursorContainer;
    mouse->destroy();
    mouse->destroy();
    EXPECT_EQ(container->get_numChildren(), 0);
    EXPECT_EQ(left->justPressedPosition, nullptr);
    headless->mouseDown(10, 10);
    headless->wheel(10, 10, 4);
    EXPECT_EQ(left->current, 0);
    EXPECT_EQ(mouse->wheel, 0);
    // No expectations here: the calls pass by returning without a crash on a destroyed mouse.
    mouse->update();
    mouse->load();
    mouse->set_visible(true);
    mouse->onFocus();
}

TEST_F(VorMouseTest, RecordAndPlayback) {
    headless->mouseDown(100, 60);
    step();
    auto record = mouse->record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->x, 50);
    EXPECT_EQ(record->y, 30);
    // The record holds the button's raw state, 2 for just pressed. Nothing has changed by the
    // second call, which therefore returns null.
    EXPECT_EQ(record->button, 2);
    EXPECT_EQ(mouse->record(), nullptr);

    int32_t ups = 0;
    headless->stage()->addEventListener("mouseUp", [&](platform::events::Event&) { ++ups; });
    // Record positions are in game units and are used as they are: 30 stays 30, not 15. Button 0
    // differs from the current 2, so playback sends a mouseUp to the stage; the second playback
    // finds the same state and sends none.
    mouse->playback(runtime::make<voruda::system::replay::MouseRecord>(30, 40, 0, 1));
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(mouse->_leftButton->current, 0);
    EXPECT_EQ(mouse->_globalScreenX, 30);
    EXPECT_EQ(mouse->screenY, 40);
    EXPECT_EQ(mouse->wheel, 1);
    mouse->playback(runtime::make<voruda::system::replay::MouseRecord>(30, 40, 0, 0));
    EXPECT_EQ(ups, 1);
}
