/*
 * Registers the uniform with the runtime's class system, so it can be built by name from a
 * location and a value, and its fields reached by name.
 */
#include "voruda/effects/postprocess/Uniform.h"

#include "runtime/ClassBuilder.h"

namespace voruda::effects::postprocess {

runtime::ClassInfo& Uniform::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.effects.postprocess.Uniform", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<Uniform>(i)
            .constructor<int32_t, double>()
            .field("id", &Uniform::id)
            .field("value", &Uniform::value);
        return i;
    }();
    return info;
}

}  // namespace voruda::effects::postprocess
