/*
 * Registers a window class with the runtime as a child of Window, through the describe helper it
 * inherits.
 */
#include "voruda/system/debug/watch/Watch.h"

namespace voruda::system::debug::watch {

runtime::ClassInfo& Watch::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.watch.Watch", &Window::staticClassInfo());
        describe<Watch>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::watch
