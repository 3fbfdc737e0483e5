/*
 * Maps the tooltip style's key names to its member slots and reads the dynamic values held there
 * as typed ones. One table, keys(), drives both the lookup by name and the registration with the
 * runtime, so the two agree on the names. The typed readers are static and work on a value from
 * any slot, returning null or nullopt for one that does not fit.
 */
#include "voruda/addons/ui/TooltipStyle.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::ui {

const std::array<TooltipStyle::Key, 18>& TooltipStyle::keys() {
    // The array size must equal the number of rows. A missing row would compile and leave an entry
    // with an empty name and a null slot, which find("") would then follow.
    static const std::array<Key, 18> all{{
        {"titleFormat", &TooltipStyle::titleFormat},
        {"bodyFormat", &TooltipStyle::bodyFormat},
        {"titleBorder", &TooltipStyle::titleBorder},
        {"bodyBorder", &TooltipStyle::bodyBorder},
        {"titleOffset", &TooltipStyle::titleOffset},
        {"bodyOffset", &TooltipStyle::bodyOffset},
        {"titleWidth", &TooltipStyle::titleWidth},
        {"bodyWidth", &TooltipStyle::bodyWidth},
        {"background", &TooltipStyle::background},
        {"borderSize", &TooltipStyle::borderSize},
        {"borderColor", &TooltipStyle::borderColor},
        {"arrow", &TooltipStyle::arrow},
        {"autoSizeVertical", &TooltipStyle::autoSizeVertical},
        {"autoSizeHorizontal", &TooltipStyle::autoSizeHorizontal},
        {"leftPadding", &TooltipStyle::leftPadding},
        {"rightPadding", &TooltipStyle::rightPadding},
        {"topPadding", &TooltipStyle::topPadding},
        {"bottomPadding", &TooltipStyle::bottomPadding},
    }};
    return all;
}

runtime::Value* TooltipStyle::find(std::string_view key) {
    // A linear search over the table. The pointer returned leads into this very style, so writing
    // through it changes the style, and it must not outlive it.
    for (const auto& k : keys())
        if (k.name == key) return &(this->*k.slot);
    return nullptr;
}

runtime::Ref<FontDef> TooltipStyle::fontOf(const Value& v) { return v.as<FontDef>(); }
runtime::Ref<BorderDef> TooltipStyle::borderOf(const Value& v) { return v.as<BorderDef>(); }
runtime::Ref<math::VorPoint> TooltipStyle::pointOf(const Value& v) {
    auto point = v.as<math::VorPoint>();
    // One bad coordinate rejects the whole point, so callers need no finiteness test of their own.
    return point && std::isfinite(point->x) && std::isfinite(point->y) ? point : nullptr;
}

std::optional<double> TooltipStyle::numberOf(const Value& v) {
    if (!v.isNumber() || !std::isfinite(v.asFloat())) return std::nullopt;
    return v.asFloat();
}

std::optional<double> TooltipStyle::sizeOf(const Value& v) {
    auto n = numberOf(v);
    // Zero stays a valid size: 0 gives 0, while -4 gives nullopt.
    if (!n || *n < 0) return std::nullopt;
    return n;
}

runtime::ClassInfo& TooltipStyle::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.TooltipStyle", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<TooltipStyle> b(i);
        // Registering from the table means a new key needs its member, its row and the larger
        // array size, but no change here.
        for (const auto& k : keys()) b.field(std::string(k.name), k.slot);
        b.constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
