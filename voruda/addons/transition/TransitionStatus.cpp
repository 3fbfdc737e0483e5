/*
 * Turns a status into an animation name and registers the five status numbers under their names,
 * so code that looks them up at run time sees the same values as C++ code.
 */
#include "voruda/addons/transition/TransitionStatus.h"

#include "runtime/Object.h"

namespace voruda::addons::transition {

std::string TransitionStatus::animationName(int32_t status) {
    switch (status) {
        case IN:
            return "in";
        case OUT:
            return "out";
        case FULL:
            return "full";
        // Takes EMPTY, NONE and numbers that are no status, so the result is one of four names.
        default:
            return "empty";
    }
}

runtime::ClassInfo& TransitionStatus::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.TransitionStatus", &runtime::Object::staticClassInfo());
        i.addStatic("IN", [] { return runtime::Value(IN); });
        i.addStatic("OUT", [] { return runtime::Value(OUT); });
        i.addStatic("EMPTY", [] { return runtime::Value(EMPTY); });
        i.addStatic("FULL", [] { return runtime::Value(FULL); });
        i.addStatic("NONE", [] { return runtime::Value(NONE); });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
