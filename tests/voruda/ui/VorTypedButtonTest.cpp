/*
 * These tests drive the button base class, instantiated with a plain sprite label, through its
 * statuses, events, label handling, atlas stamping and teardown. Moves and presses take effect
 * when step() updates the button, while a left release reaches it at once through a stage listener
 * and produces the click there. Many expectations rest on that difference, so moving a step()
 * changes what a test proves. Buttons live in the fixture's game state, and tests that make
 * several in a row remove and destroy each one so that it cannot answer the next case's input.
 * Event records use o for over, d for down, u for up and x for out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"
#include "tests/voruda/ui/ButtonFixture.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/input/mouse/VorMouseButton.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/ui/VorButtonEvent.h"
#include "voruda/ui/VorTypedButton.h"

using platform::display::Stage;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using testsupport::ButtonEvents;
using voruda::VorG;
using voruda::VorSprite;
using voruda::math::VorPoint;
using Button = voruda::ui::VorTypedButton<voruda::VorSprite>;

namespace {

// The statuses run 0, 1, 2 and also serve as indices into the tables of expected frames and alphas
// below.
constexpr int32_t kNormal = Button::NORMAL;
constexpr int32_t kHighlight = Button::HIGHLIGHT;
constexpr int32_t kPressed = Button::PRESSED;

// Buttons at (100, 50), 80 × 20 with the default sheet; (120, 60) lies on them, (300, 200) off.
class VorTypedButtonTest : public testsupport::ButtonFixture {
protected:
    // The button is added to the running game, so step() updates it. Tests that want an isolated
    // button call make directly and run the update methods themselves.
    Ref<Button> button(double x = 100, double y = 50) { return add(make<Button>(x, y)); }
    Ref<voruda::input::mouse::VorMouseButton> left() const { return VorG::mouse->_leftButton; }
    Ref<voruda::input::mouse::VorMouseButton> right() const { return VorG::mouse->_rightButton; }
    // The pointer there, the left button down, one step.
    void pressAt(double x, double y) {
        // The pointer is moved first so that the step finds it over the button with the press
        // already pending.
        pointer(x, y);
        press(x, y);
        step();
    }
    // A button without a named animation gives "(none)", so a failed comparison prints something
    // readable.
    static std::string animationOf(const Button& b) { return b.animation->get_name().value_or("(none)"); }
    // The label is a blank 30 by 10 sprite, enough to observe position, alpha, cameras and frames
    // without bringing in text.
    static Ref<VorSprite> plainLabel() {
        auto label = make<VorSprite>();
        label->makeGraphic(30, 10);
        return label;
    }
};

TEST_F(VorTypedButtonTest, HoverPressAndReleaseGoThroughTheStatusesAndEvents) {
    auto b = button();
    ButtonEvents events;
    watch(b, events);
    EXPECT_EQ(b->status, kNormal);
    // No status has the value -1, so the first update sees a change and starts an animation even
    // though the status is already NORMAL.
    EXPECT_EQ(b->lastStatus, -1);
    EXPECT_EQ(b->scrollFactor->x, 0);
    EXPECT_EQ(b->scrollFactor->y, 0);
    // The frame checks further down index up to frame 2, so the test stops here if the sheet was
    // not cut into three.
    ASSERT_EQ(b->numFrames, 3);
    EXPECT_EQ(b->get_width(), 80);
    EXPECT_EQ(b->get_height(), 20);

    // The first visible update starts "normal".
    pointer(300, 200);
    step();
    EXPECT_EQ(b->lastStatus, kNormal);
    EXPECT_EQ(animationOf(*b), "normal");
    EXPECT_EQ(b->animation->frameIndex, 0);

    pointer(120, 60);
    step();
    EXPECT_EQ(b->status, kHighlight);
    EXPECT_EQ(animationOf(*b), "highlight");
    EXPECT_EQ(b->animation->frameIndex, 1);
    // A second step with the pointer still inside must not add another o: over is reported on
    // entering, not for each update.
    step();
    EXPECT_EQ(events.seen, "o");

    press(120, 60);
    step();
    EXPECT_EQ(b->status, kPressed);
    EXPECT_EQ(events.seen, "od");
    // The button stores the input through its interface. The cast brings the mouse button to the
    // same pointer type, because a base class pointer may hold a different address than the full
    // object.
    EXPECT_EQ(b->currentInput.get(), static_cast<voruda::input::IVorInput*>(left().get()));
    EXPECT_EQ(b->animation->frameIndex, 2);
    EXPECT_TRUE(b->get_justPressed());
    // Pressed after its own input's update in that step: just pressed through the next one.
    step();
    EXPECT_TRUE(b->get_justPressed());
    step();
    EXPECT_TRUE(b->get_pressed());
    EXPECT_FALSE(b->get_justPressed());

    // The click comes with the stage's mouse-up, between steps; the callback sees NORMAL.
    release(120, 60);
    EXPECT_EQ(events.seen, "odu");
    EXPECT_EQ(events.statuses.back(), kNormal);
    EXPECT_EQ(b->currentInput, nullptr);
    EXPECT_TRUE(b->get_justReleased());
    EXPECT_TRUE(b->get_released());
    // The animation follows at the next update, which finds the pointer over it again.
    EXPECT_EQ(animationOf(*b), "pressed");
    step();
    EXPECT_EQ(events.seen, "oduo");
    EXPECT_EQ(b->status, kHighlight);
    EXPECT_EQ(animationOf(*b), "highlight");

    pointer(300, 200);
    step();
    EXPECT_EQ(events.seen, "oduox");
    EXPECT_EQ(b->status, kNormal);
}

// The order of callback and sound is observed through the sound's own clock, which must still be
// running on when the callback reads it and be back at zero afterwards.
TEST_F(VorTypedButtonTest, TheClickRunsTheCallbackThenRestartsTheSound) {
    auto b = button();
    auto sound = make<voruda::system::VorSound>();
    sound->loadEmbedded(Value("sfx/b"));
    sound->play();
    // Letting the sound play on first gives it a position well away from 0; without that a restart
    // could not be told from no restart.
    wait(400);
    double timeSeenByCallback = -1;
    int32_t statusSeenByCallback = -1;
    b->onUp->sound = sound;
    b->onUp->callback = runtime::Function::make([&](const runtime::Values&) {
        // Updating with no elapsed time refreshes the reported position, so the callback reads
        // where the sound is at that moment and not a stale value.
        sound->update(0);
        timeSeenByCallback = sound->get_time();
        statusSeenByCallback = b->status;
        return Value();
    });
    pressAt(120, 60);
    ASSERT_EQ(b->status, kPressed);
    wait(100);
    release(120, 60);
    sound->update(0);
    EXPECT_EQ(statusSeenByCallback, kNormal);
    // The callback must see at least the 400 waited before the press, which proves that the
    // restart had not happened yet.
    EXPECT_GE(timeSeenByCallback, 400);
    EXPECT_DOUBLE_EQ(sound->get_time(), 0);
    EXPECT_TRUE(sound->get_playing());
    // Destroying the button destroys the events' sounds.
    b->destroy();
    EXPECT_EQ(b->onUp, nullptr);
    EXPECT_FALSE(sound->get_playing());
}

// Cancelling a press takes a step that sees the pointer outside. The two halves differ just in
// whether such a step runs between the move and the release.
TEST_F(VorTypedButtonTest, DraggingOffCancelsButAReleaseBeforeTheNextStepStillClicks) {
    auto b = button();
    ButtonEvents events;
    watch(b, events);
    pressAt(120, 60);
    ASSERT_EQ(events.seen, "d");  // a press over a normal button: no over first
    pointer(300, 200);
    step();
    EXPECT_EQ(events.seen, "dx");
    EXPECT_EQ(b->status, kNormal);
    release(300, 200);
    step();
    // The step above had already cancelled the press, so this release finds nothing pressed and
    // adds no u.
    EXPECT_EQ(events.seen, "dx");

    // Off the button, but no step has seen it yet: the release still clicks.
    pressAt(120, 60);
    pointer(300, 200);
    release(300, 200);
    // The second press adds d and its release adds u with no x between, because the move was never
    // processed by an update.
    EXPECT_EQ(events.seen, "dxdu");
}

// Each change is made while the button is pressed. The button then neither notices the pointer
// leaving nor answers the release, so the record stays at d and the status stays PRESSED.
TEST_F(VorTypedButtonTest, HiddenInactiveOrDeadButtonsNeverClick) {
    const struct {
        const char* what;
        std::function<void(Button&)> change;
    } cases[] = {
        {"hidden", [](Button& b) { b.set_visible(false); }},
        {"inactive", [](Button& b) { b.set_active(false); }},
        {"dead", [](Button& b) { b.kill(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = button();
        ButtonEvents events;
        watch(b, events);
        pressAt(120, 60);
        ASSERT_EQ(b->status, kPressed);
        // The change has to come after the press has been seen; made earlier, the button would
        // never reach PRESSED and the case would prove nothing.
        c.change(*b);
        pointer(300, 200);
        step();
        release(300, 200);
        step();
        EXPECT_EQ(events.seen, "d");
        EXPECT_EQ(b->status, kPressed);
        // The stale button is taken out before the next case, which puts a new one at the same
        // place.
        game->_state->remove(b);
        b->destroy();
    }
    // While hidden the own press state still advances.
    auto b = button();
    pressAt(120, 60);
    b->set_visible(false);
    // Two steps are needed, as in the visible case: just pressed lasts through the step after the
    // press and ends in the one after that. Reading "pressed but not just pressed" shows that the
    // state moved on while hidden.
    step();
    step();
    EXPECT_TRUE(b->get_pressed());
    EXPECT_FALSE(b->get_justPressed());
    release(120, 60);
}

// One script per case: moves, presses and releases (left unless marked), and steps.
TEST_F(VorTypedButtonTest, SwipingMovementLimitMouseButtonsAndCameras) {
    enum Kind { Move, Down, Up, RightDown, RightUp, Step };
    // Coordinates are in game pixels. Step ignores them, which is why they default to 0 and can be
    // left out of the scripts.
    struct Action {
        Kind kind;
        double x = 0;
        double y = 0;
    };
    // Setup runs before the script, and events and status are compared after its last action. A
    // script ending in a release therefore shows NORMAL, while one ending in a step may show the
    // hover found again. In the scripts the id -1 answers to the left mouse button and -3 to the
    // right one.
    const struct {
        const char* what;
        std::function<void(Button&)> setup;
        std::vector<Action> script;
        const char* events;
        int32_t status;
    } cases[] = {
        {"swiping: a held button entering presses", [](Button&) {},
         {{Move, 300, 200}, {Down, 300, 200}, {Step}, {Move, 120, 60}, {Step}, {Up, 120, 60}}, "du", kNormal},
        {"no swiping: a held button entering only hovers", [](Button& b) { b.allowSwiping = false; },
         {{Move, 300, 200}, {Down, 300, 200}, {Step}, {Move, 120, 60}, {Step}, {Up, 120, 60}, {Step}}, "o",
         kHighlight},
        {"movement limit: 15 px from the press lets go, 5 px presses again, the release clicks",
         [](Button& b) { b.maxInputMovement = 10; },
         {{Move, 120, 60}, {Step}, {Down, 120, 60}, {Step}, {Move, 135, 60}, {Step}, {Move, 125, 60}, {Step},
          {Up, 125, 60}},
         "odxdu", kNormal},
        {"movement limit after a cancelled press: hovering counts within 10 px of the press only",
         [](Button& b) { b.maxInputMovement = 10; },
         {{Move, 120, 60}, {Step}, {Down, 120, 60}, {Step}, {Move, 135, 60}, {Step}, {Up, 135, 60}, {Step},
          {Move, 170, 60}, {Step}},
         "odx", kNormal},
        {"left then right: the left hover answers, the right press is never seen",
         [](Button& b) { b.mouseButtons = {-1, -3}; },
         {{Move, 120, 60}, {Step}, {RightDown, 120, 60}, {Step}, {Step}}, "o", kHighlight},
        {"right only: a right press presses, its release lets go without a click",
         [](Button& b) { b.mouseButtons = {-3}; },
         {{Move, 120, 60}, {Step}, {RightDown, 120, 60}, {Step}, {RightUp, 120, 60}, {Step}}, "odx", kNormal},
        {"right only: a left release while pressed clicks", [](Button& b) { b.mouseButtons = {-3}; },
         {{Move, 120, 60}, {Step}, {RightDown, 120, 60}, {Step}, {Up, 120, 60}}, "odu", kNormal},
        {"ids without a mouse button are skipped", [](Button& b) { b.mouseButtons = {-7, 4, -1}; },
         {{Move, 120, 60}, {Step}, {Down, 120, 60}, {Step}, {Up, 120, 60}}, "odu", kNormal},
        {"an empty camera list never finds the pointer",
         [](Button& b) { b.set_cameras(std::make_shared<std::vector<Ref<voruda::VorCamera>>>()); },
         {{Move, 120, 60}, {Step}, {Down, 120, 60}, {Step}, {Up, 120, 60}}, "", kNormal},
    };
    // With a limit of 10, a press at x 120 and a move to 135 is 15 away and gives x; back at 125
    // it is 5 away with the button still held, so swiping gives a second d. In the cancelled case
    // x 170 is still on the button but 50 from the press, so no over follows. A right release is
    // noticed by a step and gives x, whereas a left release goes through the stage listener and
    // gives u, even if the right button did the pressing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = button();
        c.setup(*b);
        ButtonEvents events;
        watch(b, events);
        for (const auto& a : c.script) {
            switch (a.kind) {
                case Move: pointer(a.x, a.y); break;
                case Down: press(a.x, a.y); break;
                case Up: release(a.x, a.y); break;
                case RightDown: press(a.x, a.y, Stage::MouseButton::Right); break;
                case RightUp: release(a.x, a.y, Stage::MouseButton::Right); break;
                case Step: step(); break;
            }
        }
        EXPECT_EQ(events.seen, c.events);
        EXPECT_EQ(b->status, c.status);
        // Every button lifted, the pointer away, the button gone.
        release(300, 200);
        release(300, 200, Stage::MouseButton::Right);
        pointer(300, 200);
        step();
        step();
        game->_state->remove(b);
        b->destroy();
    }
}

TEST_F(VorTypedButtonTest, TwoCamerasAreTriedInTheButtonsCameraOrder) {
    // The lower half of the game shows the same screen-fixed buttons again.
    auto lower = make<voruda::VorCamera>(0, 135, 480, 135, 1);
    // The camera covers the lower half of the screen, so a screen point there has 135 taken off
    // its y before it is compared with the button.
    VorG::cameras->add(lower);
    auto b = button();
    using CameraList = std::vector<Ref<voruda::VorCamera>>;
    b->set_cameras(std::make_shared<CameraList>(CameraList{VorG::camera, lower}));
    ButtonEvents events;
    watch(b, events);
    // (120, 185) is (120, 50) in the lower camera: on the button there only.
    pointer(120, 185);
    step();
    // The first camera in the list does not find the pointer over the button, so this over shows
    // that the search goes on to the second.
    EXPECT_EQ(events.seen, "o");
    press(120, 185);
    step();
    release(120, 185);
    EXPECT_EQ(events.seen, "odu");
    // The upper camera alone does not see it there.
    b->set_cameras(std::make_shared<CameraList>(1, VorG::camera));
    // The release left the button NORMAL with the pointer still at the lower spot. With the lower
    // camera gone from its list the step finds no hover, so no o is added.
    step();
    EXPECT_EQ(events.seen, "odu");
    EXPECT_EQ(b->status, kNormal);
    pointer(120, 60);
    step();
    EXPECT_EQ(events.seen, "oduo");
}

// Frames are looked up by status and limited to the last one the image has: with two frames
// PRESSED would want frame 2 and gets 1, and with a single picture all three statuses get 0.
TEST_F(VorTypedButtonTest, ImagesOfOneTwoAndThreeFramesMapToTheStatuses) {
    const struct {
        const char* what;
        std::function<void(Button&)> load;
        std::vector<int32_t> frames;
    } cases[] = {
        {"the default sheet", [](Button&) {}, {0, 1, 2}},
        {"two frames", [](Button& b) { b.loadGraphic(Value("two.png"), true, 80, 20); }, {0, 1, 1}},
        {"one picture", [](Button& b) { b.loadGraphic(Value("one.png")); }, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = make<Button>(100, 50);
        c.load(*b);
        // These buttons are not in the game, so the animation is brought up to date by a direct
        // call where an update would normally do it.
        for (int32_t s : {kNormal, kHighlight, kPressed}) {
            b->set_status(s);
            b->updateStatusAnimation();
            EXPECT_EQ(b->animation->frameIndex, c.frames[static_cast<std::size_t>(s)]) << s;
        }
        b->destroy();
    }
    // A status beyond the names stops the animation where it is.
    auto b = make<Button>();
    b->set_status(kPressed);
    b->updateStatusAnimation();
    // Status 3 has no entry among the three animation names. The current animation is cleared, but
    // the frame shown stays at 2 from the PRESSED status before it.
    b->set_status(3);
    b->updateStatusAnimation();
    EXPECT_EQ(b->animation->get_curAnim(), nullptr);
    EXPECT_EQ(b->animation->frameIndex, 2);
    b->destroy();
}

TEST_F(VorTypedButtonTest, TheLabelFollowsPositionsAndFadesWithStatusAndAlpha) {
    // Both rounding modes are tried with a fractional x: whole pixels put the label at 10, the
    // exact mode keeps 10.7.
    for (bool wholePixels : {true, false}) {
        SCOPED_TRACE(wholePixels ? "pixel-perfect position" : "exact position");
        auto b = make<Button>(10.7, 20);
        b->pixelPerfectPosition = wholePixels;
        auto label = plainLabel();
        // An alpha of 0.3 matches none of the status factors, so an unwanted fade on attaching
        // would show.
        label->set_alpha(0.3);
        b->set_label(label);
        EXPECT_EQ(b->_spriteLabel, label);
        EXPECT_DOUBLE_EQ(label->get_alpha(), 0.3);  // attaching does not fade
        double left = wholePixels ? 10 : 10.7;
        EXPECT_DOUBLE_EQ(label->x, left);
        EXPECT_DOUBLE_EQ(label->y, 20);
        // A status alone does not move the label; the next position assignment does.
        b->set_status(kPressed);
        EXPECT_DOUBLE_EQ(label->y, 20);
        // Assigning the same x again is enough to place the label. It now takes the PRESSED
        // offset, one pixel down, so y goes from 20 to 21.
        b->set_x(10.7);
        EXPECT_DOUBLE_EQ(label->x, left);
        EXPECT_DOUBLE_EQ(label->y, 21);
        b->destroy();
    }

    auto b = make<Button>();
    auto label = plainLabel();
    b->set_label(label);
    b->set_alpha(0.5);
    // Each value is the button's alpha times the status factor: 0.5 * 0.8 = 0.4, 0.5 * 1.0 = 0.5
    // and 0.5 * 0.5 = 0.25.
    const double expected[] = {0.4, 0.5, 0.25};
    for (int32_t s : {kNormal, kHighlight, kPressed}) {
        b->set_status(s);
        EXPECT_DOUBLE_EQ(label->get_alpha(), expected[s]) << s;
    }
    // No factor for the status: the alpha stays; too few offsets: the label stays.
    b->set_status(5);
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.25);
    b->set_x(40);
    // The button moved to 40, but status 5 has no offset, so the label keeps the 0 it got when it
    // was attached.
    EXPECT_DOUBLE_EQ(label->x, 0);
    b->set_status(kHighlight);
    // With one offset left, NORMAL could still be placed but HIGHLIGHT, index 1, could not. The
    // lookup has to check the list's current length, not assume three entries.
    b->labelOffsets.resize(1);  // the dropped points are simply no longer the button's
    b->set_x(40);
    EXPECT_DOUBLE_EQ(label->x, 0);
    b->destroy();
    EXPECT_EQ(b->label, nullptr);
    // The button owns its label: destroying the button also destroys the sprite, which the test's
    // own reference keeps readable.
    EXPECT_FALSE(label->exists);
}

TEST_F(VorTypedButtonTest, ALabelSharesTheButtonsScrollFactorEvenWhenAttachedTwice) {
    auto b = make<Button>();
    auto label = plainLabel();
    // The label's original point is kept at hand because attaching replaces it with the button's
    // and gives this one back to the pool.
    auto own = label->scrollFactor;
    b->set_label(label);
    EXPECT_EQ(label->scrollFactor, b->scrollFactor);
    EXPECT_TRUE(own->_inPool);
    // By now the label's scroll factor is the button's own point. Recycling it as the "old" one on
    // a second attach would put a point still in use into the pool.
    b->set_label(label);
    EXPECT_EQ(label->scrollFactor, b->scrollFactor);
    EXPECT_FALSE(b->scrollFactor->_inPool);
    // The pool does not hand out the button's point.
    std::vector<Ref<VorPoint>> taken;
    // The points are held while more are drawn, so each get() has to hand out a different one and
    // a wrongly pooled point would come up.
    for (int i = 0; i < 8; ++i) {
        taken.push_back(VorPoint::get());
        EXPECT_NE(taken.back(), b->scrollFactor);
    }
    for (auto& p : taken) p->put();
    // The label is drawn with the button's cameras.
    auto lower = make<voruda::VorCamera>(0, 135, 480, 135, 1);
    b->set_cameras(std::make_shared<std::vector<Ref<voruda::VorCamera>>>(1, lower));
    // Drawing is what passes the camera list on; before this call the label need not have the
    // button's cameras.
    b->draw();
    EXPECT_EQ(label->get_cameras(), b->get_cameras());
    b->destroy();
}

// The button is destroyed while pressed, the state in which a listener left on the stage would
// turn the next release into a click.
TEST_F(VorTypedButtonTest, DestroyRemovesTheStageListenerAndLeavesACallableButton) {
    auto b = button();
    int clicks = 0;
    pressAt(120, 60);
    ASSERT_EQ(b->status, kPressed);
    game->_state->remove(b);
    b->destroy();
    // A second destroy() must be harmless, with the input and the lists already gone.
    b->destroy();
    EXPECT_EQ(b->input, nullptr);
    EXPECT_TRUE(b->labelOffsets.empty());
    EXPECT_TRUE(b->labelAlphas.empty());
    // Even made clickable again by hand, the button no longer hears the stage.
    b->exists = true;
    // With a fresh event and exists set again, the button is able to answer a click. A count of 0
    // after the release therefore comes from the missing listener and not from a dead button.
    b->onUp = make<voruda::ui::VorButtonEvent>(testsupport::countingCallback(clicks));
    release(120, 60);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->get_pressed());
    // Update and draw run with no input, no label and empty lists; the test merely asks that they
    // get through.
    b->update(0.016);
    b->draw();
    b->onUp = nullptr;

    // A button dropped without destroy is skipped by the stage.
    auto dropped = make<Button>(100, 50);
    dropped = nullptr;
    // Nothing is left to check on the dropped button, so these calls just have to run without
    // reaching the freed object.
    press(120, 60);
    release(120, 60);
}

TEST_F(VorTypedButtonTest, ClickCallbacksMayDestroyButtonsOrSwitchTheState) {
    // Two buttons on top of each other; the first one's click destroys it, the second still
    // clicks in the same dispatch.
    auto first = button();
    auto second = button();
    int secondClicks = 0;
    second->onUp->callback = testsupport::countingCallback(secondClicks);
    // The callback belongs to the button's own event. Capturing a counted reference there would
    // make the button keep itself alive, so a plain pointer is captured instead.
    Button* raw = first.get();
    first->onUp->callback = runtime::Function::make([this, raw](const runtime::Values&) {
        // The callback removes and destroys the button whose click is still being handled, so the
        // dispatch has to keep that button alive until the handler returns.
        game->_state->remove(raw->selfAs<Button>());
        raw->destroy();
        return Value();
    });
    // The weak pointer observes the button's lifetime without prolonging it. Once the test's own
    // reference is dropped, the state's reference is what holds the button until the callback
    // removes it.
    std::weak_ptr<Button> watchFirst = first;
    first = nullptr;
    pressAt(120, 60);
    release(120, 60);
    EXPECT_EQ(secondClicks, 1);
    // Expiry shows that neither the stage nor the event held on to the button once the dispatch
    // was over.
    EXPECT_TRUE(watchFirst.expired());

    // A click that asks for a new state: the switch happens at the next step and destroys the
    // buttons with the old state.
    second->onUp->callback = runtime::Function::make([](const runtime::Values&) {
        VorG::switchState(make<testsupport::RecordingState>());
        return Value();
    });
    // This step lets the surviving button take in the finished click before it is pressed again.
    step();
    press(120, 60);
    step();
    release(120, 60);
    // The click has run, yet the old state is still there: destroying it in the middle of a stage
    // dispatch would pull objects from under the running code.
    EXPECT_EQ(count("destroy"), 0);
    step();
    EXPECT_EQ(count("destroy"), 1);
    // The test still holds a reference to the second button, so it can see that the state
    // destroyed it along with its events.
    EXPECT_FALSE(second->exists);
    EXPECT_EQ(second->onUp, nullptr);
    // A last release after the switch must pass over the destroyed button, whose onUp is now null.
    release(120, 60);
}

TEST_F(VorTypedButtonTest, StampOnAtlasMovesTheSheetAndTheLabel) {
    using voruda::graphics::atlas::VorAtlas;
    auto atlas = make<VorAtlas>("buttons");
    auto b = make<Button>();
    auto label = plainLabel();
    b->set_label(label);
    // A status animation is made current before stamping, so the frames are exchanged under a
    // button already in use.
    b->set_status(kHighlight);
    b->updateStatusAnimation();
    ASSERT_TRUE(b->stampOnAtlas(atlas));
    // The cast succeeds only if the button still has a tile sheet after stamping. The three 80 by
    // 20 tiles show that the sheet was cut again in the atlas and not stored as one picture.
    auto sheet = runtime::cast<voruda::graphics::frames::VorTileFrames>(b->frames);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->get_numFrames(), 3);
    EXPECT_EQ(sheet->tileSize->x, 80);
    EXPECT_EQ(sheet->tileSize->y, 20);
    EXPECT_EQ(b->graphic, atlas->get_graphic());
    EXPECT_EQ(label->graphic, atlas->get_graphic());
    // The label is stamped into the same atlas but as one whole picture, hence a single frame.
    EXPECT_EQ(label->frames->get_numFrames(), 1);
    // The status animations are made again for the new frames.
    b->set_status(kPressed);
    b->updateStatusAnimation();
    EXPECT_EQ(b->animation->frameIndex, 2);
    // Comparing the frame object as well as its index proves that the button draws from the new
    // sheet and not from the old frames.
    EXPECT_EQ(b->frame, sheet->frames[2]);
    b->destroy();

    // A picture that is not a sheet has no tile size: nothing changes, nothing is stored.
    auto plain = make<Button>();
    plain->loadGraphic(Value("case.png"));
    // The frames are remembered to show that a refused stamp leaves the very same collection in
    // place.
    auto frames = plain->frames;
    auto empty = make<VorAtlas>("plain");
    EXPECT_FALSE(plain->stampOnAtlas(empty));
    EXPECT_EQ(plain->frames, frames);
    EXPECT_EQ(empty->getAtlasFrames(), nullptr);
    // No room for the sheet: false, frames unchanged.
    auto small = make<VorAtlas>("small", false, 1, false, VorPoint::get(16, 16), VorPoint::get(32, 32));
    auto other = make<Button>();
    auto sheetBefore = other->frames;
    EXPECT_FALSE(other->stampOnAtlas(small));
    EXPECT_EQ(other->frames, sheetBefore);
    // A null atlas is refused with false as well.
    EXPECT_FALSE(other->stampOnAtlas(nullptr));
    for (const auto& a : {atlas, empty, small}) a->destroy();
    plain->destroy();
    other->destroy();
}

TEST_F(VorTypedButtonTest, ReachedByNameUnderBothForms) {
    using runtime::ClassRegistry;
    // Registration comes first, since the lookups and the creation by name depend on it.
    voruda::registerEngineClasses();
    for (const char* name : {"voruda.ui.VorTypedButton", "voruda.ui.VorTypedButton_voruda_text_VorText",
                             "voruda.ui._VorButton.VorButtonEvent"})
        EXPECT_TRUE(ClassRegistry::find(name)) << name;
    // The plain name stands for the form with a sprite label, the one this file tests as Button.
    EXPECT_EQ(&Button::staticClassInfo(), ClassRegistry::find("voruda.ui.VorTypedButton"));

    auto made = ClassRegistry::find("voruda.ui.VorTypedButton")->create({Value(100), Value(50)});
    auto b = runtime::cast<Button>(made);
    ASSERT_TRUE(b);
    game->_state->add(b);
    auto label = plainLabel();
    // A property write goes through the setter, a field write does not.
    b->setProperty("label", Value(label));
    EXPECT_EQ(b->_spriteLabel, label);
    EXPECT_EQ(label->scrollFactor, b->scrollFactor);
    b->setProperty("status", Value(kPressed));
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.5);
    // Had this gone through the setter, the label would have faded to the HIGHLIGHT factor 1.0. It
    // stays at the 0.5 left by PRESSED, so just the field changed.
    b->setField("status", Value(kHighlight));
    EXPECT_EQ(b->status, kHighlight);
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.5);
    EXPECT_EQ(b->getProperty("labelAlphas").asArray()->items.size(), 3u);
    EXPECT_EQ(b->getField("statusAnimations").asArray()->items[1], Value("highlight"));
    EXPECT_EQ(b->getField("mouseButtons").asArray()->items[0], Value(-1));
    // The default movement limit is infinite, so a press is not cancelled by distance unless a
    // limit is set.
    EXPECT_TRUE(std::isinf(b->getField("maxInputMovement").asFloat()));
    EXPECT_EQ(b->getProperty("released"), Value(true));
    EXPECT_EQ(runtime::Reflect::getProperty(Value(&Button::staticClassInfo()), "PRESSED"), Value(2));

    // Inputs travel as the objects that implement them.
    b->setField("currentInput", Value(left()));
    EXPECT_EQ(b->getField("currentInput"), Value(left()));
    // Calling the handler by name does what leaving the button would do and brings the status back
    // from HIGHLIGHT to NORMAL.
    b->callMethod("onOutHandler", {});
    EXPECT_EQ(b->status, kNormal);
    pointer(120, 60);
    step();
    press(120, 60);
    step();
    EXPECT_EQ(b->status, kPressed);
    // Called by name, the listener acts as if the stage had reported a mouse-up: the pressed
    // button goes to NORMAL and lets go of its input, although the mouse button is still down.
    b->callMethod("onUpEventListener", {Value()});
    EXPECT_EQ(b->status, kNormal);
    EXPECT_EQ(b->getField("currentInput"), Value());
    // The real release lifts the left button; by now the status is NORMAL, so there is no press
    // left to finish.
    release(120, 60);
}

}  // namespace
