/*
 * Turns the down and up events of one mouse button into a press state and, when a press ends, into
 * a swipe. The event handlers change the state at once, while update reads it afterwards and does
 * the bookkeeping. The press position and tick saved when update sees the press are kept until it
 * sees the release, where they become the start of the swipe.
 */
#include "voruda/input/mouse/VorMouseButton.h"

#include "platform/events/MouseEvent.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/input/VorSwipe.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::input::mouse {

using runtime::Ref;

namespace {

bool mouseEnabled() {
    return !VorG::mouse || VorG::mouse->enabled;
}

}  // namespace

void VorMouseButton::construct(int32_t id) {
    // -1 stands until update first sees a press.
    justPressedTimeInTicks = -1;
    justPressedPosition = math::VorPoint::get();
    VorInput::construct(id);
}

// The base update runs first, so the tests below work on the state it leaves behind.
void VorMouseButton::update() {
    VorInput::update();
    const auto& mouse = VorG::mouse;
    if (current == VorInputState::JUST_PRESSED) {
        if (justPressedPosition && mouse) justPressedPosition->set(mouse->screenX, mouse->screenY);
        justPressedTimeInTicks = VorG::game ? VorG::game->ticks : 0;
    } else if (current == VorInputState::JUST_RELEASED) {
        // Without a mouse the swipe still gets an end point, a pooled one.
        auto end = mouse ? mouse->getScreenPosition() : math::VorPoint::get();
        VorG::swipes.push_back(
            runtime::make<VorSwipe>(ID, justPressedPosition, end, justPressedTimeInTicks));
    }
}

void VorMouseButton::destroy() {
    // The field takes whatever put returns, and update tests it before writing to it.
    justPressedPosition = util::VorDestroyUtil::put(justPressedPosition);
}

void VorMouseButton::onDown(platform::events::MouseEvent&) {
    if (mouseEnabled()) press();
}

void VorMouseButton::onUp(platform::events::MouseEvent&) {
    if (mouseEnabled()) release();
}

Ref<VorMouseButton> VorMouseButton::getByID(int32_t id) {
    const auto& mouse = VorG::mouse;
    if (!mouse) return nullptr;
    switch (id) {
        case -1:
            return mouse->_leftButton;
        case -2:
            return mouse->_middleButton;
        case -3:
            return mouse->_rightButton;
        default:
            return nullptr;
    }
}

runtime::ClassInfo& VorMouseButton::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.mouse.VorMouseButton", &VorInput::staticClassInfo());
        runtime::ClassBuilder<VorMouseButton>(i)
            .field("justPressedPosition", &VorMouseButton::justPressedPosition)
            .field("justPressedTimeInTicks", &VorMouseButton::justPressedTimeInTicks)
            .method("destroy", &VorMouseButton::destroy)
            .staticMethod("getByID", &VorMouseButton::getByID)
            .constructor<int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::mouse
