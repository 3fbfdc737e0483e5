#pragma once

#include "voruda/util/VorColor.h"

namespace voruda::util {

// The result of a colour harmony: three colours a third of the hue circle apart.
struct TriadicColors {
    VorColor color1;
    VorColor color2;
    VorColor color3;
};

}  // namespace voruda::util
