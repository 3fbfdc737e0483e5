/*
 * Stores a code with its value and registers both, as fields and as constructor arguments, for
 * access by name.
 */
#include "voruda/system/replay/CodeValuePair.h"

#include "runtime/ClassBuilder.h"

namespace voruda::system::replay {

void CodeValuePair::construct(int32_t code_, int32_t value_) {
    code = code_;
    value = value_;
}

runtime::ClassInfo& CodeValuePair::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.replay.CodeValuePair",
                             &runtime::Object::staticClassInfo());
        // The constructor types follow the order of construct: code, then value. Both are int32_t,
        // so a swap would compile unnoticed.
        runtime::ClassBuilder<CodeValuePair>(i)
            .field("code", &CodeValuePair::code)
            .field("value", &CodeValuePair::value)
            .constructor<int32_t, int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::replay
