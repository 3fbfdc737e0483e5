#pragma once

#include <cstdint>
#include <string>

#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorSubState.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/interfaces/IVorUIState.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui {

class VorUICursor;
class VorUITooltip;
class VorUITooltipManager;

// The toolkit's pop-up: a sub-state with a layout root, a tooltip manager and, with
// `_makeCursor`, a focus cursor, like VorUIState but without transitions. Unlike the state it lets every error of the
// layout lookup through, always hands its text fallback to the layout, shows the engine's mouse
// cursor, and takes reload_ui_on_resize from a UI state it is opened over. "_tongue" and
// "tooltips" are reachable by name.
class VorUISubState : public VorSubState, public interfaces::IVorUIState {
    RUNTIME_CLASS(VorUISubState)

public:
    using TextFallback = VorUI::TextFallback;
    using TextFallbackSlot = VorUI::TextFallbackSlot;

    void construct(util::VorColor bgColor = util::VorColor::TRANSPARENT);

    void destroy() override;
    void update(double elapsed) override;
    void create() override;
    // With reload_ui_on_resize, re-measures the game area and rebuilds the layout at the fifth
    // update step; without it, nothing.
    void onResize(int32_t width, int32_t height) override;

    // Every member of the layout, then the layout itself.
    void forceScrollFactor(double x, double y);
    void forceFocus(bool on, const runtime::Ref<interfaces::IVorUIWidget>& widget) override;
    virtual void onCursorEvent(const std::string& code, const runtime::Ref<interfaces::IVorUIWidget>& widget);
    // A new cursor reporting to onCursorEvent, which it holds weakly (the sub-state owns it).
    virtual runtime::Ref<VorUICursor> createCursor();
    // Called by the tooltip manager each time it shows a tooltip.
    virtual void onShowTooltip(const runtime::Ref<VorUITooltip>& tooltip);
    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const runtime::Ref<runtime::Array>& params) override;
    runtime::Value getRequest(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                              const runtime::Ref<runtime::Array>& params) override;
    // The tongue's text, else the fallback's, else the flag unchanged.
    std::string getText(const std::string& flag, const std::string& context = "ui", bool safe = true);
    // Releases the layout's temporary bitmaps.
    void cleanup();
    // A new layout without variables; neither added nor kept.
    virtual runtime::Ref<VorUI> createUI(const VorUI::Element& data = nullptr,
                                         const runtime::Ref<interfaces::IEventGetter>& owner = nullptr,
                                         const runtime::Ref<VorUI>& superIndex = nullptr,
                                         const runtime::Ref<interfaces::IFireTongue>& tongue = nullptr,
                                         const std::string& liveFilePath = "");
    // A new layout in place of the old one, loaded with what the lookup under "assets/xml/"
    // gives (nothing found: an empty load); lookup errors go on to the caller. The cursor, when
    // there is one, then takes the new layout's widgets and stands on the first visible one.
    void reloadUI();

    runtime::Ref<VorUITooltipManager> get_tooltips() const override { return tooltips; }
    runtime::Ref<VorUITooltipManager> set_tooltips(const runtime::Ref<VorUITooltipManager>& value) override {
        return tooltips = value;
    }
    runtime::Ref<VorUICursor> get_cursor() const override { return cursor; }
    runtime::Ref<VorUICursor> set_cursor(const runtime::Ref<VorUICursor>& value) override { return cursor = value; }
    runtime::Ref<interfaces::IFireTongue> get__tongue() const override { return _tongue; }
    runtime::Ref<interfaces::IFireTongue> set__tongue(const runtime::Ref<interfaces::IFireTongue>& value) override {
        return _tongue = value;
    }

    bool destroyed = false;
    runtime::Ref<VorUICursor> cursor;
    bool _makeCursor = false;
    runtime::Ref<VorUITooltipManager> tooltips;
    std::string _xml_id;
    runtime::Ref<VorUI> _ui;
    runtime::Ref<interfaces::IFireTongue> _tongue;
    bool reload_ui_on_resize = false;
    bool _reload = false;
    int32_t _reload_countdown = 0;
    TextFallbackSlot getTextFallback;

private:
    runtime::Ref<interfaces::IEventGetter> selfAsOwner();
    // The cursor added, with the layout's widgets and on the first visible one.
    void addCursor();
};

}  // namespace voruda::addons::ui
