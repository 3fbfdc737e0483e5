#pragma once

#include "voruda/group/VorTypedGroup.h"

namespace voruda::group {

// The group of plain VorBasic members; one group class serves every member type.
using VorGroup = VorTypedGroup;

}  // namespace voruda::group
