#pragma once

#include <cstdint>

#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/input/IVorInputManager.h"
#include "voruda/input/VorPointer.h"

namespace platform::display {
class Bitmap;
class Sprite;
class Stage;
}  // namespace platform::display
namespace platform::events {
class Event;
class MouseEvent;
}  // namespace platform::events
namespace voruda::system::replay {
class MouseRecord;
}

namespace voruda::input::mouse {

class VorMouseButton;

// The game's mouse (VorG::mouse): three buttons changed at once by the stage's mouse events,
// the wheel kept for one step, the pointer's positions refreshed once per step, and a cursor
// image of its own drawn in `cursorContainer` while the system cursor is hidden. The default
// arrow is drawn from the game's start whether or not the game reads the mouse: a game played
// with keys alone hides it with set_visible(false) (the system cursor stays hidden), or shows
// the system cursor in its place with set_useSystemCursor(true).
class VorMouse : public VorPointer, public IVorInputManager {
    RUNTIME_CLASS(VorMouse)

public:
    // Listens on the stage of the platform's root (when there is one) and hides the system
    // cursor; the cursor image is made when the game starts, or when it is next shown.
    void construct(const runtime::Ref<platform::display::Sprite>& cursorContainer);

    void update() override;
    // Releases the buttons at once; the wheel and the positions stay.
    void reset() override;
    // Shows the system cursor in place of the drawn one while the window has no focus.
    void onFocusLost() override;
    // Releases the buttons without a just-released step and restores the cursor settings.
    void onFocus() override;
    // Stops listening, takes the cursor image out of its container and destroys the buttons.
    void destroy() override;

    // The cursor image: a class (of a bitmap or of bitmap data), bitmap data, the id of an image
    // asset (an unknown id gives an empty cursor), or null for the default arrow; anything else
    // gives the default arrow too. Visibility is left as it is.
    void load(const runtime::Value& graphic = runtime::Value(), double scale = 1,
              int32_t xOffset = 0, int32_t yOffset = 0);
    // Back to the default arrow while the cursor is shown; otherwise the image is dropped.
    void unload();

    bool set_visible(bool value);
    bool set_useSystemCursor(bool value);

    bool get_pressed();
    bool get_justPressed();
    bool get_justReleased();
    bool get_pressedRight();
    bool get_justPressedRight();
    bool get_justReleasedRight();
    bool get_pressedMiddle();
    bool get_justPressedMiddle();
    bool get_justReleasedMiddle();

    // The left button, the wheel and the global position, or absent when none of the four
    // changed since the last record.
    runtime::Ref<system::replay::MouseRecord> record();
    void playback(const runtime::Ref<system::replay::MouseRecord>& record);

    void onGameStart();
    void onMouseWheel(platform::events::MouseEvent& event);
    void onMouseLeave(platform::events::Event& event);

    bool enabled = true;
    int32_t wheel = 0;
    runtime::Ref<platform::display::Sprite> cursorContainer;
    bool visible = true;
    bool useSystemCursor = false;
    runtime::Ref<VorMouseButton> _leftButton;
    runtime::Ref<VorMouseButton> _middleButton;
    runtime::Ref<VorMouseButton> _rightButton;
    runtime::Ref<platform::display::Bitmap> _cursor;
    bool _wheelUsed = false;
    bool _visibleWhenFocusLost = true;
    int32_t _lastX = 0;
    int32_t _lastY = 0;
    int32_t _lastWheel = 0;
    int32_t _lastLeftButtonState = 0;
    runtime::WeakRef<platform::display::Stage> _stage;

protected:
    void showCursor();
    void hideCursor();
    void showSystemCursor();
    void hideSystemCursor();

private:
    runtime::Ref<runtime::Function> gameStartListener();
    // Registers (or with `add` false removes) the eight stage listeners.
    void listen(const runtime::Ref<platform::display::Stage>& stage, bool add);
};

}  // namespace voruda::input::mouse
