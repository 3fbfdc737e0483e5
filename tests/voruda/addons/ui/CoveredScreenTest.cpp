// A pop-up takes the input whole: what the screen under it held ends when it opens, and while it
// is open nothing of the screen answers, whether the screen keeps updating or not. The player's
// seeded random sequences over a screen and its pop-ups hold it to that: after every step no
// covered widget has clicked or holds a press, and the shown finger and the focus are on a
// widget of the top layer, drawn beside it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Failure.h"
#include "platform/events/JoystickEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "runtime/AnonObject.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/ThrownValue.h"
#include "runtime/Value.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/addons/transition/Transition.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIMouse.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUISubState.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorTimer.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUICursor;
using voruda::addons::ui::VorUIState;
using voruda::addons::ui::VorUISubState;
using Key = voruda::input::keyboard::VorKey;

namespace {

// A screen or pop-up with a focus cursor.
template <class Base>
class CoveredCursorScreen : public Base {
    RUNTIME_CLASS(CursorScreen)

public:
    void construct() {
        Base::construct();
        this->_makeCursor = true;
    }
    void create() override {
        Base::create();
        if (onCreate) onCreate(*this);
    }
    void getEvent(const std::string& name, const Value& sender, const Value& data,
                  const Ref<runtime::Array>& params) override {
        if (onEvent) onEvent(name);
        Base::getEvent(name, sender, data, params);
    }
    std::function<void(CoveredCursorScreen&)> onCreate;
    std::function<void(const std::string&)> onEvent;
};

template <class Base>
runtime::ClassInfo& CoveredCursorScreen<Base>::staticClassInfo() {
    static runtime::ClassInfo info(std::is_same_v<Base, VorUIState> ? "tests.CoveredCursorScreen" : "tests.CoveredCursorPopup",
                                   &Base::staticClassInfo());
    return info;
}

using CoveredScreen = CoveredCursorScreen<VorUIState>;
using CoveredPopup = CoveredCursorScreen<VorUISubState>;

class CoveredScreenTest : public testsupport::UIStateFixture {
protected:
    // A button of the layout, known to the cursor, counting its clicks.
    template <class S>
    Ref<VorUIButton> button(const Ref<S>& screen, double x, double y, int* clicks) {
        auto made = make<VorUIButton>(x, y, std::string("B"), runtime::Function::make([clicks](const runtime::Values&) {
                                          ++*clicks;
                                          return Value();
                                      }));
        screen->_ui->add(made);
        if (screen->cursor) {
            screen->cursor->addWidget(made);
            screen->cursor->findVisibleLocation(0, true, true);
        }
        return made;
    }
    void key(int32_t k, bool down) {
        const int c = k == Key::ENTER ? '\r' : k == Key::TAB ? '\t' : 0;
        down ? headless->keyDown(k, c) : headless->keyUp(k, c);
    }
    // The key pressed for a step and let go, with a step for the release to be seen.
    void tapKey(int32_t k) {
        key(k, true);
        step();
        key(k, false);
        step();
        step();
    }
    // A screen shown with two buttons, the cursor on the first, the pointer away.
    void showTwo() {
        screen = make<CoveredScreen>();
        show(screen);
        first = button(screen, 100, 50, &firstClicks);
        second = button(screen, 100, 90, &secondClicks);
        pointer(400, 250);
        step();
    }
    // The screen shown with a button at (100, 50), the pop-up asked for with a button at
    // (100, 50) too, neither opened.
    void build(bool persistent) {
        screen = make<CoveredScreen>();
        screen->persistentUpdate = persistent;
        show(screen);
        below = button(screen, 100, 50, &belowClicks);
        popup = make<CoveredPopup>();
        popup->onCreate = [this](CoveredPopup& p) { above = button(Ref<CoveredPopup>(p.template selfAs<CoveredPopup>()), 100, 50, &aboveClicks); };
    }

    Ref<CoveredScreen> screen;
    Ref<CoveredPopup> popup;
    Ref<VorUIButton> below, above, first, second;
    int belowClicks = 0, aboveClicks = 0, firstClicks = 0, secondClicks = 0;
};

constexpr const char* kSweptLayout =
    "<data><button id='b0' x='60' y='60' label='A'/><button id='b1' x='160' y='60' label='B'/>"
    "<button id='b2' x='60' y='120' label='C'/></data>";

class CoveredScreenSweepTest : public testsupport::UIStateFixture {
protected:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // The layout's buttons, each counting the clicks it gives while its screen is covered.
    std::vector<Ref<VorUIButton>> buttonsOf(const Ref<voruda::addons::ui::VorUI>& ui, voruda::VorState* owner) {
        std::vector<Ref<VorUIButton>> found;
        for (const char* id : {"b0", "b1", "b2"}) {
            auto button = ui ? runtime::cast<VorUIButton>(ui->getAsset(id)) : nullptr;
            // A destroyed one holds no events any more.
            if (!button || !button->onUp) continue;
            button->onUp->callback = runtime::Function::make([this, owner](const runtime::Values&) {
                if (owner->subState) ++coveredClicks;
                if (opensOnClick && !owner->subState && owner == screen.get()) open();
                return Value();
            });
            found.push_back(button);
        }
        return found;
    }
    void open() {
        auto made = make<CoveredPopup>();
        made->_xml_id = "swept";
        // Fixed to the screen, however the camera scrolls.
        made->onCreate = [](CoveredPopup& p) {
            p.forceScrollFactor(0, 0);
            withPad(p.cursor);
        };
        screen->openSubState(made);
    }
    // The cursor's keys with the pad's as well: its A clicks as Enter does.
    static void withPad(const Ref<VorUICursor>& cursor) {
        if (cursor) cursor->setDefaultKeys(VorUICursor::KEYS_TAB | VorUICursor::GAMEPAD_DPAD);
    }
    Ref<CoveredPopup> popup() const { return runtime::cast<CoveredPopup>(screen->subState); }
    Ref<voruda::addons::ui::VorUI> layoutOf(const Ref<voruda::VorState>& state) const {
        if (auto p = runtime::cast<CoveredPopup>(state)) return p->_ui;
        if (auto s = runtime::cast<CoveredScreen>(state)) return s->_ui;
        return nullptr;
    }
    // Whether the widget stands in the layout.
    static bool holds(const Ref<voruda::addons::ui::VorUI>& ui, const VorUICursor::WidgetRef& widget) {
        if (!ui || !widget) return false;
        for (const char* id : {"b0", "b1", "b2"})
            if (auto asset = ui->getAsset(id); asset && dynamic_cast<const void*>(asset.get()) == dynamic_cast<const void*>(widget.get()))
                return true;
        return false;
    }

    // What is wrong after a step; empty when nothing is.
    std::string check() {
        std::ostringstream wrong;
        if (coveredClicks) wrong << coveredClicks << " clicks under a pop-up; ";
        const auto top = popup();
        if (screen->subState) {
            for (const auto& b : buttonsOf(screen->_ui, screen.get()))
                if (b->status != VorUIButton::NORMAL) wrong << "a covered button at status " << b->status << "; ";
            if (screen->cursor && screen->cursor->visible) wrong << "the covered screen's finger shows; ";
        }
        const Ref<voruda::VorState> layer = screen->subState ? Ref<voruda::VorState>(screen->subState) : screen;
        auto cursor = top ? top->cursor : screen->subState ? nullptr : screen->cursor;
        if (cursor && cursor->visible) {
            auto widget = cursor->getCurrentWidget();
            auto object = std::dynamic_pointer_cast<voruda::VorSprite>(widget);
            if (!holds(layoutOf(layer), widget) || !object) {
                wrong << "the finger is on no widget of the top layer; ";
            } else if (!object->visible) {
                wrong << "the finger shows on a hidden widget; ";
            } else if (!object->isDestroyed()) {
                auto finger = cursor->getScreenPosition(nullptr, VorG::camera);
                auto place = object->getScreenPosition(nullptr, VorG::camera);
                const double fingerMid = finger->y + cursor->get_height() / 2, placeMid = place->y + object->get_height() / 2;
                if (std::abs(fingerMid - placeMid) > 2 || std::abs(finger->x + cursor->get_width() + 2 - place->x) > 2)
                    wrong << "the finger is drawn at (" << finger->x << ", " << finger->y << ") for a widget at ("
                          << place->x << ", " << place->y << "); ";
            }
        }
        return wrong.str();
    }

    void sweep(uint32_t seed, bool scrolled, bool persistent, int steps = 250) {
        random.seed(seed);
        coveredClicks = 0;
        layouts->layouts["assets/xml/swept.xml"] = kSweptLayout;
        screen = make<CoveredScreen>();
        screen->_xml_id = "swept";
        screen->persistentUpdate = persistent;
        screen->hideCursorOnSubstate = true;
        screen->onEvent = [this](const std::string& name) {
            if (name == "finish_load" && opensOnLoad) open();
        };
        show(screen);
        VorG::camera->scroll->set(scrolled ? 82 : 0, scrolled ? 50 : 0);
        // A pad whose A clicks as Enter does, once a press has made it the cursors' own.
        headless->joystick(platform::events::JoystickEvent::DEVICE_ADDED, 0, 0);
        withPad(screen->cursor);
        const auto padA = VorG::gamepads->_gamepads.at(0)->mapping->getRawID(voruda::input::gamepad::VorGamepadInputID::A);
        double px = 0, py = 0;
        std::ostringstream log;
        for (int i = 0; i < steps; ++i) {
            opensOnClick = pick(4) == 0;
            opensOnLoad = false;
            auto layer = popup() ? layoutOf(popup()) : screen->_ui;
            auto buttons = buttonsOf(layer, popup() ? static_cast<voruda::VorState*>(popup().get()) : screen.get());
            buttonsOf(screen->_ui, screen.get());
            switch (pick(14)) {
                case 0:
                case 1:
                    if (!buttons.empty() && pick(3)) {
                        auto& b = *buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
                        px = b.x + 10 + pick(40), py = b.y + 5 + pick(10);
                    } else {
                        px = pick(480), py = pick(270);
                    }
                    pointer(px, py);
                    log << "move " << px << "," << py << "; ";
                    break;
                case 2: press(px, py), log << "press; "; break;
                case 3: release(px, py), log << "release; "; break;
                case 4: headless->keyDown(Key::ENTER, '\r'), log << "enter down; "; break;
                case 5: headless->keyUp(Key::ENTER, '\r'), log << "enter up; "; break;
                case 6:
                    if (!screen->subState) open(), log << "open; ";
                    break;
                case 7:
                    if (!screen->subState) {
                        auto timer = make<voruda::util::VorTimer>();
                        timer->start(VorG::elapsed * (1 + pick(3)), runtime::Function::make([this](const runtime::Values&) {
                                         if (!screen->subState) open();
                                         return Value();
                                     }));
                        log << "open by a timer; ";
                    }
                    break;
                case 8:
                    if (auto p = popup()) p->close(), log << "close; ";
                    break;
                case 9:
                    if (!buttons.empty()) {
                        auto& b = *buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
                        b.set_visible(!b.visible);
                        log << "hide or show; ";
                    }
                    break;
                case 10:
                    if (!buttons.empty() && pick(3) == 0) {
                        buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))]->destroy();
                        log << "destroy; ";
                    }
                    break;
                case 11:
                    // The screen built again, its load asking for a pop-up.
                    if (!screen->subState) {
                        opensOnLoad = pick(2) == 0;
                        screen->reloadUI();
                        log << "rebuild; ";
                    }
                    break;
                case 12:
                    headless->joystick(platform::events::JoystickEvent::BUTTON_DOWN, 0, padA);
                    log << "pad A down; ";
                    break;
                case 13:
                    headless->joystick(platform::events::JoystickEvent::BUTTON_UP, 0, padA);
                    log << "pad A up; ";
                    break;
            }
            step();
            const std::string wrong = check();
            if (!wrong.empty()) {
                ADD_FAILURE() << "seed " << seed << ", step " << i << ": " << wrong << "after " << log.str();
                break;
            }
        }
        headless->keyUp(Key::ENTER, '\r');
        headless->joystick(platform::events::JoystickEvent::BUTTON_UP, 0, padA);
        release(px, py);
        screen->destroy();
        screen = nullptr;
    }

    std::mt19937 random;
    Ref<CoveredScreen> screen;
    int coveredClicks = 0;
    bool opensOnClick = false;
    bool opensOnLoad = false;
};

}  // namespace

// A mouse press held on the screen's button when the pop-up opens gives no click on release;
// the pop-up's button under the pointer takes the next click alone; once the pop-up is closed a
// click on the screen's button is one click.
TEST_F(CoveredScreenTest, AMousePressHeldWhenAPopupOpensClicksNothingUnderIt) {
    for (bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "keeps updating" : "not updated");
        belowClicks = aboveClicks = 0;
        build(persistent);
        pointer(110, 55);
        step();
        press(110, 55);
        step();
        ASSERT_EQ(below->status, VorUIButton::PRESSED);
        screen->openSubState(popup);
        step();
        EXPECT_EQ(below->status, VorUIButton::NORMAL) << "the press ends with the pop-up's opening";
        release(110, 55);
        step();
        EXPECT_EQ(belowClicks, 0);
        click(110, 55);
        EXPECT_EQ(aboveClicks, 1);
        EXPECT_EQ(belowClicks, 0) << "nothing under the pop-up answers";
        EXPECT_EQ(below->status, VorUIButton::NORMAL);
        popup->close();
        step();
        step();
        click(110, 55);
        EXPECT_EQ(belowClicks, 1);
        screen->destroy();
    }
}

// Enter held on the screen's cursor when the pop-up opens: the hold ends without a click, the
// mouse is given back (the pop-up's button takes the pointer's click), and letting go of Enter
// clicks nothing. A screen that keeps updating reads neither Enter nor a direction key: the
// pop-up's cursor takes them.
TEST_F(CoveredScreenTest, EnterHeldWhenAPopupOpensEndsWithoutAClickAndGivesTheMouseBack) {
    for (bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "keeps updating" : "not updated");
        belowClicks = aboveClicks = 0;
        build(persistent);
        screen->hideCursorOnSubstate = true;
        auto mouse = runtime::cast<voruda::addons::ui::VorUIMouse>(VorG::mouse);
        ASSERT_TRUE(mouse);
        pointer(300, 200);
        step();
        key(Key::ENTER, true);
        step();
        step();
        EXPECT_FALSE(mouse->updateGlobalScreenPosition) << "the cursor holds the mouse on its widget";
        screen->openSubState(popup);
        step();
        EXPECT_TRUE(mouse->updateGlobalScreenPosition) << "the mouse is given back";
        key(Key::ENTER, false);
        step();
        step();
        EXPECT_EQ(belowClicks, 0);
        EXPECT_EQ(aboveClicks, 0) << "the release of a press made under it";
        // The pointer's click on the pop-up's button.
        click(110, 55);
        EXPECT_EQ(aboveClicks, 1);
        EXPECT_EQ(belowClicks, 0);
        // Enter and Tab go to the pop-up's cursor; the screen's stays hidden where it was.
        const int32_t at = screen->cursor->location;
        key(Key::TAB, true);
        step();
        key(Key::TAB, false);
        step();
        EXPECT_FALSE(screen->cursor->visible);
        EXPECT_EQ(screen->cursor->location, at);
        tapKey(Key::ENTER);
        EXPECT_EQ(aboveClicks, 2);
        EXPECT_EQ(belowClicks, 0);
        screen->destroy();
    }
}

// A screen that keeps updating under its pop-up: a direction key and Enter are the pop-up's
// alone, the screen's finger neither moves nor presses, nor shows when hidden for the pop-up.
TEST_F(CoveredScreenTest, UnderAPopupAScreensCursorTakesNoKeys) {
    for (bool hides : {true, false}) {
        SCOPED_TRACE(hides ? "hidden for the pop-up" : "shown under it");
        firstClicks = secondClicks = 0;
        showTwo();
        screen->persistentUpdate = true;
        screen->hideCursorOnSubstate = hides;
        screen->openSubState(make<CoveredPopup>());
        step();
        ASSERT_EQ(screen->cursor->getCurrentWidget(), first);
        // A first step of a hidden cursor only shows it where it was: the second moves it.
        for (int32_t k : {Key::TAB, Key::TAB, Key::ENTER}) {
            SCOPED_TRACE(k);
            key(k, true);
            step();
            EXPECT_EQ(screen->cursor->visible, !hides);
            key(k, false);
            step();
            step();
            EXPECT_EQ(screen->cursor->visible, !hides);
            EXPECT_EQ(screen->cursor->getCurrentWidget(), first);
        }
        EXPECT_EQ(firstClicks + secondClicks, 0);
        screen->destroy();
    }
}

// Enter held on a widget the game destroys: the finger goes on to the next widget, which the
// release does not click.
TEST_F(CoveredScreenTest, EnterHeldOnAWidgetDestroyedClicksNoOther) {
    showTwo();
    ASSERT_EQ(screen->cursor->getCurrentWidget(), first);
    key(Key::ENTER, true);
    step();
    step();
    first->destroy();
    step();
    EXPECT_EQ(screen->cursor->getCurrentWidget(), second);
    key(Key::ENTER, false);
    step();
    step();
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(secondClicks, 0);
    EXPECT_EQ(second->status, VorUIButton::NORMAL);
    // The next press is the second's.
    tapKey(Key::ENTER);
    EXPECT_EQ(secondClicks, 1);
    screen->destroy();
}

// A widget hidden under the finger (by its own click) sends it on to the next one shown; shown
// again, Tab reaches it.
TEST_F(CoveredScreenTest, AWidgetHiddenUnderTheFingerSendsItOn) {
    showTwo();
    VorUIButton* hidden = first.get();
    first->onUp->callback = runtime::Function::make([hidden](const runtime::Values&) {
        hidden->set_visible(false);
        return Value();
    });
    tapKey(Key::ENTER);
    ASSERT_FALSE(first->visible);
    EXPECT_EQ(screen->cursor->getCurrentWidget(), second);
    tapKey(Key::ENTER);
    EXPECT_EQ(secondClicks, 1);
    first->set_visible(true);
    bool reached = false;
    for (int i = 0; i < 3 && !reached; ++i) {
        key(Key::TAB, true);
        step();
        key(Key::TAB, false);
        step();
        reached = screen->cursor->getCurrentWidget() == first;
    }
    EXPECT_TRUE(reached);
    screen->destroy();
}

// The screen's tooltip hides when the pop-up opens and shows no more while it is open.
TEST_F(CoveredScreenTest, TheScreensTooltipHidesUnderAPopup) {
    for (bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "keeps updating" : "not updated");
        build(persistent);
        auto data = make<runtime::AnonObject>();
        data->set("title", Value("Below"));
        screen->tooltips->add(below, data);
        pointer(110, 55);
        for (int i = 0; i < 20; ++i) step();
        ASSERT_TRUE(screen->tooltips->isVisible());
        screen->openSubState(popup);
        step();
        EXPECT_FALSE(screen->tooltips->isVisible());
        for (int i = 0; i < 20; ++i) step();
        EXPECT_FALSE(screen->tooltips->isVisible());
        screen->destroy();
    }
}

// A pop-up asked for by the layout's "finish_load" of a screen with an entry transition opens.
TEST_F(CoveredScreenTest, APopupAskedForByTheLoadOpensOverAnEntryTransition) {
    voruda::addons::transition::VorTransitionableState::defaultTransIn =
        make<voruda::addons::transition::TransitionData>("fade", voruda::util::VorColor(0xFF000000u), 1.0);
    screen = make<CoveredScreen>();
    popup = make<CoveredPopup>();
    CoveredScreen* raw = screen.get();
    screen->onEvent = [raw, this](const std::string& name) {
        if (name == "finish_load") raw->openSubState(popup);
    };
    show(screen);
    EXPECT_EQ(screen->subState, popup);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(screen->subState, popup);
    EXPECT_TRUE(popup->exists);
    screen->destroy();
}

// A pop-up fixed to the screen over a scrolled camera: its finger is drawn beside its widget,
// and the pointer resting on a widget puts the focus there.
TEST_F(CoveredScreenTest, APopupFixedToTheScreenOverAScrolledCameraKeepsItsCursorWithIt) {
    screen = make<CoveredScreen>();
    show(screen);
    VorG::camera->scroll->set(82, 50);
    int resumed = 0, quit = 0;
    Ref<VorUIButton> resume, quitButton;
    popup = make<CoveredPopup>();
    popup->onCreate = [&](CoveredPopup& p) {
        auto self = p.template selfAs<CoveredPopup>();
        resume = button(self, 200, 108, &resumed);
        // Where the pointer on Resume would be in the world.
        quitButton = button(self, 282, 158, &quit);
        self->cursor->findVisibleLocation(0, true, true);
        self->forceScrollFactor(0, 0);
    };
    screen->openSubState(popup);
    step();
    step();
    auto cursor = popup->cursor;
    ASSERT_EQ(cursor->getCurrentWidget(), resume);
    auto finger = cursor->getScreenPosition(nullptr, VorG::camera);
    EXPECT_NEAR(finger->y + cursor->get_height() / 2, 108 + resume->get_height() / 2, 2) << "beside its widget";
    EXPECT_LT(finger->x, 200);
    EXPECT_GT(finger->x, 200 - cursor->get_width() - 8);
    // The pointer rests on Resume's place on the screen.
    pointer(210, 113);
    step();
    EXPECT_EQ(cursor->getCurrentWidget(), resume);
    tapKey(Key::ENTER);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(quit, 0);
    screen->destroy();
}

// A pop-up whose close callback throws still ends closed, and the game goes on: the error
// reaches the platform's "uncaughtError" handling, and the screen takes its clicks again.
TEST_F(CoveredScreenTest, APopupWhoseCloseCallbackThrowsEndsClosedAndTheGameGoesOn) {
    build(false);
    std::vector<std::string> errors;
    auto& uncaught = platform::Failure::uncaughtErrorEvents();
    const auto listener = uncaught.addEventListener(platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                    [&errors](platform::events::Event& e) {
                                                        errors.push_back(static_cast<platform::events::UncaughtErrorEvent&>(e).text);
                                                        e.preventDefault();
                                                    });
    screen->openSubState(popup);
    step();
    ASSERT_EQ(screen->subState, popup);
    popup->closeCallback = [] { throw runtime::ThrownValue(Value("close failed")); };
    popup->close();
    step();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("close failed"), std::string::npos) << errors[0];
    EXPECT_FALSE(screen->subState);
    EXPECT_TRUE(popup->destroyed);
    click(110, 55);
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(errors.size(), 1u);
    uncaught.removeEventListener(platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR, listener);
}


TEST_F(CoveredScreenSweepTest, NothingCoveredAnswersAndTheFingerStaysOnTheTopLayer) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
        for (bool scrolled : {false, true})
            for (bool persistent : {false, true}) {
                SCOPED_TRACE(std::string(scrolled ? "scrolled" : "unscrolled") + (persistent ? ", keeps updating" : ""));
                sweep(seed, scrolled, persistent);
            }
}
