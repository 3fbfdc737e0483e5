#include "voruda/addons/ui/VorUICursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/Lib.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/StableSort.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/StickInput.h"
#include "voruda/addons/ui/VorBaseMultiInput.h"
#include "voruda/addons/ui/VorMultiGamepad.h"
#include "voruda/addons/ui/VorMultiGamepadAnalogStick.h"
#include "voruda/addons/ui/VorMultiKey.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIMouse.h"
#include "voruda/addons/ui/interfaces/ICursorPointable.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using input::gamepad::VorGamepad;
using runtime::Ref;
using runtime::Value;
using Key = input::keyboard::VorKey;
using PadID = input::gamepad::VorGamepadInputID;

namespace {

using CursorIntArray = VorBaseMultiInput::IntArray;

// A navigation entry's whole-pixel position: a widget's truncated x and y, or a list's box.
struct CursorEntryPoint {
    int32_t x, y;
};

std::vector<CursorEntryPoint> cursorEntryPoints(const VorUICursor::Widgets* widgets,
                                                const std::vector<Ref<CursorWidgetList>>* lists) {
    std::vector<CursorEntryPoint> points;
    if (widgets) {
        points.reserve(widgets->size());
        for (const auto& w : *widgets)
            points.push_back(w ? CursorEntryPoint{runtime::Num::toInt(w->get_x()),
                                                  runtime::Num::toInt(w->get_y())}
                               : CursorEntryPoint{0, 0});
    } else if (lists) {
        points.reserve(lists->size());
        for (const auto& l : *lists)
            points.push_back(l ? CursorEntryPoint{l->x, l->y} : CursorEntryPoint{0, 0});
    }
    return points;
}

// The entries of one navigation table ordered by row (y), then x, then index, so that a row
// step is two binary searches instead of a walk over every entry. The rule it answers: among
// the entries whose dy from the reference is not 0 and lies on the asked side, the smallest
// |dy| (nearest false: the largest), then the smallest |dx|, then the first index.
class CursorRowTable {
public:
    explicit CursorRowTable(std::vector<CursorEntryPoint> points) : points_(std::move(points)) {
        order_.reserve(points_.size());
        for (size_t i = 0; i < points_.size(); ++i)
            order_.push_back({points_[i].y, points_[i].x, static_cast<int32_t>(i)});
        std::sort(order_.begin(), order_.end());
    }

    // The winning index, or −1 without a candidate (or without the reference entry).
    int32_t pick(int32_t index, bool downwards, bool nearest) const {
        if (index < 0 || index >= static_cast<int32_t>(points_.size())) return -1;
        const auto ref = points_[static_cast<size_t>(index)];
        constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
        constexpr int32_t highest = std::numeric_limits<int32_t>::max();
        int32_t row;
        if (nearest) {
            if (downwards) {
                auto it =
                    std::upper_bound(order_.begin(), order_.end(), Entry{ref.y, highest, highest});
                if (it == order_.end()) return -1;
                row = it->y;
            } else {
                auto it =
                    std::lower_bound(order_.begin(), order_.end(), Entry{ref.y, lowest, lowest});
                if (it == order_.begin()) return -1;
                row = std::prev(it)->y;
            }
        } else {
            const Entry& end = downwards ? order_.back() : order_.front();
            if (downwards ? end.y <= ref.y : end.y >= ref.y) return -1;
            row = end.y;
        }
        // In that row: the first entry at or right of the reference's x, and the first of those
        // sharing the largest x left of it.
        auto right = std::lower_bound(order_.begin(), order_.end(), Entry{row, ref.x, lowest});
        const bool hasRight = right != order_.end() && right->y == row;
        const Entry* best = hasRight ? &*right : nullptr;
        if (right != order_.begin() && std::prev(right)->y == row) {
            auto left =
                std::lower_bound(order_.begin(), right, Entry{row, std::prev(right)->x, lowest});
            if (!best) {
                best = &*left;
            } else {
                const int64_t dl = int64_t(ref.x) - left->x, dr = int64_t(right->x) - ref.x;
                if (dl < dr || (dl == dr && left->index < right->index)) best = &*left;
            }
        }
        return best ? best->index : -1;
    }

private:
    struct Entry {
        int32_t y, x, index;
        bool operator<(const Entry& o) const {
            if (y != o.y) return y < o.y;
            if (x != o.x) return x < o.x;
            return index < o.index;
        }
    };
    std::vector<CursorEntryPoint> points_;
    std::vector<Entry> order_;
};

int32_t cursorCount(const VorUICursor::Widgets* widgets) {
    return widgets ? static_cast<int32_t>(widgets->size()) : 0;
}

// The row tables of one key press, each built when first asked for: positions do not change
// while a press is worked out, however many hidden widgets it steps over.
class CursorPressTables {
public:
    const CursorRowTable& of(const VorUICursor::Widgets* widgets) {
        auto& table = widgetTables_[widgets];
        if (!table) table = std::make_unique<CursorRowTable>(cursorEntryPoints(widgets, nullptr));
        return *table;
    }
    const CursorRowTable& of(const std::vector<Ref<CursorWidgetList>>& lists) {
        if (!listTable_)
            listTable_ = std::make_unique<CursorRowTable>(cursorEntryPoints(nullptr, &lists));
        return *listTable_;
    }

private:
    std::unordered_map<const VorUICursor::Widgets*, std::unique_ptr<CursorRowTable>> widgetTables_;
    std::unique_ptr<CursorRowTable> listTable_;
};

// One attempt of a navigation step of (dx, dy); the widget it reports.
VorUICursor::WidgetRef cursorStep(VorUICursor& cursor, int32_t dx, int32_t dy,
                                  CursorPressTables& tables) {
    const int32_t listCount = static_cast<int32_t>(cursor._lists.size());
    if (dy == 0) {
        const int32_t t = cursor.location + dx;
        if (t >= 0 && t < cursorCount(cursor.widgets())) {
            cursor.location = t;
            cursor._updateCursor();
        } else if (cursor.wrap) {
            if (listCount == 1) {
                cursor.set_location(
                    VorUICursor::_wrapX(dx, cursor.location, cursorCount(cursor.widgets())));
            } else if (listCount > 1) {
                int32_t m = cursor.listIndex + dx;
                if (m < 0 || m >= listCount)
                    m = VorUICursor::_wrapX(dx, cursor.listIndex, listCount);
                cursor.set_listIndex(m);
                if (dx == -1) cursor.set_location(cursorCount(cursor.widgets()) - 1);
            }
        }
        return cursor.getCurrentWidget();
    }
    // A vertical step needs the current widget as its reference; without one it moves nothing
    // and reports no widget.
    if (!cursor.getCurrentWidget()) return nullptr;
    const int32_t r = tables.of(cursor.widgets()).pick(cursor.location, dy >= 0, true);
    if (r != -1) {
        cursor.location = std::min(r, cursorCount(cursor.widgets()) - 1);
        cursor._updateCursor();
        return cursor.getCurrentWidget();
    }
    if (!cursor.wrap) return nullptr;
    if (listCount == 1) {
        const int32_t w = tables.of(cursor.widgets()).pick(cursor.location, dy < 0, false);
        cursor.set_location(w < 0 ? cursor.location : w);
    } else {
        const auto& lists = tables.of(cursor._lists);
        const int32_t d = lists.pick(cursor.listIndex, dy >= 0, true);
        const int32_t w = d != -1 ? d : lists.pick(cursor.listIndex, dy < 0, false);
        cursor.set_listIndex(w < 0 ? cursor.listIndex : w);
        if (dy == -1) cursor.set_location(cursorCount(cursor.widgets()) - 1);
    }
    return cursor.getCurrentWidget();
}

// Appends what addWidget registers: a cursor-pointable widget as it is (a group among them),
// the widgets of any other toolkit group with its nested groups flattened, and nothing else.
void cursorCollect(const VorUICursor::WidgetRef& widget, VorUICursor::Widgets& into) {
    if (std::dynamic_pointer_cast<interfaces::ICursorPointable>(widget)) {
        into.push_back(widget);
    } else if (auto group = std::dynamic_pointer_cast<VorUIGroup>(widget)) {
        const auto members = group->get_members();
        for (size_t i = 0; members && i < members->size(); ++i)
            if (auto inner = std::dynamic_pointer_cast<interfaces::IVorUIWidget>((*members)[i]))
                cursorCollect(inner, into);
    }
}

const void* cursorAddress(const VorUICursor::WidgetRef& widget) {
    return widget ? dynamic_cast<const void*>(widget.get()) : nullptr;
}

// The widgets of every list, by address.
std::unordered_set<const void*> cursorHeld(const std::vector<Ref<CursorWidgetList>>& lists) {
    std::unordered_set<const void*> held;
    for (const auto& record : lists)
        if (record)
            for (const auto& w : record->widgets) held.insert(cursorAddress(w));
    return held;
}

// What addWidget registers of the widget, less what the lists hold already (`held`, which takes
// in what is added): a widget is listed once, however often a layout or a group is registered.
void cursorCollectNew(const VorUICursor::WidgetRef& widget, VorUICursor::Widgets& into,
                      std::unordered_set<const void*>& held) {
    VorUICursor::Widgets found;
    cursorCollect(widget, found);
    for (auto& w : found)
        if (w && held.insert(cursorAddress(w)).second) into.push_back(std::move(w));
}

// Whether the widget was destroyed (its own destroy, a group's, a layout's).
bool cursorDestroyed(const VorUICursor::WidgetRef& widget) {
    auto* sprite = dynamic_cast<const VorSprite*>(widget.get());
    return sprite && sprite->isDestroyed();
}

}  // namespace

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

// ---- Bindings ----

void VorUICursor::_clearKeys() {
    for (auto* list : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick})
        util::VorDestroyUtil::destroyArray(list);
}

void VorUICursor::_newKeys() {
    for (auto* list : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) list->clear();
}

void VorUICursor::_addToKeys(Bindings& list, const Ref<VorBaseMultiInput>& binding) {
    for (const auto& entry : list)
        if (binding->equals(entry)) {
            binding->destroy();
            return;
        }
    list.push_back(binding);
}

void VorUICursor::setDefaultKeys(int32_t code) {
    _defaultCode = code;
    _clearKeys();
    if (_destroyed) return;
    _newKeys();
    auto key = [](int32_t k, CursorIntArray combos = std::nullopt,
                  CursorIntArray forbiddens = std::nullopt) {
        return runtime::make<VorMultiKey>(k, std::move(combos), std::move(forbiddens));
    };
    auto keyRow = [&](int32_t up, int32_t down, int32_t left, int32_t right) {
        _addToKeys(keysRight, key(right));
        _addToKeys(keysLeft, key(left));
        _addToKeys(keysDown, key(down));
        _addToKeys(keysUp, key(up));
        _addToKeys(keysClick, key(Key::ENTER));
    };
    if (code & KEYS_TAB) {
        const CursorIntArray shift = std::vector<int32_t>{Key::SHIFT};
        _addToKeys(keysRight, key(Key::TAB, std::nullopt, shift));
        _addToKeys(keysLeft, key(Key::TAB, shift));
        _addToKeys(keysClick, key(Key::ENTER));
    }
    if (code & KEYS_ARROWS) keyRow(Key::UP, Key::DOWN, Key::LEFT, Key::RIGHT);
    if (code & KEYS_WASD) keyRow(Key::W, Key::S, Key::A, Key::D);
    if (code & KEYS_NUMPAD)
        keyRow(Key::NUMPADEIGHT, Key::NUMPADTWO, Key::NUMPADFOUR, Key::NUMPADSIX);

    if (!_gamepad) _gamepad = getGamepad();
    auto pad = [this](int32_t id) { return runtime::make<VorMultiGamepad>(_gamepad, id); };
    auto stick = [this](int32_t id, XY axis, bool positive) {
        return runtime::make<VorMultiGamepadAnalogStick>(
            _gamepad, runtime::make<StickInput>(id, axis, positive));
    };
    if (code & GAMEPAD_DPAD) {
        _addToKeys(keysLeft, pad(PadID::DPAD_LEFT));
        _addToKeys(keysRight, pad(PadID::DPAD_RIGHT));
        _addToKeys(keysDown, pad(PadID::DPAD_DOWN));
        _addToKeys(keysUp, pad(PadID::DPAD_UP));
        _addToKeys(keysClick, pad(PadID::A));
    }
    if (code & GAMEPAD_SHOULDER_BUTTONS) {
        _addToKeys(keysLeft, pad(PadID::LEFT_SHOULDER));
        _addToKeys(keysRight, pad(PadID::RIGHT_SHOULDER));
        _addToKeys(keysClick, pad(PadID::A));
    }
    for (const auto& [flag, id] : {std::pair{GAMEPAD_LEFT_STICK, PadID::LEFT_ANALOG_STICK},
                                   std::pair{GAMEPAD_RIGHT_STICK, PadID::RIGHT_ANALOG_STICK}}) {
        if (!(code & flag)) continue;
        _addToKeys(keysLeft, stick(id, XY::X, false));
        _addToKeys(keysRight, stick(id, XY::X, true));
        _addToKeys(keysUp, stick(id, XY::Y, false));
        _addToKeys(keysDown, stick(id, XY::Y, true));
        _addToKeys(keysClick, pad(PadID::A));
    }
}

Ref<VorGamepad> VorUICursor::getGamepad(bool exhaustive) {
    const auto& manager = VorG::gamepads;
    if (!manager) return nullptr;
    Ref<VorGamepad> pad;
    switch (gamepadAutoConnect.kind) {
        case GamepadAutoConnectPreference::Kind::Never:
            break;
        case GamepadAutoConnectPreference::Kind::FirstActive:
            pad = manager->getFirstActiveGamepad();
            break;
        case GamepadAutoConnectPreference::Kind::LastActive:
            pad = manager->lastActive;
            break;
        case GamepadAutoConnectPreference::Kind::GamepadID:
            pad = manager->getByID(gamepadAutoConnect.id);
            break;
    }
    if (!pad && exhaustive)
        for (int32_t i = 0; i < manager->get_numActiveGamepads() && !pad; ++i)
            pad = manager->getByID(i);
    return pad;
}

Ref<VorGamepad> VorUICursor::set_gamepad(const Ref<VorGamepad>& value) {
    _gamepad = value;
    setDefaultKeys(_defaultCode);
    for (auto* list : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick})
        for (const auto& binding : *list)
            if (auto padBinding = std::dynamic_pointer_cast<VorMultiGamepad>(binding))
                padBinding->gamepad = _gamepad;
    return _gamepad;
}

Value VorUICursor::set_gamepadAutoConnectValue(const Value& value) {
    gamepadAutoConnect = GamepadAutoConnectPreference::fromValue(value);
    return gamepadAutoConnect.toValue();
}

bool VorUICursor::_clickKeysJustPressed() {
    for (const auto& binding : keysClick)
        if (binding && binding->justPressed()) return true;
    return false;
}

bool VorUICursor::_clickKeysPressed() {
    for (const auto& binding : keysClick)
        if (binding && binding->pressed()) return true;
    return false;
}

// ---- Steps ----

void VorUICursor::update(double elapsed) {
    if (_destroyed) return;
    if (!_gamepad)
        if (auto pad = getGamepad(false)) set_gamepad(pad);
    // The finger leaves a widget destroyed under it.
    if (cursorDestroyed(getCurrentWidget())) forgetDestroyed();
    if (const auto& mouse = VorG::mouse;
        mouse && (mouse->x != lastMouseX || mouse->y != lastMouseY)) {
        const bool wasVisible = visible;
        const double mx = mouse->x, my = mouse->y;
        jumpToXY(mx, my);
        set_visible(wasVisible);
        lastMouseX = mx;
        lastMouseY = my;
    }
    _checkKeys();
    _clickTime += elapsed;
    VorUISprite::update(elapsed);
}

void VorUICursor::_checkKeys() {
    const bool wasHidden = !visible;
    const int32_t wasAt = location;
    const std::pair<Bindings*, std::pair<int32_t, int32_t>> directions[] = {
        {&keysUp, {0, -1}}, {&keysDown, {0, 1}}, {&keysLeft, {-1, 0}}, {&keysRight, {1, 0}}};
    for (const auto& [list, step] : directions)
        for (const auto& binding : *list)
            if (binding && binding->justPressed()) {
                _doInput(step.first, step.second);
                break;
            }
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
        _pressRefused = !isShown(getCurrentWidget());
        if (ignoreNextInput) {
            ignoreNextInput = false;
        } else if (!_pressRefused) {
            _clickTime = 0;
            _clickPressed = true;
            _doPress();
        }
    }
    // The step of the press counts as held: a pad button reads pressed only from the step
    // after it went down, and without the move a one-step tap would be released off the widget.
    if (clickJustPressed || _clickKeysPressed()) {
        if (_pressRefused) return;
        _clickPressed = true;
        _doMouseMove();
        return;
    }
    _pressRefused = false;
    if (_clickTime > 0 && _clickPressed) {
        _doRelease();
        _clickPressed = false;
    }
}

// ---- Faked clicks ----

Ref<math::VorPoint> VorUICursor::_getWidgetPoint(const Ref<VorCamera>& camera_) {
    auto widget = getCurrentWidget();
    auto object = std::dynamic_pointer_cast<VorObject>(widget);
    const auto& camera = camera_ ? camera_ : VorG::camera;
    if (!object || !camera) return nullptr;
    // The widget's centre on the screen: its half sizes are scaled with its position, or at
    // scales below 1 the point would leave the widget.
    auto p = object->getScreenPosition(nullptr, camera);
    p->x = camera->totalScaleX * (p->x + widget->get_width() * 0.5);
    p->y = camera->totalScaleY * (p->y + widget->get_height() * 0.5);
    return p;
}

void VorUICursor::dispatchMouse(const char* type, double x, double y) {
    auto root = platform::Lib::get_current();
    auto stage = root ? root->get_stage() : nullptr;
    if (!stage) return;
    auto held = [](int32_t k) {
        return VorG::keys && VorG::keys->checkStatus(k, input::VorInputState::PRESSED);
    };
    auto event = runtime::make<platform::events::MouseEvent>(
        type, true, false, x, y, stage, held(Key::CONTROL), held(Key::ALT), held(Key::SHIFT));
    stage->dispatchEvent(*event);
}

void VorUICursor::report(const char* event, const WidgetRef& widget) {
    if (callback) callback.call(std::string(event), runtime::toValue(widget));
}

void VorUICursor::_doPress(const Ref<math::VorPoint>& given) {
    auto widget = getCurrentWidget();
    if (!widget) return;
    auto point = given ? given : _getWidgetPoint();
    if (!point) return;
    const double zoom = VorG::camera ? VorG::camera->zoom : 1;
    if (dispatchEvents)
        dispatchMouse(platform::events::MouseEvent::MOUSE_DOWN, point->x * zoom, point->y * zoom);
    report("cursor_down", widget);
    if (!given) point->put();
}

void VorUICursor::_doMouseMove(const Ref<math::VorPoint>& given) {
    auto point = given ? given : _getWidgetPoint();
    if (!point) return;
    if (dispatchEvents) {
        if (VorG::mouse) VorG::mouse->setGlobalScreenPositionUnsafe(point->x, point->y);
        if (_newMouse) _newMouse->updateGlobalScreenPosition = false;
        dispatchMouse(platform::events::MouseEvent::MOUSE_MOVE, point->x, point->y);
    }
    if (!given) point->put();
}

void VorUICursor::_doRelease(const Ref<math::VorPoint>& given) {
    auto widget = getCurrentWidget();
    if (!widget) return;
    auto point = given ? given : _getWidgetPoint();
    if (!point) return;
    const double zoom = VorG::camera ? VorG::camera->zoom : 1;
    if (dispatchEvents) {
        dispatchMouse(platform::events::MouseEvent::MOUSE_UP, point->x * zoom, point->y * zoom);
        if (_clickPressed)
            dispatchMouse(platform::events::MouseEvent::CLICK, point->x * zoom, point->y * zoom);
    }
    report("cursor_click", widget);
    if (!given) point->put();
    if (_newMouse) {
        _newMouse->updateGlobalScreenPosition = true;
        const double gx = VorG::game ? runtime::Num::toInt(VorG::game->get_mouseX()) : 0;
        const double gy = VorG::game ? runtime::Num::toInt(VorG::game->get_mouseY()) : 0;
        _newMouse->setGlobalScreenPositionUnsafe(gx, gy);
    }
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
    if (sprite && sprite->scrollFactor && scrollFactor)
        scrollFactor->set(sprite->scrollFactor->x, sprite->scrollFactor->y);
    Ref<VorObject> target = sprite;
    if (auto box = std::dynamic_pointer_cast<VorUICheckBox>(widget); box && box->box)
        target = box->box;
    if (!target || !anchor) return;
    auto self = selfAs<VorUICursor>();
    anchor->anchorThing(self, target);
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
    if (!point || point->side != side) return;
    *stored = anchor->getFlipped(horizontal, !horizontal, *stored);
    if (*stored) (*stored)->anchorThing(selfAs<VorUICursor>(), target);
}

// ---- Widget lists ----

VorUICursor::Widgets* VorUICursor::widgets() const {
    return _current ? &_current->widgets : nullptr;
}

VorUICursor::WidgetRef VorUICursor::getCurrentWidget() const {
    auto* list = widgets();
    if (!list || location < 0 || location >= cursorCount(list)) return nullptr;
    return (*list)[static_cast<size_t>(location)];
}

int32_t VorUICursor::_sortXYVisible(const WidgetRef& a, const WidgetRef& b) {
    const bool va = a && a->get_visible(), vb = b && b->get_visible();
    if (va != vb) return va ? -1 : 1;
    if (!a || !b) return 0;
    if (a->get_y() != b->get_y()) return a->get_y() < b->get_y() ? -1 : 1;
    if (a->get_x() != b->get_x()) return a->get_x() < b->get_x() ? -1 : 1;
    return 0;
}

int32_t VorUICursor::_sortIDVisible(const WidgetRef& a, const WidgetRef& b) {
    const bool va = a && a->get_visible(), vb = b && b->get_visible();
    if (va != vb) return va ? -1 : 1;
    if (!a || !b) return 0;
    if (a->get_ID() != b->get_ID()) return a->get_ID() < b->get_ID() ? -1 : 1;
    return 0;
}

int32_t VorUICursor::_sortXYWidgetList(const Ref<CursorWidgetList>& a,
                                       const Ref<CursorWidgetList>& b) {
    if (a->y != b->y) return a->y < b->y ? -1 : 1;
    if (a->x != b->x) return a->x < b->x ? -1 : 1;
    return 0;
}

void VorUICursor::sortWidgets(SortMethod method, Widgets* list) {
    refreshShown();
    sortList(method, list);
}

void VorUICursor::sortList(SortMethod method, Widgets* list) {
    if (!list) list = widgets();
    if (!list) return;
    if (method == SortMethod::ID)
        _sortedByID.insert(list);
    else
        _sortedByID.erase(list);
    // The order of the plain comparators, with "shown" for their "visible"; each widget's key
    // is read once, and equal keys keep their order.
    struct Key {
        bool shown;
        double first, second;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& w = (*list)[i];
        if (!w)
            keys.push_back({false, 0, 0, i});
        else if (method == SortMethod::ID)
            keys.push_back({isShown(w), static_cast<double>(w->get_ID()), 0, i});
        else
            keys.push_back({isShown(w), w->get_y(), w->get_x(), i});
    }
    // A null entry sorts with the hidden ones, as one at (0, 0) (or of ID 0) would.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.shown != b.shown) return a.shown;
        if (a.first != b.first) return a.first < b.first;
        return a.second < b.second;
    });
    Widgets sorted;
    sorted.reserve(list->size());
    for (const auto& key : keys) sorted.push_back((*list)[key.index]);
    list->swap(sorted);
}

bool VorUICursor::isShown(const WidgetRef& widget) const {
    return widget && widget->get_visible() && widget->get_active() && widget->get_exists() &&
           !_hiddenByGroup.count(dynamic_cast<const void*>(widget.get()));
}

void VorUICursor::forgetDestroyed() {
    std::unordered_set<const void*> gone;
    for (const auto& record : _lists)
        if (record)
            for (const auto& w : record->widgets)
                if (cursorDestroyed(w)) gone.insert(cursorAddress(w));
    forgetWidgets(gone);
}

namespace {

// Every object below a hidden (or non-existent) group of the group, nested groups walked.
void cursorHiddenBelow(const Ref<VorBasic>& thing, bool hiddenAbove, std::unordered_set<const void*>& into) {
    auto group = group::VorTypedGroup::resolveGroup(thing);
    if (!group || !group->members) return;
    const bool hidden = hiddenAbove || !thing->visible || !thing->active || !thing->exists;
    for (std::size_t i = 0; group->members && i < group->members->size(); ++i) {
        const auto member = (*group->members)[i];
        if (!member) continue;
        if (hidden) into.insert(dynamic_cast<const void*>(member.get()));
        cursorHiddenBelow(member, hidden, into);
    }
}

}  // namespace

void VorUICursor::refreshShown() {
    _hiddenByGroup.clear();
    std::erase_if(_layouts, [](const runtime::WeakRef<VorUI>& weak) { return weak.expired(); });
    for (const auto& weak : _layouts)
        if (auto ui = weak.lock()) cursorHiddenBelow(ui, false, _hiddenByGroup);
}

void VorUICursor::sortListsAgain() {
    const auto current = getCurrentWidget();
    refreshShown();
    for (const auto& record : _lists)
        if (record)
            sortList(_sortedByID.count(&record->widgets) ? SortMethod::ID : SortMethod::XY, &record->widgets);
    if (!current || location < 0) return;
    auto* list = widgets();
    if (!list) return;
    auto at = std::find(list->begin(), list->end(), current);
    if (at != list->end()) location = static_cast<int32_t>(at - list->begin());
}

void VorUICursor::addWidgetsFromUI(const Ref<VorUI>& ui) {
    if (!ui || _destroyed) return;
    ui->registerCursor(selfAs<VorUICursor>());
    if (std::none_of(_layouts.begin(), _layouts.end(), [&](const auto& weak) { return weak.lock() == ui; }))
        _layouts.push_back(ui);
    refreshShown();
    if (ui->cursorLists) {
        const auto lists = *ui->cursorLists;
        for (const auto& list : lists) addWidgetList(list);
        if (!_lists.empty()) _current = _lists[0];
        set_location(0);
        set_listIndex(0);
        return;
    }
    const auto members = ui->get_members();
    auto* list = widgets();
    if (!members || !list) return;
    auto held = cursorHeld(_lists);
    bool added = false;
    for (size_t i = 0; i < members->size(); ++i) {
        auto member = (*members)[i];
        auto widget = std::dynamic_pointer_cast<interfaces::IVorUIWidget>(member);
        if (!widget) continue;
        if (std::dynamic_pointer_cast<interfaces::ICursorPointable>(member) ||
            std::dynamic_pointer_cast<VorUIGroup>(member)) {
            cursorCollectNew(widget, *list, held);
            added = true;
        }
    }
    // As addWidget for each of them: one stable sort gives the order of one sort per member.
    if (added) sortList(SortMethod::XY, list);
}

void VorUICursor::addWidget(const WidgetRef& widget) {
    auto* list = widgets();
    if (!list) return;
    auto held = cursorHeld(_lists);
    cursorCollectNew(widget, *list, held);
    // The sort is stable, so one sort after the walk gives the order of a sort after every add.
    sortList(SortMethod::XY, list);
}

void VorUICursor::addWidgetList(const Widgets& list) {
    if (_destroyed) return;
    for (const auto& record : _lists)
        if (record && record->widgets == list) return;
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (!list.empty()) {
        // An empty array keeps the box of zeros.
        double l = std::numeric_limits<double>::infinity(), t = l, r = -l, b = -l;
        for (const auto& w : list) {
            if (!w) continue;
            l = std::min(l, w->get_x());
            t = std::min(t, w->get_y());
            r = std::max(r, w->get_x() + w->get_width());
            b = std::max(b, w->get_y() + w->get_height());
        }
        left = runtime::Num::toInt(l);
        top = runtime::Num::toInt(t);
        width = runtime::Num::toInt(r - l);
        height = runtime::Num::toInt(b - t);
    }
    // Widgets another list holds stay there: a list of nothing new adds no list.
    auto held = cursorHeld(_lists);
    Widgets fresh;
    for (const auto& w : list) cursorCollectNew(w, fresh, held);
    if (fresh.empty() && !list.empty()) return;
    Ref<CursorWidgetList> record;
    if (_lists.size() == 1 && _lists[0]->widgets.empty()) {
        record = _lists[0];
        record->widgets.clear();
        record->x = left;
        record->y = top;
        record->width = width;
        record->height = height;
    } else {
        record = runtime::make<CursorWidgetList>(left, top, width, height);
        _lists.push_back(record);
    }
    // Every record is sorted below, the new one with it: its widgets need no sort of their own.
    record->widgets = std::move(fresh);
    runtime::StableSort::sort(_lists, &VorUICursor::_sortXYWidgetList);
    for (const auto& r : _lists) sortList(SortMethod::XY, &r->widgets);
}

void VorUICursor::forgetWidgets(const std::unordered_set<const void*>& gone,
                                const WidgetRef& replacement) {
    if (_destroyed || gone.empty()) return;
    auto isGone = [&gone](const WidgetRef& w) {
        return w && gone.count(dynamic_cast<const void*>(w.get())) > 0;
    };
    const WidgetRef current = getCurrentWidget();
    const auto currentRecord = _current;
    const bool wasVisible = visible;
    const int32_t wasAt = location;
    Widgets replacing;
    if (replacement) cursorCollect(replacement, replacing);
    bool changed = false;
    for (auto& record : _lists) {
        if (!record) continue;
        const auto before = record->widgets.size();
        std::erase_if(record->widgets, isGone);
        if (record->widgets.size() == before) continue;
        changed = true;
        if (!replacing.empty()) {
            record->widgets.insert(record->widgets.end(), replacing.begin(), replacing.end());
            sortList(_sortedByID.count(&record->widgets) ? SortMethod::ID : SortMethod::XY, &record->widgets);
        }
    }
    if (!changed) return;
    std::erase_if(_lists, [this](const Ref<CursorWidgetList>& r) {
        if (r && !r->widgets.empty()) return false;
        if (r) _sortedByID.erase(&r->widgets);
        return true;
    });
    if (_lists.empty()) _lists.push_back(runtime::make<CursorWidgetList>(0, 0, 0, 0));
    // The list the cursor was in, where it now stands; else the one that took its index.
    const auto kept = std::find(_lists.begin(), _lists.end(), currentRecord);
    listIndex = kept != _lists.end()
                    ? static_cast<int32_t>(kept - _lists.begin())
                    : std::clamp(listIndex, 0, static_cast<int32_t>(_lists.size()) - 1);
    _current = _lists[static_cast<size_t>(listIndex)];
    WidgetRef target = current && !isGone(current) ? current : nullptr;
    if (!target && current && !replacing.empty()) target = replacing.front();
    if (wasAt < 0)
        set_location(-1);
    else if (!target || !jumpTo(target))
        findVisibleLocation(wasAt, true, true);
    if (!wasVisible && visible) set_visible(false);
}

bool VorUICursor::removeWidget(const WidgetRef& widget, Widgets* list) {
    if (!list) list = widgets();
    if (!list) return false;
    auto it = std::find(list->begin(), list->end(), widget);
    if (it == list->end()) return false;
    list->erase(it);
    sortList(SortMethod::XY, list);
    return true;
}

void VorUICursor::clearWidgets() {
    if (auto* list = widgets()) list->clear();
}

int32_t VorUICursor::set_location(int32_t value) {
    location = std::min(value, cursorCount(widgets()) - 1);
    _updateCursor();
    return location;
}

int32_t VorUICursor::set_listIndex(int32_t value) {
    const int32_t count = static_cast<int32_t>(_lists.size());
    if (value >= count) value = count - 1;
    if (value < 0) value = 0;
    listIndex = value;
    // The location is measured against the list being left; the placement then moves on.
    set_location(0);
    return listIndex;
}

void VorUICursor::findVisibleLocation(int32_t start, bool forward, bool wrap_) {
    refreshShown();
    set_location(start);
    if (location == -1) return;
    bool wrapped = false;
    for (;;) {
        auto widget = getCurrentWidget();
        if (isShown(widget)) return;
        const int32_t last = cursorCount(widgets()) - 1;
        const int32_t end = forward ? last : 0;
        if (location == end) {
            if (!wrap_ || wrapped) {
                set_location(-1);
                return;
            }
            wrapped = true;
            set_location(forward ? 0 : last);
        } else {
            set_location(location + (forward ? 1 : -1));
        }
        if (location == -1) return;
    }
}

bool VorUICursor::jumpTo(const WidgetRef& widget) {
    for (size_t i = 0; i < _lists.size(); ++i) {
        auto& ws = _lists[i]->widgets;
        auto it = std::find(ws.begin(), ws.end(), widget);
        if (it == ws.end()) continue;
        const auto index = static_cast<int32_t>(it - ws.begin());
        set_listIndex(static_cast<int32_t>(i));
        location = std::min(index, cursorCount(widgets()) - 1);
        _updateCursor();
        return true;
    }
    return false;
}

bool VorUICursor::jumpToXY(double px, double py) {
    refreshShown();
    int32_t bestList = -1, bestIndex = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < _lists.size(); ++i) {
        const auto& ws = _lists[i]->widgets;
        for (size_t j = 0; j < ws.size(); ++j) {
            const auto& w = ws[j];
            if (!isShown(w)) continue;
            const double wx = w->get_x(), wy = w->get_y(), ww = w->get_width(),
                         wh = w->get_height();
            if (!(wx <= px && px <= wx + ww && wy <= py && py <= wy + wh)) continue;
            const double dx = wx + ww * 0.5 - px, dy = wy + wh * 0.5 - py;
            const double distance = dx * dx + dy * dy;
            if (bestList < 0 || distance < bestDistance) {
                bestList = static_cast<int32_t>(i);
                bestIndex = static_cast<int32_t>(j);
                bestDistance = distance;
            }
        }
    }
    if (bestList < 0) return false;
    set_listIndex(bestList);
    location = std::min(bestIndex, cursorCount(widgets()) - 1);
    _updateCursor();
    return true;
}

// ---- Movement ----

int32_t VorUICursor::_wrapX(int32_t dX, int32_t value, int32_t max) {
    const int32_t sum = value + dX;
    if (sum < 0) return sum + max;
    if (sum >= max) return sum - max;
    return sum;
}

int32_t VorUICursor::_findNextY(int32_t dir, int32_t index, const Widgets* ws,
                                const std::vector<Ref<CursorWidgetList>>* lists) const {
    return CursorRowTable(cursorEntryPoints(ws, ws ? nullptr : lists)).pick(index, dir >= 0, true);
}

int32_t VorUICursor::_wrapY(int32_t dir, int32_t index, const Widgets* ws,
                            const std::vector<Ref<CursorWidgetList>>* lists) const {
    const int32_t found =
        CursorRowTable(cursorEntryPoints(ws, ws ? nullptr : lists)).pick(index, dir < 0, false);
    return found < 0 ? index : found;
}

void VorUICursor::_doInput(int32_t dx, int32_t dy, int32_t recursion) {
    if (ignoreNextInput) {
        ignoreNextInput = false;
        return;
    }
    // Shown and hidden as the layouts stand now: a tab page shown since takes its place, and
    // a widget destroyed since is gone.
    forgetDestroyed();
    sortListsAgain();
    // A hidden widget reached is stepped past by taking the same step again, at most as many
    // times as the list then holds widgets.
    CursorPressTables tables;
    WidgetRef reported;
    for (int32_t attempt = recursion;; ++attempt) {
        reported = cursorStep(*this, dx, dy, tables);
        if (!reported || isShown(reported) || attempt >= cursorCount(widgets())) break;
    }
    report("cursor_jump", reported);
}

// ---- Destruction ----

void VorUICursor::destroy() {
    VorUISprite::destroy();
    _destroyed = true;
    if (VorG::mouse && VorG::mouse == _newMouse) _newMouse = nullptr;
    _clearKeys();
    if (anchor) anchor->destroy();
    anchor = nullptr;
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
            const int32_t v = value;
            i.addStatic(name, [v] { return Value(v); });
        }
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
