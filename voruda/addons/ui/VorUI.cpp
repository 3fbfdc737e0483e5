#include "voruda/addons/ui/VorUI.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/addons/ui/interfaces/IVorUIState.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using interfaces::IFireTongue;
using interfaces::IVorUIState;

runtime::Ref<IVorUIState> VorUI::getLeafUIState() {
    if (!VorG::game) return nullptr;
    runtime::Ref<VorState> state = VorG::game->_state;
    if (!state) return nullptr;
    while (state->subState) state = state->subState;
    return std::dynamic_pointer_cast<IVorUIState>(state);
}

void VorUI::event(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const runtime::Ref<runtime::Array>& params) {
    if (auto leaf = getLeafUIState()) leaf->getEvent(name, sender, data, params);
}

runtime::Value VorUI::request(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                              const runtime::Ref<runtime::Array>& params) {
    auto leaf = getLeafUIState();
    return leaf ? leaf->getRequest(name, sender, data, params) : runtime::Value();
}

void VorUI::forceFocus(bool on, const runtime::Ref<interfaces::IVorUIWidget>& thing) {
    if (auto leaf = getLeafUIState()) leaf->forceFocus(on, thing);
}

runtime::Ref<IFireTongue> VorUI::__getTongue() {
    auto leaf = getLeafUIState();
    if (!leaf) return nullptr;
    runtime::Value state(std::dynamic_pointer_cast<runtime::Object>(leaf));
    if (!runtime::Reflect::hasField(state, "_tongue")) return nullptr;
    return runtime::Reflect::field(state, "_tongue").as<IFireTongue>();
}

runtime::ClassInfo& VorUI::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUI", &VorUIGroup::staticClassInfo());
        runtime::ClassBuilder<VorUI>(i)
            .staticMethod("getLeafUIState", &VorUI::getLeafUIState)
            .staticMethod("event", &VorUI::event)
            .staticMethod("request", &VorUI::request)
            .staticMethod("forceFocus", &VorUI::forceFocus)
            .staticMethod("__getTongue", &VorUI::__getTongue);
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
