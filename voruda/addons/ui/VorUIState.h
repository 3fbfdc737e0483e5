#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Ref.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUILayoutHost.h"

namespace voruda::addons::ui {

// The toolkit's screen: a transitionable state with a layout root, a tooltip manager and, with
// `_makeCursor`, a focus cursor (VorUILayoutHost, the body it shares with the pop-up), whose
// create plays the entry transition (unless the layout's load asked for a sub-state, which then
// opens in its place). A layout file it cannot read counts as missing. With
// `hideCursorOnSubstate` the cursor is shown exactly when no sub-state (a transition too) is
// open, whichever way the sub-state came or went and however the layout was built meanwhile (a
// shown cursor is hidden, and the one hidden so shown again). Layout variables set before the
// layout exists wait for the layout that create makes.
class VorUIState : public VorUILayoutHost<VorUIState, transition::VorTransitionableState> {
    RUNTIME_CLASS(VorUIState)

public:
    // Every UI state and sub-state takes it as its tongue when created, when set.
    static runtime::Ref<interfaces::IFireTongue> static_tongue;
    static void reset();

    void construct(const runtime::Ref<transition::TransitionData>& transIn = nullptr,
                   const runtime::Ref<transition::TransitionData>& transOut = nullptr);

    // With hideCursorOnSubstate, a visible cursor is hidden until closeSubState, unless another
    // sub-state was asked for in the same step.
    void openSubState(const runtime::Ref<VorSubState>& subState) override;
    void closeSubState() override;

    void _cleanupUIVars();
    // Before the layout exists the pair waits in `_ui_vars` for the layout that create makes.
    void setUIVariable(const std::string& key, const std::string& value);
    virtual void resizeScreen(double width, double height);
    void loadUIFromData(const VorUI::Element& data);

    // The layout file of an id: under "assets/xml/", then (when asked) as a path relative to
    // the working directory; null when none. A file that is missing, not well-formed, refused by
    // a bound, or whose reading threw, counts as none, with one warning naming it (a bound's
    // comes from the reader, the others from here; none for an empty id). `broken`, when given,
    // tells whether nothing was read though a file was there.
    static VorUI::Element lookUpLayout(const std::string& id, bool tryWorkingDirectory, bool* broken = nullptr);

    bool hideCursorOnSubstate = false;
    bool _cursorHidden = false;
    std::optional<VorUI::Variables> _ui_vars;

private:
    friend class VorUILayoutHost<VorUIState, transition::VorTransitionableState>;

    // Whether a sub-state is open once this step's requests are carried out: an open asked
    // for and not closed again, or the one open when none is asked for.
    bool subStateOpenAfterStep() const;
    // With hideCursorOnSubstate: hides a shown cursor while a sub-state is open, and shows the
    // one it hid once none is.
    void hideCursorWhile(bool subStateOpen);
};

extern template class VorUILayoutHost<VorUIState, transition::VorTransitionableState>;

}  // namespace voruda::addons::ui
