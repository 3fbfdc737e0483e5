#include "voruda/addons/ui/VorUIState.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/ThrownValue.h"
#include "runtime/Trace.h"
#include "runtime/XmlError.h"
#include "voruda/VorG.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using interfaces::IEventGetter;
using interfaces::IFireTongue;
using runtime::Ref;

Ref<IFireTongue> VorUIState::static_tongue;

void VorUIState::reset() { static_tongue = nullptr; }

void VorUIState::construct(const Ref<transition::TransitionData>& transIn,
                           const Ref<transition::TransitionData>& transOut) {
    transition::VorTransitionableState::construct(transIn, transOut);
}

Ref<IEventGetter> VorUIState::selfAsOwner() { return selfAs<VorUIState>(); }

VorUI::Element VorUIState::lookUpLayout(const std::string& id, bool tryWorkingDirectory, bool textsCountAsMissing) {
    const runtime::PosInfos where{"voruda/addons/ui/VorUIState.cpp", __LINE__, "VorUIState", "lookUpLayout", {}};
    // One warning line for a layout not found or not read, naming it.
    bool warned = false;
    std::string why;
    auto lookUp = [&](const std::string& dir) -> VorUI::Element {
        try {
            return U::xml(id, "xml", true, dir).access;
        } catch (const runtime::ThrownValue& thrown) {
            if (!textsCountAsMissing || !thrown.value().isString()) throw;
            if (why.empty()) why = thrown.value().asString();
            return nullptr;
        } catch (const runtime::XmlError& error) {
            // A reader's error too: the layout counts as missing, with a word about it.
            if (!textsCountAsMissing) throw;
            if (!warned)
                runtime::Trace::trace(runtime::Value("Warning: a layout that cannot be read counts as missing: " + error.text()),
                                      where);
            warned = true;
            return nullptr;
        }
    };
    if (auto found = lookUp("assets/xml/")) return found;
    if (tryWorkingDirectory)
        if (auto found = lookUp("")) return found;
    if (!warned && !id.empty()) {
        std::string places = "assets/xml/" + id + ".xml";
        if (tryWorkingDirectory) places += " or " + id + ".xml";
        runtime::Trace::trace(runtime::Value("Warning: the layout \"" + id + "\" was not found (" + places + ")" +
                                             (why.empty() ? std::string() : ": " + why) + "; the screen has no layout"),
                              where);
    }
    return nullptr;
}

void VorUIState::create() {
    if (static_tongue) _tongue = static_tongue;
    if (_makeCursor) cursor = createCursor();
    tooltips = runtime::make<VorUITooltipManager>(selfAs<VorState>(), nullptr);
    _ui = createUI(nullptr, selfAsOwner(), nullptr, _tongue, "");
    add(_ui);
    if (getTextFallback) _ui->getTextFallback = getTextFallback;
    if (!_xml_id.empty()) {
        // A missing file leaves the empty layout, with a warning naming it.
        if (auto found = lookUpLayout(_xml_id, true, true)) _ui->load(found);
    } else {
        _ui->load(nullptr);
    }
    addCursor();
    // The load's events may have let go of the manager.
    if (auto manager = tooltips) manager->init();
    transition::VorTransitionableState::create();
    if (_ui) _ui->cleanup();
}

void VorUIState::update(double elapsed) {
    transition::VorTransitionableState::update(elapsed);
    // A screen updated under its sub-state moves its cursor, which shows itself when it moves;
    // a sub-state gone without closeSubState leaves it hidden no longer.
    hideCursorWhile(subStateOpenAfterStep());
    if (tooltips) tooltips->update(elapsed);
    if (_reload && _reload_countdown > 0) {
        --_reload_countdown;
        if (_reload_countdown == 0) reloadUI();
    }
}

void VorUIState::cleanup() {
    if (_ui) _ui->cleanup();
}

void VorUIState::_cleanupUIVars() {
    if (!_ui_vars) return;
    _ui_vars->clear();
    _ui_vars.reset();
}

void VorUIState::setUIVariable(const std::string& key, const std::string& value) {
    if (_ui) {
        _ui->setVariable(key, value);
        return;
    }
    if (!_ui_vars) _ui_vars.emplace();
    _ui_vars->set(key, value);
}

void VorUIState::resizeScreen(double, double) {}

void VorUIState::onResize(int32_t width, int32_t height) {
    if (!reload_ui_on_resize) return;
    if (VorG::scaleMode) VorG::scaleMode->onMeasure(width, height);
    _reload_countdown = 1;
    _reload = true;
}

bool VorUIState::subStateOpenAfterStep() const {
    return _requestSubStateReset ? _requestedSubState != nullptr : subState != nullptr;
}

void VorUIState::hideCursorWhile(bool subStateOpen) {
    if (!cursor || !hideCursorOnSubstate) return;
    if (subStateOpen) {
        if (!cursor->visible) return;
        _cursorHidden = true;
        cursor->set_visible(false);
    } else if (_cursorHidden) {
        _cursorHidden = false;
        cursor->set_visible(true);
    }
}

void VorUIState::openSubState(const Ref<VorSubState>& subState) {
    hideCursorWhile(subState != nullptr);
    transition::VorTransitionableState::openSubState(subState);
}

void VorUIState::closeSubState() {
    // A sub-state asked for in the same step still opens: the cursor stays hidden for it.
    hideCursorWhile(_requestedSubState != nullptr);
    transition::VorTransitionableState::closeSubState();
}

void VorUIState::onShowTooltip(const Ref<VorUITooltip>&) {}

void VorUIState::destroy() {
    destroyed = true;
    if (auto ui = _ui) {
        ui->destroy();
        remove(ui, true);
        _ui = nullptr;
    }
    if (auto manager = tooltips) {
        manager->destroy();
        tooltips = nullptr;
    }
    transition::VorTransitionableState::destroy();
}

void VorUIState::forceFocus(bool on, const Ref<interfaces::IVorUIWidget>& widget) {
    if (_ui) _ui->set_focus(on ? widget : nullptr);
}

void VorUIState::onCursorEvent(const std::string&, const Ref<interfaces::IVorUIWidget>&) {}

Ref<VorUICursor> VorUIState::createCursor() {
    return runtime::make<VorUICursor>(
        runtime::methodOf(selfAs<VorUIState>(), &VorUIState::onCursorEvent, "onCursorEvent"));
}

void VorUIState::addCursor() {
    if (!cursor || !_ui) return;
    add(cursor);
    cursor->addWidgetsFromUI(_ui);
    cursor->findVisibleLocation(0, true, true);
    // Placed on its widget, the cursor shows: not while a sub-state is open (a pop-up over a
    // layout built again, one a handler of the load opened).
    if (subStateOpenAfterStep()) hideCursorWhile(true);
}

void VorUIState::getEvent(const std::string&, const runtime::Value&, const runtime::Value&,
                          const Ref<runtime::Array>&) {}

runtime::Value VorUIState::getRequest(const std::string&, const runtime::Value&, const runtime::Value&,
                                      const Ref<runtime::Array>&) {
    return runtime::Value();
}

std::string VorUIState::getText(const std::string& flag, const std::string& context, bool safe) {
    if (_tongue) return _tongue->get(flag, context, safe);
    if (getTextFallback) return getTextFallback.call(flag, context, safe);
    return flag;
}

Ref<VorUI> VorUIState::createUI(const VorUI::Element& data, const Ref<IEventGetter>& owner, const Ref<VorUI>& superIndex,
                                const Ref<IFireTongue>& tongue, const std::string& liveFilePath) {
    auto ui = runtime::make<VorUI>(data, owner, superIndex, tongue, liveFilePath, _ui_vars ? &*_ui_vars : nullptr);
    _cleanupUIVars();
    return ui;
}

void VorUIState::loadUIFromData(const VorUI::Element& data) {
    if (_ui) _ui->load(data);
}

void VorUIState::reloadUI() {
    if (auto old = _ui) {
        remove(old, true);
        old->destroy();
        _ui = nullptr;
    }
    _ui = createUI(nullptr, selfAsOwner(), nullptr, _tongue, "");
    add(_ui);
    // The new layout's texts fall back as the first one's did.
    if (getTextFallback) _ui->getTextFallback = getTextFallback;
    if (auto found = lookUpLayout(_xml_id, false, false)) _ui->load(found);
    // The old layout's widgets left the cursor with it; it takes the new one's, drawn above it.
    if (cursor) {
        remove(cursor, true);
        addCursor();
    }
    _reload = false;
    _reload_countdown = 0;
}

runtime::ClassInfo& VorUIState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIState", &transition::VorTransitionableState::staticClassInfo());
        runtime::ClassBuilder<VorUIState>(i)
            .staticField("static_tongue", &VorUIState::static_tongue)
            .field("destroyed", &VorUIState::destroyed)
            .field("hideCursorOnSubstate", &VorUIState::hideCursorOnSubstate)
            .property("tooltips", &VorUIState::get_tooltips, &VorUIState::set_tooltips, &VorUIState::tooltips)
            .field("_xml_id", &VorUIState::_xml_id)
            .field("_makeCursor", &VorUIState::_makeCursor)
            .property("cursor", &VorUIState::get_cursor, &VorUIState::set_cursor, &VorUIState::cursor)
            .field("_ui", &VorUIState::_ui)
            .property("_tongue", &VorUIState::get__tongue, &VorUIState::set__tongue, &VorUIState::_tongue)
            .field("reload_ui_on_resize", &VorUIState::reload_ui_on_resize)
            .field("_reload", &VorUIState::_reload)
            .field("_reload_countdown", &VorUIState::_reload_countdown)
            .method("onShowTooltip", &VorUIState::onShowTooltip)
            .method("cleanup", &VorUIState::cleanup)
            .method("setUIVariable", &VorUIState::setUIVariable)
            .method("reloadUI", &VorUIState::reloadUI)
            .method("getEvent", &VorUIState::getEvent)
            .method("getRequest", &VorUIState::getRequest)
            .method("forceFocus", &VorUIState::forceFocus)
            .method("createCursor", &VorUIState::createCursor)
            .constructor<Ref<transition::TransitionData>, Ref<transition::TransitionData>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
