/*
 * Implements the overlay's calls as stubs and plain stores, and registers them with the runtime.
 * The one value with an effect outside the object is `precision`, a reference to a static number,
 * so all instances share it.
 */
#include "voruda/system/frontEnds/DebuggerFrontEnd.h"

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::system::frontEnds {

using runtime::Ref;
using runtime::Value;

// A reference member has to be bound in the initialiser list and cannot be bound again later.
// Binding it leaves the number unchanged; construct is what sets it.
DebuggerFrontEnd::DebuggerFrontEnd() : precision(util::VorStringUtil::debugPrecision) {}

void DebuggerFrontEnd::construct() {
    // Writes through the reference, so constructing another instance puts the shared number back
    // to 3, whatever it was set to before.
    precision = 3;
    drawDebugChanged = runtime::make<util::VorSignal0>();
    visibilityChanged = runtime::make<util::VorSignal0>();
}

void DebuggerFrontEnd::setLayout(const Value&) {}
void DebuggerFrontEnd::resetLayout() {}

Ref<runtime::Object> DebuggerFrontEnd::addButton(util::VorHorizontalAlign, const Ref<platform::display::BitmapData>&,
                                                 const Ref<runtime::Function>&, bool, bool) {
    return nullptr;
}

void DebuggerFrontEnd::removeButton(const Ref<runtime::Object>&, bool) {}

Ref<runtime::Object> DebuggerFrontEnd::track(const Value&, const std::optional<std::string>&) { return nullptr; }

void DebuggerFrontEnd::addTrackerProfile(const Value&) {}

// The assignment is itself the result, so the caller gets back the value just stored.
bool DebuggerFrontEnd::set_drawDebug(bool value) { return drawDebug = value; }

bool DebuggerFrontEnd::set_visible(bool value) { return visible = value; }

runtime::ClassInfo& DebuggerFrontEnd::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.DebuggerFrontEnd", &runtime::Object::staticClassInfo());
        // C++ has no pointer to a reference member, so `precision` cannot go through the builder's
        // field call like `toggleKeys`. These two lambdas read and write it instead; both cast
        // without a check and so rely on being handed a DebuggerFrontEnd.
        i.addField(
            "precision", [](runtime::Object& o) { return Value(static_cast<DebuggerFrontEnd&>(o).precision); },
            [](runtime::Object& o, const Value& v) {
                static_cast<DebuggerFrontEnd&>(o).precision = runtime::fromValue<int32_t>(v);
            });
        // `drawDebug` and `visible` are registered with getter, setter and the member that stores
        // them.
        runtime::ClassBuilder<DebuggerFrontEnd>(i)
            .field("toggleKeys", &DebuggerFrontEnd::toggleKeys)
            .property("drawDebug", &DebuggerFrontEnd::get_drawDebug, &DebuggerFrontEnd::set_drawDebug,
                      &DebuggerFrontEnd::drawDebug)
            .field("drawDebugChanged", &DebuggerFrontEnd::drawDebugChanged)
            .field("visibilityChanged", &DebuggerFrontEnd::visibilityChanged)
            .property("visible", &DebuggerFrontEnd::get_visible, &DebuggerFrontEnd::set_visible,
                      &DebuggerFrontEnd::visible)
            .method("setLayout", &DebuggerFrontEnd::setLayout)
            .method("resetLayout", &DebuggerFrontEnd::resetLayout)
            .method("addButton", &DebuggerFrontEnd::addButton)
            .method("removeButton", &DebuggerFrontEnd::removeButton)
            .method("track", &DebuggerFrontEnd::track)
            .method("addTrackerProfile", &DebuggerFrontEnd::addTrackerProfile)
            .method("set_drawDebug", &DebuggerFrontEnd::set_drawDebug)
            .method("set_visible", &DebuggerFrontEnd::set_visible)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
