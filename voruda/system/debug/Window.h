#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/util/IVorDestroyable.h"

namespace platform::display {
class Bitmap;
class BitmapData;
class Stage;
}  // namespace platform::display
namespace platform::events {
class Event;
class MouseEvent;
}  // namespace platform::events
namespace platform::text {
class TextField;
}
namespace voruda::system::ui {
class VorSystemButton;
}

namespace voruda::system::debug {

// The base of the debugger's floating panels, on the platform's display list: a translucent
// body under a black title bar with a title and an optional icon, a drop shadow, an optional
// close button and an optional resize handle. The title bar drags the window and the handle
// resizes it, within bounds when given; the size stays between 50 × 30 and the bounds' size.
// Windows that cannot be closed remember their visibility in the save store ("windowSettings",
// one boolean per window, by order of construction).
//
// The flat parts are one- or two-pixel bitmaps stretched by scale, so resizing redraws nothing.
// The pointer listeners are added by the first frame on which the window finds a stage.
class Window : public platform::display::Sprite, public util::IVorDestroyable {
    RUNTIME_CLASS(Window)

public:
    static constexpr uint32_t BG_COLOR = 0xDD5F5F5Fu;
    static constexpr uint32_t HEADER_COLOR = 0xBB000000u;
    static constexpr double HEADER_ALPHA = 0.8;
    static constexpr int32_t HEADER_HEIGHT = 15;
    // Non-closable windows made so far; the next one takes it as its id.
    static int32_t WINDOW_AMOUNT;
    // For test fixtures: no window made yet.
    static void reset() { WINDOW_AMOUNT = 0; }

    // Width and height count by their absolute value; 0 for both leaves the parts unscaled
    // until the first resize.
    void construct(const std::string& title, const runtime::Ref<platform::display::BitmapData>& icon = nullptr,
                   double width = 0, double height = 0, bool resizable = true,
                   const std::optional<platform::geom::Rectangle>& bounds = std::nullopt, bool closable = false);

    void resize(double width, double height);
    void reposition(double x, double y);
    // Stores the bounds and the largest size they allow; neither resizes nor moves the window.
    void updateBounds(const std::optional<platform::geom::Rectangle>& bounds);
    // Non-closable windows write their visibility to the save store, flushing it each time.
    void setVisible(bool value);
    virtual void toggleVisible();
    // Makes the window its parent's topmost child.
    void putOnTop();
    void loadSaveData();
    void initSaveData();
    virtual void update() {}
    // The same as destroy; the close button calls it.
    void close();
    // Drops the parts and the listeners; the window stays in its parent, and the toggle button
    // and the icon stay.
    void destroy() override;

    // The frame listener that waits for a stage.
    void init(platform::events::Event& event);
    // The pointer handlers; positions come from the event, or from the stage's pointer.
    void onMouseMove(platform::events::MouseEvent& event);
    void onMouseDown(platform::events::MouseEvent& event);
    void onMouseUp(platform::events::MouseEvent& event);
    void bound();
    void updateSize();

    // By-name creation for a window class T, with the constructor's arguments and defaults; the
    // bounds cannot be given by name (a value other than null is an error).
    template <class T>
    static void describe(runtime::ClassInfo& info);

    platform::geom::Point minSize{50, 30};
    platform::geom::Point maxSize;
    // Kept toggled exactly while the window is hidden.
    runtime::Ref<ui::VorSystemButton> toggleButton;

    int32_t _width = 0;
    int32_t _height = 0;
    std::optional<platform::geom::Rectangle> _bounds;
    runtime::Ref<platform::display::Bitmap> _background;
    runtime::Ref<platform::display::Bitmap> _header;
    runtime::Ref<platform::display::Bitmap> _shadow;
    runtime::Ref<platform::text::TextField> _title;
    runtime::Ref<platform::display::Bitmap> _handle;
    runtime::Ref<ui::VorSystemButton> _closeButton;
    bool _overHeader = false;
    bool _overHandle = false;
    platform::geom::Point _drag;
    bool _dragging = false;
    bool _resizing = false;
    bool _resizable = false;
    bool _closable = false;
    int32_t _id = 0;

private:
    struct Arguments {
        std::string title;
        runtime::Ref<platform::display::BitmapData> icon;
        double width;
        double height;
        bool resizable;
        bool closable;
    };
    static Arguments argumentsOf(const runtime::Values& args);

    // The pointer in stage coordinates: the event's, else where the stage last saw it.
    platform::geom::Point pointerOf(const platform::events::MouseEvent& event);
    void removeListeners();
    void fitTitle();

    // The stage the pointer listeners were added to.
    runtime::WeakRef<platform::display::Stage> _listenedStage;
};

template <class T>
void Window::describe(runtime::ClassInfo& info) {
    info.setFactory([](const runtime::Values& args) -> runtime::Ref<runtime::Object> {
        Arguments a = argumentsOf(args);
        return runtime::make<T>(a.title, a.icon, a.width, a.height, a.resizable, std::nullopt, a.closable);
    });
}

}  // namespace voruda::system::debug
