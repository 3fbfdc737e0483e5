#include "voruda/VorG.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"

namespace voruda {

runtime::Ref<math::VorRandom> VorG::random;

void VorG::reset() { random = runtime::make<math::VorRandom>(); }

runtime::ClassInfo& VorG::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.VorG", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i).staticField("random", &VorG::random);
        return i;
    }();
    return info;
}

}  // namespace voruda
