/*
 * Drives a sprite-labelled toolkit button through a running test game and checks its skins,
 * events, label and sizes. A test adds buttons, loads a skin into them, then moves the fixture's
 * pointer, presses and releases, with step() advancing the game so that hovers and presses are
 * noticed. Events land in the fixture's recording state, named images come from its extra table,
 * and painted strips end up in the global bitmap cache. That cache and the painted-bitmap counter
 * are shared by the buttons of a test, so the checks compare them with a snapshot taken just
 * before the action.
 */
#include "voruda/addons/ui/VorUITypedButton.h"

#include <gtest/gtest.h>

#include "platform/display/BitmapData.h"

#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::VorSprite;
using voruda::addons::ui::VorUI9SliceSprite;
using Button = voruda::addons::ui::VorUITypedButton<voruda::VorSprite>;

namespace {

// The key spells out what the strip was built from: asset id, slice grid, source frame size, final
// size and frame indices. It is compared character by character, so a change in the key's format
// shows up here and in the shared.png check further down.
constexpr const char* kDefaultKey =
    "[voruda/voruda-ui/img/button.png]_slice9=[[6,6,11,11]]_src=18x18_final=80x20_fi=[0,1,2]_all_multiframe";

// Buttons at (100, 50); (120, 60) lies on an 80 × 20 one, (300, 200) off it.
class VorUITypedButtonTest : public testsupport::ToolkitButtonFixture {
protected:
    Ref<Button> button(double x = 100, double y = 50) { return add(make<Button>(x, y)); }
    static int32_t frameOf(const Button& b) { return b.animation->frameIndex; }
    // Frames lie below one another in one strip, so frame f starts at row frameHeight * f. With
    // frames 10 high, pixel (1, 1) of frame 2 is read from row 21.
    static uint32_t pixelOfFrame(const Button& b, int32_t frame, int32_t px, int32_t py) {
        return b.graphic->bitmap->getPixel32(px, static_cast<int32_t>(b.frameHeight) * frame + py);
    }
    // An image of `frames` stacked 10 × 10 frames, frame i filled with colours[i].
    Ref<platform::display::BitmapData> stacked(const std::vector<uint32_t>& colours, int32_t w = 10, int32_t h = 10) {
        // Three colours at the default size give a 10 × 30 image that starts out transparent; the
        // loop then fills rows 0 to 9, 10 to 19 and 20 to 29.
        auto bmp = make<platform::display::BitmapData>(w, h * static_cast<int32_t>(colours.size()), true, 0u);
        for (std::size_t i = 0; i < colours.size(); ++i)
            bmp->fillRect(platform::geom::Rectangle(0, h * static_cast<double>(i), w, h), colours[i]);
        return bmp;
    }
    static size_t cacheSize() { return VorG::bitmap->size(); }
    // Looks for a fragment because the full keys of the intermediate frame pieces depend on the
    // skin; the tests know just the "{x:0y:" part.
    static bool anyCachedKeyContains(const std::string& part) {
        for (const auto& [k, v] : VorG::bitmap->entries())
            if (k.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(VorUITypedButtonTest, ConstructionAndTheDefaultSkin) {
    auto b = button();
    EXPECT_EQ(b->statusAnimations, (std::vector<std::string>{"normal", "highlight", "pressed", "normal_toggled",
                                                             "highlight_toggled", "pressed_toggled"}));
    EXPECT_EQ(b->labelAlphas, (std::vector<double>{1, 1, 1}));
    ASSERT_TRUE(b->inputOver);
    EXPECT_FALSE(b->_assetsToCleanup) << "the engine graphic's graphicLoaded ran the cleanup";
    ASSERT_TRUE(b->_centerLabelOffset);
    EXPECT_EQ(b->resize_ratio, -1);
    EXPECT_EQ(b->resize_ratio_axis, 1);

    b->loadGraphicSlice9();
    EXPECT_EQ(b->get_width(), 80);
    EXPECT_EQ(b->get_height(), 20);
    EXPECT_EQ(b->numFrames, 3);
    // Must stop the test when absent, since the next line dereferences the key.
    ASSERT_TRUE(b->graphic->key);
    EXPECT_EQ(*b->graphic->key, kDefaultKey);
    EXPECT_TRUE(VorG::bitmap->checkCache(kDefaultKey));
    EXPECT_FALSE(anyCachedKeyContains("{x:0y:")) << "the frame pieces leave the cache once loaded";
    EXPECT_FALSE(b->_assetsToCleanup);
    EXPECT_EQ(b->_frame_indeces, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_FALSE(b->_slice9_assets) << "the default skin leaves the remembered assets absent";

    // The second button of the same skin paints nothing.
    const int32_t painted = VorUI9SliceSprite::bitmapsCreated;
    // Both counts are taken after the first button has loaded and before the second does, so an
    // unchanged value means that the second load was served from the cache. The graphic comparison
    // below then shows that both buttons hold the very same object.
    const size_t cached = cacheSize();
    auto c = button(100, 100);
    c->loadGraphicSlice9();
    EXPECT_EQ(VorUI9SliceSprite::bitmapsCreated, painted);
    EXPECT_EQ(cacheSize(), cached);
    EXPECT_EQ(c->graphic, b->graphic);

    // A toggle default skin: six frames from the toggle image.
    auto t = button(100, 150);
    // An absent asset list picks the default skin, and the final true asks for the toggle variant:
    // three untoggled frames followed by three toggled ones.
    t->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    EXPECT_EQ(t->numFrames, 6);
    EXPECT_TRUE(t->has_toggle);

    // resize(0, 0) is resize(80, 20).
    auto r = button(100, 200);
    // No skin was loaded into this button beforehand, so resize draws the default one itself.
    // Going to 120 × 30 first gives resize(0, 0) something to change back, and the result is again
    // the strip shared with the first button.
    r->resize(120, 30);
    EXPECT_EQ(r->get_width(), 120);
    r->resize(0, 0);
    EXPECT_EQ(r->get_width(), 80);
    EXPECT_EQ(r->get_height(), 20);
    EXPECT_EQ(r->graphic, b->graphic);
}

TEST_F(VorUITypedButtonTest, AToggleClickFlipsFirstAndReportsToTheState) {
    auto b = button();
    b->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    auto label = make<VorSprite>();
    label->makeGraphic(20, 8);
    b->set_label(label);
    // Just these two looks get a colour of their own, so the label's tint tells the pressed look
    // from the toggled normal look.
    b->down_color = 0xFF0000FF;
    b->up_toggle_color = 0xFF00FF00;
    b->params = runtime::Array::make();
    b->params->items.push_back(Value("p"));
    // Three letters per callback run: T when the button is already toggled, N when its status is
    // NORMAL, L when the label already wears the toggled colour. A lower-case letter or a question
    // mark means not yet.
    std::string order;
    b->onUp->callback = runtime::Function::make([&](const runtime::Values&) {
        order += b->toggled ? "T" : "t";
        order += b->status == Button::NORMAL ? "N" : "?";
        order += label->color == voruda::util::VorColor(0xFF00FF00u) ? "L" : "l";
        return Value();
    });
    bool toggledWhenReported = false;
    // The recorded event list holds names, not the button's condition at that moment, so the hook
    // reads the toggle while the event is being delivered.
    state->onEvent = [&](const std::string& name, const Value& sender) {
        if (name == "click_button") toggledWhenReported = sender.as<Button>()->toggled;
    };

    pointer(300, 200);
    step();
    pointer(120, 60);
    step();
    EXPECT_EQ(state->events, std::vector<std::string>{"over_button"});
    EXPECT_TRUE(b->get_mouseIsOver());
    press(120, 60);
    step();
    EXPECT_EQ(label->color, voruda::util::VorColor(0xFF0000FFu));
    // No step follows before the checks, so the click, its callback and its event must all happen
    // inside the release itself, not in the next update.
    release(120, 60);
    // Flip, NORMAL, callback (the look not yet applied), then the look, then the event.
    EXPECT_EQ(order, "TNl");
    EXPECT_EQ(label->color, voruda::util::VorColor(0xFF00FF00u));
    ASSERT_EQ(state->events, (std::vector<std::string>{"over_button", "down_button", "click_button"}));
    EXPECT_EQ(state->senders.back().asObject(), b);
    EXPECT_TRUE(state->datas.back().isNull());
    EXPECT_EQ(state->paramsSeen.back(), b->params);
    EXPECT_TRUE(toggledWhenReported);
    step();
    // Toggled frames sit three places after their untoggled counterparts in the strip. The pointer
    // still rests on the button, hence highlight and not normal.
    EXPECT_EQ(frameOf(*b), Button::HIGHLIGHT + 3) << "the toggled frames from now on";

    // Leaving: out.
    pointer(300, 200);
    step();
    EXPECT_EQ(state->events.back(), "out_button");
    EXPECT_FALSE(b->get_mouseIsOver());

    // Forcing the click does the same; another text does nothing.
    b->forceStateHandler("click_button");
    // The earlier click switched the toggle on, so this second one switches it off again.
    EXPECT_FALSE(b->toggled);
    EXPECT_EQ(state->events.back(), "click_button");
    const size_t before = state->events.size();
    b->forceStateHandler("click");
    EXPECT_EQ(state->events.size(), before);

    // Without broadcasting the callback still runs, nothing arrives.
    b->broadcastToVorUI = false;
    // Earlier clicks have left their letters in the string; once emptied, a length of 3 means
    // exactly one callback run.
    order.clear();
    b->forceStateHandler("click_button");
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(state->events.size(), before);
}

// A tap whose press and release arrive before one step clicks once, as a click held over a
// frame does.
TEST_F(VorUITypedButtonTest, AQuickTapClicksOnceAsAHeldClickDoes) {
    // The number is how many updates pass between press and release. With 0 the button is already
    // released when the next update runs, the case in which a press could be lost or counted
    // twice.
    for (int32_t heldSteps : {0, 1, 4}) {
        SCOPED_TRACE(heldSteps);
        // Restarting by hand gives the round a fresh game and an empty event list. The calls stay
        // paired with the framework's own: the first TearDown ends its SetUp, and its final
        // TearDown ends the last SetUp made here.
        TearDown();
        SetUp();
        button();
        pointer(120, 60);
        step();
        press(120, 60);
        for (int32_t i = 0; i < heldSteps; ++i) step();
        release(120, 60);
        // Further updates give a stray second click time to appear. They also let the resting
        // pointer hover again, which accounts for the closing over_button.
        for (int32_t i = 0; i < 3; ++i) step();
        EXPECT_EQ(state->events, (std::vector<std::string>{"over_button", "down_button", "click_button", "over_button"}));
    }
}

TEST_F(VorUITypedButtonTest, LabelPlacementRoundingHoverAndHiding) {
    auto b = button();
    auto label = make<VorSprite>();
    label->makeGraphic(20, 8);
    b->set_label(label);
    // Adding 0.5 and cutting toward zero gives the expected values: -1.7 becomes -1.2 and then -1,
    // 2.5 becomes 3, 130.4 becomes 130.9 and then 130, 129.5 becomes 130. A floor in place of the
    // cut would put the first case at -2.
    struct Case {
        double bx, cx;
        double expected;
    };
    // Position = centre + x + offset, half up then toward zero.
    for (const Case& c : std::vector<Case>{{-1.7, 0, -1}, {2.5, 0, 3}, {100, 30.4, 130}, {100, 29.5, 130}}) {
        // The offset goes in before the move, and the label is read after it, so set_x has to
        // place the label again with the current offset.
        b->setCenterLabelOffset(c.cx, 0);
        b->set_x(c.bx);
        EXPECT_EQ(label->x, c.expected) << c.bx << " + " << c.cx;
    }
    b->round_labels = false;
    b->set_x(2.5);
    EXPECT_EQ(label->x, 2.5 + 29.5);
    b->round_labels = true;
    b->set_x(100);

    // Centring by the label's size; the update places it and shares the scroll factor.
    b->autoCenterLabel();
    // Half of what the label leaves free: (80 - 20) / 2 = 30 across and (20 - 8) / 2 = 6 down.
    EXPECT_EQ(b->_centerLabelOffset->x, 30);
    EXPECT_EQ(b->_centerLabelOffset->y, 6);
    // The getter hands out a separate pooled point. The caller owns it and puts it back, which
    // must not touch the one the button keeps using.
    auto copy = b->getCenterLabelOffset();
    EXPECT_NE(copy, b->_centerLabelOffset);
    EXPECT_EQ(copy->x, 30);
    copy->put();
    // A point of its own for the label, so that the identity check after the step can hold only if
    // the update has replaced it with the button's.
    label->scrollFactor = voruda::math::VorPoint::get(1, 1);
    step();
    // Button position plus centring offset: 100 + 30 and 50 + 6.
    EXPECT_EQ(label->x, 130);
    EXPECT_EQ(label->y, 56);
    EXPECT_EQ(label->scrollFactor, b->scrollFactor);

    // The up look after leaving a pressed button.
    b->down_visible = false;
    b->up_visible = true;
    pointer(120, 60);
    step();
    press(120, 60);
    step();
    EXPECT_FALSE(label->visible);
    pointer(300, 200);
    step();
    EXPECT_TRUE(label->visible);
    release(300, 200);

    // Hiding a hovered button.
    // (The step that sees the release still leaves; the next one hovers.)
    pointer(120, 60);
    step();
    step();
    EXPECT_TRUE(b->get_mouseIsOver());
    b->set_visible(false);
    // Read without a step in between: hiding ends the hover at once instead of waiting for an
    // update, in which a hidden button might take no part.
    EXPECT_FALSE(b->get_mouseIsOver());

    // A stale hover is released by the update.
    b->set_visible(true);
    pointer(300, 200);
    step();
    // Fakes a hover while the pointer is elsewhere, a state that pointer movement alone would not
    // leave behind. The next update has to notice the mismatch and let go.
    b->inputOver->press();
    step();
    EXPECT_FALSE(b->get_mouseIsOver());
}

TEST_F(VorUITypedButtonTest, SkinsFrameIndicesAssetsAndFrameTools) {
    // Four distinct opaque colours, one per asset, so that a single pixel tells which asset a
    // frame was painted from.
    const uint32_t A = 0xFF110000, B = 0xFF002200, C = 0xFF000033, D = 0xFF444444;
    images->extra["a.png"] = stacked({A});
    images->extra["b.png"] = stacked({B});
    images->extra["c.png"] = stacked({C});
    images->extra["d.png"] = stacked({D});

    // Frame-index padding.
    auto b = button();
    b->loadGraphicSlice9(std::vector<Value>{Value("a.png"), Value("b.png"), Value("c.png")}, 10, 10, std::nullopt, 0,
                         -1, false, 0, 0, std::vector<int32_t>{0});
    // The one index given stays in front and the rest is filled by counting up from 0, which makes
    // 0, 0, 1. Frame 2 therefore shows slot 1, the second asset.
    EXPECT_EQ(b->_frame_indeces, (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(pixelOfFrame(*b, 2, 1, 1), B);
    // Slot 5 is empty here and comes first: refused, the indices already stored.
    EXPECT_THROW(b->loadGraphicSlice9(std::vector<Value>{Value("a.png"), Value("b.png"), Value("c.png"), Value("d.png")},
                                      10, 10, std::nullopt, 0, -1, true, 0, 0, std::vector<int32_t>{9, -2}),
                 runtime::Error);
    // Six toggle frames leave 5 as the highest slot, so the 9 comes out as 5. Four assets fill
    // slots 0 to 3, which leaves slot 5 without an image. The load fails after the new indices are
    // stored, so a caller that catches the error still finds them changed.
    EXPECT_EQ(b->_frame_indeces, (std::vector<int32_t>{5, 0, 1, 2, 3, 4}));

    // Four assets without the toggle flag: toggled frames repeat slot 0; with [0,1,2,3,3,3] the fourth.
    auto four = std::vector<Value>{Value("a.png"), Value("b.png"), Value("c.png"), Value("d.png")};
    b->loadGraphicSlice9(four, 10, 10);
    EXPECT_TRUE(b->has_toggle);
    EXPECT_EQ(b->numFrames, 6);
    for (int32_t f = 3; f < 6; ++f) EXPECT_EQ(pixelOfFrame(*b, f, 1, 1), A) << f;
    // The list maps the six states to asset slots: the normal states take 0, 1 and 2, while the
    // three toggled ones share slot 3.
    b->loadGraphicSlice9(four, 10, 10, std::nullopt, 0, -1, false, 0, 0, std::vector<int32_t>{0, 1, 2, 3, 3, 3});
    for (int32_t f = 3; f < 6; ++f) EXPECT_EQ(pixelOfFrame(*b, f, 1, 1), D) << f;

    // Two assets: a two-frame strip, pressed shows frame 1.
    b->loadGraphicSlice9(std::vector<Value>{Value("a.png"), Value("b.png")}, 10, 10);
    EXPECT_EQ(b->numFrames, 2);
    // Writing the status does not go through the pointer handling, so the look is applied by an
    // explicit call. A two-frame strip has no third frame for pressed, and its last frame stands
    // in.
    b->status = Button::PRESSED;
    b->updateStatusAnimation();
    EXPECT_EQ(frameOf(*b), 1);
    b->status = Button::NORMAL;

    // The four-frame toggle image: toggled highlight from frame 3, toggled pressed from frame 2;
    // a frame below the image is opaque white.
    auto fourFrames = stacked({A, B, C, D});
    auto g4 = b->grabButtonFrame(fourFrames, 4, true, 10, 10);
    auto g5 = b->grabButtonFrame(fourFrames, 5, true, 10, 10);
    EXPECT_EQ(g4->getPixel32(1, 1), D);
    EXPECT_EQ(g5->getPixel32(1, 1), C);
    auto threeFrames = stacked({A, B, C});
    // Three frames of 10 end at row 30, where the fourth would begin, so nothing of the image is
    // left to copy.
    EXPECT_EQ(b->grabButtonFrame(threeFrames, 4, true, 10, 10)->getPixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b->assembleButtonFrames(g4, nullptr, g5)->get_height(), 10) << "down ignored without over";

    // loadGraphicsMultiple with [a, absent, absent] uses a for every state; too many loads nothing.
    b->loadGraphicsMultiple(std::vector<Value>{Value("a.png"), Value(), Value()});
    EXPECT_EQ(b->numFrames, 3);
    for (int32_t f = 0; f < 3; ++f) EXPECT_EQ(pixelOfFrame(*b, f, 1, 1), A);
    auto before = b->graphic;
    b->loadGraphicsMultiple(std::vector<Value>(7, Value("a.png")));
    EXPECT_EQ(b->graphic, before);

    // copyGraphic: skin and size, not has_toggle.
    auto other = button(0, 150);
    other->loadGraphicSlice9(std::nullopt, 60, 30);
    auto copy = button(0, 200);
    copy->has_toggle = true;
    copy->copyGraphic(other);
    EXPECT_EQ(copy->get_width(), 60);
    EXPECT_EQ(copy->get_height(), 30);
    EXPECT_EQ(copy->graphic, other->graphic);
    EXPECT_TRUE(copy->has_toggle);

    // copyStyle: colours, visibility, offsets for shared indices, alphas growing the list.
    other->up_color = 0xFF123456;
    other->over_visible = false;
    other->labelOffsets[1]->set(4, 5);
    // One entry more than the three a button starts with, so the copy has to lengthen its own list
    // and not just overwrite it.
    other->labelAlphas = {0.5, 0.6, 0.7, 0.8};
    copy->copyStyle(other);
    EXPECT_EQ(copy->up_color, 0xFF123456);
    EXPECT_FALSE(copy->over_visible);
    EXPECT_EQ(copy->labelOffsets[1]->x, 4);
    EXPECT_EQ(copy->labelAlphas, (std::vector<double>{0.5, 0.6, 0.7, 0.8}));

    // doResize without redraw moves by the resize point only.
    auto point = voruda::math::VorPoint::get(1, 0);
    copy->resize_point = point;
    auto kept = copy->graphic;
    copy->set_x(200);
    copy->doResize(100, 40, false);
    EXPECT_EQ(copy->graphic, kept);
    EXPECT_EQ(copy->x, 200);
    copy->resize(100, 30);
    // Width grows from 60 to 100, and the whole 40 is taken from x: 200 - 40 = 160. The right edge
    // stays at 260. The call without redraw before it left the width alone, so it moved nothing.
    EXPECT_EQ(copy->x, 160);
    // destroy gives the caller's point back to no pool.
    copy->destroy();
    EXPECT_EQ(copy->resize_point, nullptr);
    // Had destroy returned the point to the pool, this get could hand the same object out again
    // and reset its x to 0. The caller still owns the point and puts it back itself at the end.
    auto fresh = voruda::math::VorPoint::get(0, 0);
    EXPECT_NE(fresh, point);
    EXPECT_EQ(point->x, 1);
    fresh->put();
    point->put();
}

TEST_F(VorUITypedButtonTest, BadSkinsFailClearlyAndChangeNothing) {
    auto b = button();
    b->loadGraphicSlice9();
    auto graphic = b->graphic;
    const size_t cached = cacheSize();
    // The load runs later, inside the try block; message is a fragment that the error text must
    // contain.
    struct Case {
        std::string name;
        std::function<void()> load;
        std::string message;
    };
    std::vector<Case> cases = {
        {"one asset without a frame size",
         [&] {
             // The good skin loaded above had a source frame size. Clearing it leaves the single
             // asset with no size to be cut by.
             b->_src_w = b->_src_h = 0;
             b->loadGraphicSlice9(std::vector<Value>{Value(voruda::addons::ui::VorUIAssets::IMG_BUTTON)});
         },
         "Ambiguous situation! If you only provide one asset, you MUST provide src_w and src_h. Otherwise I can't "
         "tell if it's a stacked set of frames or a single frame."},
        {"an unknown id", [&] { b->loadGraphicSlice9(std::vector<Value>{Value("nope.png"), Value("one.png")}); },
         "nope.png"},
        {"an unknown single id", [&] { b->loadGraphicSlice9(std::vector<Value>{Value("nope.png")}, 80, 20, {}, 0, -1, false, 18, 18); },
         "nope.png"},
        {"a missing first toggled slot",
         [&] {
             // Two assets fill slots 0 and 1. A toggle skin also needs slot 3, the first toggled
             // state, and the error has to name it.
             b->loadGraphicSlice9(std::vector<Value>{Value("one.png"), Value("one.png")}, 80, 20, std::nullopt, 0, -1,
                                  true);
         },
         "slot 3"},
        {"an unknown id to the up-over-down loader", [&] { b->loadGraphicsUpOverDown(Value("nope.png")); },
         "nope.png"},
    };
    // One button goes through the failing loads in turn. Its graphic, its size and the cache are
    // compared with the state before the loop, so anything a failed load left behind would show
    // up, even in a later round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.load();
            // Reached when the load returns normally; it records the failure without throwing, so
            // the checks below still run.
            ADD_FAILURE() << "no error";
        } catch (const runtime::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(b->graphic, graphic);
        EXPECT_EQ(b->get_width(), 80);
        EXPECT_FALSE(anyCachedKeyContains("{x:0y:"));
        EXPECT_EQ(cacheSize(), cached);
    }
}

// Sizes that fit no bitmap: NaN and negative ones take the default size; the others give a
// button as large as a bitmap may be, its skin (the three frames of its strip) within the
// limits, the transparent placeholder's too (the sanitizers check that no conversion
// overflows on the way).
TEST_F(VorUITypedButtonTest, SizesOutsideTheIntegerRange) {
    using platform::display::BitmapData;
    // Neither value can be converted to an integer, so the size has to be settled while it is
    // still a double.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // 3e9 lies past the signed 32-bit range, and 4294967396 is 2^32 + 100, which would pass for a
    // harmless 100 if just its low 32 bits were kept. The infinite placeholder height comes to a
    // third of the largest side because the strip stacks three frames.
    const struct {
        const char* name;
        double w, h;
        bool blank;  // the transparent placeholder skin instead of the default one
        int32_t wantW, wantH;
    } cases[] = {
        {"NaN width", nan, 20, false, 80, 20},
        {"NaN height", 80, nan, false, 80, 20},
        {"minus infinity", -inf, -inf, false, 80, 20},
        {"infinite width", inf, 20, false, BitmapData::maxSide(), 20},
        {"width past 2^31", 3e9, 20, false, BitmapData::maxSide(), 20},
        {"width of 2^32 + 100", 4294967396.0, 20, false, BitmapData::maxSide(), 20},
        {"NaN placeholder", nan, nan, true, 80, 20},
        {"infinite placeholder", 80, inf, true, 80, BitmapData::maxSide() / 3},
        {"placeholder past 2^31", 3e9, 20, true, BitmapData::maxSide(), 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button();
        b->loadGraphicSlice9();
        // Set after the ordinary load and before resize, so that the resize is what draws the
        // placeholder.
        b->_no_graphic = c.blank;
        b->resize(c.w, c.h);
        EXPECT_EQ(b->get_width(), c.wantW);
        // One pixel of tolerance, as dividing the largest side by three need not come out even.
        EXPECT_NEAR(b->get_height(), c.wantH, 1);
        ASSERT_TRUE(b->graphic && b->graphic->bitmap);
        EXPECT_LE(b->graphic->bitmap->get_height(), BitmapData::maxSide());
        // Widening one factor first makes the multiplication 64-bit, so the product cannot wrap
        // before it is compared.
        EXPECT_LE(int64_t(b->graphic->bitmap->get_width()) * b->graphic->bitmap->get_height(), BitmapData::maxPixels());
    }
    // The slice-9 skin itself, given a ratio that makes its height huge: within the limits.
    for (const double ratio : {1e-12, 1e-3}) {
        SCOPED_TRACE(ratio);
        auto b = button();
        // The first round takes an ordinary width with a tiny ratio: 80 / 1e-12 is 8e13. The
        // second takes the largest 32-bit width with a milder one: 2147483647 / 1e-3 is about
        // 2.1e12. Both lie far beyond 32 bits.
        b->loadGraphicSlice9(std::nullopt, ratio < 1e-6 ? 80 : 2147483647, 20, std::nullopt, 0, ratio);
        ASSERT_TRUE(b->graphic && b->graphic->bitmap);
        EXPECT_LE(b->graphic->bitmap->get_height(), BitmapData::maxSide());
        EXPECT_LE(b->graphic->bitmap->get_width(), BitmapData::maxSide());
    }
}

// Skins given as images rather than asset ids are told apart by the image itself; skins of one
// asset id still share their strip.
TEST_F(VorUITypedButtonTest, RawImageSkinsKeepTheirOwnPixels) {
    using voruda::addons::ui::detail::bitmapValue;
    const uint32_t R = 0xFFCC0000, Bl = 0xFF0000CC;
    // Cuts at 3 and 7 split a 10-pixel frame into borders of 3 and a middle of 4, which is what
    // stretches to fill 30.
    const std::vector<std::vector<int32_t>> grid{{3, 3, 7, 7}};
    // The skin is a function of the colour, so red and blue get separate images alike in size and
    // layout. The stacked image needs the frame size 10 × 10 to be cut up; with one image per
    // state, 0 leaves the images whole.
    const struct {
        const char* name;
        std::function<std::vector<Value>(uint32_t)> skin;
        int32_t srcW, srcH;
    } cases[] = {
        {"one stacked image", [&](uint32_t c) { return std::vector<Value>{bitmapValue(stacked({c, c, c}))}; }, 10, 10},
        {"an image per state",
         [&](uint32_t c) {
             return std::vector<Value>{bitmapValue(stacked({c})), bitmapValue(stacked({c})), bitmapValue(stacked({c}))};
         },
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto red = button(), blue = button(100, 150);
        red->loadGraphicSlice9(c.skin(R), 30, 30, grid, 0, -1, false, c.srcW, c.srcH);
        blue->loadGraphicSlice9(c.skin(Bl), 30, 30, grid, 0, -1, false, c.srcW, c.srcH);
        // Pixel 15 of 30 lies in the stretched middle, well away from the borders.
        const int32_t centre = static_cast<int32_t>(red->frameWidth) / 2;
        EXPECT_EQ(pixelOfFrame(*red, 0, centre, centre), R);
        EXPECT_EQ(pixelOfFrame(*blue, 0, centre, centre), Bl);
        // Grid, sizes and indices are equal for both, so only the image can make the keys differ.
        // With equal keys the blue button would be handed the red strip from the cache.
        EXPECT_NE(*red->graphic->key, *blue->graphic->key);
    }
    images->extra["shared.png"] = stacked({R, R, R});
    auto first = button(), second = button(100, 150);
    for (const auto& b : {first, second})
        b->loadGraphicSlice9(std::vector<Value>{Value("shared.png")}, 30, 30, grid, 0, -1, false, 10, 10);
    EXPECT_EQ(*first->graphic->key, "[shared.png]_slice9=[[3,3,7,7]]_src=10x10_final=30x30_fi=[0,1,2]_all_multiframe");
    EXPECT_EQ(first->graphic, second->graphic);
}

TEST_F(VorUITypedButtonTest, ReachableByName) {
    // Registration has to come first, as the lookup by name just below depends on it.
    voruda::addons::registerToolkitClasses();
    auto cls = runtime::ClassRegistry::find("voruda.addons.ui.VorUITypedButton");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(runtime::Reflect::getProperty(Value(cls), "CLICK_EVENT").asString(), "click_button");
    Value obj = cls->create({Value(5), Value(6)});
    auto b = obj.as<Button>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->x, 5);
    b->has_toggle = true;
    // The flag above is written directly, while this write goes through reflection by name. The
    // animation name changes only if the setter ran, which a bare store into the field would not
    // achieve.
    runtime::Reflect::setProperty(obj, "toggled", Value(true));
    EXPECT_TRUE(b->toggled);
    EXPECT_EQ(b->animation->get_name().value_or(""), "normal_toggled") << "the setter ran";
    EXPECT_EQ(runtime::Reflect::getProperty(obj, "up_visible").asBool(), true);
    // An empty argument list leaves the defaults in force, including the one for toggle, so the
    // key is that of the three-frame skin although has_toggle is set.
    runtime::Reflect::callMethod(obj, "loadGraphicSlice9", {});
    EXPECT_EQ(*b->graphic->key, kDefaultKey);
    // This button was created through the registry and not through the fixture's add, so the test
    // destroys it itself.
    b->destroy();
}

}  // namespace
