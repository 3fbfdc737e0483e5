#include "voruda/addons/ToolkitClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/addons/ui/U.h"

namespace voruda::addons {

void registerToolkitClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(ui::U::staticClassInfo());
}

}  // namespace voruda::addons
