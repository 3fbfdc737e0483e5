#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/IVorInputHolder.h"
#include "voruda/VorSubState.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/interfaces/IVorUIState.h"

namespace voruda::addons::ui {

class VorUICursor;
class VorUITooltip;
class VorUITooltipManager;

// The one body of the toolkit's screen (VorUIState, on a transitionable state) and pop-up
// (VorUISubState, on a sub-state): an engine state of kind `Base` that owns a layout root (a
// member of its group), a tooltip manager and, with `_makeCursor`, a focus cursor. Its create
// makes the cursor, builds the manager, then the layout (from the layout file named by
// `_xml_id`, or empty), adds the cursor with the layout's widgets registered and on the first
// visible one, starts the manager, runs the base's create (a screen's entry transition) and
// releases the layout's temporary bitmaps. Widget events and layout requests reach it through
// getEvent and getRequest, which do nothing here: a screen that wants them overrides them.
// `Self` is the class built on it. Where the two differ, each difference is written beside what
// the other does, in the body's source; a screen's own cursor hiding and layout variables are
// its own members. Covered by a sub-state, it shows no tooltip (endInput hides the one that
// shows; a covered update counts no hover).
template <class Self, class Base>
class VorUILayoutHost : public Base, public interfaces::IVorUIState, public IVorInputHolder {
public:
    using TextFallback = VorUI::TextFallback;
    using TextFallbackSlot = VorUI::TextFallbackSlot;

    void destroy() override;
    void update(double elapsed) override;
    void create() override;
    // With reload_ui_on_resize, re-measures the game area and rebuilds the layout a few update
    // steps later (a screen at the next one, a pop-up at the fifth); without it, nothing.
    void onResize(int32_t width, int32_t height) override;
    // A sub-state opened over it: the tooltip that shows hides.
    void endInput() override;

    // Releases the layout's temporary bitmaps.
    void cleanup();
    // Called by the tooltip manager each time it shows a tooltip.
    virtual void onShowTooltip(const runtime::Ref<VorUITooltip>& tooltip);
    void forceFocus(bool on, const runtime::Ref<interfaces::IVorUIWidget>& widget) override;
    virtual void onCursorEvent(const std::string& code, const runtime::Ref<interfaces::IVorUIWidget>& widget);
    // A new cursor reporting to onCursorEvent, which it holds weakly (the screen owns it).
    virtual runtime::Ref<VorUICursor> createCursor();
    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const runtime::Ref<runtime::Array>& params) override;
    runtime::Value getRequest(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                              const runtime::Ref<runtime::Array>& params) override;
    // The tongue's text, else the fallback's, else the flag unchanged.
    std::string getText(const std::string& flag, const std::string& context = "ui", bool safe = true);
    // A new layout, neither added nor kept; a screen's takes the waiting variables, which are
    // then dropped, a pop-up's none.
    virtual runtime::Ref<VorUI> createUI(const VorUI::Element& data = nullptr,
                                         const runtime::Ref<interfaces::IEventGetter>& owner = nullptr,
                                         const runtime::Ref<VorUI>& superIndex = nullptr,
                                         const runtime::Ref<interfaces::IFireTongue>& tongue = nullptr,
                                         const std::string& liveFilePath = "");
    // A new empty layout in place of the old one, loaded from the layout file when one is found
    // under "assets/xml/" (a pop-up's is given an empty load when none is). A file there that
    // cannot be read keeps the old layout, and one whose load meets a file not well-formed
    // leaves an empty one, each with one warning naming the file. The cursor, when there is
    // one, then takes the new layout's widgets and stands on the first visible one.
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

protected:
    // Registers the members above by name ("_tongue" and "tooltips" among them: the layout
    // engine reads them that way) in the descriptor of the class built on the body.
    static void registerMembers(runtime::ClassInfo& info);

private:
    static constexpr bool isPopUp = std::is_base_of_v<VorSubState, Base>;

    Self& self() { return static_cast<Self&>(*this); }
    runtime::Ref<interfaces::IEventGetter> selfAsOwner();
    // The layout just made takes the text fallback: a screen's when it has one, a pop-up's always.
    void passTextFallback();
    // A new empty layout made, added and kept, with the text fallback.
    void newLayout();
    // The layout loaded with the element; a file not well-formed that the load reads leaves a
    // new empty layout in its place, with a warning naming it.
    void loadLayout(const VorUI::Element& found);
    // The cursor added, with the layout's widgets and on the first visible one.
    void addCursor();
    void destroyTooltips();
};

}  // namespace voruda::addons::ui
