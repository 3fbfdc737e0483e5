#pragma once

#include "voruda/system/debug/Window.h"

namespace voruda::system::debug::watch {

// The debugger's watch window: a debugger window with nothing of its own.
class Watch : public Window {
    RUNTIME_CLASS(Watch)
};

}  // namespace voruda::system::debug::watch
