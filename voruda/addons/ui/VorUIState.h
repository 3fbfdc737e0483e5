#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/interfaces/IVorUIState.h"

namespace voruda::addons::ui {

class VorUICursor;
class VorUITooltip;
class VorUITooltipManager;

// The toolkit's screen: a transitionable state that owns a layout root (a member of its group),
// a tooltip manager and, with `_makeCursor`, a focus cursor. Its create makes the cursor, builds
// the manager, then the layout (from the layout file named by `_xml_id`, or empty), adds the
// cursor with the layout's widgets registered and on the first visible one, starts the manager,
// plays the entry transition and releases the layout's temporary bitmaps. With
// `hideCursorOnSubstate` the cursor is shown exactly when no sub-state (a transition too) is
// open, whichever way the sub-state came or went and however the layout was built meanwhile (a
// shown cursor is hidden, and the one hidden so shown again). Widget events and layout requests
// reach it through getEvent and getRequest, which do nothing here: a screen that wants them
// overrides them. "_tongue" and "tooltips" are reachable by name; the layout engine reads them
// that way.
class VorUIState : public transition::VorTransitionableState, public interfaces::IVorUIState {
    RUNTIME_CLASS(VorUIState)

public:
    using TextFallback = VorUI::TextFallback;
    using TextFallbackSlot = VorUI::TextFallbackSlot;

    // Every UI state and sub-state takes it as its tongue when created, when set.
    static runtime::Ref<interfaces::IFireTongue> static_tongue;
    static void reset();

    void construct(const runtime::Ref<transition::TransitionData>& transIn = nullptr,
                   const runtime::Ref<transition::TransitionData>& transOut = nullptr);

    void destroy() override;
    void update(double elapsed) override;
    void create() override;
    // With reload_ui_on_resize, re-measures the game area and rebuilds the layout at the next
    // update step; without it, nothing.
    void onResize(int32_t width, int32_t height) override;
    // With hideCursorOnSubstate, a visible cursor is hidden until closeSubState, unless another
    // sub-state was asked for in the same step.
    void openSubState(const runtime::Ref<VorSubState>& subState) override;
    void closeSubState() override;

    // Releases the layout's temporary bitmaps.
    void cleanup();
    void _cleanupUIVars();
    // Before the layout exists the pair waits in `_ui_vars` for the layout that create makes.
    void setUIVariable(const std::string& key, const std::string& value);
    virtual void resizeScreen(double width, double height);
    // Called by the tooltip manager each time it shows a tooltip.
    virtual void onShowTooltip(const runtime::Ref<VorUITooltip>& tooltip);
    void forceFocus(bool on, const runtime::Ref<interfaces::IVorUIWidget>& widget) override;
    virtual void onCursorEvent(const std::string& code, const runtime::Ref<interfaces::IVorUIWidget>& widget);
    // A new cursor reporting to onCursorEvent, which it holds weakly (the state owns it).
    virtual runtime::Ref<VorUICursor> createCursor();
    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const runtime::Ref<runtime::Array>& params) override;
    runtime::Value getRequest(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                              const runtime::Ref<runtime::Array>& params) override;
    // The tongue's text, else the fallback's, else the flag unchanged.
    std::string getText(const std::string& flag, const std::string& context = "ui", bool safe = true);
    // A new layout with the waiting variables, which are then dropped; neither added nor kept.
    virtual runtime::Ref<VorUI> createUI(const VorUI::Element& data = nullptr,
                                         const runtime::Ref<interfaces::IEventGetter>& owner = nullptr,
                                         const runtime::Ref<VorUI>& superIndex = nullptr,
                                         const runtime::Ref<interfaces::IFireTongue>& tongue = nullptr,
                                         const std::string& liveFilePath = "");
    void loadUIFromData(const VorUI::Element& data);
    // A new empty layout in place of the old one, loaded from the layout file when one is
    // found under "assets/xml/"; lookup errors go on to the caller. The cursor, when there is
    // one, then takes the new layout's widgets and stands on the first visible one.
    void reloadUI();

    // The layout file of an id: under "assets/xml/", then (when asked) as a path relative to
    // the working directory; null when none, with one warning line naming the layout (none for
    // an empty id). With textsCountAsMissing, an error thrown as a text by a lookup, or the XML
    // reader's error (whose warning names the path), counts as no file; anything else thrown
    // goes on.
    static VorUI::Element lookUpLayout(const std::string& id, bool tryWorkingDirectory, bool textsCountAsMissing);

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
    bool hideCursorOnSubstate = false;
    bool _cursorHidden = false;
    runtime::Ref<VorUITooltipManager> tooltips;
    std::string _xml_id;
    bool _makeCursor = false;
    std::optional<VorUI::Variables> _ui_vars;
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
    // Whether a sub-state is open once this step's requests are carried out: an open asked
    // for and not closed again, or the one open when none is asked for.
    bool subStateOpenAfterStep() const;
    // With hideCursorOnSubstate: hides a shown cursor while a sub-state is open, and shows the
    // one it hid once none is.
    void hideCursorWhile(bool subStateOpen);
};

}  // namespace voruda::addons::ui
