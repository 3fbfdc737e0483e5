#include "voruda/addons/ui/VorUILayoutHost.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"
#include "runtime/XmlError.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUISubState.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using interfaces::IEventGetter;
using interfaces::IFireTongue;
using runtime::Ref;

template <class Self, class Base>
Ref<IEventGetter> VorUILayoutHost<Self, Base>::selfAsOwner() {
    return this->template selfAs<Self>();
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::create() {
    if (VorUIState::static_tongue) _tongue = VorUIState::static_tongue;
    if (_makeCursor) cursor = createCursor();
    if constexpr (isPopUp)
        tooltips = runtime::make<VorUITooltipManager>(nullptr, this->template selfAs<VorSubState>());
    else
        tooltips = runtime::make<VorUITooltipManager>(this->template selfAs<VorState>(), nullptr);
    newLayout();
    if (!_xml_id.empty()) {
        // A file missing or not read leaves the empty layout, with a warning naming it.
        if (auto found = VorUIState::lookUpLayout(_xml_id, true)) loadLayout(found);
    } else {
        _ui->load(nullptr);
    }
    addCursor();
    if constexpr (isPopUp)
        if (VorG::mouse) VorG::mouse->set_visible(true);
    // The load's events may have let go of the manager.
    if (auto manager = tooltips) manager->init();
    Base::create();
    if (_ui) _ui->cleanup();
    if constexpr (isPopUp)
        if (auto parent = std::dynamic_pointer_cast<VorUIState>(this->_parentState.lock()))
            reload_ui_on_resize = parent->reload_ui_on_resize;
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::update(double elapsed) {
    Base::update(elapsed);
    // A screen updated under its sub-state moves its cursor, which shows itself when it moves;
    // a sub-state gone without closeSubState leaves it hidden no longer.
    if constexpr (!isPopUp) self().hideCursorWhile(self().subStateOpenAfterStep());
    if (auto manager = tooltips) {
        if (VorState::inputCovered())
            manager->endHover();
        else
            manager->update(elapsed);
    }
    if (_reload && _reload_countdown > 0) {
        --_reload_countdown;
        if (_reload_countdown == 0) reloadUI();
    }
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::onResize(int32_t width, int32_t height) {
    if (!reload_ui_on_resize) return;
    if (VorG::scaleMode) VorG::scaleMode->onMeasure(width, height);
    _reload_countdown = isPopUp ? 5 : 1;
    _reload = true;
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::endInput() {
    if (auto manager = tooltips) manager->endHover();
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::destroyTooltips() {
    if (auto manager = tooltips) {
        manager->destroy();
        tooltips = nullptr;
    }
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::destroy() {
    destroyed = true;
    // A pop-up lets go of its tooltip manager before its layout, a screen after.
    if constexpr (isPopUp) destroyTooltips();
    if (auto ui = _ui) {
        ui->destroy();
        this->remove(ui, true);
        _ui = nullptr;
    }
    if constexpr (!isPopUp) destroyTooltips();
    Base::destroy();
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::cleanup() {
    if (_ui) _ui->cleanup();
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::onShowTooltip(const Ref<VorUITooltip>&) {}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::forceFocus(bool on, const Ref<interfaces::IVorUIWidget>& widget) {
    if (_ui) _ui->set_focus(on ? widget : nullptr);
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::onCursorEvent(const std::string&, const Ref<interfaces::IVorUIWidget>&) {}

template <class Self, class Base>
Ref<VorUICursor> VorUILayoutHost<Self, Base>::createCursor() {
    return runtime::make<VorUICursor>(runtime::methodOf(this->template selfAs<VorUILayoutHost>(),
                                                        &VorUILayoutHost::onCursorEvent, "onCursorEvent"));
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::addCursor() {
    if (!cursor || !_ui) return;
    this->add(cursor);
    cursor->addWidgetsFromUI(_ui);
    cursor->findVisibleLocation(0, true, true);
    // Placed on its widget, the cursor shows: a screen's not while a sub-state is open (a pop-up
    // over a layout built again, one a handler of the load opened).
    if constexpr (!isPopUp)
        if (self().subStateOpenAfterStep()) self().hideCursorWhile(true);
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::getEvent(const std::string&, const runtime::Value&, const runtime::Value&,
                                           const Ref<runtime::Array>&) {}

template <class Self, class Base>
runtime::Value VorUILayoutHost<Self, Base>::getRequest(const std::string&, const runtime::Value&,
                                                       const runtime::Value&, const Ref<runtime::Array>&) {
    return runtime::Value();
}

template <class Self, class Base>
std::string VorUILayoutHost<Self, Base>::getText(const std::string& flag, const std::string& context, bool safe) {
    if (_tongue) return _tongue->get(flag, context, safe);
    if (getTextFallback) return getTextFallback.call(flag, context, safe);
    return flag;
}

template <class Self, class Base>
Ref<VorUI> VorUILayoutHost<Self, Base>::createUI(const VorUI::Element& data, const Ref<IEventGetter>& owner,
                                                 const Ref<VorUI>& superIndex, const Ref<IFireTongue>& tongue,
                                                 const std::string& liveFilePath) {
    const VorUI::Variables* variables = nullptr;
    if constexpr (!isPopUp)
        if (self()._ui_vars) variables = &*self()._ui_vars;
    auto ui = runtime::make<VorUI>(data, owner, superIndex, tongue, liveFilePath, variables);
    if constexpr (!isPopUp) self()._cleanupUIVars();
    return ui;
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::passTextFallback() {
    if (isPopUp || getTextFallback) _ui->getTextFallback = getTextFallback;
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::reloadUI() {
    // A file there but not read (not well-formed, refused by a bound) keeps the layout there
    // is, with the lookup's warning.
    bool broken = false;
    auto found = VorUIState::lookUpLayout(_xml_id, false, &broken);
    _reload = false;
    _reload_countdown = 0;
    if (broken) return;
    if (auto old = _ui) {
        this->remove(old, true);
        old->destroy();
        _ui = nullptr;
    }
    newLayout();
    // Nothing found: a screen's new layout stays unloaded, a pop-up's has an empty load.
    if (found || isPopUp) loadLayout(found);
    // The old layout's widgets left the cursor with it; it takes the new one's, drawn above it.
    if (cursor) {
        this->remove(cursor, true);
        addCursor();
    }
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::newLayout() {
    _ui = createUI(nullptr, selfAsOwner(), nullptr, _tongue, "");
    this->add(_ui);
    // Every layout's texts fall back as the first one's did.
    passTextFallback();
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::loadLayout(const VorUI::Element& found) {
    try {
        _ui->load(found);
    } catch (const runtime::XmlError& error) {
        // A file the load reads (an inject, an include) that is not well-formed: the screen goes
        // on with an empty layout.
        runtime::Trace::trace(runtime::Value("Warning: the layout \"" + _xml_id + "\" cannot be loaded, " +
                                             error.text() + "; the screen has no layout"),
                              {"voruda/addons/ui/VorUILayoutHost.cpp", __LINE__, "VorUILayoutHost", "loadLayout", {}});
        if (auto partial = _ui) {
            this->remove(partial, true);
            partial->destroy();
        }
        newLayout();
    }
}

template <class Self, class Base>
void VorUILayoutHost<Self, Base>::registerMembers(runtime::ClassInfo& info) {
    runtime::ClassBuilder<VorUILayoutHost>(info)
        .field("destroyed", &VorUILayoutHost::destroyed)
        .field("_makeCursor", &VorUILayoutHost::_makeCursor)
        .property("cursor", &VorUILayoutHost::get_cursor, &VorUILayoutHost::set_cursor, &VorUILayoutHost::cursor)
        .property("tooltips", &VorUILayoutHost::get_tooltips, &VorUILayoutHost::set_tooltips,
                  &VorUILayoutHost::tooltips)
        .field("_xml_id", &VorUILayoutHost::_xml_id)
        .field("_ui", &VorUILayoutHost::_ui)
        .property("_tongue", &VorUILayoutHost::get__tongue, &VorUILayoutHost::set__tongue, &VorUILayoutHost::_tongue)
        .field("reload_ui_on_resize", &VorUILayoutHost::reload_ui_on_resize)
        .field("_reload", &VorUILayoutHost::_reload)
        .field("_reload_countdown", &VorUILayoutHost::_reload_countdown)
        .method("onShowTooltip", &VorUILayoutHost::onShowTooltip)
        .method("cleanup", &VorUILayoutHost::cleanup)
        .method("reloadUI", &VorUILayoutHost::reloadUI)
        .method("getEvent", &VorUILayoutHost::getEvent)
        .method("getRequest", &VorUILayoutHost::getRequest)
        .method("forceFocus", &VorUILayoutHost::forceFocus)
        .method("createCursor", &VorUILayoutHost::createCursor);
}

template class VorUILayoutHost<VorUIState, transition::VorTransitionableState>;
template class VorUILayoutHost<VorUISubState, VorSubState>;

}  // namespace voruda::addons::ui
