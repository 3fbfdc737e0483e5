/*
 * Builds StringMap's class description once, on first use, linked to that of Object.
 */
#include "runtime/StringMap.h"

namespace runtime {

ClassInfo& StringMap::staticClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i("StringMap", &Object::staticClassInfo());
        describe<StringMap>(i);
        return i;
    }();
    return info;
}

}  // namespace runtime
