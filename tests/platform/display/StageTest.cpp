/*
 * Feeds a Stage the input a window would give it (pointer, keys, focus, resize, joystick, frame
 * ticks) by calling its on... methods directly, and checks what listeners hear. The listeners
 * write short strings into a vector and the whole vector is compared, so the order and the absence
 * of events count as much as their presence. The stage remembers the pointer, the object under it
 * and the pressed button between calls, so the steps inside a test depend on those before them.
 * The last test covers frame rate and display state, which are settings with a lower limit and a
 * change handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"

using namespace platform;
using namespace platform::display;
using platform::events::Event;
using platform::events::MouseEvent;
using runtime::make;
using runtime::Ref;

namespace {

// The box is drawn at the sprite's own origin and the sprite is then moved, so a local coordinate
// is the stage coordinate less x and y: stage x 110 on a box placed at 100 is local 10.
Ref<Sprite> boxSprite(double x, double y, double w, double h, const std::string& name) {
    auto s = make<Sprite>();
    s->set_name(name);
    s->get_graphics()->beginFill(0x00FF00);
    s->get_graphics()->drawRect(0, 0, w, h);
    s->set_x(x);
    s->set_y(y);
    return s;
}

// A stage with a listener on every mouse type, recording "type@target(local)".
class StageMouse : public ::testing::Test {
protected:
    void SetUp() override {
        stage = make<Stage>(200, 100);
        // The roll events are left out here; they have a test of their own with listeners on the
        // sprites.
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                                 MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT,
                                 MouseEvent::MOUSE_WHEEL, MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_CLICK}) {
            // Listening on the stage is enough to hear events aimed at its descendants, because
            // they bubble up to it. The name logged is therefore the target's, not that of the
            // object listened on.
            stage->addEventListener(type, [this](Event& e) {
                auto& m = static_cast<MouseEvent&>(e);
                auto* target = dynamic_cast<DisplayObject*>(e.get_target());
                std::string name = target == stage.get() ? "stage" : target->get_name();
                // Coordinates are cut to whole numbers and a zero delta adds nothing, so a wheel
                // turn of -3 at local 5,5 on b reads "mouseWheel@b(5,5)-3".
                calls.push_back(e.type + "@" + name + "(" + std::to_string(int(m.localX)) + "," +
                                std::to_string(int(m.localY)) + ")" + (m.delta ? std::to_string(m.delta) : ""));
            });
        }
    }
    // A point that meets no sprite is expected to give the stage itself rather than null.
    std::string target(double x, double y) {
        auto t = stage->objectUnderPoint(x, y);
        return t == stage ? "stage" : t->get_name();
    }
    Ref<Stage> stage;
    std::vector<std::string> calls;
};

TEST_F(StageMouse, HitTestingHonoursMouseSettings) {
    auto back = boxSprite(0, 0, 100, 100, "back");
    auto front = boxSprite(20, 20, 30, 30, "front");
    auto shapeHolder = boxSprite(120, 0, 10, 10, "holder");
    auto shape = make<Shape>();
    shape->get_graphics()->beginFill(0);
    // On the stage this shape covers 140 to 150 across and 20 to 30 down, apart from the holder's
    // own box at 120 to 130. A point in it must still report the holder, since a Shape does not
    // take mouse events itself.
    shape->get_graphics()->drawRect(20, 20, 10, 10);
    shapeHolder->addChild(shape);
    stage->addChild(back);
    // Added after back, so it lies above it where the two overlap.
    stage->addChild(front);
    stage->addChild(shapeHolder);

    struct Case {
        double x, y;
        std::string expected;
    };
    auto check = [&](const std::vector<Case>& cases, const char* label) {
        for (const auto& c : cases) EXPECT_EQ(target(c.x, c.y), c.expected) << label << " at " << c.x << "," << c.y;
    };
    check({{25, 25, "front"}, {10, 10, "back"}, {150, 50, "stage"}, {145, 25, "holder"}, {125, 5, "holder"}},
          "plain");
    front->set_mouseEnabled(false);  // transparent: what lies below gets it
    check({{25, 25, "back"}}, "front disabled");
    front->set_mouseEnabled(true);
    // The mouse is enabled again first, so that hiding alone accounts for the changed result.
    front->set_visible(false);
    check({{25, 25, "back"}}, "front hidden");
    front->set_visible(true);
    // Inside front, which stands at 20,20, this covers 20 to 25 on the stage, so the point 22,22
    // lies in both.
    auto inner = boxSprite(0, 0, 5, 5, "inner");
    front->addChild(inner);
    check({{22, 22, "inner"}}, "child");
    front->set_mouseChildren(false);  // the container takes its children's events
    check({{22, 22, "front"}}, "mouseChildren off");
    front->set_mouseEnabled(false);  // and with both off, the subtree is transparent
    check({{22, 22, "back"}}, "both off");
    // The shape at 145,25 is still drawn, but the holder that would answer for it no longer does,
    // and back ends at 100, so the stage is left.
    shapeHolder->set_mouseEnabled(false);
    check({{145, 25, "stage"}}, "holder disabled");
    // Clipping limits hits as well as drawing: back is 100 wide, yet 50,50 now misses it. Front is
    // still transparent from the step above and cannot take the point instead.
    back->set_scrollRect(geom::Rectangle(0, 0, 10, 10));
    check({{50, 50, "stage"}, {5, 5, "back"}}, "clipped");
}

TEST_F(StageMouse, PressReleaseClickAndOverOut) {
    stage->addChild(boxSprite(0, 0, 50, 50, "a"));
    stage->addChild(boxSprite(100, 0, 50, 50, "b"));
    stage->onMouseMove(10, 10);
    // The press is 2 lower than the last move, but no mouseMove is expected for it.
    stage->onMouseButton(Stage::MouseButton::Left, true, 10, 12);
    // A release over the object that was pressed gives mouseUp and then click, both at the release
    // position.
    stage->onMouseButton(Stage::MouseButton::Left, false, 11, 12);
    EXPECT_EQ(calls, (std::vector<std::string>{"mouseOver@a(10,10)", "mouseMove@a(10,10)", "mouseDown@a(10,12)",
                                               "mouseUp@a(11,12)", "click@a(11,12)"}));
    calls.clear();
    // Pressed on a, released on b: no click.
    stage->onMouseButton(Stage::MouseButton::Left, true, 10, 10);
    // The object under the pointer is brought up to date from the button's own position, so out
    // and over come before mouseUp without a move between them. The out event is measured in a,
    // hence 110, and the others in b, 110 - 100 = 10.
    stage->onMouseButton(Stage::MouseButton::Left, false, 110, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"mouseDown@a(10,10)", "mouseOut@a(110,10)", "mouseOver@b(10,10)",
                                               "mouseUp@b(10,10)"}));
    calls.clear();
    // The pointer is still over b, so going from 110 to 105 adds no out or over.
    stage->onMouseWheel(105, 5, -3);
    stage->onMouseButton(Stage::MouseButton::Right, true, 105, 5);
    stage->onMouseButton(Stage::MouseButton::Right, false, 105, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"mouseWheel@b(5,5)-3", "rightMouseDown@b(5,5)", "rightClick@b(5,5)"}));
    calls.clear();
    // Leaving carries no position; the mouseOut expected uses the last one, 105,5, which is 5,5 in
    // b.
    stage->onMouseLeave();
    EXPECT_EQ(calls, (std::vector<std::string>{"mouseOut@b(5,5)"}));
}

TEST_F(StageMouse, RollEventsGoToEachEnteredAncestor) {
    auto outer = boxSprite(0, 0, 50, 50, "outer");
    auto inner = boxSprite(10, 10, 10, 10, "inner");
    outer->addChild(inner);
    stage->addChild(outer);
    std::vector<std::string> rolls;
    for (auto& s : {outer, inner}) {
        for (const char* type : {MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT}) {
            // The name is copied into the closure because the closure outlives the loop variable.
            // Each sprite is listened on directly: if roll events bubbled, outer would log inner's
            // as well and the exact list below would not match.
            s->addEventListener(type, [&rolls, name = s->get_name()](Event& e) { rolls.push_back(e.type + "@" + name); });
        }
    }
    // From outside to 15,15 enters both sprites, the ancestor first. The next move leaves inner
    // while staying in outer, so it logs one rollOut, and the last one leaves outer.
    stage->onMouseMove(15, 15);
    stage->onMouseMove(5, 5);
    stage->onMouseMove(150, 50);
    EXPECT_EQ(rolls, (std::vector<std::string>{"rollOver@outer", "rollOver@inner", "rollOut@inner", "rollOut@outer"}));
}

TEST_F(StageMouse, MouseXYFollowThePointer) {
    auto s = boxSprite(40, 20, 10, 10, "s");
    s->set_scaleX(2);
    stage->addChild(s);
    // The pointer is turned into the sprite's own space, scale included: (60 - 40) / 2 = 10 across
    // and 25 - 20 = 5 down.
    stage->onMouseMove(60, 25);
    EXPECT_EQ(s->get_mouseX(), 10);
    EXPECT_EQ(s->get_mouseY(), 5);
}

TEST(Stage, KeysFocusResizeAndJoystick) {
    auto stage = make<Stage>(200, 100);
    std::vector<std::string> calls;
    stage->addEventListener(events::KeyboardEvent::KEY_DOWN, [&](Event& e) {
        auto& k = static_cast<events::KeyboardEvent&>(e);
        calls.push_back("down " + std::to_string(k.keyCode) + "/" + std::to_string(k.charCode) + (k.shiftKey ? " shift" : ""));
    });
    stage->addEventListener(events::KeyboardEvent::KEY_UP, [&](Event& e) {
        calls.push_back("up " + std::to_string(static_cast<events::KeyboardEvent&>(e).keyCode));
    });
    for (const char* type : {Event::RESIZE, Event::ACTIVATE, Event::DEACTIVATE, events::FocusEvent::FOCUS_IN,
                             events::FocusEvent::FOCUS_OUT}) {
        stage->addEventListener(type, [&](Event& e) { calls.push_back(e.type); });
    }
    stage->addEventListener(events::JoystickEvent::AXIS_MOVE, [&](Event& e) {
        auto& j = static_cast<events::JoystickEvent&>(e);
        calls.push_back("axis " + std::to_string(j.device) + " " + std::to_string(j.axis.size()));
    });
    // onKey is given no modifier state, so the stage works out shift from the keys themselves: the
    // press of 16 already counts as shifted, and so does 65 while 16 is held.
    stage->onKey(true, 16, 0);
    stage->onKey(true, 65, 65);
    stage->onKey(false, 16, 0);
    // Losing the window gives deactivate before focusOut, and getting it back gives activate
    // before focusIn.
    stage->onWindowFocus(false);
    stage->onWindowFocus(true);
    stage->onResize(300, 150);
    // Device 2 with two axis values is logged as "axis 2 2"; the second number is the size of the
    // list.
    stage->onJoystick(events::JoystickEvent::AXIS_MOVE, 2, 0, 0, 0, {0.5, -1});
    EXPECT_EQ(calls, (std::vector<std::string>{"down 16/0 shift", "down 65/65 shift", "up 16", "deactivate",
                                               "focusOut", "activate", "focusIn", "resize", "axis 2 2"}));
    EXPECT_EQ(stage->get_stageWidth(), 300);
    EXPECT_EQ(stage->get_stageHeight(), 150);
}

TEST(Stage, KeysGoToTheFocusAndBubble) {
    auto stage = make<Stage>(10, 10);
    auto field = make<Sprite>();
    stage->addChild(field);
    stage->set_focus(field);
    std::vector<std::string> calls;
    field->addEventListener("keyDown", [&](Event&) { calls.push_back("field"); });
    stage->addEventListener("keyDown", [&](Event&) { calls.push_back("stage"); });
    // One press is heard twice, by the focused field and then by the stage it bubbles to.
    stage->onKey(true, 13, 13);
    stage->removeChild(field);
    stage->onKey(true, 13, 13);  // a focus off the stage does not take keys
    EXPECT_EQ(calls, (std::vector<std::string>{"field", "stage", "stage"}));
}

TEST(Stage, EnterFrameBroadcastsToListenersOnTheStage) {
    auto stage = make<Stage>(10, 10);
    auto a = make<Sprite>(), b = make<Sprite>();
    stage->addChild(a);
    a->addChild(b);
    auto off = make<Sprite>();
    std::vector<std::string> calls;
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { calls.push_back("stage"); });
    a->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        calls.push_back("a");
        EXPECT_EQ(e.get_target(), a.get());
    });
    b->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        calls.push_back("b");
        // This takes b off the stage along with its parent, in the middle of the broadcast.
        stage->removeChild(a);  // everyone listening when it started still hears it
    });
    // A second registration on the stage, for the capture phase. If the stage were broadcast to
    // once per registration, "stage" would be logged twice.
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) {}, true);
    stage->onEnterFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"stage", "a", "b"}));
}

TEST(Stage, FrameRateAndDisplayState) {
    auto stage = make<Stage>(10, 10);
    EXPECT_EQ(stage->get_frameRate(), 60);
    // A rate of zero is raised to the lowest one, 0.01, and NaN below does not become the rate
    // either.
    stage->set_frameRate(0);
    EXPECT_EQ(stage->get_frameRate(), 0.01);
    stage->set_frameRate(std::nan(""));
    EXPECT_EQ(stage->get_frameRate(), 0.01);
    std::vector<StageDisplayState> seen;
    stage->displayStateHandler = [&](StageDisplayState s) { seen.push_back(s); };
    stage->set_displayState(StageDisplayState::FULL_SCREEN);
    // Setting the state it already has must not call the handler, so one entry is expected from
    // two calls.
    stage->set_displayState(StageDisplayState::FULL_SCREEN);
    EXPECT_EQ(seen, (std::vector<StageDisplayState>{StageDisplayState::FULL_SCREEN}));

    // A handler that sets another, dropping itself, goes on using its captures.
    const std::string name(64, 'h');
    std::string heard;
    stage->displayStateHandler = [&, name](StageDisplayState) {
        // The assignment replaces the handler that is running. Its copy of name must survive until
        // the next line has used it; 64 characters are more than common string types hold inline,
        // so the text sits on the heap and would be freed with the closure.
        stage->displayStateHandler = [&](StageDisplayState) { heard += "+second"; };
        heard += name;
    };
    stage->set_displayState(StageDisplayState::NORMAL);
    // This change reaches the replacement, which adds "+second" after the name logged by the
    // first.
    stage->set_displayState(StageDisplayState::FULL_SCREEN);
    EXPECT_EQ(heard, name + "+second");
}

}  // namespace
