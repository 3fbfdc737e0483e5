/*
 * Describes the four press states to the runtime's reflection, each as a static member whose
 * getter boxes the same constant the C++ code uses, so both sides compare equal integers.
 */
#include "voruda/input/VorInputState.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"

namespace voruda::input {

runtime::ClassInfo& VorInputState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.VorInputState", &runtime::Object::staticClassInfo());
        i.addStatic("JUST_RELEASED", [] { return runtime::Value(JUST_RELEASED); });
        i.addStatic("RELEASED", [] { return runtime::Value(RELEASED); });
        i.addStatic("PRESSED", [] { return runtime::Value(PRESSED); });
        i.addStatic("JUST_PRESSED", [] { return runtime::Value(JUST_PRESSED); });
        return i;
    }();
    return info;
}

}  // namespace voruda::input
