/*
 * Gives the fill directions their runtime names and sorts them into horizontal and vertical ones.
 */
#include "voruda/ui/VorBarFillDirection.h"

#include <string>
#include <vector>

namespace voruda::ui {

const runtime::EnumInfo& enumInfoOf(VorBarFillDirection) {
    // The names stand in the enum's declaration order, LEFT_TO_RIGHT (0) first; a new value goes
    // at the same place in both.
    static const runtime::EnumInfo info(
        "voruda.ui.VorBarFillDirection",
        std::vector<std::string>{"LEFT_TO_RIGHT", "RIGHT_TO_LEFT", "TOP_TO_BOTTOM", "BOTTOM_TO_TOP",
                                 "HORIZONTAL_INSIDE_OUT", "HORIZONTAL_OUTSIDE_IN", "VERTICAL_INSIDE_OUT",
                                 "VERTICAL_OUTSIDE_IN"},
        runtime::EnumInfo::TextForm::PREFIXED);
    return info;
}

bool isHorizontal(VorBarFillDirection direction) {
    switch (direction) {
        case VorBarFillDirection::LEFT_TO_RIGHT:
        case VorBarFillDirection::RIGHT_TO_LEFT:
        case VorBarFillDirection::HORIZONTAL_INSIDE_OUT:
        case VorBarFillDirection::HORIZONTAL_OUTSIDE_IN:
            return true;
        // The four vertical directions land here, and so would a new horizontal one not listed
        // above.
        default:
            return false;
    }
}

}  // namespace voruda::ui
