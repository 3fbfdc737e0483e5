/*
 * Gives cursor tests a coloured widget to point at, a cursor whose callbacks are logged, and
 * helpers for keys and mouse events on the headless stage. A test makes a cursor, drives it with
 * taps, then compares the names and widgets gathered in `reports`. Mouse events go to a second
 * list, and only once a test has asked for them. Nothing here empties either list, so a test that
 * checks in stages must clear them or allow for earlier entries.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/interfaces/ICursorPointable.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/util/VorValueConv.h"

namespace testsupport {

// A plain cursor-pointable widget: a solid block of its own size.
class CursorTestWidget : public voruda::addons::ui::VorUISprite,
                         public voruda::addons::ui::interfaces::ICursorPointable {
    RUNTIME_CLASS(CursorTestWidget)

public:
    static runtime::Ref<CursorTestWidget> at(double x, double y, int32_t width = 20,
                                             int32_t height = 10, uint32_t argb = 0xFF80C0FFu) {
        auto widget = runtime::make<CursorTestWidget>();
        widget->makeGraphic(width, height, voruda::util::VorColor(argb));
        widget->set_x(x);
        widget->set_y(y);
        return widget;
    }
};

inline runtime::ClassInfo& CursorTestWidget::staticClassInfo() {
    // Built once, on the first call; the second argument links it to the sprite's class info as
    // parent.
    static runtime::ClassInfo info("tests.CursorTestWidget",
                                   &voruda::addons::ui::VorUISprite::staticClassInfo());
    return info;
}

// A program-made or real mouse event as the stage saw it.
struct CursorSeenMouseEvent {
    std::string type;
    double x, y;
    bool ctrl, alt, shift;
};

// The toolkit button fixture with the cursor's helpers: a cursor that records what it
// reports, taps of keys as the window sends them, and the stage's mouse events recorded.
class CursorFixture : public ToolkitButtonFixture {
protected:
    using Cursor = voruda::addons::ui::VorUICursor;
    using WidgetRef = Cursor::WidgetRef;
    using Key = voruda::input::keyboard::VorKey;

    // A cursor on the running state reporting into `reports`.
    runtime::Ref<Cursor> makeCursor(std::optional<int32_t> keys = std::nullopt,
                                    bool addToState = true) {
        auto cursor = runtime::make<Cursor>(recorder(), std::nullopt, keys);
        // With `addToState` false the state gets no reference, so the caller must keep the
        // returned one.
        if (addToState) state->add(cursor);
        return cursor;
    }
    runtime::Ref<runtime::Function> recorder() {
        // The function holds a bare pointer into the fixture, so it must not be called after the
        // fixture is gone.
        auto* seen = &reports;
        return runtime::Function::make([seen](const runtime::Values& args) {
            seen->emplace_back(
                args.at(0).asString(),
                runtime::fromValue<WidgetRef>(args.size() > 1 ? args[1] : runtime::Value()));
            return runtime::Value();
        });
    }
    // Tab and Enter carry their control character; other keys, modifiers included, send 0.
    static int charOf(int32_t key) { return key == Key::TAB ? '\t' : key == Key::ENTER ? '\r' : 0; }
    // The keys pressed in order (modifiers first), one step, released in reverse, one step.
    void tap(std::vector<int32_t> keys) {
        // For {SHIFT, TAB}: Shift down, Tab down, step, Tab up, Shift up, step. The step between
        // lets a frame run while the keys are held.
        for (int32_t k : keys) headless->keyDown(k, charOf(k));
        step();
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) headless->keyUp(*it, charOf(*it));
        step();
    }
    // Call once, before the input of interest: a second call adds a second set of listeners, and
    // each would log the same event.
    void recordMouseEvents() {
        auto stage = headless->stage();
        for (const char* type :
             {platform::events::MouseEvent::MOUSE_DOWN, platform::events::MouseEvent::MOUSE_MOVE,
              platform::events::MouseEvent::MOUSE_UP, platform::events::MouseEvent::CLICK}) {
            auto* seen = &mouseEvents;
            stage->addEventListener(type, [seen](platform::events::Event& e) {
                if (auto* event = dynamic_cast<platform::events::MouseEvent*>(&e))
                    seen->push_back({event->type, event->localX, event->localY, event->ctrlKey,
                                     event->altKey, event->shiftKey});
            });
        }
    }
    // Drops the widgets and keeps the order of arrival, so a whole sequence can be compared at
    // once.
    std::vector<std::string> reportNames() const {
        std::vector<std::string> names;
        for (const auto& r : reports) names.push_back(r.first);
        return names;
    }
    std::vector<std::string> mouseEventTypes() const {
        std::vector<std::string> types;
        for (const auto& e : mouseEvents) types.push_back(e.type);
        return types;
    }

    std::vector<std::pair<std::string, WidgetRef>> reports;
    std::vector<CursorSeenMouseEvent> mouseEvents;
};

}  // namespace testsupport
