/*
 * Exercises a camera and checks exact results by comparing its fields and the display objects it
 * drives. The first fixture starts a 480 × 270 game before each test and ends it afterwards, and
 * the second adds small one-colour graphics for drawing. Scroll tests place a target, run update
 * or updateFollow, and read back the scroll position. Drawing tests queue batches with drawPixels
 * and then inspect the draw stack or render to a bitmap. The game state, such as the scale mode,
 * the camera list and the world bounds, is global, so each test relies on the fixture to start it
 * afresh.
 */
#include <gtest/gtest.h>

#include "tests/support/CameraFixture.h"

#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsSegment.h"
#include "platform/display/Sprite.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/tile/VorDrawStack.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorSignal1.h"

using runtime::make;
using runtime::Ref;
using voruda::VorCamera;
using voruda::VorCameraFollowStyle;
using voruda::VorG;
using voruda::VorObject;

namespace {

// A 480 × 270 game at zoom 1, 60 steps per second, game scale S as given.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
    }
    void TearDown() override { testsupport::endCameraGame(); }
    // Writes straight into the shared scale mode, with no resize of the stage. The test that uses
    // it does so before building its camera, so the camera takes the new scale into account from
    // the start.
    static void setGameScale(double sx, double sy) { VorG::scaleMode->scale->set(sx, sy); }

    static Ref<runtime::Function> counter(int& calls) { return testsupport::countingCallback(calls); }
};

// Building one camera fires the resize signal twice, both times with the new camera as argument.
// The listener stays attached for the whole test, so later cameras and size changes land in the
// same vector.
TEST_F(CameraTest, ConstructionDefaultsAndResizeSignals) {
    std::vector<Ref<VorCamera>> resized;
    VorG::cameras->cameraResized->add(runtime::Function::make([&](const runtime::Values& args) {
        resized.push_back(std::dynamic_pointer_cast<VorCamera>(args.at(0).asObject()));
        return runtime::Value();
    }));
    auto camera = make<VorCamera>();
    EXPECT_EQ(camera->width, 480);
    EXPECT_EQ(camera->height, 270);
    EXPECT_EQ(camera->zoom, 1);
    EXPECT_EQ(camera->initialZoom, 1);
    EXPECT_EQ(camera->scroll->x, 0);
    EXPECT_EQ(camera->scroll->y, 0);
    EXPECT_EQ(camera->followLerp, 1);
    EXPECT_EQ(static_cast<uint32_t>(camera->color), 0xFFFFFFFFu);
    EXPECT_EQ(camera->alpha, 1);
    EXPECT_EQ(static_cast<uint32_t>(camera->bgColor), 0xFF000000u);
    ASSERT_EQ(resized.size(), 2u);
    EXPECT_EQ(resized[0], camera);
    EXPECT_EQ(resized[1], camera);

    // A size of zero or less falls back to the game size, and zoom 0 to the default zoom, so -5 ×
    // 0 at zoom 0 becomes 480 × 270 at zoom 1.
    auto sized = make<VorCamera>(0, 0, -5, 0, 0);
    EXPECT_EQ(sized->width, 480);
    EXPECT_EQ(sized->height, 270);
    EXPECT_EQ(sized->zoom, 1);

    // The camera built just above has signalled too, so the record is emptied before single
    // changes are counted.
    resized.clear();
    // Widths of 0 and -3 are refused, and 480 is the width already held. None of the three changes
    // the size, so none may signal.
    for (int32_t w : {0, -3, 480}) camera->set_width(w);
    EXPECT_EQ(camera->width, 480);
    EXPECT_TRUE(resized.empty());
    camera->set_height(100);
    EXPECT_EQ(camera->height, 100);
    EXPECT_EQ(resized.size(), 1u);
}

// The total scale is the zoom times the game scale, here 2 × 2 = 4. The container sprite is placed
// by its middle, while the canvas and the clipping rectangle inside it are shifted so that zooming
// keeps the centre of the view in place.
TEST_F(CameraTest, DisplayMappingFollowsZoomAndGameScale) {
    setGameScale(2, 2);
    auto camera = make<VorCamera>();
    EXPECT_EQ(camera->canvas->get_x(), 0);
    camera->set_zoom(2);
    EXPECT_EQ(camera->totalScaleX, 4);
    // The view takes 480 × 2 = 960 window pixels, and its content at zoom 2 takes 1920. Half of
    // the surplus 960 lies to the left, which gives -480.
    EXPECT_EQ(camera->canvas->get_x(), -480);
    EXPECT_EQ(camera->canvas->get_scaleX(), 4);
    // The clipping rectangle grows with the game scale but not with the zoom: 480 × 2 = 960 wide,
    // starting half of that to the left of the sprite's origin.
    EXPECT_EQ(camera->_scrollRect->get_scrollRect()->width, 960);
    EXPECT_EQ(camera->_scrollRect->get_x(), -480);
    EXPECT_EQ(camera->_flashOffset->x, 480);
    camera->setPosition(10, 5);
    // The position is multiplied by the game scale and then moved by half the view, so x is 20 +
    // 480 = 500 and y is 10 + 270 = 280.
    EXPECT_EQ(camera->flashSprite->get_x(), 10 * 2 + 480);
    EXPECT_EQ(camera->flashSprite->get_y(), 5 * 2 + 270);
    // Zero stands for the default zoom, and the setter returns the zoom that took effect, not the
    // argument.
    EXPECT_EQ(camera->set_zoom(0), 1);
}

TEST_F(CameraTest, AppearanceSetters) {
    auto camera = make<VorCamera>();
    // The camera's own alpha is clamped to 0..1, while the canvas receives the value as given. The
    // two may therefore differ, as 1 and 1.5 do here.
    camera->set_alpha(1.5);
    EXPECT_EQ(camera->alpha, 1);
    EXPECT_EQ(camera->canvas->get_alpha(), 1.5);
    camera->set_alpha(-1);
    EXPECT_EQ(camera->alpha, 0);
    camera->set_alpha(0.5);
    // The colour carries no alpha byte, yet the alpha multiplier must still be 0.5 afterwards:
    // tinting replaces the three colour multipliers and leaves the alpha set before it. Each
    // multiplier is its byte over 255, so 0x80 gives 128 / 255.
    camera->set_color(0xFF8000);
    auto ct = camera->canvas->get_transform().get_colorTransform();
    EXPECT_EQ(ct.redMultiplier, 1);
    EXPECT_EQ(ct.greenMultiplier, 128 / 255.0);
    EXPECT_EQ(ct.blueMultiplier, 0);
    EXPECT_EQ(ct.alphaMultiplier, 0.5);
    camera->set_angle(30);
    EXPECT_EQ(camera->flashSprite->get_rotation(), 30);
    camera->set_visible(false);
    EXPECT_FALSE(camera->flashSprite->get_visible());
    EXPECT_FALSE(camera->visible);
}

// The highest scroll is the upper bound minus the view width, 100 - 480 = -380 in the first two
// cases. That lies below the lower bound of 0, and the upper bound wins whatever the start. At
// zoom 2 just 240 of the 480 pixels show, leaving a hidden margin of (480 - 240) / 2 = 120 on each
// side, so bounds 0..480 allow a scroll from -120 to 120.
TEST_F(CameraTest, ScrollBoundsWidenWithZoomAndTheUpperBoundWins) {
    auto camera = make<VorCamera>();
    struct Case {
        double zoom, minX, maxX, start, expected;
    };
    for (const Case& c : std::vector<Case>{
             {1, 0, 100, 50, -380},
             {1, 0, 100, -1000, -380},
             {2, 0, 480, -500, -120},
             {2, 0, 480, 500, 120},
             {2, 0, 480, 30, 30},
         }) {
        camera->set_zoom(c.zoom);
        camera->scroll->set(c.start, 0);
        // Setting the bounds clamps the scroll at once. The start must therefore be written first,
        // and no separate updateScroll call is needed.
        camera->setScrollBounds(c.minX, c.maxX, std::nullopt, std::nullopt);
        EXPECT_EQ(camera->scroll->x, c.expected) << c.zoom << " " << c.start;
    }
    // An absent bound leaves its side open, so even a far-off scroll passes through updateScroll
    // unchanged.
    camera->setScrollBounds(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    camera->scroll->set(-9999, 9999);
    camera->updateScroll();
    EXPECT_EQ(camera->scroll->x, -9999);

    camera->set_zoom(1);
    // The last argument also copies the rectangle to the world bounds. The scroll still holds
    // -9999 and 9999 from above, so this one call clamps x up to 0 and y down to 540 - 270 = 270.
    camera->setScrollBoundsRect(0, 0, 960, 540, true);
    EXPECT_EQ(VorG::worldBounds->width, 960);
    EXPECT_EQ(VorG::worldBounds->height, 540);
    EXPECT_EQ(*camera->maxScrollY, 540);
    EXPECT_EQ(camera->scroll->x, 0);
    EXPECT_EQ(camera->scroll->y, 270);
}

// The expected boxes are in view coordinates and centred across the view: the 60 wide one starts
// at (480 - 60) / 2 = 210. LOCKON takes the target's own size, and its y of 111 is 8 above the
// centred (270 - 32) / 2 = 119. PLATFORMER also sits higher than centred, at 67.5 instead of 90.
// Both TOPDOWN boxes are square and centred on both axes.
TEST_F(CameraTest, DeadzonePerFollowStyle) {
    auto camera = make<VorCamera>();
    auto target = make<VorObject>(0, 0, 16, 32);
    struct Case {
        VorCameraFollowStyle style;
        double x, y, w, h;
    };
    for (const Case& c : std::vector<Case>{
             {VorCameraFollowStyle::LOCKON, 232, 111, 16, 32},
             {VorCameraFollowStyle::PLATFORMER, 210, 67.5, 60, 90},
             {VorCameraFollowStyle::TOPDOWN, 180, 75, 120, 120},
             {VorCameraFollowStyle::TOPDOWN_TIGHT, 210, 105, 60, 60},
             {VorCameraFollowStyle::SCREEN_BY_SCREEN, 0, 0, 480, 270},
         }) {
        camera->follow(target, c.style);
        ASSERT_TRUE(camera->deadzone);
        EXPECT_EQ(camera->deadzone->x, c.x);
        EXPECT_EQ(camera->deadzone->y, c.y);
        EXPECT_EQ(camera->deadzone->width, c.w);
        EXPECT_EQ(camera->deadzone->height, c.h);
    }
    // This style removes the deadzone left by the loop, whereas LOCKON with no target still
    // creates one, of zero width. Code that reads the deadzone must cope with both.
    camera->follow(target, VorCameraFollowStyle::NO_DEAD_ZONE);
    EXPECT_FALSE(camera->deadzone);
    camera->follow(nullptr, VorCameraFollowStyle::LOCKON);
    EXPECT_EQ(camera->deadzone->width, 0);

    // The lerp is clamped to 0..1, and the setter returns the clamped value.
    EXPECT_EQ(camera->set_followLerp(5), 1);
    EXPECT_EQ(camera->set_followLerp(-1), 0);
}

TEST_F(CameraTest, FollowEasesPerStepAndSnaps) {
    auto camera = make<VorCamera>();
    auto target = make<VorObject>(0, 0, 10, 10);
    // No deadzone: centred on the target's midpoint at once.
    camera->follow(target, VorCameraFollowStyle::NO_DEAD_ZONE);
    target->set_x(1000);
    camera->update(1 / 60.0);
    EXPECT_EQ(camera->scroll->x, 1005 - 240);

    // TOPDOWN_TIGHT deadzone x 210..270: a target at 1000 wants scroll x 1000 + 10 − 270 = 740.
    camera->scroll->set(0, 0);
    // The eased position and the position it heads for are separate points. Both still hold values
    // from the first part, so both go back to zero or the 10% steps below would not start from 0.
    camera->_scrollTarget->set(0, 0);
    target->set_y(0);
    camera->follow(target, VorCameraFollowStyle::TOPDOWN_TIGHT, 0.1);
    camera->update(1 / 60.0);
    // One step covers a tenth of the remaining distance, 740 × 0.1 = 74. The next covers a tenth
    // of the 666 left and reaches 140.6.
    EXPECT_DOUBLE_EQ(camera->scroll->x, 74);
    camera->update(1 / 60.0);
    EXPECT_DOUBLE_EQ(camera->scroll->x, 74 + (740 - 74) * 0.1);
    camera->snapToTarget();
    EXPECT_EQ(camera->scroll->x, 740);

    // With a lerp of 0 the scroll stands still however far the target moves.
    camera->set_followLerp(0);
    target->set_x(5000);
    camera->update(1 / 60.0);
    EXPECT_EQ(camera->scroll->x, 740);
}

// The target at x 500 is past the right edge at 480, so the view moves by its full width. At the
// default lerp of 1 a single update gets there.
TEST_F(CameraTest, ScreenByScreenMovesOneViewPerCrossing) {
    auto camera = make<VorCamera>();
    auto target = make<VorObject>(500, 10, 10, 10);
    camera->follow(target, VorCameraFollowStyle::SCREEN_BY_SCREEN);
    camera->update(1 / 60.0);
    EXPECT_EQ(camera->scroll->x, 480);

    // A small lerp eases towards one view over; the scroll target never runs further.
    auto slow = make<VorCamera>();
    slow->follow(target, VorCameraFollowStyle::SCREEN_BY_SCREEN, 0.1);
    for (int i = 0; i < 30; ++i) slow->update(1 / 60.0);
    EXPECT_EQ(slow->_scrollTarget->x, 480);
    // Each step leaves 0.9 of the remaining distance, so after 30 steps about 20 of the 480 pixels
    // are still to go.
    EXPECT_NEAR(slow->scroll->x, 480 * (1 - std::pow(0.9, 30)), 1e-9);
}

// The lead is the target's movement since the previous step times followLead, per axis. From 200
// to 210 with factor 2 gives 20, and from 100 to 104 with factor 0.5 gives 2, hence the lead / 10
// expected for y. A plain object gets 0 on both.
TEST_F(CameraTest, OnlyASpriteTargetLeadsByItsMovementPerStep) {
    // TOPDOWN on 480 × 270: deadzone (180, 75, 120, 120); both targets start well inside it.
    auto sprite = make<voruda::VorSprite>(200, 100);
    auto object = make<VorObject>(200, 100, 10, 10);
    struct Case {
        Ref<VorObject> target;
        double lead;
    } cases[] = {{sprite, 20}, {object, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead);
        auto camera = make<VorCamera>();
        camera->followLead->set(2, 0.5);
        c.target->x = 150;  // a move before follow is no lead
        camera->follow(c.target, VorCameraFollowStyle::TOPDOWN);
        c.target->x = 200;
        // The first step after follow just takes the starting position. The jump from 150 to 200
        // made before it adds no lead, and later movement is measured from 200.
        camera->updateFollow();
        EXPECT_EQ(camera->scroll->x, 0);
        c.target->x = 210;
        c.target->y = 104;
        camera->updateFollow();
        EXPECT_EQ(camera->scroll->x, c.lead);
        EXPECT_EQ(camera->scroll->y, c.lead / 10);
        // Standing still leads no further; the lead already taken stays while in the deadzone.
        camera->updateFollow();
        // With the scroll at 20 the sprite appears at 210 - 20 = 190, still to the right of the
        // deadzone's edge at 180, so nothing pulls the view back.
        EXPECT_EQ(camera->scroll->x, c.lead);
    }
}

// The target is taken over even when the source has none, which drops the camera's own. A missing
// deadzone is not: the camera keeps its box of width 120.
TEST_F(CameraTest, CopyFromTakesBoundsTargetAndDeadzone) {
    auto source = make<VorCamera>();
    auto camera = make<VorCamera>();
    camera->follow(make<VorObject>(0, 0, 4, 4), VorCameraFollowStyle::TOPDOWN);
    source->setScrollBounds(0, 1000, std::nullopt, std::nullopt);
    camera->copyFrom(source);
    EXPECT_FALSE(camera->target);
    EXPECT_EQ(camera->deadzone->width, 120);
    EXPECT_EQ(*camera->maxScrollX, 1000);

    source->follow(make<VorObject>(0, 0, 4, 4), VorCameraFollowStyle::PLATFORMER);
    camera->copyFrom(source);
    EXPECT_EQ(camera->target, source->target);
    EXPECT_EQ(camera->deadzone->width, 60);
    // The deadzone is copied into a separate rectangle, so a later change to one camera's box does
    // not reach the other.
    EXPECT_NE(camera->deadzone, source->deadzone);
    // A null source is accepted, and the call still returns the camera itself.
    EXPECT_EQ(camera->copyFrom(nullptr), camera.get());
}

TEST_F(CameraTest, ReachedByNameWithSettersBoundsStyleAndTheCameraList) {
    using runtime::Reflect;
    using runtime::Value;
    Value camera(VorCamera::staticClassInfo().create({Value(0), Value(0), Value(100), Value(50)}));
    // This is a plain reference into the object that the value above keeps alive, so that value
    // must stay in scope for as long as it is used.
    auto& typed = *camera.as<VorCamera>();
    EXPECT_EQ(typed.zoom, 1);  // an absent zoom is the default zoom

    // setProperty goes through the setter, which is why the total scale follows. setField further
    // down writes the member directly, and a null value there empties the optional bound.
    Reflect::setProperty(camera, "zoom", Value(2));
    EXPECT_EQ(typed.totalScaleX, 2);
    Reflect::callMethod(camera, "setScrollBounds", {Value(0), Value(100), Value(), Value()});
    EXPECT_EQ(Reflect::field(camera, "minScrollX"), Value(0));
    EXPECT_TRUE(Reflect::field(camera, "minScrollY").isNull());
    Reflect::setField(camera, "maxScrollX", Value());
    EXPECT_FALSE(typed.maxScrollX);

    // The follow style may be given by its name as a string, and it arrives as the enum value.
    Reflect::callMethod(camera, "follow",
                        {Value(make<VorObject>(0, 0, 4, 4)), Value(std::string("TOPDOWN_TIGHT")), Value(0.5)});
    EXPECT_EQ(typed.style, VorCameraFollowStyle::TOPDOWN_TIGHT);
    EXPECT_EQ(typed.followLerp, 0.5);
    EXPECT_EQ(Reflect::field(camera, "style"), runtime::toValue(VorCameraFollowStyle::TOPDOWN_TIGHT));
    EXPECT_EQ(Reflect::callMethod(camera, "copyFrom", {Value()}), camera);

    // The default camera list by name holds the front end's cameras.
    VorG::cameras->reset(camera.as<VorCamera>());
    const Value byName = Reflect::field(Value(&VorCamera::staticClassInfo()), "defaultCameras");
    ASSERT_TRUE(byName.asArray());
    ASSERT_EQ(byName.asArray()->items.size(), 1u);
    EXPECT_EQ(byName.asArray()->items[0], camera);
    EXPECT_EQ(Reflect::field(Value(VorG::cameras), "list").asArray()->items, byName.asArray()->items);
    // The call goes to the front end, not to the camera, and must reach the camera through the
    // list.
    Reflect::callMethod(Value(VorG::cameras), "shake", {Value(0.1), Value(1)});
    EXPECT_EQ(typed._fxShakeDuration, 1);

    // An object's cameras: the defaults until it is given its own list; null goes back.
    Value object(make<VorObject>(0, 0, 4, 4));
    EXPECT_EQ(Reflect::getProperty(object, "cameras").asArray()->items, byName.asArray()->items);
    Value other(make<VorCamera>(0, 0, 10, 10));
    Reflect::setProperty(object, "cameras", runtime::toValue(std::vector<Ref<VorCamera>>{other.as<VorCamera>()}));
    EXPECT_EQ(object.as<VorObject>()->get_camera(), other.as<VorCamera>());
    Reflect::setProperty(object, "cameras", Value());
    EXPECT_EQ(object.as<VorObject>()->get_camera(), camera.as<VorCamera>());
}

class CameraDrawTest : public CameraTest {
protected:
    // All graphics share one key, so the key cannot be what separates two batches in these tests.
    static Ref<voruda::graphics::VorGraphic> graphicOf(int w, int h, uint32_t argb) {
        return make<voruda::graphics::VorGraphic>(std::string("test"),
                                                  make<platform::display::BitmapData>(w, h, true, argb));
    }
    // The frame is given the full size of the bitmap, so drawing it covers every pixel of the
    // graphic.
    static Ref<voruda::graphics::frames::VorFrame> frameOf(const Ref<voruda::graphics::VorGraphic>& graphic) {
        auto frame = make<voruda::graphics::frames::VorFrame>(graphic);
        auto bitmap = graphic->get_bitmap();
        frame->set_frame(voruda::math::VorRect::get(0, 0, bitmap->get_width(), bitmap->get_height()));
        return frame;
    }
};

// Drawing a, a, b, a gives three batches: a with a, then b, then a again. The last one may not
// join the first, since that would draw it beneath b.
TEST_F(CameraDrawTest, OnlyTheCurrentBatchIsReusedAndClearingRecyclesOldestFirst) {
    auto camera = make<VorCamera>();
    // Frames hold their graphic weakly.
    auto graphicA = graphicOf(2, 2, 0xFFFF0000u);
    auto graphicB = graphicOf(2, 2, 0xFF00FF00u);
    auto a = frameOf(graphicA);
    auto b = frameOf(graphicB);
    voruda::math::VorMatrix m;
    for (const auto& frame : {a, a, b, a}) camera->drawPixels(frame, m);
    // Holding references keeps the items alive, so the address comparisons after the clear cannot
    // match a new item that happens to reuse freed memory.
    std::vector<Ref<voruda::graphics::tile::VorDrawBaseItem>> items;
    for (auto item = camera->get__headOfDrawStack(); item; item = item->next) items.push_back(item);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(camera->get__currentDrawItem(), items[2]);

    camera->clearDrawStack();
    EXPECT_FALSE(camera->get__headOfDrawStack());
    EXPECT_FALSE(camera->get__currentDrawItem());
    EXPECT_EQ(voruda::graphics::tile::VorDrawStack::_storageTilesHead, items[0]);
    // The oldest item held quads of the other graphic before, yet it is handed out again for this
    // one. Recycling does not depend on the graphic.
    camera->drawPixels(b, m);
    EXPECT_EQ(camera->get__headOfDrawStack(), items[0]);
}

// A fill with alpha 0 adds no segment at all. Otherwise the rectangle reaches one pixel past each
// edge, from -1 to 481 across, so it measures 480 + 2 by 270 + 2.
TEST_F(CameraDrawTest, FillSkipsZeroAlphaAndCoversOnePixelMore) {
    auto camera = make<VorCamera>();
    auto& graphics = *camera->canvas->get_graphics();
    camera->fill(0xFF0000, true, 0);
    EXPECT_TRUE(graphics.segments().empty());
    camera->fill(0xFF0000, true, 0.5);
    auto bounds = graphics.bounds();
    EXPECT_EQ(bounds.x, -1);
    EXPECT_EQ(bounds.y, -1);
    EXPECT_EQ(bounds.width, 482);
    EXPECT_EQ(bounds.height, 272);
}

// A camera kept past its destroy (as the front end's reset does at every state switch): every
// operation stays callable, and the camera takes no new target. The object lists the camera
// among its own, so a target taken again would hold a cycle that LeakSanitizer reports.
TEST_F(CameraDrawTest, EveryOperationOfADestroyedCameraIsHarmless) {
    using Op = std::function<void(VorCamera&, const Ref<VorObject>&)>;
    auto point = [] { return voruda::math::VorPoint::get(5, 5); };
    auto graphic = graphicOf(2, 2, 0xFFFF0000u);
    auto frame = frameOf(graphic);
    const std::vector<double> vertices{0, 0, 2, 0, 0, 2};
    const std::vector<int32_t> indices{0, 1, 2};
    const std::vector<double> uvt{0, 0, 1, 0, 0, 1};
    const std::vector<std::pair<const char*, Op>> ops = {
        {"update", [](VorCamera& c, auto&) { c.update(1.0 / 60); }},
        {"updateScroll", [](VorCamera& c, auto&) { c.updateScroll(); }},
        {"setScrollBounds", [](VorCamera& c, auto&) { c.setScrollBounds(0, 100, 0, 100); }},
        {"setScrollBoundsRect", [](VorCamera& c, auto&) { c.setScrollBoundsRect(0, 0, 100, 100); }},
        {"focusOn", [&](VorCamera& c, auto&) { c.focusOn(point()); }},
        {"follow", [](VorCamera& c, auto& o) { c.follow(o); }},
        {"follow without deadzone", [](VorCamera& c, auto& o) { c.follow(o, VorCameraFollowStyle::NO_DEAD_ZONE); }},
        {"target set by hand",
         [](VorCamera& c, auto& o) {
             // Assigning the member goes around follow, which would refuse the target, so these
             // two methods do meet one on a destroyed camera. It is cleared again because the
             // check after the operation expects none.
             c.target = o;
             c.updateFollow();
             c.snapToTarget();
             c.target = nullptr;
         }},
        {"copyFrom",
         [](VorCamera& c, auto& o) {
             auto source = make<VorCamera>();
             // The source is live and has a target, so the copy would bring one in if the
             // destroyed camera accepted it.
             source->follow(o);
             c.copyFrom(source);
             source->destroy();
         }},
        {"size, zoom and position",
         [](VorCamera& c, auto&) {
             c.setSize(100, 50);
             c.set_zoom(2);
             c.setPosition(3, 4);
             c.onResize();
             c.setScale(2, 2);
         }},
        {"appearance",
         [](VorCamera& c, auto&) {
             c.set_alpha(0.5);
             c.set_angle(10);
             c.set_color(0xFF00FF);
             c.set_visible(false);
             c.set_antialiasing(true);
         }},
        {"effects",
         [](VorCamera& c, auto&) {
             c.flash();
             c.fade();
             c.shake();
             // Advances the three effects just started, so that drawFX runs with them under way.
             c.update(0.1);
             c.drawFX();
             c.stopFX();
         }},
        {"drawing",
         [&](VorCamera& c, auto&) {
             voruda::math::VorMatrix m;
             c.drawPixels(frame, m);
             c.copyPixels(frame, platform::geom::Point(1, 1));
             c.drawTriangles(graphic, vertices, indices, uvt);
             c.fill(0xFF0000);
             c.render();
             c.clearDrawStack();
         }},
        {"destroy again", [](VorCamera& c, auto&) { c.destroy(); }},
    };
    // Each operation gets a new camera and object, so none depends on what an earlier one left
    // behind. The extra update afterwards shows that the operation left a state that can still be
    // stepped.
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        auto camera = make<VorCamera>();
        auto object = make<VorObject>(10, 10, 4, 4);
        object->set_camera(camera);
        camera->destroy();
        op(*camera, object);
        camera->update(1.0 / 60);
        EXPECT_FALSE(camera->target);
    }
}

// The camera's display tree drawn into a bitmap: background, one quad through a zoomed canvas.
TEST_F(CameraDrawTest, RendersAQuadBatchThroughTheZoomedCanvas) {
    // The game size is reduced to match the small camera, which keeps every expected pixel easy to
    // work out by hand.
    VorG::width = 40;
    VorG::height = 20;
    auto camera = make<VorCamera>(0, 0, 40, 20, 1);
    camera->bgColor = static_cast<int32_t>(0xFF0000FFu);
    VorG::cameras->add(camera);
    camera->set_zoom(2);
    auto graphic = graphicOf(4, 4, 0xFFFF0000u);
    auto red = frameOf(graphic);
    VorG::cameras->lock();
    voruda::math::VorMatrix m;
    m.translate(20, 10);  // the view's centre: shows at window (20, 10) + 2 × (0..4)
    // drawPixels just queues the quad, and render turns the queue into canvas graphics. It
    // therefore has to come after lock and before render.
    camera->drawPixels(red, m);
    VorG::cameras->render();
    VorG::cameras->unlock();

    // The canvas keeps an alpha above 1 as given; rendering clamps it, so opaque stays opaque.
    for (double alpha : {1.0, 1.5}) {
        SCOPED_TRACE(alpha);
        // Alpha belongs to the canvas, so the second pass reuses the graphics already rendered and
        // needs no new lock and render.
        camera->set_alpha(alpha);
        auto target = make<platform::display::BitmapData>(40, 20, true, 0);
        target->draw(*camera->flashSprite, platform::geom::Matrix(1, 0, 0, 1, camera->flashSprite->get_x(),
                                                                   camera->flashSprite->get_y()));
        EXPECT_EQ(target->getPixel32(2, 2), 0xFF0000FFu);
        EXPECT_EQ(target->getPixel32(21, 11), 0xFFFF0000u);
        // The quad covers x 20 to 28 and y 10 to 18. This point lies just inside the far corner,
        // the next one is past the right edge, and (19, 9) is just outside the near corner, so a
        // wrong scale or a shift of one or two pixels shows up.
        EXPECT_EQ(target->getPixel32(27, 17), 0xFFFF0000u);
        EXPECT_EQ(target->getPixel32(29, 11), 0xFF0000FFu);
        EXPECT_EQ(target->getPixel32(19, 9), 0xFF0000FFu);
    }
}

}  // namespace
