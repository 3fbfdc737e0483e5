#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::ui {

// The way a progress bar's fill grows: from one edge to the other (left to right, right to left,
// top to bottom, bottom to top), from the centre outwards, or, for the outside-in forms, as a
// band of the unfilled length. Its values read as "VorBarFillDirection.LEFT_TO_RIGHT" and are
// made from the constructor's name.
enum class VorBarFillDirection {
    LEFT_TO_RIGHT,
    RIGHT_TO_LEFT,
    TOP_TO_BOTTOM,
    BOTTOM_TO_TOP,
    HORIZONTAL_INSIDE_OUT,
    HORIZONTAL_OUTSIDE_IN,
    VERTICAL_INSIDE_OUT,
    VERTICAL_OUTSIDE_IN
};

const runtime::EnumInfo& enumInfoOf(VorBarFillDirection);

// True for the four directions along the bar's width.
bool isHorizontal(VorBarFillDirection direction);

}  // namespace voruda::ui
