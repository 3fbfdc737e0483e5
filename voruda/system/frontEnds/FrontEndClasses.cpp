/*
 * Hands the class descriptors of the input, plugin, sound and debugging front ends to the
 * runtime's class registry, so that these classes can be found by name.
 */
#include "voruda/system/frontEnds/FrontEndClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/system/frontEnds/BitmapLogFrontEnd.h"
#include "voruda/system/frontEnds/ConsoleFrontEnd.h"
#include "voruda/system/frontEnds/DebuggerFrontEnd.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/frontEnds/LogFrontEnd.h"
#include "voruda/system/frontEnds/PluginFrontEnd.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/system/frontEnds/VCRFrontEnd.h"
#include "voruda/system/frontEnds/WatchFrontEnd.h"

namespace voruda::system::frontEnds {

// InputFrontEnd, like the others that keep their descriptor in a function-local static, builds it
// on the first call and passes the same object again on a later one. A new front end needs its own
// line here.
void registerFrontEndClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(InputFrontEnd::staticClassInfo());
    ClassRegistry::add(PluginFrontEnd::staticClassInfo());
    ClassRegistry::add(LogFrontEnd::staticClassInfo());
    ClassRegistry::add(WatchFrontEnd::staticClassInfo());
    ClassRegistry::add(ConsoleFrontEnd::staticClassInfo());
    ClassRegistry::add(DebuggerFrontEnd::staticClassInfo());
    ClassRegistry::add(BitmapLogFrontEnd::staticClassInfo());
    ClassRegistry::add(SoundFrontEnd::staticClassInfo());
    ClassRegistry::add(VCRFrontEnd::staticClassInfo());
}

}  // namespace voruda::system::frontEnds
