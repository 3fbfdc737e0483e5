#pragma once

#include "voruda/util/VorColor.h"

namespace voruda::util {

// The result of a colour harmony: a colour with a warmer and a colder companion.
struct ColorHarmony {
    VorColor original;
    VorColor warmer;
    VorColor colder;
};

}  // namespace voruda::util
