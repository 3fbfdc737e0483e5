#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"
#include "voruda/util/VorHorizontalAlign.h"
#include "voruda/util/VorSignal0.h"

namespace voruda::system::frontEnds {

// The debugger overlay's front end. The overlay is never built here: the operations store a
// value or do nothing, and the two signals are never dispatched. `precision` is live: it is the
// number of decimals of the engine's debug texts.
class DebuggerFrontEnd : public runtime::Object {
    RUNTIME_CLASS(DebuggerFrontEnd)

public:
    DebuggerFrontEnd();
    // Sets `precision` to 3 and makes the two signals.
    void construct();

    // `layout`: the overlay's layout kind.
    void setLayout(const runtime::Value& layout);
    void resetLayout();
    // Always null: there is no overlay to hold a button.
    runtime::Ref<runtime::Object> addButton(util::VorHorizontalAlign alignment,
                                            const runtime::Ref<platform::display::BitmapData>& icon,
                                            const runtime::Ref<runtime::Function>& upHandler,
                                            bool toggleMode = false, bool updateLayout = false);
    void removeButton(const runtime::Ref<runtime::Object>& button, bool updateLayout = true);
    // Always null: there is no overlay to hold a window.
    runtime::Ref<runtime::Object> track(const runtime::Value& object,
                                        const std::optional<std::string>& windowTitle = std::nullopt);
    void addTrackerProfile(const runtime::Value& profile);

    // Store the value only; nothing is dispatched.
    bool set_drawDebug(bool value);
    bool set_visible(bool value);
    bool get_drawDebug() const { return drawDebug; }
    bool get_visible() const { return visible; }

    // The very number the debug texts read (VorStringUtil::debugPrecision), so writing either
    // changes both.
    int32_t& precision;
    // F2, grave accent, backslash.
    std::vector<int32_t> toggleKeys{113, 192, 220};
    bool drawDebug = false;
    runtime::Ref<util::VorSignal0> drawDebugChanged;
    runtime::Ref<util::VorSignal0> visibilityChanged;
    bool visible = false;
};

}  // namespace voruda::system::frontEnds
