/*
 * Hands the class descriptors of the game to the runtime's registry, which is how they can be
 * found by name.
 */
#include "game/GameClasses.h"

#include "game/DialogData.h"
#include "game/DialogPanel.h"
#include "game/DisclaimerState.h"
#include "game/EndingPopup.h"
#include "game/FileOpening.h"
#include "game/PlayState.h"
#include "game/Scenario1En.h"
#include "game/ScenarioData.h"
#include "game/TitleState.h"
#include "game/Tooltip.h"
#include "runtime/ClassRegistry.h"

namespace game {

void registerGameClasses() {
    using runtime::ClassRegistry;
    // staticClassInfo returns a reference to the class's descriptor, and for the pop-ups and
    // screens the first call builds it. A new class that must be found by name needs its own line
    // here.
    ClassRegistry::add(DialogData::staticClassInfo());
    ClassRegistry::add(ScenarioData::staticClassInfo());
    ClassRegistry::add(Scenario1En::staticClassInfo());
    ClassRegistry::add(DialogPanel::staticClassInfo());
    ClassRegistry::add(Tooltip::staticClassInfo());
    ClassRegistry::add(FileOpening::staticClassInfo());
    ClassRegistry::add(EndingPopup::staticClassInfo());
    ClassRegistry::add(PlayState::staticClassInfo());
    ClassRegistry::add(DisclaimerState::staticClassInfo());
    ClassRegistry::add(TitleState::staticClassInfo());
}

}  // namespace game
