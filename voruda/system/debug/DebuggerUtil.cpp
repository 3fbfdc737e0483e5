/*
 * Creates or restyles text fields for the debugger and offers the same calls to the runtime's
 * class system. createTextField makes a field and passes it to initTextField, which does the
 * styling and returns the field it was given. The registered versions first unpack a runtime
 * argument list and then call these same two methods.
 */
#include "voruda/system/debug/DebuggerUtil.h"

#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassBuilder.h"
#include "voruda/system/VorAssets.h"

namespace voruda::system::debug {

using platform::text::TextField;
using runtime::Ref;

Ref<TextField> DebuggerUtil::createTextField(double x, double y, uint32_t color, int32_t size) {
    return initTextField(runtime::make<TextField>(), x, y, color, size);
}

Ref<TextField> DebuggerUtil::initTextField(const Ref<TextField>& field, double x, double y, uint32_t color,
                                           int32_t size) {
    // A null field is handed back as null, with nothing styled.
    if (!field) return field;
    field->set_x(x);
    field->set_y(y);
    field->set_multiline(false);
    field->set_wordWrap(false);
    field->set_embedFonts(true);
    field->set_selectable(false);
    // The colour is split in two: 0x80FF0000 gives the format 0xFF0000 here and the field an alpha
    // of 128 / 255, about 0.5, below.
    field->set_defaultTextFormat(
        runtime::make<platform::text::TextFormat>(VorAssets::FONT_DEBUGGER, double(size), color & 0xFFFFFFu));
    field->set_alpha(double(color >> 24) / 255);
    field->set_autoSize(platform::text::TextFieldAutoSize::LEFT);
    return field;
}

Ref<platform::display::BitmapData> DebuggerUtil::fixSize(const Ref<platform::display::BitmapData>& bitmapData) {
    return bitmapData;
}

runtime::ClassInfo& DebuggerUtil::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.DebuggerUtil", &runtime::Object::staticClassInfo());
        // DebuggerUtil does not derive from Object and has only static methods, so the builder
        // takes Object as its type.
        runtime::ClassBuilder<runtime::Object>(i).staticMethod("fixSize", &DebuggerUtil::fixSize);
        // Omitted arguments take their defaults: (0, 0), opaque white, size 12.
        struct Options {
            double x, y;
            uint32_t color;
            int32_t size;
        };
        // first is where the shared arguments begin: 0 for createTextField, and 1 for
        // initTextField, whose argument 0 is the field.
        auto options = [](const runtime::Values& args, std::size_t first) {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(args, first + k); };
            // Read as a double because 0xFFFFFFFF does not fit a signed 32-bit integer. The step
            // through int64_t lets a negative colour wrap: -1 becomes 0xFFFFFFFF, opaque white.
            auto color = runtime::fromValue<std::optional<double>>(arg(2));
            return Options{runtime::fromValue<double>(arg(0)), runtime::fromValue<double>(arg(1)),
                           color ? uint32_t(int64_t(*color)) : 0xFFFFFFFFu,
                           runtime::fromValue<std::optional<int32_t>>(arg(3)).value_or(12)};
        };
        i.addStaticMethod("createTextField", [options](const runtime::Values& args) {
            Options o = options(args, 0);
            return runtime::Value(createTextField(o.x, o.y, o.color, o.size));
        });
        i.addStaticMethod("initTextField", [options](const runtime::Values& args) {
            Options o = options(args, 1);
            return runtime::Value(
                initTextField(runtime::fromValue<Ref<TextField>>(runtime::detail::argAt(args, 0)), o.x, o.y, o.color,
                              o.size));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
