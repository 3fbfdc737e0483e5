#include "game/GameClasses.h"

#include "game/DialogData.h"
#include "game/Scenario1En.h"
#include "game/ScenarioData.h"
#include "runtime/ClassRegistry.h"

namespace game {

void registerGameClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(DialogData::staticClassInfo());
    ClassRegistry::add(ScenarioData::staticClassInfo());
    ClassRegistry::add(Scenario1En::staticClassInfo());
}

}  // namespace game
