/*
 * Turns the focus cursor's presses, moves and releases into mouse events on the platform stage, so
 * that listeners there see them as they would a real mouse. A press or release takes the current
 * widget, works out a point for it unless the caller gives one, dispatches if dispatchEvents is
 * set and reports the widget either way. A move also places the mouse and stops _newMouse from
 * updating its own position; a release ends by undoing that.
 */
#include "voruda/addons/ui/VorUICursor.h"

#include "platform/Lib.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "runtime/Num.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/addons/ui/VorUIMouse.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::ui {

using runtime::Ref;
using Key = input::keyboard::VorKey;

// ---- Faked clicks ----

Ref<math::VorPoint> VorUICursor::_getWidgetPoint(const Ref<VorCamera>& camera_) {
    auto widget = getCurrentWidget();
    auto object = std::dynamic_pointer_cast<VorObject>(widget);
    const auto& camera = camera_ ? camera_ : VorG::camera;
    if (!object || !camera) return nullptr;
    // The widget's centre on the screen: its half sizes are scaled with its position, or at
    // scales below 1 the point would leave the widget.
    auto p = object->getScreenPosition(nullptr, camera);
    // With a position of 100, a width of 40 and a total scale of 2 this gives 2 * (100 + 20) =
    // 240.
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

// A given point stays the caller's; one made here is put back at the end.
void VorUICursor::_doPress(const Ref<math::VorPoint>& given) {
    auto widget = getCurrentWidget();
    if (!widget) return;
    auto point = given ? given : _getWidgetPoint();
    if (!point) return;
    const double zoom = VorG::camera ? VorG::camera->zoom : 1;
    if (dispatchEvents)
        dispatchMouse(platform::events::MouseEvent::MOUSE_DOWN, point->x * zoom, point->y * zoom);
    // The widget was fetched before the dispatch, so a listener that moves the cursor does not
    // change which one is reported.
    report("cursor_down", widget);
    if (!given) point->put();
}

void VorUICursor::_doMouseMove(const Ref<math::VorPoint>& given) {
    auto point = given ? given : _getWidgetPoint();
    if (!point) return;
    if (dispatchEvents) {
        if (VorG::mouse) VorG::mouse->setGlobalScreenPositionUnsafe(point->x, point->y);
        // Stays off until giveMouseBack, so that the position set above is not replaced by the
        // real one between the move and the release.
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
        // The click follows the mouse-up, the order a real button gives, and only when
        // _clickPressed is set.
        if (_clickPressed)
            dispatchMouse(platform::events::MouseEvent::CLICK, point->x * zoom, point->y * zoom);
    }
    report("cursor_click", widget);
    if (!given) point->put();
    // Last, so that listeners and the report still find the mouse at the faked position.
    giveMouseBack();
}

void VorUICursor::giveMouseBack() {
    if (!_newMouse) return;
    _newMouse->updateGlobalScreenPosition = true;
    // Truncated to whole pixels, 12.7 giving 12; without a game the mouse goes to (0, 0).
    const double gx = VorG::game ? runtime::Num::toInt(VorG::game->get_mouseX()) : 0;
    const double gy = VorG::game ? runtime::Num::toInt(VorG::game->get_mouseY()) : 0;
    _newMouse->setGlobalScreenPositionUnsafe(gx, gy);
}

}  // namespace voruda::addons::ui
