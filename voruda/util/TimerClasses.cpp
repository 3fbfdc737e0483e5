/*
 * Enters the two timer descriptors, fetched by reference from their classes, in the runtime's
 * class registry.
 */
#include "voruda/util/TimerClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/util/VorTimer.h"
#include "voruda/util/VorTimerManager.h"

namespace voruda::util {

void registerTimerClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(VorTimer::staticClassInfo());
    ClassRegistry::add(VorTimerManager::staticClassInfo());
}

}  // namespace voruda::util
