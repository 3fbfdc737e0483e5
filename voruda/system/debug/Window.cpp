/*
 * Builds a floating panel from a few stretched bitmaps and lets the pointer drag or resize it.
 * After construct, a frame listener waits for a stage and then gives way to the pointer listeners.
 * Pointer moves set two hover flags, a press turns one of them into a drag or a resize with its
 * grab offset in _drag, and a release ends both. Resizing goes through updateSize, dragging and
 * reposition through bound. Windows without a close button take an id and keep their visibility
 * under that index in the save store.
 */
#include "voruda/system/debug/Window.h"

#include <cmath>
#include <limits>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Num.h"
#include "voruda/VorG.h"
#include "voruda/system/debug/DebuggerUtil.h"
#include "voruda/system/debug/GraphicCloseButton.h"
#include "voruda/system/debug/GraphicWindowHandle.h"
#include "voruda/system/ui/VorSystemButton.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorSave.h"

namespace voruda::system::debug {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::events::Event;
using platform::events::MouseEvent;
using platform::geom::Point;
using platform::geom::Rectangle;
using runtime::Ref;
using runtime::Value;

// Doubles as the next index into the saved visibility list, so non-closable windows have to be
// constructed in the same order on each run to find their own entries.
int32_t Window::WINDOW_AMOUNT = 0;

namespace {

// The largest size of a window without bounds.
constexpr double kWindowUnbounded = 1.79e308;
constexpr double kWindowMaxLayoutValue = 2147483647.0;
constexpr int32_t kWindowSavedCount = 10;
const char* const kWindowSettings = "windowSettings";

int32_t windowSizeOf(double value) { return runtime::Num::toInt(std::fabs(value)); }

// Truncation of a clamped size, kept within int32 (an unbounded maximum is far above it).
int32_t windowClampedSize(double value, double lower, double upper) {
    // The upper limit is applied last and wins when the two cross: a request for 80 with a minimum
    // of 50 and bounds only 40 wide gives 40.
    double v = std::min(std::max(value, lower), upper);
    return runtime::Num::toInt(std::min(v, kWindowMaxLayoutValue));
}

Ref<runtime::AnonObject> windowSaveData() {
    return VorG::save ? VorG::save->data : nullptr;
}

void windowFlush() {
    if (VorG::save) VorG::save->flush();
}

}  // namespace

void Window::construct(const std::string& title, const Ref<BitmapData>& icon, double width, double height,
                       bool resizable, const std::optional<Rectangle>& bounds, bool closable) {
    Sprite::construct();
    minSize = Point(50, 30);
    _width = windowSizeOf(width);
    _height = windowSizeOf(height);
    updateBounds(bounds);
    _drag = Point(0, 0);
    _resizable = resizable;
    _closable = closable;

    _shadow = runtime::make<Bitmap>(runtime::make<BitmapData>(1, 2, true, 0xFF000000u));
    _background = runtime::make<Bitmap>(runtime::make<BitmapData>(1, 1, true, BG_COLOR));
    _header = runtime::make<Bitmap>(runtime::make<BitmapData>(1, HEADER_HEIGHT, true, HEADER_COLOR));
    _background->set_y(_header->get_height());

    _title = DebuggerUtil::createTextField(2, -1);
    _title->set_alpha(HEADER_ALPHA);
    _title->set_text(title);

    // The order of adding is the order of stacking: the shadow lies lowest, and the icon, handle
    // and close button come above the body and header.
    addChild(_shadow);
    addChild(_background);
    addChild(_header);
    addChild(_title);

    if (icon) {
        auto picture = runtime::make<Bitmap>(DebuggerUtil::fixSize(icon));
        picture->set_x(5);
        picture->set_y(2);
        picture->set_alpha(HEADER_ALPHA);
        _title->set_x(picture->get_x() + picture->get_width() + 2);
        addChild(picture);
    }

    if (_resizable) {
        _handle = runtime::make<Bitmap>(DebuggerUtil::fixSize(runtime::make<GraphicWindowHandle>(0, 0)));
        addChild(_handle);
    }

    if (_closable) {
        // The window holds the button and the button holds this function, so a strong reference
        // here would be a cycle that keeps the window alive. The locked reference keeps it alive
        // only while close runs.
        runtime::WeakRef<Window> weak = selfAs<Window>();
        auto onClose = runtime::Function::make([weak](const runtime::Values&) {
            if (auto window = weak.lock()) window->close();
            return Value();
        });
        _closeButton = runtime::make<ui::VorSystemButton>(runtime::make<GraphicCloseButton>(0, 0), onClose, false);
        _closeButton->set_alpha(HEADER_ALPHA);
        addChild(_closeButton);
    } else {
        _id = WINDOW_AMOUNT;
        // The id is set before the load, which reads the entry at that index; the count moves on
        // afterwards for the next window.
        loadSaveData();
        WINDOW_AMOUNT++;
    }

    // One non-zero side is enough: without tighter bounds, 200 by 0 becomes 200 by 30, since
    // updateSize raises the zero to the minimum.
    if (_width != 0 || _height != 0) updateSize();
    bound();
    addEventListener<Window, Event>(Event::ENTER_FRAME, this, &Window::init);
}

void Window::resize(double width, double height) {
    _width = windowSizeOf(width);
    _height = windowSizeOf(height);
    updateSize();
}

void Window::reposition(double x, double y) {
    set_x(x);
    set_y(y);
    bound();
}

void Window::updateBounds(const std::optional<Rectangle>& bounds) {
    _bounds = bounds;
    maxSize = bounds ? Point(bounds->width, bounds->height) : Point(kWindowUnbounded, kWindowUnbounded);
}

void Window::setVisible(bool value) {
    set_visible(value);
    if (!_closable) {
        if (auto data = windowSaveData()) {
            // An entry that is not a list (a store written by something else) starts again from
            // the first run's list.
            if (!data->get(kWindowSettings).asArray()) initSaveData();
            // The list is fetched again because initSaveData may just have replaced it.
            if (auto list = data->get(kWindowSettings).asArray()) list->set(_id, Value(get_visible()));
            windowFlush();
        }
    }
    if (toggleButton) toggleButton->set_toggled(!get_visible());
    if (get_visible()) putOnTop();
}

void Window::toggleVisible() { setVisible(!get_visible()); }

void Window::putOnTop() {
    // Adding a child that is already there moves it to the end of the display list, which is drawn
    // last. Without a parent nothing happens.
    if (auto parent = get_parent()) parent->addChild(selfAs<Window>());
}

// Uses set_visible rather than setVisible, so restoring the state does not write it back or touch
// the toggle button and the stacking.
void Window::loadSaveData() {
    auto data = windowSaveData();
    // Without a save store the window reads as the first run's list would give.
    if (!data) {
        set_visible(_id < kWindowSavedCount);
        return;
    }
    if (!data->has(kWindowSettings)) initSaveData();
    auto list = data->get(kWindowSettings).asArray();
    // Only a stored true shows the window; a missing list or an entry that is not a boolean hides
    // it.
    Value saved = list ? list->get(_id) : Value();
    set_visible(saved.isBool() && saved.asBool());
}

void Window::initSaveData() {
    auto data = windowSaveData();
    if (!data) return;
    auto list = runtime::Array::make();
    for (int32_t i = 0; i < kWindowSavedCount; ++i) list->push(Value(true));
    data->set(kWindowSettings, Value(list));
    windowFlush();
}

void Window::close() { destroy(); }

// A null _header marks the window as destroyed for updateSize, and the cleared references let a
// second call pass over the parts.
void Window::destroy() {
    minSize = Point();
    maxSize = Point();
    _bounds.reset();
    for (auto* part : {&_shadow, &_background, &_header, &_handle}) {
        if (*part) {
            if ((*part)->get_parent().get() == this) removeChild(*part);
            *part = nullptr;
        }
    }
    if (_title) {
        if (_title->get_parent().get() == this) removeChild(_title);
        _title = nullptr;
    }
    _drag = Point();
    _closeButton = util::VorDestroyUtil::destroy(_closeButton);
    removeListeners();
    // A window that never reached a stage would otherwise wait for one, and then listen to the
    // pointer after its destruction.
    removeEventListener<Window, Event>(Event::ENTER_FRAME, this, &Window::init);
}

// Works on the remembered stage and not on get_stage, because the window may have left the stage
// since the listeners were added.
void Window::removeListeners() {
    if (auto stage = _listenedStage.lock()) {
        stage->removeEventListener<Window, MouseEvent>(MouseEvent::MOUSE_MOVE, this, &Window::onMouseMove);
        stage->removeEventListener<Window, MouseEvent>(MouseEvent::MOUSE_UP, this, &Window::onMouseUp);
    }
    _listenedStage.reset();
    removeEventListener<Window, MouseEvent>(MouseEvent::MOUSE_DOWN, this, &Window::onMouseDown);
}

// Runs each frame until the window has a stage, then removes itself, so the pointer listeners are
// added once. Move and release are heard on the stage so that a drag goes on when the pointer
// leaves the window; a press counts only on the window itself.
void Window::init(Event&) {
    auto stage = get_stage();
    if (!stage) return;
    removeEventListener<Window, Event>(Event::ENTER_FRAME, this, &Window::init);
    stage->addEventListener<Window, MouseEvent>(MouseEvent::MOUSE_MOVE, this, &Window::onMouseMove);
    stage->addEventListener<Window, MouseEvent>(MouseEvent::MOUSE_UP, this, &Window::onMouseUp);
    _listenedStage = stage;
    addEventListener<Window, MouseEvent>(MouseEvent::MOUSE_DOWN, this, &Window::onMouseDown);
}

Point Window::pointerOf(const MouseEvent& event) {
    if (event.hasStagePosition()) return Point(event.stageX, event.stageY);
    auto stage = get_stage();
    return stage ? Point(stage->pointerX(), stage->pointerY()) : Point();
}

// The hover flags worked out here are what onMouseDown acts on, so a press with neither flag set
// grabs nothing.
void Window::onMouseMove(MouseEvent& event) {
    Point global = pointerOf(event);
    Point local = globalToLocal(global);
    // Negative positions become 0 because windowSizeOf drops the sign: with a grab offset of 5, a
    // pointer 300 left of the window would otherwise give a width of 295 instead of the minimum.
    double px = std::max(local.x, 0.0);
    double py = std::max(local.y, 0.0);
    auto parent = get_parent();
    if (!parent || !parent->get_visible()) {
        _overHeader = false;
        _overHandle = false;
        return;
    }
    if (_dragging) {
        _overHeader = true;
        // x and y are in the parent's coordinates, so the pointer is converted to them: grabbed at
        // (30, 5) and now at (200, 100) in the parent, the window goes to (170, 95) before bound.
        Point inParent = parent->globalToLocal(global);
        set_x(inParent.x - _drag.x);
        set_y(inParent.y - _drag.y);
        bound();
        return;
    }
    if (_resizing) {
        _overHandle = true;
        // The grab offset is added, so the edge keeps its distance to the pointer.
        _width = windowSizeOf(px + _drag.x);
        _height = windowSizeOf(py + _drag.y);
        updateSize();
        return;
    }
    if (px <= _width && py <= _height) {
        _overHeader = _header && px <= _header->get_width() && py <= _header->get_height();
        if (_resizable && _handle)
            _overHandle = px >= _width - _handle->get_width() && py >= _height - _handle->get_height();
    } else {
        _overHeader = false;
        _overHandle = false;
    }
}

void Window::onMouseDown(MouseEvent& event) {
    Point local = globalToLocal(pointerOf(event));
    if (_overHeader) {
        putOnTop();
        _dragging = true;
        _drag = local;
    } else if (_overHandle) {
        putOnTop();
        _resizing = true;
        // The distance from the pointer to the right and bottom edges: a width of 200 grabbed at x
        // 196 stores 4, and a move to x 250 then asks for 254.
        _drag = Point(_width - local.x, _height - local.y);
    }
}

void Window::onMouseUp(MouseEvent&) {
    _dragging = false;
    _resizing = false;
}

// Uses the current size, so the whole window is kept inside: with bounds from 0 to 300 and a width
// of 100, an x of 250 becomes 200 and an x of -20 becomes 0.
void Window::bound() {
    if (!_bounds) return;
    set_x(std::min(std::max(get_x(), _bounds->get_left()), _bounds->get_right() - _width));
    set_y(std::min(std::max(get_y(), _bounds->get_top()), _bounds->get_bottom() - _height));
}

void Window::updateSize() {
    _width = windowClampedSize(_width, minSize.x, maxSize.x);
    _height = windowClampedSize(_height, minSize.y, maxSize.y);
    if (!_header) return;  // destroyed
    // The flat bitmaps are one pixel wide, so a horizontal scale equals a width in pixels.
    _header->set_scaleX(_width);
    _background->set_scaleX(_width);
    _background->set_scaleY(_height - _header->get_height());
    _shadow->set_scaleX(_width);
    _shadow->set_y(_height);
    if (_resizable && _handle) {
        _handle->set_x(_width - _handle->get_width());
        _handle->set_y(_height - _handle->get_height());
    }
    if (_closeButton) {
        _closeButton->set_x(_width - _closeButton->get_width() - 3);
        _closeButton->set_y(3);
    }
    // Has to follow the placing of the close button, since the title ends at that button's x.
    fitTitle();
}

void Window::fitTitle() {
    // The title is W - 4 wide from x 2 and ends before the close button; a shorter text keeps its
    // own width, a longer one is cut there.
    double right = _width - 2.0;
    if (_closeButton) right = std::min(right, _closeButton->get_x());
    const double room = std::max(0.0, right - _title->get_x());
    // Automatic sizing is turned on again before measuring, so the width read is that of the whole
    // text and a title cut earlier can grow back when the window widens.
    _title->set_autoSize(platform::text::TextFieldAutoSize::LEFT);
    if (_title->get_width() > room) {
        _title->set_autoSize(platform::text::TextFieldAutoSize::NONE);
        _title->set_width(room);
    }
}

// The positions follow construct's parameters. A null resizable is turned into true here to match
// that parameter's default.
Window::Arguments Window::argumentsOf(const runtime::Values& args) {
    auto arg = [&](std::size_t k) { return runtime::detail::argAt(args, k); };
    if (!arg(5).isNull()) throw runtime::Error("A debugger window's bounds cannot be given by name.");
    return {runtime::fromValue<std::string>(arg(0)), runtime::fromValue<Ref<BitmapData>>(arg(1)),
            runtime::fromValue<double>(arg(2)), runtime::fromValue<double>(arg(3)),
            arg(4).isNull() ? true : runtime::fromValue<bool>(arg(4)), runtime::fromValue<bool>(arg(6))};
}

runtime::ClassInfo& Window::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.Window", &platform::display::Sprite::staticClassInfo());
        runtime::ClassBuilder<Window>(i)
            .staticProperty("BG_COLOR", +[] { return int32_t(BG_COLOR); })
            .staticProperty("HEADER_COLOR", +[] { return int32_t(HEADER_COLOR); })
            .staticProperty("HEADER_ALPHA", +[] { return HEADER_ALPHA; })
            .staticProperty("HEADER_HEIGHT", +[] { return HEADER_HEIGHT; })
            .staticField("WINDOW_AMOUNT", &Window::WINDOW_AMOUNT)
            .field("toggleButton", &Window::toggleButton)
            .field("_width", &Window::_width)
            .field("_height", &Window::_height)
            .field("_resizable", &Window::_resizable)
            .field("_closable", &Window::_closable)
            .field("_id", &Window::_id)
            .method("resize", &Window::resize)
            .method("reposition", &Window::reposition)
            .method("setVisible", &Window::setVisible)
            .method("toggleVisible", &Window::toggleVisible)
            .method("putOnTop", &Window::putOnTop)
            .method("update", &Window::update)
            .method("close", &Window::close)
            .method("destroy", &Window::destroy);
        describe<Window>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
