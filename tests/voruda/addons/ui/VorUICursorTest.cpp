/*
 * Drives a VorUICursor with simulated keys, pointer moves and pad events and checks where it
 * stands, what it reports and which mouse events it sends. Tests of input feed events to the
 * headless platform and then step the game, so a result shows up after the step that reads it.
 * Tests of lists and grid moves make the cursor with `false` as second argument and call its
 * methods directly. The callback's log, the recorded mouse events and the engine globals are
 * shared within a test, so logs are cleared before a measured action and changed globals are put
 * back.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/events/JoystickEvent.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/support/CameraFixture.h"
#include "tests/voruda/addons/ui/CursorFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/StickInput.h"
#include "voruda/addons/ui/VorMultiGamepad.h"
#include "voruda/addons/ui/VorMultiGamepadAnalogStick.h"
#include "voruda/addons/ui/VorMultiKey.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIMouse.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"

using platform::events::JoystickEvent;
using runtime::Ref;
using testsupport::CursorTestWidget;
using voruda::VorG;
using voruda::addons::ui::GamepadAutoConnectPreference;
using voruda::addons::ui::VorBaseMultiInput;
using voruda::addons::ui::VorMultiGamepad;
using voruda::addons::ui::VorMultiGamepadAnalogStick;
using voruda::addons::ui::VorMultiKey;
using voruda::addons::ui::VorUICursor;
using voruda::addons::ui::VorUIMouse;

namespace {

// A test widget that counts how often the cursor reads its y: a sort's comparison and every
// entry of a row table read it.
class CountingCursorWidget : public CursorTestWidget {
    RUNTIME_CLASS(CountingCursorWidget)

public:
    // Hides the base class's `at`, so that the widgets made through this name are the counting
    // kind.
    static Ref<CountingCursorWidget> at(double x, double y, bool visible = true) {
        auto widget = runtime::make<CountingCursorWidget>();
        widget->set_x(x);
        widget->set_y(y);
        widget->set_visible(visible);
        return widget;
    }
    // May count inside a const method because the counter is static and not part of the object.
    double get_y() const override {
        ++reads;
        return CursorTestWidget::get_y();
    }
    // One total for all widgets of the class. Nothing resets it on its own, so a measurement sets
    // it to zero just before the call it measures and copies it right after.
    static inline int64_t reads = 0;
};

// The record is built on the first call, which asks the base class for its record first. The order
// in which static objects are set up therefore does not matter.
runtime::ClassInfo& CountingCursorWidget::staticClassInfo() {
    static runtime::ClassInfo info("tests.CountingCursorWidget",
                                   &CursorTestWidget::staticClassInfo());
    return info;
}

// Runs the work on a thread of its own with a 1 MiB stack and waits for it.
void cursorTestOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 1 << 20 is 1,048,576 bytes.
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    // Without captures the lambda converts to the plain function pointer that pthread_create
    // takes; the work travels through the void pointer instead.
    auto run = [](void* job) -> void* {
        (*static_cast<const std::function<void()>*>(job))();
        return nullptr;
    };
    // The join keeps the caller's function object alive for as long as the thread uses it. If the
    // thread cannot be made, the work does not run, and the caller notices only because its own
    // checks on the result fail.
    if (pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&work)) == 0)
        pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

struct VorUICursorTest : testsupport::CursorFixture {
    // A binding as text: "k9" a key, "p0" a pad button, "s19x+" a stick direction, then
    // "+[16]" its combos and "-[16]" its forbiddens.
    static std::string describe(const Ref<VorBaseMultiInput>& b) {
        std::string out;
        // The stick is tried before the pad button, so a binding that passes both casts is printed
        // as a stick. Whatever is neither is printed as a key.
        if (auto stick = std::dynamic_pointer_cast<VorMultiGamepadAnalogStick>(b))
            out = "s" + std::to_string(stick->sInput->id) +
                  (stick->sInput->axis == voruda::addons::ui::XY::X ? "x" : "y") +
                  (stick->sInput->positive ? "+" : "-");
        else if (std::dynamic_pointer_cast<VorMultiGamepad>(b))
            out = "p" + std::to_string(b->input);
        else
            out = "k" + std::to_string(b->input);
        // An absent array adds nothing to the text, while one that is present but empty would add
        // "+[]". Two codes 16 and 17 would print as "+[16,17]".
        auto set = [](const char* sign, const VorBaseMultiInput::IntArray& a) {
            if (!a) return std::string();
            std::string s = std::string(sign) + "[";
            for (size_t i = 0; i < a->size(); ++i) s += (i ? "," : "") + std::to_string((*a)[i]);
            return s + "]";
        };
        return out + set("+", b->combos) + set("-", b->forbiddens);
    }
    // Joins the bindings with single spaces in list order, so a comparison with the text also
    // checks the order. An empty list gives an empty text.
    static std::string describe(const VorUICursor::Bindings& list) {
        std::string out;
        for (const auto& b : list) out += (out.empty() ? "" : " ") + describe(b);
        return out;
    }
    // Connects a pad and returns the manager's object for it, looked up by the device number.
    // Being connected is not enough for a cursor to take the pad: it must have had input too.
    Ref<voruda::input::gamepad::VorGamepad> addPad(int32_t device) {
        headless->joystick(JoystickEvent::DEVICE_ADDED, device, 0);
        return VorG::gamepads->_gamepads.at(device);
    }
    // One 20 × 10 widget at (100, 60), the cursor on it.
    Ref<CursorTestWidget> onlyWidget(const Ref<VorUICursor>& cursor) {
        auto widget = CursorTestWidget::at(100, 60);
        state->add(widget);
        cursor->addWidget(widget);
        // A new cursor stands at -1, on nothing, until it is placed.
        cursor->findVisibleLocation(0);
        return widget;
    }
    // A row of three 20 × 10 widgets at x 10, 50 and 90 (y 100) registered with the cursor,
    // which stands on the first.
    std::vector<Ref<CursorTestWidget>> row(const Ref<VorUICursor>& cursor) {
        std::vector<Ref<CursorTestWidget>> widgets;
        // The widgets are made in the order the cursor sorts them, so an index in the returned
        // vector is also the cursor's location.
        for (double x : {10.0, 50.0, 90.0}) {
            widgets.push_back(CursorTestWidget::at(x, 100));
            state->add(widgets.back());
            cursor->addWidget(widgets.back());
        }
        cursor->findVisibleLocation(0);
        return widgets;
    }
};

}  // namespace

TEST_F(VorUICursorTest, ConstructionTakesTheSmallFingerAndInstallsTheToolkitMouse) {
    // Holding the old mouse keeps the object alive after it is replaced, so that its state can
    // still be checked below.
    auto oldMouse = VorG::mouse;
    ASSERT_FALSE(std::dynamic_pointer_cast<VorUIMouse>(oldMouse));
    auto cursor = makeCursor();
    ASSERT_TRUE(cursor->graphic);
    EXPECT_EQ(cursor->frameWidth, 16);
    EXPECT_EQ(cursor->frameHeight, 16);
    EXPECT_EQ(cursor->location, -1);
    EXPECT_EQ(cursor->listIndex, 0);
    EXPECT_TRUE(cursor->wrap);
    EXPECT_TRUE(cursor->dispatchEvents);
    EXPECT_EQ(cursor->inputMethod, VorUICursor::INPUT_KEYS);
    EXPECT_EQ(cursor->scrollFactor->x, 0);
    EXPECT_EQ(cursor->scrollFactor->y, 0);
    ASSERT_EQ(cursor->_lists.size(), 1u);
    EXPECT_TRUE(cursor->_lists[0]->widgets.empty());

    // The anchor: the finger's right edge 2 pixels left of the widget, centred on it.
    ASSERT_TRUE(cursor->anchor);
    EXPECT_EQ(cursor->anchor->x->offset, -2);
    EXPECT_EQ(cursor->anchor->x->side, "left");
    EXPECT_EQ(cursor->anchor->x->flush, "right");
    EXPECT_EQ(cursor->anchor->y->offset, 0);
    EXPECT_EQ(cursor->anchor->y->side, "center");
    EXPECT_EQ(cursor->anchor->y->flush, "center");

    // The engine mouse replaced by the toolkit's, the old one destroyed; one arrow is left.
    auto uiMouse = std::dynamic_pointer_cast<VorUIMouse>(VorG::mouse);
    ASSERT_TRUE(uiMouse);
    EXPECT_EQ(cursor->_newMouse, uiMouse);
    EXPECT_EQ(uiMouse->cursorContainer, game->_inputContainer);
    EXPECT_EQ(game->_inputContainer->get_numChildren(), 1);
    // One press tells the two mice apart: only the installed one may notice it.
    press(100, 100);
    step();
    EXPECT_FALSE(oldMouse->get_pressed());
    EXPECT_TRUE(uiMouse->get_pressed());
    release(100, 100);
    step();

    // A second cursor takes the toolkit mouse that is there.
    auto second = makeCursor(std::nullopt, false);
    EXPECT_EQ(second->_newMouse, uiMouse);
    EXPECT_EQ(VorG::mouse, uiMouse);

    // 400 or more pixels high: the big finger.
    const int32_t height = VorG::height;
    // The constructor chooses the finger by this global. The real height goes back right after
    // construction, before the checks, so nothing else sees 400.
    VorG::height = 400;
    auto big = runtime::make<VorUICursor>();
    VorG::height = height;
    EXPECT_EQ(big->frameWidth, 32);
    EXPECT_EQ(big->frameHeight, 32);
}

TEST_F(VorUICursorTest, ReachedByNameWithItsConstantsAndSetters) {
    // The class can be found by its name only once the toolkit classes are registered.
    voruda::addons::registerToolkitClasses();
    auto info = runtime::ClassRegistry::find("voruda.addons.ui.VorUICursor");
    ASSERT_NE(info, nullptr);
    int calls = 0;
    // Only the callback is passed, so the input method and the keys checked below are the
    // constructor's defaults.
    runtime::Value made(info->create({runtime::Value(testsupport::countingCallback(calls))}));
    auto cursor = std::dynamic_pointer_cast<VorUICursor>(made.asObject());
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->inputMethod, VorUICursor::INPUT_KEYS);
    EXPECT_EQ(describe(cursor->keysClick), "k13");
    struct Constant {
        const char* name;
        int32_t value;
    };
    // Each key and pad flag has a hex digit of its own, so flags can be joined with | without
    // touching each other. The INPUT constants are a separate set that reuses small values:
    // INPUT_KEYS equals KEYS_TAB and INPUT_GAMEPAD equals KEYS_WASD, so the two sets must not be
    // mixed.
    for (const auto& c :
         {Constant{"KEYS_TAB", 0x1}, Constant{"KEYS_WASD", 0x10}, Constant{"KEYS_ARROWS", 0x100},
          Constant{"KEYS_NUMPAD", 0x1000}, Constant{"GAMEPAD_DPAD", 0x10000},
          Constant{"GAMEPAD_LEFT_STICK", 0x100000}, Constant{"GAMEPAD_RIGHT_STICK", 0x1000000},
          Constant{"GAMEPAD_SHOULDER_BUTTONS", 0x10000000}, Constant{"INPUT_NONE", 0},
          Constant{"INPUT_KEYS", 1}, Constant{"INPUT_GAMEPAD", 0x10}})
        EXPECT_EQ(runtime::Reflect::getProperty(runtime::Value(info), c.name).asInt(), c.value)
            << c.name;

    auto widgets = row(cursor);
    // By-name writes run the setters: clamped to the list, and the finger placed.
    runtime::Reflect::setProperty(made, "location", runtime::Value(7));
    // Three widgets make 2 the last location, so 7 ends there.
    EXPECT_EQ(cursor->location, 2);
    // The widget's x less the gap of 2 and the finger's width of 16: 72.
    EXPECT_EQ(cursor->x, 90 - 2 - 16);
    // There is a single list, so 4 is clamped to 0. The location drops from 2 to 0 although the
    // list stays the same one.
    runtime::Reflect::setProperty(made, "listIndex", runtime::Value(4));
    EXPECT_EQ(cursor->listIndex, 0);
    EXPECT_EQ(cursor->location, 0);
    auto pad = addPad(0);
    runtime::Reflect::setProperty(made, "gamepad", runtime::Value(pad));
    EXPECT_EQ(cursor->get_gamepad(), pad);
    runtime::Reflect::setProperty(made, "gamepadAutoConnect",
                                  GamepadAutoConnectPreference::GamepadID(3).toValue());
    EXPECT_TRUE(cursor->gamepadAutoConnect == GamepadAutoConnectPreference::GamepadID(3));
}

TEST_F(VorUICursorTest, DefaultKeysFollowTheFlagsInTheirOrder) {
    struct Case {
        const char* name;
        int32_t code;
        const char *up, *down, *left, *right, *click;
    };
    // Tab serves both directions: left needs 16 held as a combo and right forbids it, so one press
    // cannot fire both. Bindings stand in the order of the flags, Tab before arrows and the pad's
    // cross before its shoulders. However many keyboard flags are set, k13 is added once, and p0
    // once for the pad flags.
    const Case cases[] = {
        {"tab", VorUICursor::KEYS_TAB, "", "", "k9+[16]", "k9-[16]", "k13"},
        {"tab and arrows: one Enter", VorUICursor::KEYS_TAB | VorUICursor::KEYS_ARROWS, "k38",
         "k40", "k9+[16] k37", "k9-[16] k39", "k13"},
        {"wasd and numpad", VorUICursor::KEYS_WASD | VorUICursor::KEYS_NUMPAD, "k87 k104",
         "k83 k98", "k65 k100", "k68 k102", "k13"},
        {"pad and shoulders", VorUICursor::GAMEPAD_DPAD | VorUICursor::GAMEPAD_SHOULDER_BUTTONS,
         "p11", "p12", "p13 p4", "p14 p5", "p0"},
        {"both sticks", VorUICursor::GAMEPAD_LEFT_STICK | VorUICursor::GAMEPAD_RIGHT_STICK,
         "s19y- s20y-", "s19y+ s20y+", "s19x- s20x-", "s19x+ s20x+", "p0"},
        {"keys and pad share nothing", VorUICursor::KEYS_ARROWS | VorUICursor::GAMEPAD_DPAD,
         "k38 p11", "k40 p12", "k37 p13", "k39 p14", "k13 p0"},
        {"none", 0, "", "", "", "", ""},
    };
    auto cursor = makeCursor();
    for (const auto& c : cases) {
        // A copy of the list keeps the old bindings alive past setDefaultKeys, so that the loop at
        // the end can look at what became of them.
        auto before = cursor->keysClick;
        cursor->setDefaultKeys(c.code);
        EXPECT_EQ(describe(cursor->keysUp), c.up) << c.name;
        EXPECT_EQ(describe(cursor->keysDown), c.down) << c.name;
        EXPECT_EQ(describe(cursor->keysLeft), c.left) << c.name;
        EXPECT_EQ(describe(cursor->keysRight), c.right) << c.name;
        EXPECT_EQ(describe(cursor->keysClick), c.click) << c.name;
        // The old bindings are destroyed.
        for (const auto& b : before)
            EXPECT_FALSE(b->combos.has_value() || b->forbiddens.has_value()) << c.name;
    }
}

TEST_F(VorUICursorTest, PadBindingsWaitForAPadAndSetGamepadRebuildsThem) {
    // Keyboard bindings come before pad bindings, so the pad's left sits at index 1, after Tab
    // with Shift.
    auto cursor = makeCursor(VorUICursor::GAMEPAD_DPAD | VorUICursor::KEYS_TAB);
    ASSERT_EQ(cursor->keysLeft.size(), 2u);
    auto dpadLeft = std::dynamic_pointer_cast<VorMultiGamepad>(cursor->keysLeft[1]);
    ASSERT_TRUE(dpadLeft);
    EXPECT_EQ(dpadLeft->gamepad, nullptr);
    // A binding with no pad answers false, so the cursor can poll its lists before any pad is
    // there.
    EXPECT_FALSE(dpadLeft->justPressed());
    step();
    EXPECT_EQ(cursor->get_gamepad(), nullptr);

    // A pad found at a later update, once it is active: the bindings are made again, on it.
    auto pad = addPad(0);
    // The pad is connected but has had no input yet, so this step must not take it.
    step();
    EXPECT_EQ(cursor->get_gamepad(), nullptr);
    // The event carries a raw button number, so the pad's own mapping turns the logical button
    // into the one to send.
    headless->joystick(JoystickEvent::BUTTON_DOWN, 0,
                       pad->mapping->getRawID(voruda::input::gamepad::VorGamepadInputID::B));
    step();
    EXPECT_EQ(cursor->get_gamepad(), pad);
    for (const auto* list : {&cursor->keysUp, &cursor->keysDown, &cursor->keysLeft,
                             &cursor->keysRight, &cursor->keysClick})
        for (const auto& b : *list)
            if (auto p = std::dynamic_pointer_cast<VorMultiGamepad>(b)) {
                EXPECT_EQ(p->gamepad, pad) << describe(b);
            }
    EXPECT_EQ(describe(cursor->keysClick), "k13 p0");

    // A binding added by hand is dropped when the pad is set.
    cursor->keysClick.push_back(runtime::make<VorMultiKey>(Key::SPACE));
    auto second = addPad(1);
    cursor->set_gamepad(second);
    EXPECT_EQ(describe(cursor->keysClick), "k13 p0");
    // The pad's button is at index 1 because Enter stands before it.
    EXPECT_EQ(std::dynamic_pointer_cast<VorMultiGamepad>(cursor->keysClick[1])->gamepad, second);
}

TEST_F(VorUICursorTest, TheAutoConnectPreferenceChoosesThePad) {
    auto cursor = makeCursor();
    auto first = addPad(0);
    auto second = addPad(1);
    // Connecting the second pad already made it the last active one, before any button is pressed.
    ASSERT_EQ(VorG::gamepads->lastActive, second);
    // Only the second one has input.
    headless->joystick(JoystickEvent::BUTTON_DOWN, 1,
                       second->mapping->getRawID(voruda::input::gamepad::VorGamepadInputID::B));
    struct Case {
        const char* name;
        GamepadAutoConnectPreference pref;
        Ref<voruda::input::gamepad::VorGamepad> exhaustive, notExhaustive;
    };
    // With true, a preference that finds nothing falls back to the first pad: GamepadID(5) with
    // two pads connected gives the first one. With false the same preference gives null. A
    // preference that does find a pad gives the same answer either way.
    const Case cases[] = {
        {"never", GamepadAutoConnectPreference::Never(), first, nullptr},
        {"first active", GamepadAutoConnectPreference::FirstActive(), second, second},
        {"last active", GamepadAutoConnectPreference::LastActive(), second, second},
        {"id in range", GamepadAutoConnectPreference::GamepadID(1), second, second},
        {"id of the first slot", GamepadAutoConnectPreference::GamepadID(0), first, first},
        {"id out of range", GamepadAutoConnectPreference::GamepadID(5), first, nullptr},
        {"negative id", GamepadAutoConnectPreference::GamepadID(-1), first, nullptr},
    };
    for (const auto& c : cases) {
        // The preference is written straight to the field and no step runs, so the cursor takes no
        // pad between the cases.
        cursor->gamepadAutoConnect = c.pref;
        EXPECT_EQ(cursor->getGamepad(true), c.exhaustive) << c.name;
        EXPECT_EQ(cursor->getGamepad(false), c.notExhaustive) << c.name;
    }
}

TEST_F(VorUICursorTest, NavigationKeysOverARow) {
    struct Case {
        const char* name;
        int32_t start;
        std::vector<int32_t> keys;
        int32_t end;
    };
    // The cursor has the fixture's default keys, which react to Tab alone; the arrow cases pin
    // that down. Where end equals start the case expects no report at all, not a report of the
    // same widget.
    const Case cases[] = {
        {"tab moves right", 0, {Key::TAB}, 1},
        {"tab wraps to the first", 2, {Key::TAB}, 0},
        {"shift+tab moves left", 1, {Key::SHIFT, Key::TAB}, 0},
        {"shift+tab wraps to the last", 0, {Key::SHIFT, Key::TAB}, 2},
        {"shift alone does nothing", 1, {Key::SHIFT}, 1},
        {"right arrow does nothing", 1, {Key::RIGHT}, 1},
        {"left arrow does nothing", 1, {Key::LEFT}, 1},
        {"down arrow does nothing", 1, {Key::DOWN}, 1},
        {"up arrow does nothing", 1, {Key::UP}, 1},
    };
    auto cursor = makeCursor();
    auto widgets = row(cursor);
    for (const auto& c : cases) {
        // Placing the cursor comes before the clearing, so that anything reported for the
        // placement is not counted as the key's.
        cursor->set_location(c.start);
        reports.clear();
        tap(c.keys);
        EXPECT_EQ(cursor->location, c.end) << c.name;
        EXPECT_TRUE(cursor->visible) << c.name;
        // No case moves the cursor and brings it back to its start, so comparing the two ends is
        // enough to tell a move.
        const bool moves = c.end != c.start;
        ASSERT_EQ(reports.size(), moves ? 1u : 0u) << c.name;
        if (moves) {
            EXPECT_EQ(reports[0].first, "cursor_jump") << c.name;
            EXPECT_EQ(reports[0].second, widgets[static_cast<size_t>(c.end)]) << c.name;
        }
    }
}

TEST_F(VorUICursorTest, AfterHidingTheFirstKeyOnlyShowsAndIgnoreNextInputSwallowsOneStep) {
    auto cursor = makeCursor();
    auto widgets = row(cursor);
    cursor->set_location(1);
    cursor->set_visible(false);
    tap({Key::TAB});
    EXPECT_TRUE(cursor->visible);
    // The key that shows a hidden cursor is used up by that; the location stays and the finger is
    // placed at 50 - 2 - 16 = 32.
    EXPECT_EQ(cursor->location, 1);
    EXPECT_EQ(cursor->x, 50 - 2 - 16);
    tap({Key::TAB});
    EXPECT_EQ(cursor->location, 2);

    reports.clear();
    cursor->ignoreNextInput = true;
    tap({Key::TAB});
    EXPECT_EQ(cursor->location, 2);
    EXPECT_TRUE(reports.empty());
    // The flag clears itself after the step that used it, so the next Tab works again and wraps
    // from 2 to 0.
    EXPECT_FALSE(cursor->ignoreNextInput);
    tap({Key::TAB});
    EXPECT_EQ(cursor->location, 0);
    EXPECT_EQ(reportNames(), std::vector<std::string>{"cursor_jump"});
}

TEST_F(VorUICursorTest, AHeldEnterPressesMovesAndReleasesAtTheWidget) {
    auto cursor = makeCursor();
    auto widget = onlyWidget(cursor);
    // The real pointer rests far from the widget's centre at (110, 65), so the later checks can
    // tell the two positions apart.
    pointer(400, 250);
    // Lets the engine mouse take that position before recording begins, so the pointer's own move
    // is not in the log.
    step();
    recordMouseEvents();
    // The camera's total scale is the game's scale 2: the point is the widget's centre on the
    // screen, ((100 + 10) × 2, (60 + 5) × 2), the engine mouse's global position that divided
    // by the scale mode's 2.
    ASSERT_EQ(VorG::camera->totalScaleX, 2);
    ASSERT_EQ(VorG::camera->zoom, 1);

    // Both modifiers are held from before the press until after the release, so that each recorded
    // event should carry them.
    headless->keyDown(Key::SHIFT);
    headless->keyDown(Key::CONTROL);
    headless->keyDown(Key::ENTER, '\r');
    step();
    // The press is followed by a move in the same step, which is what puts the engine mouse on the
    // widget.
    EXPECT_EQ(mouseEventTypes(), (std::vector<std::string>{"mouseDown", "mouseMove"}));
    EXPECT_EQ(reportNames(), std::vector<std::string>{"cursor_down"});
    // 220 on the screen divided by the scale mode's 2.
    EXPECT_EQ(VorG::mouse->_globalScreenX, 110);
    EXPECT_EQ(VorG::mouse->_globalScreenY, 65);
    for (int i = 0; i < 3; ++i) {
        step();
        EXPECT_EQ(VorG::mouse->_globalScreenX, 110) << "frozen on the widget while held";
    }
    // Four moves: one from the step of the press and one from each of the three steps in which
    // Enter was held.
    EXPECT_EQ(mouseEventTypes(), (std::vector<std::string>{"mouseDown", "mouseMove", "mouseMove",
                                                           "mouseMove", "mouseMove"}));
    headless->keyUp(Key::ENTER, '\r');
    step();
    // The step of the release adds no further move, only the button going up and the click.
    EXPECT_EQ(mouseEventTypes(),
              (std::vector<std::string>{"mouseDown", "mouseMove", "mouseMove", "mouseMove",
                                        "mouseMove", "mouseUp", "click"}));
    EXPECT_EQ(reportNames(), (std::vector<std::string>{"cursor_down", "cursor_click"}));
    EXPECT_EQ(reports[1].second, widget);
    for (const auto& e : mouseEvents) {
        EXPECT_EQ(e.x, 220) << e.type;
        EXPECT_EQ(e.y, 130) << e.type;
        EXPECT_TRUE(e.ctrl) << e.type;
        EXPECT_FALSE(e.alt) << e.type;
        EXPECT_TRUE(e.shift) << e.type;
    }
    // Given back to the real pointer.
    EXPECT_TRUE(cursor->_newMouse->updateGlobalScreenPosition);
    EXPECT_EQ(VorG::mouse->_globalScreenX, 400);
    EXPECT_EQ(VorG::mouse->_globalScreenY, 250);
    step();
    // One down, four moves, one up and one click make seven; a step with nothing held adds none.
    EXPECT_EQ(mouseEvents.size(), 7u);
    headless->keyUp(Key::CONTROL);
    headless->keyUp(Key::SHIFT);
    step();

    // Pressed and released before one step: the release still comes a step after the press.
    mouseEvents.clear();
    reports.clear();
    // Both key events are queued before the step, so that step sees the press and the release
    // together. Sending them in one go would leave widgets no step in which they are pressed.
    headless->keyDown(Key::ENTER, '\r');
    headless->keyUp(Key::ENTER, '\r');
    step();
    EXPECT_EQ(mouseEventTypes(), (std::vector<std::string>{"mouseDown", "mouseMove"}));
    step();
    EXPECT_EQ(mouseEventTypes(),
              (std::vector<std::string>{"mouseDown", "mouseMove", "mouseUp", "click"}));
    for (const auto& e : mouseEvents) EXPECT_FALSE(e.ctrl || e.alt || e.shift) << e.type;

    // The events scale by the camera's zoom; the move does not.
    mouseEvents.clear();
    // At zoom 2 the press goes out at 220 × 2 = 440, while the move keeps 220. The two are called
    // directly, so no step runs at the changed zoom, and the zoom goes back before the checks.
    VorG::camera->zoom = 2;
    cursor->_doPress();
    cursor->_doMouseMove();
    VorG::camera->zoom = 1;
    ASSERT_EQ(mouseEvents.size(), 2u);
    EXPECT_EQ(mouseEvents[0].x, 440);
    EXPECT_EQ(mouseEvents[1].x, 220);
}

TEST_F(VorUICursorTest, WithoutDispatchingOnlyTheCallbacksAndIgnoreNextInputSwallowsOnePress) {
    auto cursor = makeCursor();
    auto widget = onlyWidget(cursor);
    recordMouseEvents();
    // This turns off only the mouse events; the callback still hears of the press and the release.
    cursor->dispatchEvents = false;
    headless->keyDown(Key::ENTER, '\r');
    step();
    step();
    headless->keyUp(Key::ENTER, '\r');
    step();
    EXPECT_TRUE(mouseEvents.empty());
    EXPECT_EQ(reportNames(), (std::vector<std::string>{"cursor_down", "cursor_click"}));

    // The swallowed press sends nothing; holding still moves the engine mouse and the release
    // still comes.
    cursor->dispatchEvents = true;
    reports.clear();
    cursor->ignoreNextInput = true;
    headless->keyDown(Key::ENTER, '\r');
    step();
    // The swallowed press leaves out both the mouse event and the report, yet the key still counts
    // as held. A listener must therefore cope with an up and a click that had no down before them.
    EXPECT_EQ(mouseEventTypes(), std::vector<std::string>{"mouseMove"});
    EXPECT_TRUE(reports.empty());
    headless->keyUp(Key::ENTER, '\r');
    step();
    EXPECT_EQ(mouseEventTypes(), (std::vector<std::string>{"mouseMove", "mouseUp", "click"}));
    EXPECT_EQ(reportNames(), std::vector<std::string>{"cursor_click"});
}

TEST_F(VorUICursorTest, AToolkitButtonAndACheckBoxArePressedThroughTheCursor) {
    int clicks = 0;
    auto button = runtime::make<voruda::addons::ui::VorUIButton>(
        100, 50, std::string("Go"), testsupport::countingCallback(clicks));
    state->add(button);
    auto box = runtime::make<voruda::addons::ui::VorUICheckBox>(100, 120);
    state->add(box);
    auto cursor = makeCursor();
    cursor->addWidget(button);
    cursor->addWidget(box);
    cursor->findVisibleLocation(0);
    ASSERT_EQ(cursor->getCurrentWidget(), button);
    // The real pointer stays off both widgets, so a click can only come through the cursor.
    pointer(400, 250);
    step();
    headless->keyDown(Key::ENTER, '\r');
    step();
    step();
    headless->keyUp(Key::ENTER, '\r');
    step();
    step();
    EXPECT_EQ(clicks, 1);
    // The state's own event log must show the click once as well, not only the button's callback.
    EXPECT_EQ(std::count(state->events.begin(), state->events.end(), std::string("click_button")),
              1);

    // The check box: the finger points at its box, and Enter checks it.
    tap({Key::TAB});
    ASSERT_EQ(cursor->getCurrentWidget(), box);
    // The anchor is measured from the small box part, not from the whole check box, so the
    // finger's right edge ends 2 pixels left of that part.
    EXPECT_EQ(cursor->x + cursor->get_width(), box->box->x - 2);
    EXPECT_EQ(cursor->y + cursor->get_height() / 2, box->box->y + box->box->get_height() / 2);
    EXPECT_FALSE(box->checked);
    headless->keyDown(Key::ENTER, '\r');
    step();
    step();
    headless->keyUp(Key::ENTER, '\r');
    step();
    EXPECT_TRUE(box->checked);
}

TEST_F(VorUICursorTest, ThePointerMovesAHiddenCursorAndTheLeftEdgeMirrorsTheFinger) {
    auto cursor = makeCursor();
    // At x 0 the usual place would be 0 - 2 - 16 = -18, which is off the screen.
    auto edge = CursorTestWidget::at(0, 100);
    auto other = CursorTestWidget::at(200, 100);
    for (const auto& w : {edge, other}) {
        state->add(w);
        cursor->addWidget(w);
    }
    cursor->findVisibleLocation(0);
    ASSERT_EQ(cursor->getCurrentWidget(), edge);
    // Left of the widget would be off the screen: the finger sits on its right, mirrored.
    EXPECT_EQ(cursor->x, 0 + 20 + 2);
    EXPECT_TRUE(cursor->flipX);
    EXPECT_FALSE(cursor->flipY);
    EXPECT_TRUE(cursor->_leftAnchor);

    cursor->set_visible(false);
    // Inside the second widget, which covers x 200 to 220 and y 100 to 110.
    pointer(205, 104);
    step();
    EXPECT_EQ(cursor->getCurrentWidget(), other);
    // The pointer only changes which widget a hidden cursor stands on. Showing it is left to a
    // key.
    EXPECT_FALSE(cursor->visible);
    EXPECT_EQ(cursor->x, 200 - 2 - 16);
    // The mirroring is worked out again for each widget, so at x 182, with room on the left, the
    // finger turns back.
    EXPECT_FALSE(cursor->flipX);
    // A still pointer leaves it where it is.
    cursor->set_location(0);
    step();
    EXPECT_EQ(cursor->getCurrentWidget(), edge);
}

TEST_F(VorUICursorTest, GridMovesFollowTheRules) {
    struct Spot {
        double x, y;
        bool visible = true;
    };
    struct Case {
        const char* name;
        std::vector<Spot> spots;
        bool wrap;
        // The cursor sorts its list, so locations may differ from this order. That is why the
        // cases name widgets by their place in `spots` and the checks compare the widgets
        // themselves.
        int32_t start;  // in the order of `spots`
        std::vector<std::pair<int32_t, int32_t>> steps;
        std::vector<int32_t> reported;  // after each step, in the order of `spots`; -1 null
    };
    // In the case of rows not grouped, the step from (0, 0) goes to (200, 40) and not to (0, 41):
    // 40 down beats 41 down however far the column is. With both widgets hidden the cursor goes 0
    // to 1, then tries 0 and 1 again and stays there. A blocked step sideways reports the widget
    // it stays on, a blocked step up or down reports null.
    const Case cases[] = {
        {"right from the third wraps to the first",
         {{10, 0}, {50, 0}, {90, 0}},
         true,
         2,
         {{1, 0}},
         {0}},
        {"right from the third without wrap stays",
         {{10, 0}, {50, 0}, {90, 0}},
         false,
         2,
         {{1, 0}},
         {2}},
        {"left from the first wraps to the last",
         {{10, 0}, {50, 0}, {90, 0}},
         true,
         0,
         {{-1, 0}},
         {2}},
        {"up from the top row without wrap reports null",
         {{10, 0}, {50, 0}},
         false,
         1,
         {{0, -1}},
         {-1}},
        {"down to the nearest column, then round to the farthest row above",
         {{0, 0}, {100, 0}, {0, 40}, {100, 40}},
         true,
         1,
         {{0, 1}, {0, 1}},
         {3, 1}},
        {"up from the top wraps to the bottom row, nearest column",
         {{0, 0}, {100, 0}, {0, 40}, {100, 40}, {90, 80}},
         true,
         1,
         {{0, -1}},
         {4}},
        {"rows are not grouped", {{0, 0}, {200, 40}, {0, 41}}, true, 0, {{0, 1}, {0, 1}}, {1, 2}},
        {"invisible widgets are skipped",
         {{10, 0}, {50, 0, false}, {90, 0}},
         true,
         0,
         {{1, 0}},
         {2}},
        {"every widget invisible: the step stops after two more tries",
         {{10, 0, false}, {50, 0, false}},
         true,
         0,
         {{1, 0}},
         {1}},
    };
    for (const auto& c : cases) {
        auto cursor = makeCursor(std::nullopt, false);
        cursor->wrap = c.wrap;
        std::vector<Ref<CursorTestWidget>> widgets;
        for (const auto& s : c.spots) {
            widgets.push_back(CursorTestWidget::at(s.x, s.y));
            widgets.back()->set_visible(s.visible);
            cursor->addWidget(widgets.back());
        }
        // A jump accepts hidden widgets too, which the case with every widget hidden relies on.
        ASSERT_TRUE(cursor->jumpTo(widgets[static_cast<size_t>(c.start)])) << c.name;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            reports.clear();
            const auto before = cursor->getCurrentWidget();
            cursor->_doInput(c.steps[i].first, c.steps[i].second);
            // A step sends one report even when it finds nowhere to go or passes over hidden
            // widgets on its way.
            ASSERT_EQ(reports.size(), 1u) << c.name;
            EXPECT_EQ(reports[0].first, "cursor_jump") << c.name;
            const int32_t want = c.reported[i];
            EXPECT_EQ(reports[0].second, want < 0 ? nullptr : widgets[static_cast<size_t>(want)])
                << c.name << " " << i;
            // A null report must not mean a lost place: the cursor still stands where it did.
            if (want < 0)
                EXPECT_EQ(cursor->getCurrentWidget(), before) << c.name;
            else
                EXPECT_EQ(cursor->getCurrentWidget(), widgets[static_cast<size_t>(want)])
                    << c.name << " " << i;
        }
        cursor->destroy();
    }
}

TEST_F(VorUICursorTest, AddWidgetFlattensPlainGroupsAndListsEachWidgetOnce) {
    auto cursor = makeCursor(std::nullopt, false);
    auto group = runtime::make<voruda::addons::ui::VorUIGroup>();
    // Added first but lower on the screen than the other button, so that the list's order shows
    // the sort.
    auto a = runtime::make<voruda::addons::ui::VorUIButton>(10, 40);
    auto b = runtime::make<voruda::addons::ui::VorUIButton>(10, 10);
    group->add(a);
    group->add(b);
    cursor->addWidget(group);
    // This points at the cursor's live list and is no copy, so the checks below see each later
    // change through it.
    auto* list = cursor->widgets();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0], b);  // sorted by y
    EXPECT_EQ((*list)[1], a);

    auto box = runtime::make<voruda::addons::ui::VorUICheckBox>(200, 0);
    cursor->addWidget(box);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0], box);  // the check box itself, not its parts

    // Not cursor-pointable and no group: ignored.
    cursor->addWidget(runtime::make<voruda::addons::ui::VorUISprite>(0, 0));
    EXPECT_EQ(list->size(), 3u);

    // A widget listed already, alone or in a group, is not listed again.
    cursor->addWidget(a);
    cursor->addWidget(group);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(std::count(list->begin(), list->end(), a), 1);
    EXPECT_TRUE(cursor->removeWidget(a));
    EXPECT_EQ(list->size(), 2u);
    // Taking out a widget that is not listed changes nothing and answers false.
    EXPECT_FALSE(cursor->removeWidget(a));
    cursor->addWidget(a);
    EXPECT_EQ(std::count(list->begin(), list->end(), a), 1) << "taken out, it may come back";
    // Clearing empties the record's list but keeps the record, so the cursor still has a current
    // list to add to.
    cursor->clearWidgets();
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(cursor->_lists.size(), 1u);
}

TEST_F(VorUICursorTest, WidgetListsAreRecordsSortedByTheirBoxes) {
    auto cursor = makeCursor(std::nullopt, false);
    // Added with its top widget first: the default widget is 20 × 10, so this one reaches to x
    // 70.7 and y 110.2, and the second one to x 40 and y 125.
    auto lower = std::vector<VorUICursor::WidgetRef>{CursorTestWidget::at(50.7, 100.2),
                                                     CursorTestWidget::at(10, 120, 30, 5)};
    auto upper = std::vector<VorUICursor::WidgetRef>{CursorTestWidget::at(5, 10),
                                                     CursorTestWidget::at(300, 0)};
    cursor->addWidgetList(lower);
    ASSERT_EQ(cursor->_lists.size(), 1u);  // the new cursor's empty record reused
    auto first = cursor->_lists[0];
    EXPECT_EQ(first->x, 10);
    EXPECT_EQ(first->y, 100);
    // The size is taken from the untruncated edges and truncated last: 60.7 becomes 60.
    EXPECT_EQ(first->width, 60);             // int(70.7 − 10)
    // 24.8 becomes 24. Subtracting the stored y of 100 would have given 25.
    EXPECT_EQ(first->height, 24);            // int(125 − 100.2)
    EXPECT_EQ(first->widgets[0], lower[0]);  // sorted: y 100.2 before y 120
    cursor->set_location(1);
    // Its top is y 0, so the new record is sorted in front of the one the cursor was on.
    cursor->addWidgetList(upper);
    ASSERT_EQ(cursor->_lists.size(), 2u);
    EXPECT_EQ(cursor->_lists[0]->y, 0);  // the records sorted by y
    EXPECT_EQ(cursor->_lists[1], first);
    EXPECT_EQ(cursor->listIndex, 0);  // kept, now naming the other record
    EXPECT_EQ(cursor->location, 1);
    // A copy in the record's sorted order, which is a different vector with the same elements. It
    // is still recognised, so adding a list twice does no harm.
    const auto held = cursor->_lists[0]->widgets;
    cursor->addWidgetList(held);  // an array already held, element for element
    EXPECT_EQ(cursor->_lists.size(), 2u);
    // An empty array: a record with a box of zeros.
    cursor->addWidgetList({});
    ASSERT_EQ(cursor->_lists.size(), 3u);
    for (const auto& r : cursor->_lists)
        if (r->widgets.empty()) {
            EXPECT_TRUE(r->x == 0 && r->y == 0 && r->width == 0 && r->height == 0);
        }

    // Records by y, then x: the empty one (0, 0), upper (5, 0), lower (10, 100).
    ASSERT_TRUE(cursor->_lists[0]->widgets.empty());
    ASSERT_EQ(cursor->_lists[2], first);

    // The list index is clamped; the location is measured against the list being left.
    cursor->set_listIndex(5);
    // With three records the last index is 2.
    EXPECT_EQ(cursor->listIndex, 2);
    EXPECT_EQ(cursor->location, 0);
    cursor->set_listIndex(-3);
    EXPECT_EQ(cursor->listIndex, 0);
    EXPECT_EQ(cursor->location, 0);
    // Location 0 in an empty list names no widget, so callers must expect null even when the
    // location is not negative.
    EXPECT_EQ(cursor->getCurrentWidget(), nullptr);
    cursor->set_listIndex(1);  // leaving the empty list: no location
    EXPECT_EQ(cursor->location, -1);
    EXPECT_FALSE(cursor->visible);
    EXPECT_EQ(cursor->widgets(), &cursor->_lists[1]->widgets);
    cursor->set_location(5);
    // The list holds two widgets, so 5 is clamped to 1.
    EXPECT_EQ(cursor->location, 1);
    EXPECT_TRUE(cursor->visible);
    cursor->set_location(-7);
    // A location below zero is not clamped but kept as given. It means no widget and hides the
    // cursor.
    EXPECT_EQ(cursor->location, -7);
    EXPECT_FALSE(cursor->visible);
    EXPECT_EQ(cursor->getCurrentWidget(), nullptr);

    // The search covers the other lists as well and switches the list index along with the
    // location.
    EXPECT_TRUE(cursor->jumpTo(lower[1]));
    EXPECT_EQ(cursor->listIndex, 2);
    EXPECT_EQ(cursor->getCurrentWidget(), lower[1]);
    // Widgets are compared by identity: one that was never registered is not found, and the failed
    // jump leaves the cursor in place.
    EXPECT_FALSE(cursor->jumpTo(CursorTestWidget::at(0, 0)));
    EXPECT_EQ(cursor->getCurrentWidget(), lower[1]);

    // Left from a list's first widget goes to the last widget of the list before; down from a
    // list with nothing below in it goes to the nearest list below.
    cursor->jumpTo(lower[0]);
    cursor->_doInput(-1, 0);
    EXPECT_EQ(cursor->listIndex, 1);
    // Sorting by y put upper[0], at y 10, behind its neighbour at y 0, so it is the last one of
    // that list.
    EXPECT_EQ(cursor->getCurrentWidget(), upper[0]);
    cursor->_doInput(0, 1);
    EXPECT_EQ(cursor->listIndex, 2);
    EXPECT_EQ(cursor->getCurrentWidget(), lower[0]);
}

TEST_F(VorUICursorTest, FindingVisibleWidgetsAndJumpingToPoints) {
    auto cursor = makeCursor(std::nullopt, false);
    auto a = CursorTestWidget::at(0, 0), b = CursorTestWidget::at(20, 0),
         c = CursorTestWidget::at(40, 0);
    for (const auto& w : {a, b, c}) cursor->addWidget(w);
    for (const auto& w : {a, b, c}) w->set_visible(false);
    // The second argument chooses the direction, true for forward, and the third lets the search
    // go on round the end. With nothing visible the cursor gets location -1 and is hidden.
    cursor->findVisibleLocation(0, true, true);
    EXPECT_EQ(cursor->location, -1);
    EXPECT_FALSE(cursor->visible);

    a->set_visible(true);  // visible only behind the start
    cursor->findVisibleLocation(1, true, true);
    EXPECT_EQ(cursor->getCurrentWidget(), a);
    EXPECT_TRUE(cursor->visible);
    // The same start without going round: a lies behind index 1, so nothing is found.
    cursor->findVisibleLocation(1, true, false);
    EXPECT_EQ(cursor->location, -1);
    // Backwards from index 2 the search passes c and b, both hidden, and reaches a without any
    // wrap.
    cursor->findVisibleLocation(2, false, false);
    EXPECT_EQ(cursor->getCurrentWidget(), a);

    // The shared edge x 20 lies in a and b, both centres 10 away: the first found wins. Just
    // right of it only b holds the point.
    b->set_visible(true);
    // Clears the place first, so that landing on a is the work of the jump and not left over from
    // before.
    cursor->set_location(-1);
    EXPECT_TRUE(cursor->jumpToXY(20, 5));
    EXPECT_EQ(cursor->getCurrentWidget(), a);
    EXPECT_TRUE(cursor->jumpToXY(20.5, 5));
    EXPECT_EQ(cursor->getCurrentWidget(), b);
    EXPECT_FALSE(cursor->jumpToXY(45, 5));  // c is hidden
    // A failed jump leaves the cursor on the widget it had.
    EXPECT_EQ(cursor->getCurrentWidget(), b);
    EXPECT_FALSE(cursor->jumpToXY(100, 100));
}

TEST_F(VorUICursorTest, AVerticalStepWithoutAWidgetMovesNothing) {
    auto cursor = makeCursor(std::nullopt, false);
    // The list is still empty here. Both steps report, with null as the widget.
    cursor->_doInput(0, 1);
    cursor->_doInput(0, -1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].second, nullptr);
    EXPECT_EQ(cursor->location, -1);
    auto a = CursorTestWidget::at(0, 0), b = CursorTestWidget::at(0, 40);
    cursor->addWidget(a);
    cursor->addWidget(b);
    cursor->_doInput(0, 1);
    // Adding widgets does not choose one, and a step up or down needs a current row to measure
    // from.
    EXPECT_EQ(cursor->location, -1);
    EXPECT_EQ(reports.back().second, nullptr);
    // A horizontal step from none lands on the first.
    cursor->_doInput(1, 0);
    EXPECT_EQ(cursor->getCurrentWidget(), a);
    cursor->_doInput(0, 1);
    EXPECT_EQ(cursor->getCurrentWidget(), b);
}

TEST_F(VorUICursorTest, AfterDestroyNothingIsLeftAndNothingRuns) {
    auto cursor = makeCursor(VorUICursor::KEYS_TAB | VorUICursor::GAMEPAD_DPAD);
    auto widgets = row(cursor);
    // These references outlive the cursor's own, so the test can see that destroy cleaned up the
    // binding and left the mouse alone.
    auto binding = cursor->keysLeft[0];
    auto mouse = cursor->_newMouse;
    recordMouseEvents();
    cursor->destroy();
    EXPECT_TRUE(cursor->keysUp.empty() && cursor->keysDown.empty() && cursor->keysLeft.empty() &&
                cursor->keysRight.empty() && cursor->keysClick.empty());
    EXPECT_FALSE(binding->combos.has_value());
    EXPECT_EQ(cursor->anchor, nullptr);
    EXPECT_TRUE(cursor->_lists.empty());
    EXPECT_EQ(cursor->widgets(), nullptr);
    EXPECT_EQ(cursor->_newMouse, nullptr);
    EXPECT_EQ(VorG::mouse, mouse);  // the toolkit mouse stays installed

    // A new pad and a full press of Enter offer a destroyed cursor everything it would normally
    // react to. The updates are called by hand, so its code really does run.
    addPad(0);
    cursor->update(1 / 60.0);
    headless->keyDown(Key::ENTER, '\r');
    step();
    cursor->update(1 / 60.0);
    headless->keyUp(Key::ENTER, '\r');
    step();
    cursor->update(1 / 60.0);
    // The three must return quietly without a widget, a list or a mouse of their own.
    cursor->_doPress();
    cursor->_doMouseMove();
    cursor->_doRelease();
    EXPECT_TRUE(mouseEvents.empty());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(cursor->get_gamepad(), nullptr);
    EXPECT_TRUE(cursor->keysClick.empty());
    // Destroying twice is allowed.
    cursor->destroy();
}

// One visible widget followed by 100,000 hidden ones (a long list shows a window of its members
// and hides the rest): Tab steps over all of them and comes round to the visible one, on a
// small stack, in a child process so that an overflow fails only this test.
TEST_F(VorUICursorTest, ATabPastAHundredThousandHiddenWidgetsFitsASmallStack) {
    auto cursor = makeCursor();
    auto shown = CursorTestWidget::at(100, 60);
    state->add(shown);
    auto* list = cursor->widgets();
    // Goes straight into the live list and skips addWidget, which would sort and look for
    // duplicates on each call. The y values rise from 60 and then from 70, so the list is in order
    // anyway.
    list->push_back(shown);
    for (int i = 0; i < 100000; ++i) list->push_back(CountingCursorWidget::at(100, 70 + i, false));
    cursor->findVisibleLocation(0);
    ASSERT_EQ(cursor->getCurrentWidget(), shown);
    // A skip that called itself once per hidden widget would have about 10 bytes of stack for each
    // of the 100,000 calls. The child exits with 0 only if the cursor is back on the visible
    // widget after exactly one report, else with 2, and what it changes does not reach this
    // process.
    EXPECT_EXIT(
        {
            cursorTestOnSmallStack([this] { tap({Key::TAB}); });
            const bool back = cursor->getCurrentWidget() == shown && reports.size() == 1 &&
                              reports[0].second == shown;
            std::_Exit(back ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

// A vertical step over n hidden widgets, each in a row of its own, reads each position a
// bounded number of times: the work grows with n, not with n².
TEST_F(VorUICursorTest, AVerticalStepPastHiddenWidgetsReadsTheirPositionsOnce) {
    auto readsPast = [this](int32_t hidden, int32_t dy) {
        auto cursor = makeCursor(std::nullopt, false);
        auto top = CountingCursorWidget::at(100, 0);
        auto* list = cursor->widgets();
        // The only visible widget, so a step in either direction must look at each hidden one
        // before it ends here again.
        list->push_back(top);
        for (int32_t i = 0; i < hidden; ++i)
            list->push_back(CountingCursorWidget::at(100 + i % 7, 10 + i, false));
        cursor->findVisibleLocation(0);
        reports.clear();
        // Set to zero after the placement, whose reads do not belong to the step.
        CountingCursorWidget::reads = 0;
        cursor->_doInput(0, dy);
        // Copied before the checks, so that reads they might cause are not counted.
        const int64_t reads = CountingCursorWidget::reads;
        // Down runs through every row below and wraps to the top; up wraps to the bottom row
        // and climbs back.
        EXPECT_EQ(cursor->getCurrentWidget(), top) << hidden << " " << dy;
        EXPECT_EQ(reports.size(), 1u);
        cursor->destroy();
        return reads;
    };
    for (int32_t dy : {1, -1}) {
        const int64_t small = readsPast(1000, dy), large = readsPast(4000, dy);
        // Four times the widgets should cost about four times the reads. Work that grew with n²
        // would cost about sixteen times, far past the limit of five.
        EXPECT_LE(large, 5 * small) << "dy " << dy << ": " << small << " reads, then " << large;
        // A limit on the amount itself: at most three reads for each of the 4,001 widgets, 12,003
        // in all.
        EXPECT_LE(large, 3 * 4001) << "dy " << dy;
    }
}

// The row search answers what a walk over every entry does: the nearest row on the side (the
// farthest for a wrap), then the nearest x, then the first index; a reference walk on random
// layouts full of shared rows and columns.
TEST_F(VorUICursorTest, RowStepsAgreeWithAWalkOverEveryWidget) {
    // Returns the index of the best entry or -1 if there is none on that side. `nearest` false
    // looks for the farthest row instead, as a wrap does.
    auto walk = [](const std::vector<std::pair<int32_t, int32_t>>& at, int32_t index, bool down,
                   bool nearest) {
        int32_t best = -1;
        int64_t bestDy = 0, bestDx = 0;
        for (int32_t i = 0; i < static_cast<int32_t>(at.size()); ++i) {
            const int64_t dy = int64_t(at[i].second) - at[index].second;
            // Leaves out the entry itself, those in its own row and those on the other side.
            if (i == index || dy == 0 || (dy > 0) != down) continue;
            const int64_t ady = std::llabs(dy),
                          adx = std::llabs(int64_t(at[index].first) - at[i].first);
            // The comparisons are strict, so on a full tie the earlier index stays. From (0, 0)
            // down over (200, 40) and (0, 41), the nearest is the first of the two and the
            // farthest the second. The column counts only between entries at the same row
            // distance.
            if (best < 0 || (nearest ? ady < bestDy : ady > bestDy) ||
                (ady == bestDy && adx < bestDx)) {
                best = i;
                bestDy = ady;
                bestDx = adx;
            }
        }
        return best;
    };
    auto cursor = makeCursor(std::nullopt, false);
    // A fixed start gives the same layouts on each run, so the layout number in a failure message
    // is enough to find it again.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods.
        return (seed >> 16) % n;
    };
    for (int layout = 0; layout < 150; ++layout) {
        // From 1 to 14 widgets; a single one covers the case where no other row exists.
        const auto count = 1 + next(14);
        VorUICursor::Widgets widgets;
        std::vector<std::pair<int32_t, int32_t>> at;
        for (uint32_t i = 0; i < count; ++i) {
            // Fractions truncate into the same row or column; negative ones toward zero.
            const double x = double(next(5)) * 10 - 20 + (next(2) ? 0.5 : 0);
            const double y = double(next(4)) * 10 - 10 + (next(2) ? 0.7 : 0);
            // The layout is not sorted, so the row search has to give the right answer for a list
            // in any order.
            widgets.push_back(CursorTestWidget::at(x, y));
            at.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
        for (int32_t i = 0; i < static_cast<int32_t>(count); ++i)
            for (int32_t dir : {1, -1}) {
                EXPECT_EQ(cursor->_findNextY(dir, i, &widgets, nullptr), walk(at, i, dir > 0, true))
                    << "layout " << layout << " entry " << i << " dir " << dir;
                // A wrap looks on the side opposite to the step: going down with nothing below, it
                // takes the farthest row above.
                const int32_t wrapped = walk(at, i, dir < 0, false);
                // With no other row the wrap answers the start index itself, where the search for
                // the next row answers -1.
                EXPECT_EQ(cursor->_wrapY(dir, i, &widgets, nullptr), wrapped < 0 ? i : wrapped)
                    << "layout " << layout << " entry " << i << " dir " << dir;
            }
    }
}

// Registering n widgets at once (a group, a layout's members, a list) sorts them once: the
// comparisons grow as n log n, and the order is the stable sort of the widgets as walked.
TEST_F(VorUICursorTest, RegisteringManyWidgetsSortsThemOnce) {
    using voruda::addons::ui::VorUIGroup;
    enum class Way { Group, Layout, List };
    auto readsFor = [this](Way way, int32_t n) {
        auto cursor = makeCursor(std::nullopt, false);
        Ref<VorUIGroup> group = runtime::make<VorUIGroup>();
        // A layout is held through the group type here, which is why the cast further down is
        // valid in that case alone.
        if (way == Way::Layout) group = runtime::make<voruda::addons::ui::VorUI>();
        group->autoBounds = false;
        VorUICursor::Widgets walked;
        for (int32_t i = 0; i < n; ++i) {
            // Visible and hidden ones, many sharing a row.
            auto widget = CountingCursorWidget::at((i * 37) % 480, (i * 53) % 27, i % 5 != 0);
            walked.push_back(widget);
            group->add(widget);
        }
        CountingCursorWidget::reads = 0;
        if (way == Way::Group) cursor->addWidget(group);
        if (way == Way::Layout)
            cursor->addWidgetsFromUI(std::static_pointer_cast<voruda::addons::ui::VorUI>(group));
        if (way == Way::List) cursor->addWidgetList(walked);
        // Taken before the reference sort below, whose comparisons read y as well.
        const int64_t reads = CountingCursorWidget::reads;
        // The cursor's comparison gives a signed number, and "less than zero" turns it into the
        // order the sort needs. Being stable, it leaves equal widgets in the order they were
        // added, which is the order the cursor must produce too.
        std::stable_sort(walked.begin(), walked.end(), [](const auto& a, const auto& b) {
            return VorUICursor::_sortXYVisible(a, b) < 0;
        });
        EXPECT_EQ(*cursor->widgets(), walked) << n;
        cursor->destroy();
        return reads;
    };
    for (Way way : {Way::Group, Way::Layout, Way::List}) {
        const int64_t small = readsFor(way, 500), large = readsFor(way, 2000);
        // From 500 to 2,000 widgets, n log n grows about 4.9 times, which leaves some room under
        // 7. Sorting again for each widget added would grow by 16 times or more.
        EXPECT_LE(large, 7 * small) << int(way) << ": " << small << " reads, then " << large;
    }
}

// The press point is the widget's centre on the screen at every scale, so the engine mouse is
// held on that centre and the button under it is clicked.
TEST_F(VorUICursorTest, ThePressPointIsTheWidgetsCentreAtEveryScale) {
    int clicks = 0;
    auto button = runtime::make<voruda::addons::ui::VorUIButton>(
        100, 50, std::string("Go"), testsupport::countingCallback(clicks));
    state->add(button);
    auto cursor = makeCursor();
    cursor->addWidget(button);
    cursor->findVisibleLocation(0);
    pointer(400, 250);
    step();
    // The sizes are fixed here because the expected centre rests on them: 100 + 80 / 2 = 140 and
    // 50 + 20 / 2 = 60.
    ASSERT_EQ(button->get_width(), 80);
    ASSERT_EQ(button->get_height(), 20);
    // A reference into the shared scale mode, so writing through it changes the running game. The
    // old value is kept for the end of the test.
    auto& scale = *VorG::scaleMode->scale;
    const double gameScale = scale.x;
    for (double s : {0.5, 1.0, 2.0, 3.0}) {
        scale.set(s, s);
        // Setting the camera's scale again makes it take up the new game scale; the check after it
        // confirms the total.
        VorG::camera->setScale(1, 1);
        ASSERT_EQ(VorG::camera->totalScaleX, s);
        auto point = cursor->_getWidgetPoint();
        EXPECT_EQ(point->x, 140 * s) << s;
        EXPECT_EQ(point->y, 60 * s) << s;
        // Gives the point back once both coordinates have been read; it must not be used after
        // this.
        point->put();
        // The count goes on from one scale to the next, so each round checks for one more click.
        const int before = clicks;
        headless->keyDown(Key::ENTER, '\r');
        step();
        // The same at each scale, since the screen point is divided by the scale again: at 0.5 it
        // is 70 / 0.5 = 140.
        EXPECT_EQ(VorG::mouse->_globalScreenX, 140) << s;
        EXPECT_EQ(VorG::mouse->_globalScreenY, 60) << s;
        headless->keyUp(Key::ENTER, '\r');
        step();
        EXPECT_EQ(clicks, before + 1) << s;
    }
    // Back to the game's scale, and the camera is set again so that its total follows.
    scale.set(gameScale, gameScale);
    VorG::camera->setScale(1, 1);
}
