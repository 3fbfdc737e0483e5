/*
 * Builds the IntMap class description on the first call and shares it afterwards.
 */
#include "runtime/IntMap.h"

namespace runtime {

ClassInfo& IntMap::staticClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i("IntMap", &Object::staticClassInfo());
        describe<IntMap>(i);
        return i;
    }();
    return info;
}

}  // namespace runtime
