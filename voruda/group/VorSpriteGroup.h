#pragma once

#include "voruda/group/VorTypedSpriteGroup.h"

namespace voruda::group {

// The sprite group of plain sprites; one sprite-group class serves every sprite type.
using VorSpriteGroup = VorTypedSpriteGroup;

}  // namespace voruda::group
