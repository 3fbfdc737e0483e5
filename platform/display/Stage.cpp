/*
 * Turns the window's input, focus, resize and frame calls into events on the display list, and
 * draws that list. Pointer calls store the position, hit-test it, bring the over/out state up to
 * date and then dispatch, in that order, because dispatchMouse reads the stored position. Keys and
 * text go to keyTarget, and frame ticks go through broadcast. Objects remembered between calls are
 * held weakly, so the stage does not keep them alive.
 */
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

#include "platform/Failure.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TextEvent.h"
#include "platform/render/Renderer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Str.h"

namespace platform::display {

namespace {

constexpr int32_t kShift = 16;
constexpr int32_t kControl = 17;
constexpr int32_t kAlt = 18;

// Gets an owning reference from a raw pointer by way of the object's own weak reference. The
// result is null for a null pointer, for an object no reference owns any more, and for one that is
// not a T.
template <class T>
runtime::Ref<T> refOf(T* object) {
    if (!object) return nullptr;
    return std::dynamic_pointer_cast<T>(object->weak_from_this().lock());
}

// The object comes first and its outermost ancestor last; null gives an empty chain. The strong
// references keep the ancestors alive while listeners run.
std::vector<runtime::Ref<DisplayObject>> chainOf(runtime::Ref<DisplayObject> object) {
    std::vector<runtime::Ref<DisplayObject>> chain;
    for (; object; object = object->get_parent()) chain.push_back(object);
    return chain;
}

bool inChain(const std::vector<runtime::Ref<DisplayObject>>& chain, const DisplayObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const auto& c) { return c.get() == o; });
}

}  // namespace

runtime::ClassInfo& Stage::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.display.Stage", &DisplayObjectContainer::staticClassInfo());
        // stageWidth and stageHeight are registered with a getter only, so size changes go through
        // resize.
        runtime::ClassBuilder<Stage>(i)
            .property("frameRate", &Stage::get_frameRate, &Stage::set_frameRate)
            .property("stageWidth", &Stage::get_stageWidth)
            .property("stageHeight", &Stage::get_stageHeight);
        return i;
    }();
    return info;
}

void Stage::construct(int32_t width, int32_t height, uint32_t color) {
    DisplayObjectContainer::construct();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Drops the top byte, so 0xFF336699 is stored as 0x336699; renderTo puts an opaque one back.
    color_ = color & 0xFFFFFF;
}

double Stage::set_frameRate(double v) {
    // NaN has to be caught first, since clamp would pass it through. The argument is returned as
    // given: after setting 5000 the stored rate is 1000.
    if (!std::isnan(v)) frameRate_ = std::clamp(v, 0.01, 1000.0);
    return v;
}

StageDisplayState Stage::set_displayState(StageDisplayState v) {
    if (v == displayState_) return v;
    // Stored before the handler runs, so a handler that sets the same state again returns early
    // instead of recursing.
    displayState_ = v;
    // A held copy: the handler may set another.
    if (const auto handler = displayStateHandler) handler(v);
    return v;
}

runtime::Ref<InteractiveObject> Stage::set_focus(runtime::Ref<InteractiveObject> v) {
    // Only the reference changes; no focus event is dispatched from here.
    focus_ = v;
    return v;
}

runtime::Ref<Stage> Stage::get_stage() { return refOf(this); }

void Stage::resize(int32_t width, int32_t height) {
    // The event goes out even when the size is the same as before, and listeners already read the
    // new size.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    auto event = runtime::make<events::Event>(events::Event::RESIZE, false, false);
    dispatchEvent(*event);
}

runtime::Ref<InteractiveObject> Stage::objectUnderPoint(double x, double y) {
    HitResult r = hitTestTree({x, y}, geom::Matrix());
    if (auto target = refOf(r.target)) return target;
    return refOf<InteractiveObject>(this);
}

void Stage::dispatchMouse(const char* type, const runtime::Ref<InteractiveObject>& target,
                          int32_t delta, runtime::Ref<runtime::Object> related, bool bubbles) {
    if (!target) return;
    // The event carries the pointer position twice, in the target's own coordinates and, below, in
    // stage coordinates. Its button flag is buttonDown_, which follows the left button alone.
    geom::Point local = target->globalToLocal({pointerX_, pointerY_});
    auto event = runtime::make<events::MouseEvent>(type, bubbles, false, local.x, local.y,
                                                   std::move(related), ctrl_, alt_, shift_,
                                                   buttonDown_, delta);
    event->stageX = pointerX_;
    event->stageY = pointerY_;
    target->dispatchEvent(*event);
}

// Moves the over state from one object to another. Going from button A to button B inside the same
// panel, A hears MOUSE_OUT and ROLL_OUT, then B hears MOUSE_OVER and ROLL_OVER; the panel, being
// in both chains, gets no roll event of its own.
void Stage::updateOver(const runtime::Ref<InteractiveObject>& now) {
    auto old = over_.lock();
    if (old == now) return;
    // Updated before any event, so a listener that causes a nested call compares against the new
    // object. Both chains are also taken now, so listeners that rearrange the list do not change
    // who is told.
    over_ = now;
    auto oldChain = chainOf(old);
    auto newChain = chainOf(now);
    if (old) {
        dispatchMouse(events::MouseEvent::MOUSE_OUT, old, 0, now);
        for (const auto& o : oldChain) {
            // The first shared ancestor ends the walk, because everything above it is shared too.
            if (inChain(newChain, o.get())) break;
            if (auto io = std::dynamic_pointer_cast<InteractiveObject>(o)) {
                // Does not bubble: each ancestor being left gets its own event, and bubbling would
                // deliver it repeatedly.
                dispatchMouse(events::MouseEvent::ROLL_OUT, io, 0, now, false);
            }
        }
    }
    if (now) {
        dispatchMouse(events::MouseEvent::MOUSE_OVER, now, 0, old);
        std::vector<runtime::Ref<InteractiveObject>> entered;
        for (const auto& o : newChain) {
            if (inChain(oldChain, o.get())) break;
            if (auto io = std::dynamic_pointer_cast<InteractiveObject>(o)) entered.push_back(io);
        }
        // The list was gathered from the inside out; walking it backwards lets outer objects hear
        // ROLL_OVER before the ones inside them.
        for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
            dispatchMouse(events::MouseEvent::ROLL_OVER, *it, 0, old, false);
        }
    }
}

void Stage::movePointer(double x, double y) {
    pointerX_ = x;
    pointerY_ = y;
    pointerInside_ = true;
}

void Stage::onMouseMove(double x, double y) {
    Failure::guard([&] {
        movePointer(x, y);
        // Found before updateOver runs its listeners, so the move goes to the object that was
        // under the pointer on arrival, even if a listener shifts it.
        auto target = objectUnderPoint(x, y);
        updateOver(target);
        dispatchMouse(events::MouseEvent::MOUSE_MOVE, target);
    });
}

void Stage::onMouseButton(MouseButton button, bool down, double x, double y) {
    Failure::guard([&] {
        movePointer(x, y);
        auto target = objectUnderPoint(x, y);
        updateOver(target);
        // The slot indexes the three tables and pressed_, so their order must match the enum: Left
        // 0, Middle 1, Right 2.
        int slot = static_cast<int>(button);
        static constexpr const char* kDown[3] = {events::MouseEvent::MOUSE_DOWN,
                                                 events::MouseEvent::MIDDLE_MOUSE_DOWN,
                                                 events::MouseEvent::RIGHT_MOUSE_DOWN};
        static constexpr const char* kUp[3] = {events::MouseEvent::MOUSE_UP,
                                               events::MouseEvent::MIDDLE_MOUSE_UP,
                                               events::MouseEvent::RIGHT_MOUSE_UP};
        static constexpr const char* kClick[3] = {events::MouseEvent::CLICK,
                                                  events::MouseEvent::MIDDLE_CLICK,
                                                  events::MouseEvent::RIGHT_CLICK};
        // Set before dispatching, so MOUSE_DOWN reports the button as held while MOUSE_UP and
        // CLICK report it as released.
        if (button == MouseButton::Left) buttonDown_ = down;
        if (down) {
            pressed_[slot] = target;
            dispatchMouse(kDown[slot], target);
            return;
        }
        auto pressedOn = pressed_[slot].lock();
        // Cleared before the listeners run, so a second release without a new press makes no
        // click. An object destroyed since the press locks to null and makes none either.
        pressed_[slot].reset();
        dispatchMouse(kUp[slot], target);
        // A click needs the press and the release on the same object.
        if (pressedOn && pressedOn == target) dispatchMouse(kClick[slot], target);
    });
}

void Stage::onMouseWheel(double x, double y, int32_t delta) {
    Failure::guard([&] {
        movePointer(x, y);
        auto target = objectUnderPoint(x, y);
        updateOver(target);
        dispatchMouse(events::MouseEvent::MOUSE_WHEEL, target, delta);
    });
}

void Stage::onMouseLeave() {
    Failure::guard([&] {
        // Cleared first, so onEnterFrame stops hit-testing a pointer that has left. With no new
        // object, the new chain is empty and ROLL_OUT goes all the way up the old one.
        pointerInside_ = false;
        updateOver(nullptr);
        auto event = runtime::make<events::Event>(events::Event::MOUSE_LEAVE, false, false);
        dispatchEvent(*event);
    });
}

void Stage::setModifiers(bool ctrl, bool alt, bool shift) {
    ctrl_ = ctrl;
    alt_ = alt;
    shift_ = shift;
}

void Stage::onKey(bool down, int32_t keyCode, int32_t charCode, int32_t keyLocation) {
    Failure::guard([&] {
        // Updated before the event is built, so pressing shift reports shift as held and releasing
        // it reports it as up.
        if (keyCode == kShift) shift_ = down;
        if (keyCode == kControl) ctrl_ = down;
        if (keyCode == kAlt) alt_ = down;
        auto event = runtime::make<events::KeyboardEvent>(
            down ? events::KeyboardEvent::KEY_DOWN : events::KeyboardEvent::KEY_UP, true, false,
            charCode, keyCode, keyLocation, ctrl_, alt_, shift_);
        keyTarget()->dispatchEvent(*event);
    });
}

runtime::Ref<InteractiveObject> Stage::keyTarget() {
    runtime::Ref<InteractiveObject> target = get_focus();
    // A focused object that has left this stage is passed over but not forgotten: focus_ stays
    // set, so it receives keys again once it is back.
    if (!target || target->findStage().get() != this) target = refOf<InteractiveObject>(this);
    return target;
}

void Stage::onTextInput(const std::string& text) {
    Failure::guard([&] {
        if (text.empty()) return;
        auto event = runtime::make<events::TextEvent>(events::TextEvent::TEXT_INPUT, true, false,
                                                      runtime::Str::valid(text));
        keyTarget()->dispatchEvent(*event);
    });
}

void Stage::onTextComposition(const std::string& text, int32_t start, int32_t length) {
    Failure::guard([&] {
        std::string valid = runtime::Str::valid(text);
        // Counted on the repaired text, since that is what the event carries. With 5 code points,
        // start 4 and length 3, from is 4 and span is cut to 1. As from never exceeds count, the
        // upper bound of the second clamp cannot be negative.
        const int32_t count = runtime::Str::length(valid);
        const int32_t from = std::clamp(start, 0, count);
        const int32_t span = std::clamp(length, 0, count - from);
        auto event = runtime::make<events::TextEvent>(events::TextEvent::TEXT_COMPOSITION, true,
                                                      false, std::move(valid), from, span);
        keyTarget()->dispatchEvent(*event);
    });
}

void Stage::onWindowFocus(bool focused) {
    Failure::guard([&] {
        // Set first, so listeners of either event below already read the new state.
        windowFocused_ = focused;
        broadcast(focused ? events::Event::ACTIVATE : events::Event::DEACTIVATE);
        auto event = runtime::make<events::FocusEvent>(
            focused ? events::FocusEvent::FOCUS_IN : events::FocusEvent::FOCUS_OUT, true, false);
        dispatchEvent(*event);
    });
}

void Stage::onExit() {
    Failure::guard([&] {
        auto event = runtime::make<events::Event>(events::Event::EXITING, false, false);
        dispatchEvent(*event);
    });
}

void Stage::onResize(int32_t width, int32_t height) {
    Failure::guard([&] { resize(width, height); });
}

void Stage::onJoystick(const std::string& type, int32_t device, int32_t id, double x, double y,
                       std::vector<double> axis) {
    Failure::guard([&] {
        auto event = runtime::make<events::JoystickEvent>(type, false, false, device, id, x, y);
        event->axis = std::move(axis);
        dispatchEvent(*event);
    });
}

void Stage::onEnterFrame() {
    Failure::guard([&] {
        broadcast(events::Event::ENTER_FRAME);
        // Objects may have moved beneath a pointer that stayed still, so the last position is
        // tested again after the frame's listeners have run.
        if (pointerInside_) updateOver(objectUnderPoint(pointerX_, pointerY_));
    });
}

void Stage::broadcast(const char* type) {
    // Everyone listening when the broadcast starts hears it, in display-list order, even if an
    // earlier listener takes them off the list meanwhile.
    std::vector<runtime::Ref<DisplayObject>> listeners;
    // A stack gives a depth-first walk with parents before children. Children are pushed in
    // reverse so that the first is popped first: a stage holding A (with child a1) and B is
    // visited as stage, A, a1, B.
    std::vector<runtime::Ref<DisplayObject>> pending{refOf<DisplayObject>(this)};
    while (!pending.empty()) {
        auto at = pending.back();
        pending.pop_back();
        if (at->hasEventListener(type)) listeners.push_back(at);
        if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(at)) {
            const auto& kids = container->children();
            pending.insert(pending.end(), kids.rbegin(), kids.rend());
        }
    }
    auto event = runtime::make<events::Event>(type, false, false);
    // No listener runs until the walk is over, so none can change a child list while it is being
    // read. The strong references keep removed objects alive until their turn.
    for (const auto& listener : listeners) listener->dispatchAtTarget(*event);
}

void Stage::renderTo(render::Renderer& renderer) {
    // Adds full alpha to the stored colour, so 0x336699 becomes 0xFF336699.
    renderer.begin(0xFF000000u | color_, nullptr);
    render(renderer, geom::Matrix(), geom::ColorTransform(), BlendMode::NORMAL);
    renderer.end();
}

}  // namespace platform::display
