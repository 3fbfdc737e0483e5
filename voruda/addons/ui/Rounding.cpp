/*
 * Rounds layout numbers by a chosen mode and describes the modes to the runtime.
 */
#include "voruda/addons/ui/Rounding.h"

#include <cmath>

namespace voruda::addons::ui {

const runtime::EnumInfo& enumInfoOf(Rounding) {
    static const runtime::EnumInfo info("voruda.addons.ui.Rounding",
                                        std::vector<std::string>{"Floor", "Ceil", "Round", "None"});
    return info;
}

double applyRounding(double value, Rounding rounding) {
    switch (rounding) {
        case Rounding::Floor: return std::floor(value);
        case Rounding::Ceil: return std::ceil(value);
        // Adding 0.5 before floor sends halves up: -2.5 becomes floor(-2.0) = -2, where std::round
        // would give -3.
        case Rounding::Round: return std::floor(value + 0.5);
        case Rounding::None: break;
    }
    return value;
}

}  // namespace voruda::addons::ui
