/*
 * Turns text flags into display strings for a layout, and keeps its other clickable widgets from
 * updating their buttons while a drop-down menu has the focus. set_focus drives the second job: it
 * releases the old widget, then suppresses the members for the new one, nested groups included.
 * The focused menu is also told which layout draws its open list, and draw brings that list out
 * last.
 */
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/addons/ui/interfaces/IVorUIClickable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"

namespace voruda::addons::ui {

std::string VorUI::getText(const std::string& flag, const std::string& context, bool safe, const std::string& code) {
    // The tongue wins over the fallback, and both results pass through the case code; with
    // neither, the bare flag comes back unchanged.
    if (_ptr_tongue) return formatFromCode(_ptr_tongue->get(flag, context, safe), code);
    if (getTextFallback) return formatFromCode(getTextFallback.call(flag, context, safe), code);
    return flag;
}

std::string VorUI::formatFromCode(const std::string& text, const std::string& code) { return U::strCase(text, code); }

VorUI::WidgetRef VorUI::set_focus(const WidgetRef& widget) {
    // The old focus is released first: onFocusLost lifts suppression across the layout, so running
    // it second would undo what onFocus has just set.
    if (focus) onFocusLost(focus);
    focus = widget;
    if (widget) onFocus(widget);
    return widget;
}

bool VorUI::isDropDownMenu(const WidgetRef& widget) {
    return std::dynamic_pointer_cast<VorUIDropDownMenu>(widget) != nullptr;
}

namespace {
// Every member of the group, in order, through setWidgetSuppression.
void suppressVorUITextsMembers(VorUI& ui, VorUIGroup& group, const VorUI::WidgetRef& exempt, bool suppressed) {
    auto list = group.get_members();
    if (!list) return;
    // A copy is walked, so a change to the group's list during the calls cannot upset the loop.
    const auto members = *list;
    for (const auto& member : members)
        ui.setWidgetSuppression(std::dynamic_pointer_cast<interfaces::IVorUIWidget>(member), exempt, suppressed);
}
}  // namespace

void VorUI::onFocus(const WidgetRef& widget) {
    if (!isDropDownMenu(widget)) return;
    suppressVorUITextsMembers(*this, *this, widget, true);
    // Its open list is drawn after this layout's widgets.
    std::dynamic_pointer_cast<VorUIDropDownMenu>(widget)->_listLayer = selfAs<VorUI>();
}

void VorUI::onFocusLost(const WidgetRef& widget) {
    if (!isDropDownMenu(widget)) return;
    suppressVorUITextsMembers(*this, *this, nullptr, false);
    auto menu = std::dynamic_pointer_cast<VorUIDropDownMenu>(widget);
    // Another layout may have claimed the list since, so only a link to this one is cut.
    if (menu->_listLayer.lock().get() == this) menu->_listLayer.reset();
}

void VorUI::draw() {
    VorUIGroup::draw();
    // The focused drop-down drew itself without its open list: the list comes over everything.
    if (auto menu = std::dynamic_pointer_cast<VorUIDropDownMenu>(focus);
        menu && menu->_listWaiting && menu->_listLayer.lock().get() == this)
        menu->drawList();
}

void VorUI::setWidgetSuppression(const WidgetRef& asset, const WidgetRef& exempt, bool suppressed) {
    if (!asset) return;
    if (auto clickable = std::dynamic_pointer_cast<interfaces::IVorUIClickable>(asset)) {
        // On release exempt is null, so the menu that was spared gets its flag cleared like the
        // rest.
        if (isDropDownMenu(asset) && asset == exempt) return;
        clickable->set_skipButtonUpdate(suppressed);
        return;
    }
    if (auto group = std::dynamic_pointer_cast<VorUIGroup>(asset))
        suppressVorUITextsMembers(*this, *group, exempt, suppressed);
}

}  // namespace voruda::addons::ui
