/*
 * Shows an icon as a clickable sprite and runs a handler on a release that follows a press.
 * construct attaches four mouse listeners and destroy detaches them. The press sets _mouseDown;
 * the release clears it, flips toggled and calls upHandler. Alpha carries the visible state:
 * set_toggled sets it outright in toggle mode, while the hover handlers shift it up and down.
 */
#include "voruda/system/ui/VorSystemButton.h"

#include <utility>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/events/MouseEvent.h"
#include "runtime/ClassBuilder.h"

namespace voruda::system::ui {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::events::MouseEvent;
using runtime::Ref;

namespace {

constexpr double kSystemButtonToggledAlpha = 0.3;
constexpr double kSystemButtonUntoggledAlpha = 1.0;
constexpr double kSystemButtonHoverStep = 0.2;

}  // namespace

void VorSystemButton::construct(const Ref<BitmapData>& icon, const Ref<runtime::Function>& handler, bool toggle) {
    _mouseDown = false;
    toggleMode = false;
    toggled = false;
    enabled = true;
    Sprite::construct();
    // With a null icon no bitmap is made, and the button stays without one until changeIcon is
    // called.
    if (icon) changeIcon(icon);
    upHandler = handler;
    toggleMode = toggle;
    addEventListener<VorSystemButton, MouseEvent>(MouseEvent::MOUSE_UP, this, &VorSystemButton::onMouseUp);
    addEventListener<VorSystemButton, MouseEvent>(MouseEvent::MOUSE_DOWN, this, &VorSystemButton::onMouseDown);
    addEventListener<VorSystemButton, MouseEvent>(MouseEvent::MOUSE_OUT, this, &VorSystemButton::onMouseOut);
    addEventListener<VorSystemButton, MouseEvent>(MouseEvent::MOUSE_OVER, this, &VorSystemButton::onMouseOver);
}

void VorSystemButton::changeIcon(const Ref<BitmapData>& icon) {
    // The old bitmap has to leave the child list first, or it would stay on display beside the new
    // one.
    if (_icon) removeChild(_icon);
    _icon = runtime::make<Bitmap>(icon);
    addChild(_icon);
}

bool VorSystemButton::set_toggled(bool value) {
    // Outside toggle mode the flag is still stored, and onMouseUp flips it on each click, but the
    // look does not change.
    if (toggleMode) set_alpha(value ? kSystemButtonToggledAlpha : kSystemButtonUntoggledAlpha);
    toggled = value;
    return value;
}

// Each removal repeats the event and method pair used in construct, so a listener added there
// needs its counterpart here. Emptying upHandler also means that a later onMouseUp has nothing to
// call.
void VorSystemButton::destroy() {
    removeEventListener<VorSystemButton, MouseEvent>(MouseEvent::MOUSE_UP, this, &VorSystemButton::onMouseUp);
    removeEventListener<VorSystemButton, MouseEvent>(MouseEvent::MOUSE_DOWN, this, &VorSystemButton::onMouseDown);
    removeEventListener<VorSystemButton, MouseEvent>(MouseEvent::MOUSE_OUT, this, &VorSystemButton::onMouseOut);
    removeEventListener<VorSystemButton, MouseEvent>(MouseEvent::MOUSE_OVER, this, &VorSystemButton::onMouseOver);
    _icon = nullptr;
    upHandler = nullptr;
}

void VorSystemButton::onMouseUp(MouseEvent&) {
    // A release without an earlier press on this button is ignored, such as one from a drag that
    // began elsewhere.
    if (!enabled || !_mouseDown) return;
    // Both flags are settled before the handler runs, so it sees the new toggled value and can set
    // it again. Nothing may touch the button after the call, since the handler may have destroyed
    // it.
    set_toggled(!toggled);
    _mouseDown = false;
    // The slot holds the handler for its call: it may destroy the button, which empties it.
    if (upHandler) upHandler.callWith({});
}

void VorSystemButton::onMouseDown(MouseEvent&) { _mouseDown = true; }

void VorSystemButton::onMouseOut(MouseEvent&) {
    if (enabled) set_alpha(get_alpha() + kSystemButtonHoverStep);
}

void VorSystemButton::onMouseOver(MouseEvent&) {
    if (enabled) set_alpha(get_alpha() - kSystemButtonHoverStep);
}

runtime::ClassInfo& VorSystemButton::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.ui.VorSystemButton", &platform::display::Sprite::staticClassInfo());
        runtime::ClassBuilder<VorSystemButton>(i)
            .field("upHandler", &VorSystemButton::upHandler)
            .field("enabled", &VorSystemButton::enabled)
            .field("toggleMode", &VorSystemButton::toggleMode)
            .property("toggled", &VorSystemButton::get_toggled, &VorSystemButton::set_toggled,
                      &VorSystemButton::toggled)
            .field("_mouseDown", &VorSystemButton::_mouseDown)
            .method("changeIcon", &VorSystemButton::changeIcon)
            .method("set_toggled", &VorSystemButton::set_toggled)
            .method("destroy", &VorSystemButton::destroy)
            .constructor<Ref<BitmapData>, Ref<runtime::Function>, bool>();
        // Anything but a platform bitmap stores null.
        auto getIcon = [](runtime::Object& o) { return runtime::Value(static_cast<VorSystemButton&>(o)._icon); };
        // Writing by name swaps just the reference; unlike changeIcon it leaves the child list as
        // it is.
        auto setIcon = [](runtime::Object& o, const runtime::Value& v) {
            static_cast<VorSystemButton&>(o)._icon = v.as<Bitmap>();
        };
        i.addField("_icon", getIcon, setIcon);
        // The handlers read nothing of their event, so by name any argument will do.
        using Handler = void (VorSystemButton::*)(MouseEvent&);
        // One shared signature lets a single loop register the four handlers; the explicit pair
        // type gives every entry the same member pointer type.
        for (auto [name, handler] : {std::pair<const char*, Handler>{"onMouseUp", &VorSystemButton::onMouseUp},
                                     {"onMouseDown", &VorSystemButton::onMouseDown},
                                     {"onMouseOut", &VorSystemButton::onMouseOut},
                                     {"onMouseOver", &VorSystemButton::onMouseOver}}) {
            // The init-capture copies the member pointer into the lambda, which outlives this turn
            // of the loop.
            i.addMethod(name, [handler = handler](runtime::Object& o, const runtime::Values& args) {
                auto event = args.empty() ? nullptr : args[0].as<MouseEvent>();
                // A blank event stands in when the argument is absent or of another type, because
                // the handlers take a reference and need an object to bind to.
                MouseEvent none;
                (static_cast<VorSystemButton&>(o).*handler)(event ? *event : none);
                return runtime::Value();
            });
        }
        return i;
    }();
    return info;
}

}  // namespace voruda::system::ui
