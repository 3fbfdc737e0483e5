#include "voruda/addons/ToolkitClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUIMouse.h"

namespace voruda::addons {

void registerToolkitClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(ui::U::staticClassInfo());
    ClassRegistry::add(ui::VorUIMouse::staticClassInfo());
}

}  // namespace voruda::addons
