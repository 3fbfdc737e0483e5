/*
 * Registers a window class with the runtime as a child of Watch, using the describe helper it
 * inherits.
 */
#include "voruda/system/debug/watch/Tracker.h"

namespace voruda::system::debug::watch {

runtime::ClassInfo& Tracker::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.watch.Tracker", &Watch::staticClassInfo());
        describe<Tracker>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::watch
