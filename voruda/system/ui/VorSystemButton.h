#pragma once

#include "platform/display/Sprite.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorCallbackSlot.h"

namespace platform::display {
class Bitmap;
class BitmapData;
}  // namespace platform::display
namespace platform::events {
class MouseEvent;
}

namespace voruda::system::ui {

// A small icon button of the engine's own interface, on the platform's display list. It takes
// the platform's mouse events on itself: the pointer over it dims it by 0.2, a release on it
// after a press on it is a click, which flips `toggled` and then calls `upHandler`. In toggle
// mode the opacity shows the toggled state (0.3 on, 1.0 off). Hover is relative, so the opacity
// may leave 0…1 (a click while hovered sets 1.0, the mouse-out then gives 1.2).
class VorSystemButton : public platform::display::Sprite, public util::IVorDestroyable {
    RUNTIME_CLASS(VorSystemButton)

public:
    void construct(const runtime::Ref<platform::display::BitmapData>& icon = nullptr,
                   const runtime::Ref<runtime::Function>& upHandler = nullptr, bool toggleMode = false);

    // The old icon bitmap leaves the children before the new one joins them.
    void changeIcon(const runtime::Ref<platform::display::BitmapData>& icon);
    bool get_toggled() const { return toggled; }
    // In toggle mode re-applies the opacity, also for the value the button already has.
    bool set_toggled(bool value);
    // Takes off the four mouse listeners and drops the icon and handler; the icon bitmap stays
    // a child, and leaving the parent is the owner's business.
    void destroy() override;

    // The contents of the events are not read.
    void onMouseUp(platform::events::MouseEvent& event);
    void onMouseDown(platform::events::MouseEvent& event);
    void onMouseOut(platform::events::MouseEvent& event);
    void onMouseOver(platform::events::MouseEvent& event);

    util::VorCallbackSlot<runtime::Function> upHandler;
    bool enabled = true;
    bool toggleMode = false;
    bool toggled = false;
    runtime::Ref<platform::display::Bitmap> _icon;
    // A press on the button not yet followed by an (enabled) release on it; a release elsewhere
    // leaves it set.
    bool _mouseDown = false;
};

}  // namespace voruda::system::ui
