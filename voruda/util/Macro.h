#pragma once

#include "runtime/Object.h"

namespace voruda::util {

// Exists only as a registered class name of the signal module; it does nothing at run time.
class Macro : public runtime::Object {
    RUNTIME_CLASS(Macro)
};

}  // namespace voruda::util
