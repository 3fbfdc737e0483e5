#pragma once

#include <optional>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/VorColor.h"

namespace platform::text {
class TextFormat;
}

namespace voruda::text {

// The format of a span of a text sprite's characters: a platform text format whose unset
// attributes leave the sprite's default format in force (an alignment set here is not applied
// to a span), and the colour the span's border takes (only its red, green and blue count).
class VorTextFormat : public runtime::Object {
    RUNTIME_CLASS(VorTextFormat)

public:
    // Each argument left out leaves its attribute unset; the border colour is then transparent
    // black.
    void construct(std::optional<util::VorColor> fontColor = std::nullopt, std::optional<bool> bold = std::nullopt,
                   std::optional<bool> italic = std::nullopt,
                   std::optional<util::VorColor> borderColor = std::nullopt);

    util::VorColor borderColor = util::VorColor(0);
    runtime::Ref<platform::text::TextFormat> format;
};

}  // namespace voruda::text
