#pragma once

#include "runtime/Ref.h"
#include "voruda/addons/ui/interfaces/IEventGetter.h"

namespace voruda::addons::ui {
class VorUICursor;
class VorUITooltipManager;
}  // namespace voruda::addons::ui

namespace voruda::addons::ui::interfaces {

class IFireTongue;
class IVorUIWidget;

// A screen of the toolkit: it receives the widgets' events and requests, can give a widget the
// layout's focus, and holds the tooltip manager, the focus cursor and the translation service.
// The implementing class also makes "tooltips" and "_tongue" reachable by name (the layout
// engine reads them that way).
class IVorUIState : public IEventGetter {
public:
    // True gives the layout's focus to the widget, false takes it away.
    virtual void forceFocus(bool on, const runtime::Ref<IVorUIWidget>& widget) = 0;
    virtual runtime::Ref<VorUITooltipManager> get_tooltips() const = 0;
    virtual runtime::Ref<VorUITooltipManager> set_tooltips(const runtime::Ref<VorUITooltipManager>& value) = 0;
    // Null when the state has no cursor.
    virtual runtime::Ref<VorUICursor> get_cursor() const = 0;
    virtual runtime::Ref<VorUICursor> set_cursor(const runtime::Ref<VorUICursor>& value) = 0;
    // Null when the state has no translation service.
    virtual runtime::Ref<IFireTongue> get__tongue() const = 0;
    virtual runtime::Ref<IFireTongue> set__tongue(const runtime::Ref<IFireTongue>& value) = 0;
};

}  // namespace voruda::addons::ui::interfaces
