/*
 * Enters the toolkit's classes and enums in runtime::ClassRegistry, one explicit line per type.
 * Classes go in through add, with the descriptor their staticClassInfo returns; enums go in
 * through addEnum, with the one enumInfoOf gives for their type. The work is a single straight run
 * without branches, so a type is covered by this function only if it has a line here and its
 * header is included above. The user interface types come first, then the grid overlay, then the
 * transitions and their embedded bitmaps.
 */
#include "voruda/addons/ToolkitClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/addons/display/VorGridOverlay.h"
#include "voruda/addons/transition/GraphicDiagonalGradient.h"
#include "voruda/addons/transition/GraphicTransTileCircle.h"
#include "voruda/addons/transition/GraphicTransTileDiamond.h"
#include "voruda/addons/transition/GraphicTransTileSquare.h"
#include "voruda/addons/transition/Transition.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/transition/TransitionEffect.h"
#include "voruda/addons/transition/TransitionFade.h"
#include "voruda/addons/transition/TransitionStatus.h"
#include "voruda/addons/transition/TransitionTiles.h"
#include "voruda/addons/transition/VorTransitionSprite.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/BarStyle.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/CursorWidgetList.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/GamepadAutoConnectPreference.h"
#include "voruda/addons/ui/ButtonLabelStyle.h"
#include "voruda/addons/ui/CheckStyle.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/LineAxis.h"
#include "voruda/addons/ui/Rounding.h"
#include "voruda/addons/ui/SortMethod.h"
#include "voruda/addons/ui/StickInput.h"
#include "voruda/addons/ui/VorBaseMultiInput.h"
#include "voruda/addons/ui/VorMultiGamepad.h"
#include "voruda/addons/ui/VorMultiGamepadAnalogStick.h"
#include "voruda/addons/ui/VorMultiKey.h"
#include "voruda/addons/ui/XY.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorInputText.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUISubState.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIMouse.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIDropDownMenuDropDirection.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUILine.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUITileTest.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/VorUITypedButton.h"
#include "voruda/addons/ui/StrNameLabel.h"
#include "voruda/addons/ui/TooltipStyle.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"

namespace voruda::addons {

// Naming each class here, rather than letting classes register themselves from static objects,
// ties the registration to one call at a known moment and makes the linker keep their code even
// when they come from a static library.
void registerToolkitClasses() {
    using runtime::ClassRegistry;
    // Asking for a descriptor is also what builds it where it is a function-local static, as in
    // VorGridOverlay and the transition bitmaps: the first call runs the initialiser, and later
    // calls return the same object, which lives until the program ends.
    ClassRegistry::add(ui::U::staticClassInfo());
    ClassRegistry::add(ui::VorUIMouse::staticClassInfo());
    ClassRegistry::add(ui::FontDef::staticClassInfo());
    ClassRegistry::add(ui::BorderDef::staticClassInfo());
    ClassRegistry::add(ui::ButtonLabelStyle::staticClassInfo());
    ClassRegistry::add(ui::Anchor::staticClassInfo());
    ClassRegistry::add(ui::AnchorPoint::staticClassInfo());
    ClassRegistry::add(ui::VorUIGroup::staticClassInfo());
    ClassRegistry::add(ui::VorUI::staticClassInfo());
    ClassRegistry::add(ui::VorUIState::staticClassInfo());
    ClassRegistry::add(ui::VorUISubState::staticClassInfo());
    ClassRegistry::add(ui::VorUIAssets::staticClassInfo());
    ClassRegistry::add(ui::VorUISprite::staticClassInfo());
    ClassRegistry::add(ui::VorUI9SliceSprite::staticClassInfo());
    ClassRegistry::add(ui::VorUIText::staticClassInfo());
    ClassRegistry::add(ui::VorInputText::staticClassInfo());
    ClassRegistry::add(ui::VorUIInputText::staticClassInfo());
    ClassRegistry::add(ui::VorUINumericStepper::staticClassInfo());
    // Each instantiation of the template is a separate C++ class, so this line covers the
    // VorSprite version alone; a button over another type would need a line of its own.
    ClassRegistry::add(ui::VorUITypedButton<VorSprite>::staticClassInfo());
    ClassRegistry::add(ui::VorUIButton::staticClassInfo());
    ClassRegistry::add(ui::VorUISpriteButton::staticClassInfo());
    ClassRegistry::add(ui::VorUICheckBox::staticClassInfo());
    ClassRegistry::add(ui::VorUILine::staticClassInfo());
    ClassRegistry::add(ui::VorUIRegion::staticClassInfo());
    ClassRegistry::add(ui::VorUITileTest::staticClassInfo());
    ClassRegistry::add(ui::StrNameLabel::staticClassInfo());
    ClassRegistry::add(ui::TooltipStyle::staticClassInfo());
    ClassRegistry::add(ui::VorUITooltip::staticClassInfo());
    ClassRegistry::add(ui::VorUITooltipEntry::staticClassInfo());
    ClassRegistry::add(ui::VorUITooltipManager::staticClassInfo());
    ClassRegistry::add(ui::VorUIList::staticClassInfo());
    ClassRegistry::add(ui::CheckStyle::staticClassInfo());
    ClassRegistry::add(ui::VorUIRadioGroup::staticClassInfo());
    ClassRegistry::add(ui::VorUITabMenu::staticClassInfo());
    // The empty braces make a value-initialised enum that is passed for its type, which selects
    // the matching enumInfoOf. An enum has no staticClassInfo member to call, hence the different
    // route.
    ClassRegistry::addEnum(ui::enumInfoOf(ui::VorUIDropDownMenuDropDirection{}));
    ClassRegistry::add(ui::VorUIDropDownHeader::staticClassInfo());
    ClassRegistry::add(ui::VorUIDropDownMenu::staticClassInfo());
    ClassRegistry::add(ui::BarStyle::staticClassInfo());
    ClassRegistry::add(ui::VorUIBar::staticClassInfo());
    // These enums sit among the classes instead of in a block of their own; a new one needs
    // addEnum wherever it is placed.
    ClassRegistry::addEnum(ui::enumInfoOf(ui::Rounding{}));
    ClassRegistry::addEnum(ui::enumInfoOf(ui::LineAxis{}));
    ClassRegistry::add(ui::StickInput::staticClassInfo());
    ClassRegistry::add(ui::VorBaseMultiInput::staticClassInfo());
    ClassRegistry::add(ui::VorMultiKey::staticClassInfo());
    ClassRegistry::add(ui::VorMultiGamepad::staticClassInfo());
    ClassRegistry::add(ui::VorMultiGamepadAnalogStick::staticClassInfo());
    ClassRegistry::addEnum(ui::enumInfoOf(ui::XY{}));
    ClassRegistry::add(ui::CursorWidgetList::staticClassInfo());
    ClassRegistry::addEnum(ui::enumInfoOf(ui::SortMethod{}));
    ClassRegistry::addEnum(ui::enumInfoOf(ui::GamepadAutoConnectPreference{}));
    ClassRegistry::add(ui::VorUICursor::staticClassInfo());
    // The grid overlay has no C++ base class, yet its descriptor names runtime::Object as parent.
    // What the entry offers is three static methods, create, overlay and createGrid, each filling
    // in defaults for arguments the caller omits.
    ClassRegistry::add(display::VorGridOverlay::staticClassInfo());
    // Registered through add with a class descriptor, unlike the enums above, so it must keep a
    // staticClassInfo of its own.
    ClassRegistry::add(transition::TransitionStatus::staticClassInfo());
    ClassRegistry::add(transition::TransitionData::staticClassInfo());
    ClassRegistry::add(transition::VorTransitionableState::staticClassInfo());
    ClassRegistry::add(transition::Transition::staticClassInfo());
    ClassRegistry::add(transition::TransitionEffect::staticClassInfo());
    ClassRegistry::add(transition::TransitionFade::staticClassInfo());
    ClassRegistry::add(transition::TransitionTiles::staticClassInfo());
    ClassRegistry::add(transition::VorTransitionSprite::staticClassInfo());
    // The four bitmap descriptors from here on name system::VorEmbeddedBitmap as their parent.
    // Each initialiser fetches that parent descriptor itself, so the parent needs no earlier line
    // in this function and the four may stand in any order.
    ClassRegistry::add(transition::GraphicTransTileSquare::staticClassInfo());
    ClassRegistry::add(transition::GraphicTransTileDiamond::staticClassInfo());
    ClassRegistry::add(transition::GraphicTransTileCircle::staticClassInfo());
    ClassRegistry::add(transition::GraphicDiagonalGradient::staticClassInfo());
}

}  // namespace voruda::addons
