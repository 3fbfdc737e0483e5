#include "voruda/addons/ui/VorUIState.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ThrownValue.h"
#include "runtime/Trace.h"
#include "runtime/XmlError.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using interfaces::IFireTongue;
using runtime::Ref;

Ref<IFireTongue> VorUIState::static_tongue;

void VorUIState::reset() { static_tongue = nullptr; }

void VorUIState::construct(const Ref<transition::TransitionData>& transIn,
                           const Ref<transition::TransitionData>& transOut) {
    transition::VorTransitionableState::construct(transIn, transOut);
}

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

void VorUIState::loadUIFromData(const VorUI::Element& data) {
    if (_ui) _ui->load(data);
}

runtime::ClassInfo& VorUIState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIState", &transition::VorTransitionableState::staticClassInfo());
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
