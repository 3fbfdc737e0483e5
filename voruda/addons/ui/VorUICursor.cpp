/*
 * Moves a finger sprite over lists of widgets by keys, gamepad or mouse, and turns a click key
 * into a press, moves and a release. Each update first deals with a current widget that was
 * destroyed or hidden, then follows the mouse, then reads the keys, so a key acts on an up-to-date
 * place. location is an index into the current list, negative for none, and _updateCursor turns it
 * into a position on screen. A press in progress lives in _clickPressed, _pressedWidget and
 * _clickTime, while _pressRefused blocks a held key.
 */
#include "voruda/addons/ui/VorUICursor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "runtime/ClassBuilder.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/VorBaseMultiInput.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUICursorInternal.h"
#include "voruda/addons/ui/VorUIMouse.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/mouse/VorMouseButton.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;
using detail::cursorAddress;
using detail::cursorCount;
using detail::cursorDestroyed;

void VorUICursor::construct(const Ref<runtime::Function>& callback_,
                            std::optional<int32_t> inputMethod_,
                            std::optional<int32_t> defaultKeys_, const Value& asset) {
    _clickTime = 0;
    lastMouseX = lastMouseY = 0;
    _clickPressed = false;
    dispatchEvents = true;
    gamepadAutoConnect = GamepadAutoConnectPreference::FirstActive();
    listIndex = 0;
    location = -1;
    wrap = true;
    Value graphic = asset;
    if (graphic.isNull())
        graphic = Value(std::string(VorG::height >= 400 ? FINGER_BIG : FINGER_SMALL));
    VorUISprite::construct(0, 0, graphic);
    inputMethod = inputMethod_.value_or(INPUT_KEYS);
    _lists.clear();
    _lists.push_back(runtime::make<CursorWidgetList>(0, 0, 0, 0));
    _current = _lists[0];
    anchor = runtime::make<Anchor>(-2, 0, "left", "center", "right", "center");
    setDefaultKeys(defaultKeys_.value_or(KEYS_TAB));
    callback = callback_;
    if (scrollFactor) scrollFactor->set(0, 0);
    // The engine's mouse is replaced by a VorUIMouse over the same cursor container, unless it is
    // one already. The result of set_mouse is compared with the new mouse: a different answer
    // means the replacement was not taken, and it is destroyed here.
    if (VorG::mouse && !std::dynamic_pointer_cast<VorUIMouse>(VorG::mouse)) {
        auto made = runtime::make<VorUIMouse>(VorG::mouse->cursorContainer);
        if (VorG::set_mouse(made) == made) {
            _newMouse = made;
        } else {
            made->destroy();
            _newMouse = nullptr;
        }
    } else {
        _newMouse = std::dynamic_pointer_cast<VorUIMouse>(VorG::mouse);
    }
}

bool VorUICursor::set_visible(bool value) {
    return VorUISprite::set_visible(value);
}

// ---- Steps ----

void VorUICursor::update(double elapsed) {
    if (_destroyed) return;
    if (!_gamepad)
        if (auto pad = getGamepad(false)) set_gamepad(pad);
    // The finger leaves a widget destroyed under it.
    if (cursorDestroyed(getCurrentWidget())) forgetDestroyed();
    if (VorState::inputCovered()) {
        // Under a pop-up: no key and no pointer is read, and nothing is held.
        endInput();
        // The pointer's place is still noted, or its travel over the pop-up would count as a move
        // and pull the finger away in the first step after it closes.
        if (VorG::mouse) lastMouseX = VorG::mouse->x, lastMouseY = VorG::mouse->y;
        VorUISprite::update(elapsed);
        return;
    }
    // ... and one hidden under it, for the next one shown.
    if (location >= 0 && getCurrentWidget() && !isShown(getCurrentWidget())) {
        // Placing the finger also shows it, so the flag is put back. With a negative location no
        // place was found, and the finger stays as the search left it.
        const bool wasVisible = visible;
        findVisibleLocation(location, true, true);
        if (location >= 0) set_visible(wasVisible);
    }
    if (const auto& mouse = VorG::mouse;
        mouse && (mouse->x != lastMouseX || mouse->y != lastMouseY)) {
        // Only a pointer that moved since the last noted place gets here, so a resting mouse does
        // not undo moves made by key. A hidden finger follows the pointer but stays hidden.
        const bool wasVisible = visible;
        const double mx = mouse->x, my = mouse->y;
        const auto& camera = VorG::camera;
        const bool scrolled = camera && camera->scroll;
        jumpToNearest(mx, my, scrolled ? camera->scroll->x : 0, scrolled ? camera->scroll->y : 0);
        set_visible(wasVisible);
        lastMouseX = mx;
        lastMouseY = my;
    }
    // The time is added after the keys are read. A press sets _clickTime to 0, the same step
    // raises it to, say, 0.016, and the next step can release because 0.016 is above 0.
    _checkKeys();
    _clickTime += elapsed;
    VorUISprite::update(elapsed);
}

// Ends a press without going through _doRelease. It may be called in each covered step:
// _clickPressed is false after the first call, so the mouse is let go and given back once.
void VorUICursor::endInput() {
    const bool held = _clickPressed;
    _clickPressed = false;
    _pressedWidget = nullptr;
    // The key still down is passed over until let go.
    _pressRefused = true;
    if (!held) return;
    // The program-made press holds the engine mouse's left button down: let go of it too.
    if (dispatchEvents)
        if (auto left = input::mouse::VorMouseButton::getByID(-1)) left->release();
    giveMouseBack();
}

void VorUICursor::_checkKeys() {
    const bool wasHidden = !visible;
    const int32_t wasAt = location;
    const std::pair<Bindings*, std::pair<int32_t, int32_t>> directions[] = {
        {&keysUp, {0, -1}}, {&keysDown, {0, 1}}, {&keysLeft, {-1, 0}}, {&keysRight, {1, 0}}};
    // The break stops two keys bound to the same direction from moving two places in one step.
    // Different directions still add up, so up and left together give two moves.
    for (const auto& [list, step] : directions)
        for (const auto& binding : *list)
            if (binding && binding->justPressed()) {
                _doInput(step.first, step.second);
                break;
            }
    // A direction key on a hidden finger only brings it back where it was. Hidden at 3, a move
    // right may show it at 4, and this returns it to 3. If the list now has 2 widgets, min(3, 1)
    // gives 1, and an empty list gives -1, which hides it again.
    if (wasHidden && visible && wasAt != -1) {
        location = std::min(wasAt, cursorCount(widgets()) - 1);
        _updateCursor();
    }
    const bool clickJustPressed = _clickKeysJustPressed();
    if (clickJustPressed) {
        // A widget hidden, inactive or gone is not pressed: the whole press, its move and its
        // release, passes over it.
        forgetDestroyed();
        refreshShown();
        // Decided once as the key goes down and kept while it is held, so a widget that appears
        // under a held key is not pressed halfway.
        _pressRefused = !isShown(getCurrentWidget());
        if (ignoreNextInput) {
            ignoreNextInput = false;
        } else if (!_pressRefused) {
            _clickTime = 0;
            _clickPressed = true;
            _pressedWidget = cursorAddress(getCurrentWidget());
            _doPress();
        }
    }
    // The step of the press counts as held: a pad button reads pressed only from the step
    // after it went down, and without the move a one-step tap would be released off the widget.
    if (clickJustPressed || _clickKeysPressed()) {
        if (_pressRefused) return;
        // The finger left the widget the click went down on: the hold ends without a click.
        if (_clickPressed && _pressedWidget != cursorAddress(getCurrentWidget())) {
            // endInput also sets _pressRefused, so coming back to the widget with the key still
            // down does not take the press up again.
            endInput();
            return;
        }
        _clickPressed = true;
        _doMouseMove();
        return;
    }
    _pressRefused = false;
    if (_clickTime > 0 && _clickPressed) {
        _doRelease();
        _clickPressed = false;
        _pressedWidget = nullptr;
    }
}

void VorUICursor::report(const char* event, const WidgetRef& widget) {
    if (callback) callback.call(std::string(event), runtime::toValue(widget));
}

// ---- Placement ----

void VorUICursor::_updateCursor() {
    _current = listIndex >= 0 && listIndex < static_cast<int32_t>(_lists.size()) ? _lists[listIndex]
                                                                                 : nullptr;
    auto* list = widgets();
    if (location < 0 || _lists.empty() || !list) {
        set_visible(false);
        return;
    }
    set_active(true);
    set_visible(true);
    if (location >= cursorCount(list)) return;
    const auto& widget = (*list)[static_cast<size_t>(location)];
    if (!widget) return;
    auto sprite = std::dynamic_pointer_cast<VorSprite>(widget);
    // Set before anchoring, so that finger and widget scroll alike and stay together when the
    // camera moves.
    if (sprite && sprite->scrollFactor && scrollFactor)
        scrollFactor->set(sprite->scrollFactor->x, sprite->scrollFactor->y);
    Ref<VorObject> target = sprite;
    // A check box is a group that also spans its text, so the finger is anchored to the box inside
    // it.
    if (auto box = std::dynamic_pointer_cast<VorUICheckBox>(widget); box && box->box)
        target = box->box;
    if (!target || !anchor) return;
    auto self = selfAs<VorUICursor>();
    anchor->anchorThing(self, target);
    // The finger is first placed the normal way and turned over only when that puts it out of
    // bounds: at x -12 the "left" side is flipped and the sprite mirrored. The flags start false
    // in each call, so a finger back in view is turned back.
    bool flipH = false, flipV = false;
    if (x < 0) {
        _flipAnchor("left", target);
        flipH = true;
    } else if (x > get_width() + VorG::width) {
        _flipAnchor("right", target);
        flipH = true;
    }
    if (y < 0) {
        _flipAnchor("top", target);
        flipV = true;
    } else if (y > get_height() + VorG::height) {
        _flipAnchor("bottom", target);
        flipV = true;
    }
    set_flipX(flipH);
    set_flipY(flipV);
}

// Places the finger with a flipped anchor and leaves the anchor field as the starting point for
// the next placement. Each side has its own slot, and what it holds from before is handed back to
// getFlipped.
void VorUICursor::_flipAnchor(const std::string& side, const Ref<VorObject>& target) {
    if (!anchor) return;
    Ref<Anchor>* stored = nullptr;
    bool horizontal = false;
    if (side == "left")
        stored = &_leftAnchor, horizontal = true;
    else if (side == "right")
        stored = &_rightAnchor, horizontal = true;
    else if (side == "top")
        stored = &_topAnchor;
    else if (side == "bottom")
        stored = &_bottomAnchor;
    if (!stored) return;
    const auto& point = horizontal ? anchor->x : anchor->y;
    // An anchor whose point is on another side is not flipped, and the finger stays where
    // anchorThing put it.
    if (!point || point->side != side) return;
    *stored = anchor->getFlipped(horizontal, !horizontal, *stored);
    if (*stored) (*stored)->anchorThing(selfAs<VorUICursor>(), target);
}

// ---- Destruction ----

void VorUICursor::destroy() {
    VorUISprite::destroy();
    // From here on update returns at once, so a step that still reaches the finger does not touch
    // the emptied lists.
    _destroyed = true;
    if (VorG::mouse && VorG::mouse == _newMouse) _newMouse = nullptr;
    _clearKeys();
    if (anchor) anchor->destroy();
    anchor = nullptr;
    // The records are shared references, so each is emptied as well: a holder elsewhere then keeps
    // no widget alive through it.
    for (const auto& record : _lists)
        if (record) record->widgets.clear();
    _lists.clear();
    _current = nullptr;
    _layouts.clear();
    _hiddenByGroup.clear();
    _sortedByID.clear();
}

runtime::ClassInfo& VorUICursor::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUICursor", &VorUISprite::staticClassInfo());
        runtime::ClassBuilder<VorUICursor>(i)
            .field("callback", &VorUICursor::callback)
            .field("wrap", &VorUICursor::wrap)
            .property("location", &VorUICursor::get_location, &VorUICursor::set_location,
                      &VorUICursor::location)
            .property("listIndex", &VorUICursor::get_listIndex, &VorUICursor::set_listIndex,
                      &VorUICursor::listIndex)
            .field("ignoreNextInput", &VorUICursor::ignoreNextInput)
            .property("gamepadAutoConnect", &VorUICursor::get_gamepadAutoConnectValue,
                      &VorUICursor::set_gamepadAutoConnectValue)
            .property("gamepad", &VorUICursor::get_gamepad, &VorUICursor::set_gamepad,
                      &VorUICursor::_gamepad)
            .field("keysUp", &VorUICursor::keysUp)
            .field("keysDown", &VorUICursor::keysDown)
            .field("keysLeft", &VorUICursor::keysLeft)
            .field("keysRight", &VorUICursor::keysRight)
            .field("keysClick", &VorUICursor::keysClick)
            .field("anchor", &VorUICursor::anchor)
            .field("dispatchEvents", &VorUICursor::dispatchEvents)
            .field("inputMethod", &VorUICursor::inputMethod)
            .field("_lists", &VorUICursor::_lists)
            .field("lastMouseX", &VorUICursor::lastMouseX)
            .field("lastMouseY", &VorUICursor::lastMouseY)
            .method("setDefaultKeys", &VorUICursor::setDefaultKeys)
            .method("getGamepad", &VorUICursor::getGamepad)
            .method("set_gamepad", &VorUICursor::set_gamepad)
            .method("set_location", &VorUICursor::set_location)
            .method("set_listIndex", &VorUICursor::set_listIndex)
            .method("getCurrentWidget", &VorUICursor::getCurrentWidget)
            .method("addWidgetsFromUI", &VorUICursor::addWidgetsFromUI)
            .method("addWidget", &VorUICursor::addWidget)
            .method("clearWidgets", &VorUICursor::clearWidgets)
            .method("findVisibleLocation", &VorUICursor::findVisibleLocation)
            .method("jumpTo", &VorUICursor::jumpTo)
            .method("jumpToXY", &VorUICursor::jumpToXY)
            .method("update", &VorUICursor::update)
            .method("destroy", &VorUICursor::destroy)
            .constructor<Ref<runtime::Function>, std::optional<int32_t>, std::optional<int32_t>,
                         Value>();
        for (const auto& [name, value] :
             {std::pair{"KEYS_TAB", KEYS_TAB}, std::pair{"KEYS_WASD", KEYS_WASD},
              std::pair{"KEYS_ARROWS", KEYS_ARROWS}, std::pair{"KEYS_NUMPAD", KEYS_NUMPAD},
              std::pair{"GAMEPAD_DPAD", GAMEPAD_DPAD},
              std::pair{"GAMEPAD_LEFT_STICK", GAMEPAD_LEFT_STICK},
              std::pair{"GAMEPAD_RIGHT_STICK", GAMEPAD_RIGHT_STICK},
              std::pair{"GAMEPAD_SHOULDER_BUTTONS", GAMEPAD_SHOULDER_BUTTONS},
              std::pair{"INPUT_NONE", INPUT_NONE}, std::pair{"INPUT_KEYS", INPUT_KEYS},
              std::pair{"INPUT_GAMEPAD", INPUT_GAMEPAD}}) {
            // The getter outlives the loop, so it captures its own copy of the number and not the
            // loop's variable.
            const int32_t v = value;
            i.addStatic(name, [v] { return Value(v); });
        }
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
