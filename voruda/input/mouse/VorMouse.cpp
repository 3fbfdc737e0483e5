/*
 * Tracks the pointer's position, three buttons and the wheel, and draws the game's own cursor in a
 * container that follows the pointer. Stage events reach the buttons and the wheel between frames;
 * update() then reads the position, updates the buttons and ages the wheel value. Unless load()
 * was called before, the cursor image is loaded when first shown, and the visible and
 * useSystemCursor flags decide between it and the system cursor. record() and playback() save and
 * restore position, left button and wheel. construct() must run first, and destroy() takes its
 * listeners off again.
 */
#include "voruda/input/mouse/VorMouse.h"

#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/ui/Mouse.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/input/mouse/GraphicCursor.h"
#include "voruda/input/mouse/VorMouseButton.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/replay/MouseRecord.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorSignal0.h"

namespace voruda::input::mouse {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::events::Event;
using platform::events::MouseEvent;
using platform::ui::Mouse;
using runtime::Ref;
using runtime::Value;
using system::replay::MouseRecord;

void VorMouse::construct(const Ref<platform::display::Sprite>& container) {
    _lastWheel = _lastY = _lastX = 0;
    _wheelUsed = false;
    _visibleWhenFocusLost = true;
    _cursor = nullptr;
    visible = true;
    useSystemCursor = false;
    wheel = 0;
    enabled = true;
    VorPointer::construct();
    cursorContainer = container;
    if (cursorContainer) {
        // The cursor image lies under the pointer, so with mouse input left on it could become the
        // target of events meant for what it covers.
        cursorContainer->set_mouseChildren(false);
        cursorContainer->set_mouseEnabled(false);
    }
    _leftButton = runtime::make<VorMouseButton>(-1);
    auto root = platform::Lib::get_current();
    auto stage = root ? root->get_stage() : nullptr;
    _stage = stage;
    _middleButton = runtime::make<VorMouseButton>(-2);
    _rightButton = runtime::make<VorMouseButton>(-3);
    // The buttons must exist by now, as listen() passes over null ones. Without a stage no stage
    // events are hooked up, while update() still reads the position.
    if (stage) listen(stage, true);
    if (VorG::signals && VorG::signals->gameStarted)
        VorG::signals->gameStarted->add(gameStartListener());
    Mouse::hide();
}

// Adding and removing share this one list, so each removal names the same type, object and handler
// as its addition. The objects go in as raw pointers, which is why destroy() calls this before it
// lets the buttons go.
void VorMouse::listen(const Ref<platform::display::Stage>& stage, bool add) {
    using Handler = void (VorMouseButton::*)(MouseEvent&);
    const struct {
        const char* type;
        VorMouseButton* button;
        Handler handler;
    } buttons[] = {{MouseEvent::MOUSE_DOWN, _leftButton.get(), &VorMouseButton::onDown},
                   {MouseEvent::MOUSE_UP, _leftButton.get(), &VorMouseButton::onUp},
                   {MouseEvent::MIDDLE_MOUSE_DOWN, _middleButton.get(), &VorMouseButton::onDown},
                   {MouseEvent::MIDDLE_MOUSE_UP, _middleButton.get(), &VorMouseButton::onUp},
                   {MouseEvent::RIGHT_MOUSE_DOWN, _rightButton.get(), &VorMouseButton::onDown},
                   {MouseEvent::RIGHT_MOUSE_UP, _rightButton.get(), &VorMouseButton::onUp}};
    for (const auto& b : buttons) {
        if (!b.button) continue;
        if (add)
            stage->addEventListener<VorMouseButton, MouseEvent>(b.type, b.button, b.handler);
        else
            stage->removeEventListener<VorMouseButton, MouseEvent>(b.type, b.button, b.handler);
    }
    if (add) {
        stage->addEventListener<VorMouse, Event>(Event::MOUSE_LEAVE, this, &VorMouse::onMouseLeave);
        stage->addEventListener<VorMouse, MouseEvent>(MouseEvent::MOUSE_WHEEL, this,
                                                      &VorMouse::onMouseWheel);
    } else {
        stage->removeEventListener<VorMouse, Event>(Event::MOUSE_LEAVE, this,
                                                    &VorMouse::onMouseLeave);
        stage->removeEventListener<VorMouse, MouseEvent>(MouseEvent::MOUSE_WHEEL, this,
                                                         &VorMouse::onMouseWheel);
    }
}

Ref<runtime::Function> VorMouse::gameStartListener() {
    return runtime::methodOf(selfAs<VorMouse>(), &VorMouse::onGameStart, "onGameStart");
}

void VorMouse::update() {
    const auto& game = VorG::game;
    double mouseX = game ? game->get_mouseX() : 0;
    double mouseY = game ? game->get_mouseY() : 0;
    const auto& scale = VorG::scaleMode->scale;
    // The mouse position is divided by the scale to get game coordinates: a mouseX of 300 at a
    // scale of 2 gives 150. VorG::scaleMode must be set before the first update().
    _globalScreenX = runtime::Num::toInt(mouseX / scale->x);
    _globalScreenY = runtime::Num::toInt(mouseY / scale->y);
    updatePositions();
    if (visible && cursorContainer) {
        cursorContainer->set_x(mouseX);
        cursorContainer->set_y(mouseY);
    }
    for (const auto* button : {&_leftButton, &_middleButton, &_rightButton})
        if (*button) (*button)->update();
    // Keeps a wheel movement for one update. A delta of 3 sets the flag, so the next update()
    // leaves wheel at 3 and clears the flag, and the one after sets wheel to 0.
    if (!_wheelUsed) wheel = 0;
    _wheelUsed = false;
}

void VorMouse::reset() {
    for (const auto* button : {&_leftButton, &_middleButton, &_rightButton})
        if (*button) (*button)->reset();
}

void VorMouse::onFocusLost() {
    // Saved before set_visible(false) overwrites visible, as onFocus() needs the earlier value.
    // Mouse::show() comes last because hideCursor() hides the system cursor as well.
    _visibleWhenFocusLost = visible;
    if (visible) set_visible(false);
    Mouse::show();
}

void VorMouse::onFocus() {
    reset();
    // The order matters: set_useSystemCursor(true) shows the system cursor whatever visible says,
    // so the saved visibility is applied last and can hide it again.
    set_useSystemCursor(useSystemCursor);
    set_visible(_visibleWhenFocusLost);
}

void VorMouse::destroy() {
    // Must come before the buttons are nulled below, since listen() would skip them and leave
    // their handlers on the stage.
    if (auto stage = _stage.lock()) listen(stage, false);
    // The image leaves the container too: a mouse that takes this one's place draws its own.
    util::VorDestroyUtil::removeChild(cursorContainer, _cursor);
    cursorContainer = nullptr;
    _cursor = nullptr;
    for (auto* button : {&_leftButton, &_middleButton, &_rightButton})
        if (*button) {
            (*button)->destroy();
            *button = nullptr;
        }
    if (VorG::signals && VorG::signals->gameStarted)
        VorG::signals->gameStarted->remove(gameStartListener());
}

void VorMouse::load(const Value& graphic, double scale, int32_t xOffset, int32_t yOffset) {
    if (_cursor) util::VorDestroyUtil::removeChild(cursorContainer, _cursor);
    // The fallback for null, for a class that yields neither kind of picture and for a value of
    // another type; as a lambda it is built just when a branch needs it.
    auto arrow = [] { return runtime::make<Bitmap>(runtime::make<GraphicCursor>(0, 0)); };
    if (graphic.isNull()) {
        _cursor = arrow();
    } else if (graphic.isClass()) {
        const runtime::ClassInfo* cls = graphic.asClass();
        // A class of a bitmap gives that bitmap; one of bitmap data is shown in a new bitmap.
        Ref<runtime::Object> made = cls && cls->canCreate() ? cls->create() : nullptr;
        if (auto bitmap = runtime::cast<Bitmap>(made))
            _cursor = bitmap;
        else if (auto data = runtime::cast<BitmapData>(made))
            _cursor = runtime::make<Bitmap>(data);
        else
            _cursor = arrow();
    } else if (auto data = graphic.as<BitmapData>()) {
        _cursor = runtime::make<Bitmap>(data);
    } else if (graphic.isString()) {
        const std::string id = graphic.asString();
        Ref<BitmapData> data;
        if (platform::assets::Assets::exists(id, platform::assets::AssetType::IMAGE))
            data = platform::assets::Assets::getBitmapData(id, false);
        _cursor = runtime::make<Bitmap>(data);
    } else {
        _cursor = arrow();
    }
    // The offset is relative to the container's origin, which update() puts at the pointer, and is
    // not multiplied by the scale: for a hot spot at image pixel 4 and a scale of 2, xOffset is
    // -8.
    _cursor->set_x(xOffset);
    _cursor->set_y(yOffset);
    _cursor->set_scaleX(scale);
    _cursor->set_scaleY(scale);
    if (cursorContainer) cursorContainer->addChild(_cursor);
}

void VorMouse::unload() {
    if (!_cursor) return;
    // A cursor on display is replaced by load() with its defaults, so the pointer does not vanish;
    // a hidden one is dropped, and showCursor() loads a new one when needed.
    if (cursorContainer && cursorContainer->get_visible()) {
        load();
    } else {
        util::VorDestroyUtil::removeChild(cursorContainer, _cursor);
        _cursor = nullptr;
    }
}

void VorMouse::showCursor() {
    if (useSystemCursor) {
        Mouse::show();
        return;
    }
    if (!_cursor) load();
    if (cursorContainer) cursorContainer->set_visible(true);
    Mouse::hide();
}

void VorMouse::hideCursor() {
    if (cursorContainer) cursorContainer->set_visible(false);
    Mouse::hide();
}

void VorMouse::showSystemCursor() {
    if (cursorContainer) cursorContainer->set_visible(false);
    Mouse::show();
}

void VorMouse::hideSystemCursor() {
    Mouse::hide();
    if (visible && cursorContainer) cursorContainer->set_visible(true);
}

bool VorMouse::set_visible(bool value) {
    if (value)
        showCursor();
    else
        hideCursor();
    return visible = value;
}

bool VorMouse::set_useSystemCursor(bool value) {
    if (value)
        showSystemCursor();
    else
        hideSystemCursor();
    return useSystemCursor = value;
}

namespace {

// Codes as the tests here use them: 2 just pressed, 1 held, 0 up, -1 just released. Passing one
// code twice tests for that state alone, and a missing button, as after destroy(), answers false.
bool stateOf(const Ref<VorMouseButton>& button, int32_t a, int32_t b) {
    return button && (button->current == a || button->current == b);
}

}  // namespace

// Includes the just-pressed state: while current is 2, this and get_justPressed() are both true.
bool VorMouse::get_pressed() {
    return stateOf(_leftButton, 1, 2);
}
bool VorMouse::get_justPressed() {
    return stateOf(_leftButton, 2, 2);
}
bool VorMouse::get_justReleased() {
    return stateOf(_leftButton, -1, -1);
}
bool VorMouse::get_pressedRight() {
    return stateOf(_rightButton, 1, 2);
}
bool VorMouse::get_justPressedRight() {
    return stateOf(_rightButton, 2, 2);
}
bool VorMouse::get_justReleasedRight() {
    return stateOf(_rightButton, -1, -1);
}
bool VorMouse::get_pressedMiddle() {
    return stateOf(_middleButton, 1, 2);
}
bool VorMouse::get_justPressedMiddle() {
    return stateOf(_middleButton, 2, 2);
}
bool VorMouse::get_justReleasedMiddle() {
    return stateOf(_middleButton, -1, -1);
}

Ref<MouseRecord> VorMouse::record() {
    int32_t button = _leftButton ? _leftButton->current : 0;
    // Yields null when nothing changed since the last record: (10, 20) with button 1 and wheel 0
    // gives one record, then null while it stays so. Middle and right buttons take no part.
    if (_globalScreenX == _lastX && _globalScreenY == _lastY && button == _lastLeftButtonState &&
        wheel == _lastWheel)
        return nullptr;
    _lastX = _globalScreenX;
    _lastY = _globalScreenY;
    _lastLeftButtonState = button;
    _lastWheel = wheel;
    return runtime::make<MouseRecord>(_lastX, _lastY, button, wheel);
}

void VorMouse::playback(const Ref<MouseRecord>& record) {
    if (!record) return;
    // The previous left state is what the last record() or playback() stored. Going from 1 or 2 to
    // 0 or -1 sends one MOUSE_UP through the stage, so that its listeners see the release; a
    // following record with 0 finds -1 here and sends none.
    bool wasDown = _lastLeftButtonState == 1 || _lastLeftButtonState == 2;
    bool isUp = record->button == 0 || record->button == -1;
    if (wasDown && isUp) {
        if (auto stage = _stage.lock()) {
            auto up =
                runtime::make<MouseEvent>(MouseEvent::MOUSE_UP, true, false, record->x, record->y);
            stage->dispatchEvent(*up);
        }
    }
    // Written after the dispatch, because the left button's own onUp() listens for MOUSE_UP and
    // may change current; the recorded state must win.
    if (_leftButton) _leftButton->current = record->button;
    _lastLeftButtonState = record->button;
    wheel = record->wheel;
    _globalScreenX = record->x;
    _globalScreenY = record->y;
    updatePositions();
}

void VorMouse::onGameStart() {
    // construct() sets visible without showing anything; applying it here goes through
    // showCursor(), which loads the image.
    set_visible(visible);
}

void VorMouse::onMouseWheel(MouseEvent& event) {
    if (!enabled) return;
    // Tells the next update() to keep the value. Deltas are not summed: of two events between
    // updates the later one stays.
    _wheelUsed = true;
    wheel = event.delta;
}

void VorMouse::onMouseLeave(Event&) {
    // A release outside the window may not be delivered, so the right and middle buttons are let
    // go here. The event is handed straight to their handlers, not dispatched, so other stage
    // listeners do not see it.
    auto up = runtime::make<MouseEvent>(MouseEvent::MOUSE_UP);
    if (_rightButton) _rightButton->onUp(*up);
    if (_middleButton) _middleButton->onUp(*up);
}

runtime::ClassInfo& VorMouse::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.mouse.VorMouse", &VorPointer::staticClassInfo());
        runtime::ClassBuilder<VorMouse>(i)
            .field("enabled", &VorMouse::enabled)
            .field("wheel", &VorMouse::wheel)
            .field("cursorContainer", &VorMouse::cursorContainer)
            .field("_leftButton", &VorMouse::_leftButton)
            .field("_middleButton", &VorMouse::_middleButton)
            .field("_rightButton", &VorMouse::_rightButton)
            .field("_cursor", &VorMouse::_cursor)
            .field("_wheelUsed", &VorMouse::_wheelUsed)
            .field("_visibleWhenFocusLost", &VorMouse::_visibleWhenFocusLost)
            .field("_lastX", &VorMouse::_lastX)
            .field("_lastY", &VorMouse::_lastY)
            .field("_lastWheel", &VorMouse::_lastWheel)
            .field("_lastLeftButtonState", &VorMouse::_lastLeftButtonState)
            .property("pressed", &VorMouse::get_pressed)
            .property("justPressed", &VorMouse::get_justPressed)
            .property("justReleased", &VorMouse::get_justReleased)
            .property("pressedRight", &VorMouse::get_pressedRight)
            .property("justPressedRight", &VorMouse::get_justPressedRight)
            .property("justReleasedRight", &VorMouse::get_justReleasedRight)
            .property("pressedMiddle", &VorMouse::get_pressedMiddle)
            .property("justPressedMiddle", &VorMouse::get_justPressedMiddle)
            .property("justReleasedMiddle", &VorMouse::get_justReleasedMiddle)
            .method("update", &VorMouse::update)
            .method("reset", &VorMouse::reset)
            .method("onFocus", &VorMouse::onFocus)
            .method("onFocusLost", &VorMouse::onFocusLost)
            .method("destroy", &VorMouse::destroy)
            .method("load", &VorMouse::load)
            .method("unload", &VorMouse::unload)
            .method("set_visible", &VorMouse::set_visible)
            .method("set_useSystemCursor", &VorMouse::set_useSystemCursor)
            .method("record", &VorMouse::record)
            .method("playback", &VorMouse::playback)
            .method("onGameStart", &VorMouse::onGameStart)
            .constructor<Ref<platform::display::Sprite>>();
        // Two pairs of accessors: the first setter goes through set_visible() and switches the
        // cursors, the second writes the bare field and leaves the display alone. useSystemCursor
        // below is registered the same way.
        i.addProperty(
            "visible", [](runtime::Object& o) { return Value(static_cast<VorMouse&>(o).visible); },
            [](runtime::Object& o, const Value& v) {
                static_cast<VorMouse&>(o).set_visible(v.asBool());
            },
            [](runtime::Object& o) { return Value(static_cast<VorMouse&>(o).visible); },
            [](runtime::Object& o, const Value& v) {
                static_cast<VorMouse&>(o).visible = v.asBool();
            });
        i.addProperty(
            "useSystemCursor",
            [](runtime::Object& o) { return Value(static_cast<VorMouse&>(o).useSystemCursor); },
            [](runtime::Object& o, const Value& v) {
                static_cast<VorMouse&>(o).set_useSystemCursor(v.asBool());
            },
            [](runtime::Object& o) { return Value(static_cast<VorMouse&>(o).useSystemCursor); },
            [](runtime::Object& o, const Value& v) {
                static_cast<VorMouse&>(o).useSystemCursor = v.asBool();
            });
        i.addProperty("_stage", [](runtime::Object& o) {
            return Value(static_cast<VorMouse&>(o)._stage.lock());
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::mouse
