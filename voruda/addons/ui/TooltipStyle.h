#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace voruda::math {
class VorPoint;
}

namespace voruda::addons::ui {

class BorderDef;
class FontDef;

// The look of a tooltip: 18 optional values addressed by key name, each held as a dynamic value
// so that the layout engine can write any of them by name. Objects (font descriptions, borders,
// points) are held by reference and may be shared between styles; VorUITooltip's style
// operations say where a copy is made.
//
// The typed readers answer "missing" for a value of the wrong kind: a text under a font key
// reads as no font, a negative width as no width.
class TooltipStyle : public runtime::Object {
    RUNTIME_CLASS(TooltipStyle)

public:
    using Value = runtime::Value;
    using Slot = Value TooltipStyle::*;

    struct Key {
        std::string_view name;
        Slot slot;
    };
    // Every key, in declaration order.
    static const std::array<Key, 18>& keys();

    void construct() {}

    // The value stored under a key name; null for a name that is no key.
    Value* find(std::string_view key);

    // ---- Typed readers over one value ----
    static runtime::Ref<FontDef> fontOf(const Value& v);
    static runtime::Ref<BorderDef> borderOf(const Value& v);
    // A point with finite coordinates; anything else is none.
    static runtime::Ref<math::VorPoint> pointOf(const Value& v);
    // A finite number of any kind; anything else (NaN and the infinities too) is none.
    static std::optional<double> numberOf(const Value& v);
    // A finite number that is not negative (widths, sizes and paddings); anything else is none.
    static std::optional<double> sizeOf(const Value& v);

    Value titleFormat;
    Value bodyFormat;
    Value titleBorder;
    Value bodyBorder;
    Value titleOffset;
    Value bodyOffset;
    Value titleWidth;
    Value bodyWidth;
    Value background;
    Value borderSize;
    Value borderColor;
    Value arrow;
    Value autoSizeVertical;
    Value autoSizeHorizontal;
    Value leftPadding;
    Value rightPadding;
    Value topPadding;
    Value bottomPadding;
};

}  // namespace voruda::addons::ui
