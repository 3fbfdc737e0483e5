/*
 * Gives a screen its layout lookup, its early interface variables and its cursor handling around
 * sub-states. A lookup tries the asset folder and then, if allowed, the working directory, and
 * reports problems as warnings instead of letting a runtime exception out. Variables set before
 * the interface exists wait in _ui_vars, and later ones go straight to the interface. Opening and
 * closing sub-states share the _cursorHidden flag, so the cursor is shown again only if this state
 * hid it.
 */
#include "voruda/addons/ui/VorUIState.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/Exception.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using interfaces::IFireTongue;
using runtime::Ref;

// Being static, this reference is shared by all states and outlives each of them until reset drops
// it.
Ref<IFireTongue> VorUIState::static_tongue;

void VorUIState::reset() { static_tongue = nullptr; }

void VorUIState::construct(const Ref<transition::TransitionData>& transIn,
                           const Ref<transition::TransitionData>& transOut) {
    transition::VorTransitionableState::construct(transIn, transOut);
}

// Answers the layout or null. Through broken, when given, the caller can tell a layout that exists
// but could not be used (true) from one that is simply absent (false).
VorUI::Element VorUIState::lookUpLayout(const std::string& id, bool tryWorkingDirectory, bool* broken) {
    const runtime::PosInfos where{"voruda/addons/ui/VorUIState.cpp", __LINE__, "VorUIState", "lookUpLayout", {}};
    // A file found but not read: the first reading's error (which names its file), and whether
    // a bound refused one (its reader named it).
    std::string problem;
    bool refused = false;
    auto lookUp = [&](const std::string& dir) -> VorUI::Element {
        // A read error becomes null here so that the second place can still be tried.
        try {
            U::XmlResult result = U::xml(id, "xml", true, dir);
            refused = refused || result.refused;
            return result.access;
        } catch (const runtime::Exception& error) {
            // Only the first error is kept, so a failure in the second place does not hide the one
            // in the preferred place.
            if (problem.empty()) {
                problem = error.text();
                // The reader's error begins with the path; a library's own text may not.
                const std::string path = dir + id + ".xml";
                if (problem.find(path) == std::string::npos) problem = path + ": " + problem;
            }
            return nullptr;
        }
    };
    VorUI::Element found = lookUp("assets/xml/");
    if (!found && tryWorkingDirectory) found = lookUp("");
    // An unreadable first file is reported even when the second place supplies a layout, because
    // the one in use is then not the preferred one.
    if (!problem.empty())
        runtime::Trace::trace(runtime::Value("Warning: the layout \"" + id + "\" cannot be read, " + problem +
                                             (found ? "; the one found after it is used" : "; it counts as missing")),
                              where);
    if (broken) *broken = !found && (refused || !problem.empty());
    // The "not found" warning is left for a plain absence. Refused and unreadable files are
    // already reported, and an empty id names no layout to miss.
    if (found || refused || !problem.empty() || id.empty()) return found;
    std::string places = "assets/xml/" + id + ".xml";
    if (tryWorkingDirectory) places += " or " + id + ".xml";
    runtime::Trace::trace(runtime::Value("Warning: the layout \"" + id + "\" was not found (" + places + "); the screen has no layout"), where);
    return nullptr;
}

void VorUIState::_cleanupUIVars() {
    if (!_ui_vars) return;
    _ui_vars->clear();
    _ui_vars.reset();
}

// A value set before the interface exists is stored under its key, and the store is created on
// first use.
void VorUIState::setUIVariable(const std::string& key, const std::string& value) {
    if (_ui) {
        _ui->setVariable(key, value);
        return;
    }
    if (!_ui_vars) _ui_vars.emplace();
    _ui_vars->set(key, value);
}

void VorUIState::resizeScreen(double, double) {}

// A pending request outranks the present sub-state: if one is being replaced by nothing, the
// answer is false although subState is still set.
bool VorUIState::subStateOpenAfterStep() const {
    return _requestSubStateReset ? _requestedSubState != nullptr : subState != nullptr;
}

void VorUIState::hideCursorWhile(bool subStateOpen) {
    if (!cursor || !hideCursorOnSubstate) return;
    if (subStateOpen) {
        // A cursor that is already invisible is left unmarked, so closing the sub-state will not
        // reveal a cursor that was hidden for another reason.
        if (!cursor->visible) return;
        _cursorHidden = true;
        cursor->set_visible(false);
    } else if (_cursorHidden) {
        _cursorHidden = false;
        cursor->set_visible(true);
    }
}

void VorUIState::openSubState(const Ref<VorSubState>& subState) {
    // The argument may be null, which counts as no sub-state and brings back a cursor hidden
    // earlier.
    hideCursorWhile(subState != nullptr);
    transition::VorTransitionableState::openSubState(subState);
}

void VorUIState::closeSubState() {
    // A sub-state asked for in the same step still opens: the cursor stays hidden for it.
    hideCursorWhile(_requestedSubState != nullptr);
    transition::VorTransitionableState::closeSubState();
}

void VorUIState::loadUIFromData(const VorUI::Element& data) {
    // Without an interface object the data is ignored.
    if (_ui) _ui->load(data);
}

runtime::ClassInfo& VorUIState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIState", &transition::VorTransitionableState::staticClassInfo());
        // The shared members are registered on the description before this class adds its own.
        registerMembers(i);
        runtime::ClassBuilder<VorUIState>(i)
            .staticField("static_tongue", &VorUIState::static_tongue)
            .field("hideCursorOnSubstate", &VorUIState::hideCursorOnSubstate)
            .method("setUIVariable", &VorUIState::setUIVariable)
            .constructor<Ref<transition::TransitionData>, Ref<transition::TransitionData>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
