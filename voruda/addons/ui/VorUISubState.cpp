#include "voruda/addons/ui/VorUISubState.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using interfaces::IEventGetter;
using interfaces::IFireTongue;
using runtime::Ref;

void VorUISubState::construct(util::VorColor bgColor) { VorSubState::construct(bgColor); }

Ref<IEventGetter> VorUISubState::selfAsOwner() { return selfAs<VorUISubState>(); }

void VorUISubState::create() {
    if (VorUIState::static_tongue) _tongue = VorUIState::static_tongue;
    if (_makeCursor) cursor = createCursor();
    tooltips = runtime::make<VorUITooltipManager>(nullptr, selfAs<VorSubState>());
    _ui = createUI(nullptr, selfAsOwner(), nullptr, _tongue, "");
    add(_ui);
    _ui->getTextFallback = getTextFallback;
    if (!_xml_id.empty()) {
        if (auto found = VorUIState::lookUpLayout(_xml_id, true, false)) _ui->load(found);
    } else {
        _ui->load(nullptr);
    }
    addCursor();
    if (VorG::mouse) VorG::mouse->set_visible(true);
    // The load's events may have let go of the manager.
    if (auto manager = tooltips) manager->init();
    VorSubState::create();
    if (_ui) _ui->cleanup();
    if (auto parent = std::dynamic_pointer_cast<VorUIState>(_parentState.lock()))
        reload_ui_on_resize = parent->reload_ui_on_resize;
}

void VorUISubState::update(double elapsed) {
    VorSubState::update(elapsed);
    if (tooltips) tooltips->update(elapsed);
    if (_reload && _reload_countdown > 0) {
        --_reload_countdown;
        if (_reload_countdown == 0) reloadUI();
    }
}

void VorUISubState::onResize(int32_t width, int32_t height) {
    if (!reload_ui_on_resize) return;
    if (VorG::scaleMode) VorG::scaleMode->onMeasure(width, height);
    _reload_countdown = 5;
    _reload = true;
}

void VorUISubState::destroy() {
    destroyed = true;
    if (auto manager = tooltips) {
        manager->destroy();
        tooltips = nullptr;
    }
    if (auto ui = _ui) {
        ui->destroy();
        remove(ui, true);
        _ui = nullptr;
    }
    VorSubState::destroy();
}

void VorUISubState::forceScrollFactor(double x, double y) {
    if (!_ui) return;
    _ui->setScrollFactor(x, y);
    if (_ui->scrollFactor) _ui->scrollFactor->set(x, y);
}

void VorUISubState::forceFocus(bool on, const Ref<interfaces::IVorUIWidget>& widget) {
    if (_ui) _ui->set_focus(on ? widget : nullptr);
}

void VorUISubState::onCursorEvent(const std::string&, const Ref<interfaces::IVorUIWidget>&) {}

Ref<VorUICursor> VorUISubState::createCursor() {
    return runtime::make<VorUICursor>(
        runtime::methodOf(selfAs<VorUISubState>(), &VorUISubState::onCursorEvent, "onCursorEvent"));
}

void VorUISubState::addCursor() {
    if (!cursor || !_ui) return;
    add(cursor);
    cursor->addWidgetsFromUI(_ui);
    cursor->findVisibleLocation(0, true, true);
}

void VorUISubState::onShowTooltip(const Ref<VorUITooltip>&) {}

void VorUISubState::getEvent(const std::string&, const runtime::Value&, const runtime::Value&,
                             const Ref<runtime::Array>&) {}

runtime::Value VorUISubState::getRequest(const std::string&, const runtime::Value&, const runtime::Value&,
                                         const Ref<runtime::Array>&) {
    return runtime::Value();
}

std::string VorUISubState::getText(const std::string& flag, const std::string& context, bool safe) {
    if (_tongue) return _tongue->get(flag, context, safe);
    if (getTextFallback) return getTextFallback.call(flag, context, safe);
    return flag;
}

void VorUISubState::cleanup() {
    if (_ui) _ui->cleanup();
}

Ref<VorUI> VorUISubState::createUI(const VorUI::Element& data, const Ref<IEventGetter>& owner,
                                   const Ref<VorUI>& superIndex, const Ref<IFireTongue>& tongue,
                                   const std::string& liveFilePath) {
    return runtime::make<VorUI>(data, owner, superIndex, tongue, liveFilePath);
}

void VorUISubState::reloadUI() {
    if (auto old = _ui) {
        remove(old, true);
        old->destroy();
        _ui = nullptr;
    }
    _ui = createUI(nullptr, selfAsOwner(), nullptr, _tongue, "");
    add(_ui);
    // The new layout's texts fall back as the first one's did.
    _ui->getTextFallback = getTextFallback;
    _ui->load(VorUIState::lookUpLayout(_xml_id, false, false));
    // The old layout's widgets left the cursor with it; it takes the new one's, drawn above it.
    if (cursor) {
        remove(cursor, true);
        addCursor();
    }
    _reload = false;
    _reload_countdown = 0;
}

runtime::ClassInfo& VorUISubState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUISubState", &VorSubState::staticClassInfo());
        runtime::ClassBuilder<VorUISubState>(i)
            .field("destroyed", &VorUISubState::destroyed)
            .field("_makeCursor", &VorUISubState::_makeCursor)
            .property("cursor", &VorUISubState::get_cursor, &VorUISubState::set_cursor, &VorUISubState::cursor)
            .property("tooltips", &VorUISubState::get_tooltips, &VorUISubState::set_tooltips,
                      &VorUISubState::tooltips)
            .field("_xml_id", &VorUISubState::_xml_id)
            .field("_ui", &VorUISubState::_ui)
            .property("_tongue", &VorUISubState::get__tongue, &VorUISubState::set__tongue, &VorUISubState::_tongue)
            .field("reload_ui_on_resize", &VorUISubState::reload_ui_on_resize)
            .field("_reload", &VorUISubState::_reload)
            .field("_reload_countdown", &VorUISubState::_reload_countdown)
            .method("forceScrollFactor", &VorUISubState::forceScrollFactor)
            .method("onShowTooltip", &VorUISubState::onShowTooltip)
            .method("cleanup", &VorUISubState::cleanup)
            .method("reloadUI", &VorUISubState::reloadUI)
            .method("getEvent", &VorUISubState::getEvent)
            .method("getRequest", &VorUISubState::getRequest)
            .method("forceFocus", &VorUISubState::forceFocus)
            .method("createCursor", &VorUISubState::createCursor)
            .constructor<int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
