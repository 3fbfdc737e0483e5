/*
 * Gives VorDebugger its runtime class record, built once on first use with the sprite's record as
 * base and a constructor without arguments.
 */
#include "voruda/system/debug/VorDebugger.h"

#include "runtime/ClassBuilder.h"

namespace voruda::system::debug {

runtime::ClassInfo& VorDebugger::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.VorDebugger", &platform::display::Sprite::staticClassInfo());
        runtime::ClassBuilder<VorDebugger>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
