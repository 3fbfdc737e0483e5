#include "voruda/addons/ToolkitClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/ButtonLabelStyle.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/Rounding.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIMouse.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/VorUITypedButton.h"

namespace voruda::addons {

void registerToolkitClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(ui::U::staticClassInfo());
    ClassRegistry::add(ui::VorUIMouse::staticClassInfo());
    ClassRegistry::add(ui::FontDef::staticClassInfo());
    ClassRegistry::add(ui::BorderDef::staticClassInfo());
    ClassRegistry::add(ui::ButtonLabelStyle::staticClassInfo());
    ClassRegistry::add(ui::Anchor::staticClassInfo());
    ClassRegistry::add(ui::AnchorPoint::staticClassInfo());
    ClassRegistry::add(ui::VorUIGroup::staticClassInfo());
    ClassRegistry::add(ui::VorUI::staticClassInfo());
    ClassRegistry::add(ui::VorUIAssets::staticClassInfo());
    ClassRegistry::add(ui::VorUISprite::staticClassInfo());
    ClassRegistry::add(ui::VorUI9SliceSprite::staticClassInfo());
    ClassRegistry::add(ui::VorUIText::staticClassInfo());
    ClassRegistry::add(ui::VorUITypedButton<VorSprite>::staticClassInfo());
    ClassRegistry::add(ui::VorUIButton::staticClassInfo());
    ClassRegistry::addEnum(ui::enumInfoOf(ui::Rounding{}));
}

}  // namespace voruda::addons
