/*
 * Describes a text border by style, colour, size and quality, and puts it on a text object. A
 * definition is made directly, by clone, or by fromXML, which reads either an explicit border
 * attribute or one of three shorthand attributes. apply then pushes the four values through the
 * text's setters.
 */
#include "voruda/addons/ui/BorderDef.h"

#include <optional>
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/addons/ui/U.h"
#include "voruda/text/VorText.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui {

using text::VorTextBorderStyle;

namespace {

// A shorthand counts when it says anything but "false" or "none".
bool borderDefSwitchedOn(const std::string& value) { return !value.empty() && value != "false" && value != "none"; }

}  // namespace

void BorderDef::construct(VorTextBorderStyle style_, int32_t color_, double size_, double quality_) {
    style = style_;
    color = color_;
    size = size_;
    quality = quality_;
}

// Returns the same text it was given, so calls can be chained; a null text gives null.
runtime::Ref<text::VorText> BorderDef::apply(const runtime::Ref<text::VorText>& f) {
    if (!f) return nullptr;
    f->set_borderStyle(style);
    f->set_borderColor(util::VorColor(color));
    f->set_borderSize(size);
    f->set_borderQuality(quality);
    return f;
}

runtime::Ref<BorderDef> BorderDef::clone() const { return runtime::make<BorderDef>(style, color, size, quality); }

std::string BorderDef::toString() const {
    return "{style:" + runtime::Value(runtime::enumValue(style)).toString() + ",color:0x" +
           util::VorColor(color).toHexString(true, false) + ",size:" + runtime::Num::format(size) +
           ",quality:" + runtime::Num::format(quality) + "}";
}

// The explicit "border" attribute wins over the shorthands. border="none" with shadow="red"
// therefore gives no border, though the colour, size and quality read here are still kept in the
// result.
runtime::Ref<BorderDef> BorderDef::fromXML(const runtime::Xml& data) {
    std::string border = U::xml_str(data, "border");
    int32_t color = U::xml_color(data, "border_color").value_or(0);
    double size = U::xml_f(data, "border_size", 1);
    // Quality left out is 0 here, while the runtime factory below uses 1.
    double quality = U::xml_f(data, "border_quality", 0);
    auto def = runtime::make<BorderDef>(VorTextBorderStyle::NONE, color, size, quality);

    if (!border.empty()) {
        if (border == "outline")
            def->style = VorTextBorderStyle::OUTLINE;
        else if (border == "outline_fast")
            def->style = VorTextBorderStyle::OUTLINE_FAST;
        else if (border == "shadow")
            def->style = VorTextBorderStyle::SHADOW;
        // "false", "none" and every other word: no border.
        return def;
    }

    // Only "outline_fast" is taken as written.
    const std::pair<std::string, VorTextBorderStyle> shorthands[] = {
        {U::xml_str(data, "shadow", true), VorTextBorderStyle::SHADOW},
        {U::xml_str(data, "outline", true), VorTextBorderStyle::OUTLINE},
        {U::xml_str(data, "outline_fast"), VorTextBorderStyle::OUTLINE_FAST},
    };
    // The order of the table is the priority: shadow, then outline, then outline_fast, and the
    // first one switched on ends the search. With shadow="false" and outline="red" the shadow is
    // passed over and the outline is used.
    for (const auto& [value, style] : shorthands) {
        if (!borderDefSwitchedOn(value)) continue;
        def->style = style;
        // The shorthand's value doubles as the colour and replaces border_color. A value that does
        // not parse as a colour still switches the border on, with colour 0.
        auto own = util::VorColor::fromString(value);
        def->color = own ? static_cast<int32_t>(*own) : 0;
        break;
    }
    return def;
}

runtime::ClassInfo& BorderDef::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.BorderDef", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<BorderDef>(i)
            .field("style", &BorderDef::style)
            .field("color", &BorderDef::color)
            .field("size", &BorderDef::size)
            .field("quality", &BorderDef::quality)
            .method("apply", &BorderDef::apply)
            .method("clone", &BorderDef::clone);
        // Size and quality left out are 1.
        i.setFactory([](const runtime::Values& a) -> runtime::Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : runtime::Value(); };
            // An explicit null is treated like a missing argument, so a call with only style and
            // colour gets size 1 and quality 1.
            auto number = [&](std::size_t k) { return arg(k).isNull() ? 1.0 : arg(k).asFloat(); };
            return runtime::make<BorderDef>(runtime::fromValue<VorTextBorderStyle>(arg(0)), arg(1).asInt(),
                                            number(2), number(3));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
