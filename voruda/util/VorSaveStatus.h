#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::util {

// The outcome of writing the save slot: written, left pending by the platform, or failed. Values print as their constructor's name.
enum class VorSaveStatus { SUCCESS, PENDING, ERROR };

const runtime::EnumInfo& enumInfoOf(VorSaveStatus);

}  // namespace voruda::util
