/*
 * Gives the class a bare descriptor: a name and a parent, with no fields, methods or constructor.
 */
#include "voruda/util/Macro.h"

#include "runtime/ClassInfo.h"

namespace voruda::util {

runtime::ClassInfo& Macro::staticClassInfo() {
    static runtime::ClassInfo info("voruda.util._VorSignal.Macro", &runtime::Object::staticClassInfo());
    return info;
}

}  // namespace voruda::util
