/*
 * Builds a span's format from optional attributes, carrying "not given" through to the platform
 * format, and registers the class so that it can be made and changed by name with colours as plain
 * integers.
 */
#include "voruda/text/VorTextFormat.h"

#include <cstdint>

#include "platform/text/TextFormat.h"
#include "runtime/ClassBuilder.h"

namespace voruda::text {

using util::VorColor;

void VorTextFormat::construct(std::optional<VorColor> fontColor, std::optional<bool> bold,
                              std::optional<bool> italic, std::optional<VorColor> borderColor_) {
    format = runtime::make<platform::text::TextFormat>();
    // The platform colour has no alpha, so the top byte is masked off: 0xFF3366CC becomes
    // 0x3366CC. Without a font colour nothing is assigned here, which leaves the attribute as the
    // new format had it.
    if (fontColor) format->color = static_cast<uint32_t>(fontColor->value) & 0xFFFFFFu;
    format->bold = bold;
    format->italic = italic;
    borderColor = borderColor_.value_or(VorColor(0));
}

runtime::ClassInfo& VorTextFormat::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.text.VorTextFormat", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorTextFormat>(i).field("format", &VorTextFormat::format);
        // Colours travel by name as their 32-bit value; a null argument is an unset one.
        i.addField(
            "borderColor", [](runtime::Object& o) { return runtime::Value(static_cast<VorTextFormat&>(o).borderColor.value); },
            [](runtime::Object& o, const runtime::Value& v) {
                static_cast<VorTextFormat&>(o).borderColor = VorColor(v.asInt());
            });
        // Arguments past the end of the list read as null, so a call by name may stop early: with
        // one argument, bold, italic and border colour all arrive unset.
        i.setFactory([](const runtime::Values& a) -> runtime::Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : runtime::Value(); };
            auto color = [&](std::size_t k) {
                return arg(k).isNull() ? std::nullopt : std::optional<VorColor>(VorColor(arg(k).asInt()));
            };
            return runtime::make<VorTextFormat>(color(0), runtime::fromValue<std::optional<bool>>(arg(1)),
                                                runtime::fromValue<std::optional<bool>>(arg(2)), color(3));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::text
