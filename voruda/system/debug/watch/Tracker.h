#pragma once

#include "voruda/system/debug/watch/Watch.h"

namespace voruda::system::debug::watch {

// The debugger's tracker window: a watch window with nothing of its own.
class Tracker : public Watch {
    RUNTIME_CLASS(Tracker)
};

}  // namespace voruda::system::debug::watch
