/*
 * Describes the signal interface by name, exposing the dispatch slot alone; there is no
 * constructor entry, as the class is abstract.
 */
#include "voruda/util/IVorSignal.h"

#include "runtime/ClassBuilder.h"

namespace voruda::util {

runtime::ClassInfo& IVorSignal::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.IVorSignal", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<IVorSignal>(i).field("dispatch", &IVorSignal::dispatch);
        return i;
    }();
    return info;
}

}  // namespace voruda::util
