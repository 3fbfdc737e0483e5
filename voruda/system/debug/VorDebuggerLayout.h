#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::system::debug {

// The layout names the debugger front end accepts; no placement rule belongs to any of them.
// Its values read as "VorDebuggerLayout.TOP" and are looked up by name or index.
enum class VorDebuggerLayout { STANDARD, MICRO, BIG, TOP, LEFT, RIGHT };

const runtime::EnumInfo& enumInfoOf(VorDebuggerLayout);

// Makes the six shared values (the start-up sequence's static initialisers).
void initDebuggerLayouts();

}  // namespace voruda::system::debug
