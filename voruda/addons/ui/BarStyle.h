#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui {

// The look of a toolkit bar: nine optional values, each absent until given (by name too). An
// absent filledImgSrc is not the empty text: only "" means "no picture bar" (see VorUIBar).
class BarStyle : public runtime::Object {
    RUNTIME_CLASS(BarStyle)

public:
    using OptColor = std::optional<util::VorColor>;
    using OptColors = std::optional<std::vector<util::VorColor>>;
    using OptInt = std::optional<int32_t>;
    using OptString = std::optional<std::string>;

    // The fields in declaration order; every one may be left out.
    void construct(OptColor borderColor = std::nullopt, OptColor emptyColor = std::nullopt,
                   OptColor filledColor = std::nullopt, OptColors filledColors = std::nullopt,
                   OptColors emptyColors = std::nullopt, OptInt chunkSize = std::nullopt,
                   OptInt gradRotation = std::nullopt, OptString emptyImgSrc = std::nullopt,
                   OptString filledImgSrc = std::nullopt);

    // Present: the one-pixel border in this colour.
    OptColor borderColor;
    OptColor emptyColor;
    // Present: a plain-colour bar.
    OptColor filledColor;
    // Present: a gradient bar.
    OptColors filledColors;
    OptColors emptyColors;
    OptInt chunkSize;
    OptInt gradRotation;
    OptString emptyImgSrc;
    OptString filledImgSrc;
};

}  // namespace voruda::addons::ui
