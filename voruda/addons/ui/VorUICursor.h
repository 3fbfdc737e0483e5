#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/IVorInputHolder.h"
#include "voruda/addons/ui/CursorWidgetList.h"
#include "voruda/addons/ui/GamepadAutoConnectPreference.h"
#include "voruda/addons/ui/SortMethod.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda {
class VorCamera;
}
namespace voruda::input::gamepad {
class VorGamepad;
}
namespace voruda::math {
class VorPoint;
}

namespace voruda::addons::ui {

class Anchor;
class VorBaseMultiInput;
class VorUI;
class VorUIMouse;

// The keyboard and gamepad focus cursor: a pointing finger beside one widget of a layout at a
// time. Navigation bindings move it from widget to widget, and its click bindings press and
// release the widget under it by dispatching program-made mouse events ("mouseDown",
// "mouseMove", "mouseUp", "click") on the platform stage at the widget's point, while the
// toolkit's mouse (VorUIMouse, installed in place of the engine mouse at construction) is held
// on the widget. Moves, presses and releases are reported to `callback` as "cursor_jump",
// "cursor_down" and "cursor_click" with the widget concerned.
//
// The widgets are kept in one or more lists (`_lists`), each sorted by position, shown ones
// first (a widget counts as shown when it is visible and no group holding it in its layout is
// hidden, so the widgets of a tab page not shown are passed over); the lists are sorted again
// at every navigation step, so a page shown later takes its place by position; `location` indexes the current list and `listIndex` the lists. Horizontal steps go
// along the list (and on to the neighbouring list), vertical ones to the nearest row above or
// below; with `wrap` both go round. A vertical step without a current widget moves nothing and
// reports a null widget.
//
// A layout the cursor took widgets from (addWidgetsFromUI) tells it of those it destroys, gives
// up or replaces (its destroy, removeAsset, replaceAsset), so the cursor never stops on a
// widget gone from its screen. A screen that builds its layout again registers the new one.
//
// A click is held on the widget it went down on: the cursor moved off it (the widget destroyed,
// hidden or left) ends the hold without a click, as a sub-state opening over the cursor's
// screen does (endInput); either way the mouse is given back and the key still down is passed
// over until let go. While its screen is covered the cursor reads no keys and follows no
// pointer. The pointer is matched against each widget in the widget's own space (a widget fixed
// to the screen against the pointer's place on the screen), and a widget hidden under the
// finger sends it on to the next one shown.
//
// After destroy the cursor holds no bindings and no widgets, and update does nothing.
//
// Its sources by concern: VorUICursor.cpp (construction, the step, placement, destruction, by
// name), VorUICursorBindings.cpp, VorUICursorLists.cpp (the widget lists),
// VorUICursorNavigation.cpp (ordering and navigation) and VorUICursorMouseEvents.cpp (the
// program-made mouse events); VorUICursorInternal.h holds what they share.
class VorUICursor : public VorUISprite, public IVorInputHolder {
    RUNTIME_CLASS(VorUICursor)

public:
    using WidgetRef = runtime::Ref<interfaces::IVorUIWidget>;
    using Widgets = std::vector<WidgetRef>;
    using Bindings = std::vector<runtime::Ref<VorBaseMultiInput>>;

    static constexpr int32_t KEYS_TAB = 0x1;
    static constexpr int32_t KEYS_WASD = 0x10;
    static constexpr int32_t KEYS_ARROWS = 0x100;
    static constexpr int32_t KEYS_NUMPAD = 0x1000;
    static constexpr int32_t GAMEPAD_DPAD = 0x10000;
    static constexpr int32_t GAMEPAD_LEFT_STICK = 0x100000;
    static constexpr int32_t GAMEPAD_RIGHT_STICK = 0x1000000;
    static constexpr int32_t GAMEPAD_SHOULDER_BUTTONS = 0x10000000;
    static constexpr int32_t INPUT_NONE = 0;
    static constexpr int32_t INPUT_KEYS = 1;
    static constexpr int32_t INPUT_GAMEPAD = 0x10;

    static constexpr const char* FINGER_BIG = "voruda/voruda-ui/img/finger_big.png";
    static constexpr const char* FINGER_SMALL = "voruda/voruda-ui/img/finger_small.png";

    // The callback takes (event name, widget). An absent input method is INPUT_KEYS, absent keys
    // KEYS_TAB, and an absent asset the big finger in a game 400 or more pixels high, else the
    // small one.
    void construct(const runtime::Ref<runtime::Function>& callback = nullptr,
                   std::optional<int32_t> inputMethod = INPUT_KEYS,
                   std::optional<int32_t> defaultKeys = KEYS_TAB,
                   const runtime::Value& asset = runtime::Value());

    void destroy() override;
    void update(double elapsed) override;
    bool set_visible(bool value) override;
    // The held click ends without a click and the mouse is given back.
    void endInput() override;

    // ---- Bindings ----
    // The five lists replaced by the default bindings of the flags in `code`.
    void setDefaultKeys(int32_t code);
    // The pad `gamepadAutoConnect` names; when that gives none and `exhaustive` is set, the first
    // active pad there is.
    runtime::Ref<input::gamepad::VorGamepad> getGamepad(bool exhaustive = true);
    runtime::Ref<input::gamepad::VorGamepad> get_gamepad() const { return _gamepad; }
    // Rebuilds the default bindings for the pad (bindings added by hand are dropped); null
    // chooses a pad again.
    runtime::Ref<input::gamepad::VorGamepad> set_gamepad(
        const runtime::Ref<input::gamepad::VorGamepad>& pad);
    // The enumeration value by name.
    runtime::Value get_gamepadAutoConnectValue() const { return gamepadAutoConnect.toValue(); }
    runtime::Value set_gamepadAutoConnectValue(const runtime::Value& value);

    // ---- Widget lists ----
    // The layout's cursor lists, each a list of its own, else its cursor-pointable members and
    // groups into the current list.
    void addWidgetsFromUI(const runtime::Ref<VorUI>& ui);
    // A new list of these widgets (the new cursor's empty list is reused); the lists are then
    // sorted by position. An array already held as a list adds nothing; an empty one gets a box
    // of zeros.
    void addWidgetList(const Widgets& list);
    // A cursor-pointable widget is appended to the current list as it is; a plain group is
    // walked for its widgets. The list is then sorted once (stably). A widget some list holds
    // already is not added again (nor by addWidgetsFromUI and addWidgetList): however often a
    // layout is registered, each widget is listed once.
    void addWidget(const WidgetRef& widget);
    // The first occurrence, from the current list when no list is given.
    bool removeWidget(const WidgetRef& widget, Widgets* list = nullptr);
    void clearWidgets();
    void sortWidgets(SortMethod method, Widgets* list = nullptr);
    WidgetRef getCurrentWidget() const;
    int32_t get_location() const { return location; }
    // At most the current list's last index; −1 hides the cursor.
    int32_t set_location(int32_t value);
    int32_t get_listIndex() const { return listIndex; }
    // Clamped to the lists; the location becomes 0 (−1 when the list being left was empty).
    int32_t set_listIndex(int32_t value);
    // From `start` to the first visible widget, going round once when `wrap` is set; none hides
    // the cursor.
    void findVisibleLocation(int32_t start, bool forward = true, bool wrap = true);
    bool jumpTo(const WidgetRef& widget);
    // To the visible widget whose box (edges included) holds the point and whose centre is
    // nearest it.
    bool jumpToXY(double x, double y);
    // The current list (null after destroy).
    Widgets* widgets() const;
    // Takes the widgets (named by their objects' addresses) out of every list: the layout
    // that held them was destroyed or gave them up. With a replacement, its widgets join each
    // list that lost one. A list left without widgets goes (one empty list stays). The cursor
    // stays on its widget when that stays (or on the replacement of it), else on the first
    // visible widget from its place on; whether it is shown does not change.
    void forgetWidgets(const std::unordered_set<const void*>& gone,
                       const WidgetRef& replacement = nullptr);

    // ---- Ordering ----
    static int32_t _sortXYVisible(const WidgetRef& a, const WidgetRef& b);
    static int32_t _sortIDVisible(const WidgetRef& a, const WidgetRef& b);
    static int32_t _sortXYWidgetList(const runtime::Ref<CursorWidgetList>& a,
                                     const runtime::Ref<CursorWidgetList>& b);

    // ---- Movement ----
    // One navigation step of (X, Y), each −1, 0 or 1, taken again (in a loop, from
    // `recursion` on) while it reaches a hidden widget and the attempts stay below the list's
    // length. The row tables of a vertical step are built once a call.
    void _doInput(int32_t x, int32_t y, int32_t recursion = 0);
    // The nearest entry in the direction (the widgets of a list, else the lists), or −1.
    int32_t _findNextY(int32_t dir, int32_t index, const Widgets* widgets,
                       const std::vector<runtime::Ref<CursorWidgetList>>* lists) const;
    // The farthest entry the other way, or `index`.
    int32_t _wrapY(int32_t dir, int32_t index, const Widgets* widgets,
                   const std::vector<runtime::Ref<CursorWidgetList>>* lists) const;
    static int32_t _wrapX(int32_t dX, int32_t value, int32_t max);

    // ---- Fields ----
    util::VorCallbackSlot<runtime::Function> callback;
    bool wrap = true;
    int32_t location = -1;
    int32_t listIndex = 0;
    bool ignoreNextInput = false;
    GamepadAutoConnectPreference gamepadAutoConnect = GamepadAutoConnectPreference::FirstActive();
    runtime::Ref<input::gamepad::VorGamepad> _gamepad;
    Bindings keysUp, keysDown, keysLeft, keysRight, keysClick;
    runtime::Ref<Anchor> anchor;
    bool dispatchEvents = true;
    int32_t inputMethod = INPUT_KEYS;
    std::vector<runtime::Ref<CursorWidgetList>> _lists;
    runtime::Ref<VorUIMouse> _newMouse;
    double lastMouseX = 0;
    double lastMouseY = 0;
    bool _clickPressed = false;
    int32_t _defaultCode = KEYS_TAB;
    runtime::Ref<Anchor> _rightAnchor, _topAnchor, _leftAnchor, _bottomAnchor;
    double _clickTime = 0;

    // ---- Internals (public for the tests) ----
    void _clearKeys();
    void _newKeys();
    void _addToKeys(Bindings& list, const runtime::Ref<VorBaseMultiInput>& binding);
    void _checkKeys();
    bool _clickKeysJustPressed();
    bool _clickKeysPressed();
    // The current widget's centre on the screen: its screen position plus half its size, times
    // the camera's total scale; null without a current widget. The caller puts the point back.
    runtime::Ref<math::VorPoint> _getWidgetPoint(const runtime::Ref<VorCamera>& camera = nullptr);
    void _doPress(const runtime::Ref<math::VorPoint>& point = nullptr);
    void _doMouseMove(const runtime::Ref<math::VorPoint>& point = nullptr);
    void _doRelease(const runtime::Ref<math::VorPoint>& point = nullptr);
    void _updateCursor();
    void _flipAnchor(const std::string& side, const runtime::Ref<VorObject>& target);

    // Whether the widget is on screen: visible, active and existing itself and in no hidden or
    // inactive group of the layouts it came from (a tab page not shown, a group hidden by the
    // game). Read as the last refresh found the layouts: navigation, jumps, sorts and presses
    // refresh first. Navigation passes over a widget not shown and a press does not press it.
    bool isShown(const WidgetRef& widget) const;
    // Takes the destroyed widgets out of the lists, however they were destroyed (their own
    // destroy, not only their layout's); navigation steps and presses do so first, and an
    // update does when the cursor's own widget was destroyed.
    void forgetDestroyed();

private:
    void report(const char* event, const WidgetRef& widget);
    // The widgets of the layouts the cursor took widgets from that stand in a hidden group.
    void refreshShown();
    // The list sorted as sortWidgets does, with what the last refresh found.
    void sortList(SortMethod method, Widgets* list);
    // Each list sorted again, shown widgets first, by the method it was last sorted with; the
    // cursor stays on its widget.
    void sortListsAgain();
    void dispatchMouse(const char* type, double x, double y);
    // The engine mouse follows the real pointer again, where it is.
    void giveMouseBack();
    // To the shown widget nearest the point whose box holds it; each widget reads the point
    // less (1 − its scroll factor) times the scroll given: the pointer's world position against
    // widgets of every scroll factor.
    bool jumpToNearest(double px, double py, double scrollX, double scrollY);

    // The record whose widgets are the current list.
    runtime::Ref<CursorWidgetList> _current;
    // The layouts given to addWidgetsFromUI, held weakly, and what the last refresh found.
    std::vector<runtime::WeakRef<VorUI>> _layouts;
    std::unordered_set<const void*> _hiddenByGroup;
    // The lists sorted by ID (the others by position).
    std::unordered_set<const Widgets*> _sortedByID;
    // The click binding went down on a widget that is not pressed: its hold and release are
    // passed over too.
    bool _pressRefused = false;
    // The widget the held click went down on (its address only).
    const void* _pressedWidget = nullptr;
    bool _destroyed = false;
};

}  // namespace voruda::addons::ui
