#pragma once

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Xml.h"
#include "voruda/text/VorTextBorderStyle.h"

namespace voruda::text {
class VorText;
}

namespace voruda::addons::ui {

// The border of a text sprite: a style, an ARGB colour, a size in pixels and a quality (the
// text clamps it to 0 … 1 when it is applied). A plain value: font descriptions, label styles
// and tooltip styles hold one each and copy it with clone.
class BorderDef : public runtime::Object {
    RUNTIME_CLASS(BorderDef)

public:
    void construct(text::VorTextBorderStyle style = text::VorTextBorderStyle::NONE, int32_t color = 0,
                   double size = 1, double quality = 1);

    // Style, colour, size and quality, in that order, through the text's setters; answers the
    // text (null gives null).
    runtime::Ref<text::VorText> apply(const runtime::Ref<text::VorText>& f);
    runtime::Ref<BorderDef> clone() const;
    std::string toString() const override;

    // From a layout element's attributes: "border" (as written) names the style; without it the
    // first switched-on shorthand of "shadow", "outline", "outline_fast" decides, in its own
    // colour. "border_color" (0 when missing), "border_size" (1), "border_quality" (0). A
    // "border_color" that is no colour throws U's parse text and builds nothing.
    static runtime::Ref<BorderDef> fromXML(const runtime::Xml& data);

    text::VorTextBorderStyle style = text::VorTextBorderStyle::NONE;
    int32_t color = 0;
    double size = 1;
    double quality = 1;
};

}  // namespace voruda::addons::ui
