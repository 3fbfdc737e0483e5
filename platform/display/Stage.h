#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageDisplayState.h"
#include "platform/display/StageScaleMode.h"

namespace platform::render {
class Renderer;
}

namespace platform::display {

// The root of the display list. Stage coordinates are window pixels.
//
// The `on...` operations are the one path by which input, focus, resize and frame events
// enter the display list: the window translates its events into these calls, and the
// headless stage calls them directly. Each runs inside Failure::guard, so an error escaping a
// listener takes the uncaught-error path.
class Stage : public DisplayObjectContainer {
    RUNTIME_CLASS(Stage)
public:
    enum class MouseButton { Left, Middle, Right };

    void construct(int32_t width, int32_t height, uint32_t color = 0xFFFFFF);

    StageAlign get_align() const { return align_; }
    StageAlign set_align(StageAlign v) { return align_ = v; }
    StageScaleMode get_scaleMode() const { return scaleMode_; }
    StageScaleMode set_scaleMode(StageScaleMode v) { return scaleMode_ = v; }
    // Frames per second, kept within 0.01..1000 (not a number: unchanged).
    double get_frameRate() const { return frameRate_; }
    double set_frameRate(double v);
    StageDisplayState get_displayState() const { return displayState_; }
    // Tells the window (displayStateHandler) when the state changes.
    StageDisplayState set_displayState(StageDisplayState v);
    int32_t get_stageWidth() const { return width_; }
    int32_t get_stageHeight() const { return height_; }
    // 0xRRGGBB, the background behind everything.
    uint32_t get_color() const { return color_; }
    uint32_t set_color(uint32_t v) { return color_ = v & 0xFFFFFF; }
    // The object that receives keyboard events (null: the stage). Held weakly.
    runtime::Ref<InteractiveObject> get_focus() const { return focus_.lock(); }
    runtime::Ref<InteractiveObject> set_focus(runtime::Ref<InteractiveObject> v);

    runtime::Ref<Stage> get_stage() override;

    // The stage's new size, then a "resize" event.
    void resize(int32_t width, int32_t height);

    // Where the pointer was last seen, in stage coordinates.
    double pointerX() const { return pointerX_; }
    double pointerY() const { return pointerY_; }
    bool pointerInside() const { return pointerInside_; }
    bool windowFocused() const { return windowFocused_; }
    // The interactive object under the stage point (the stage itself when nothing else).
    runtime::Ref<InteractiveObject> objectUnderPoint(double x, double y);

    // ---- Entry points of the platform's events. ----
    void onMouseMove(double x, double y);
    void onMouseButton(MouseButton button, bool down, double x, double y);
    void onMouseWheel(double x, double y, int32_t delta);
    void onMouseLeave();
    // Modifier keys (16 shift, 17 control, 18 alt) are tracked from these events.
    void onKey(bool down, int32_t keyCode, int32_t charCode, int32_t keyLocation = 0);
    void setModifiers(bool ctrl, bool alt, bool shift);
    // "textInput" with committed text, to the same target as keys and bubbling; an empty text
    // is not dispatched. Malformed UTF-8 reads as U+FFFD.
    void onTextInput(const std::string& text);
    // "textComposition" with the input method's uncommitted text and the part it marks (code
    // points, clamped to the text); an empty text ends the composition.
    void onTextComposition(const std::string& text, int32_t start, int32_t length);
    // "activate" (broadcast) and "focusIn" on the stage, or "deactivate" and "focusOut".
    void onWindowFocus(bool focused);
    void onResize(int32_t width, int32_t height);
    // "exiting" on the stage: the loop has ended normally and the program is about to end.
    void onExit();
    // A JoystickEvent of the type with these fields, on the stage.
    void onJoystick(const std::string& type, int32_t device, int32_t id, double x = 0,
                    double y = 0, std::vector<double> axis = {});
    // "enterFrame" to the stage and every object on it that listens, then the pointer's
    // over/out state is brought up to date with the changed display list.
    void onEnterFrame();

    // Draws the whole display list over the stage colour.
    void renderTo(render::Renderer& renderer);

    // Set by the window to switch between windowed and full screen.
    std::function<void(StageDisplayState)> displayStateHandler;

private:
    void broadcast(const char* type);
    void dispatchMouse(const char* type, const runtime::Ref<InteractiveObject>& target,
                       int32_t delta = 0, runtime::Ref<runtime::Object> related = nullptr,
                       bool bubbles = true);
    void updateOver(const runtime::Ref<InteractiveObject>& now);
    void movePointer(double x, double y);
    // Where keyboard and text events go: the focus while it is on this stage, else the stage.
    runtime::Ref<InteractiveObject> keyTarget();

    StageAlign align_ = StageAlign::TOP_LEFT;
    StageScaleMode scaleMode_ = StageScaleMode::NO_SCALE;
    StageDisplayState displayState_ = StageDisplayState::NORMAL;
    double frameRate_ = 60;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t color_ = 0xFFFFFF;
    runtime::WeakRef<InteractiveObject> focus_;
    runtime::WeakRef<InteractiveObject> over_;
    runtime::WeakRef<InteractiveObject> pressed_[3];
    double pointerX_ = 0;
    double pointerY_ = 0;
    bool pointerInside_ = false;
    bool windowFocused_ = true;
    bool buttonDown_ = false;
    bool ctrl_ = false;
    bool alt_ = false;
    bool shift_ = false;
};

}  // namespace platform::display
