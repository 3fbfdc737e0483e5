#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::text {

// The border a text sprite draws around its letters: none, a drop shadow (copies displaced down
// and to the right), an outline (rings of eight copies) or a fast outline (rings of four
// diagonal copies). Its values read as "VorTextBorderStyle.OUTLINE" and are made from the
// constructor's name.
enum class VorTextBorderStyle { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

const runtime::EnumInfo& enumInfoOf(VorTextBorderStyle);

}  // namespace voruda::text
