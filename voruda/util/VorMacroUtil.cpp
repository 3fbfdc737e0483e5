/*
 * Builds the class record on the first call and returns that same object afterwards.
 */
#include "voruda/util/VorMacroUtil.h"

#include "runtime/Object.h"

namespace voruda::util {

runtime::ClassInfo& VorMacroUtil::staticClassInfo() {
    static runtime::ClassInfo info("voruda.util.VorMacroUtil", &runtime::Object::staticClassInfo());
    return info;
}

}  // namespace voruda::util
