#pragma once

#include "runtime/EnumInfo.h"

namespace voruda {

// How a camera follows its target; every style but NO_DEAD_ZONE keeps the target inside a
// deadzone of the view.
enum class VorCameraFollowStyle { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };

const runtime::EnumInfo& enumInfoOf(VorCameraFollowStyle);

}  // namespace voruda
