#pragma once

#include "runtime/EnumInfo.h"

namespace platform::net {

// The answer of SharedObject::flush: written (FLUSHED, index 0), or waiting for the user's
// permission (PENDING), which this platform never asks for.
enum class SharedObjectFlushStatus {
    FLUSHED,
    PENDING,
};

// "platform.net.SharedObjectFlushStatus", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(SharedObjectFlushStatus);

}  // namespace platform::net
