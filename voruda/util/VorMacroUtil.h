#pragma once

#include "runtime/ClassInfo.h"

namespace voruda::util {

// Registered by name only; it has no members at run time.
class VorMacroUtil {
public:
    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::util
