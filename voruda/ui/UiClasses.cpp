/*
 * Adds the class descriptions of the buttons, their event and the bar to the class registry, and
 * the bar's fill direction as an enumeration.
 */
#include "voruda/ui/UiClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/VorSprite.h"
#include "voruda/text/VorText.h"
#include "voruda/ui/VorBar.h"
#include "voruda/ui/VorBarFillDirection.h"
#include "voruda/ui/VorButton.h"
#include "voruda/ui/VorButtonEvent.h"
#include "voruda/ui/VorTypedButton.h"

namespace voruda::ui {

void registerUiClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(VorTypedButton<VorSprite>::staticClassInfo());
    ClassRegistry::add(VorTypedButton<text::VorText>::staticClassInfo());
    ClassRegistry::add(VorButtonEvent::staticClassInfo());
    ClassRegistry::add(VorButton::staticClassInfo());
    ClassRegistry::add(VorBar::staticClassInfo());
    // The value only selects the overload of enumInfoOf by its type; which direction it holds does
    // not matter.
    ClassRegistry::addEnum(enumInfoOf(VorBarFillDirection{}));
}

}  // namespace voruda::ui
