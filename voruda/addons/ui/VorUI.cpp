#include "voruda/addons/ui/VorUI.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/addons/ui/interfaces/IVorUIState.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using interfaces::IFireTongue;
using interfaces::IEventGetter;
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

void VorUI::construct(const Element& data, const runtime::Ref<IEventGetter>& owner, const runtime::Ref<VorUI>& superIndex,
                      const runtime::Ref<IFireTongue>& tongue, const std::string& /*liveFilePath*/,
                      const Variables* variables) {
    VorUIGroup::construct(0, 0);
    _ptr = owner;
    _ptr_tongue = tongue;
    if (superIndex) _superIndexUI = superIndex;
    if (variables) {
        _variable_index.emplace();
        for (const auto& [key, value] : *variables) _variable_index->set(key, value);
    }
    if (data) load(data);
}

void VorUI::load(const Element& data) {
    if (data)
        throw runtime::Error("VorUI.load: layout documents cannot be loaded yet (element <" + data->name() + ">)");
    _group_index.emplace();
    _asset_index.emplace();
    _tag_index.emplace();
    _definition_index.emplace();
    _mode_index.emplace();
    if (!_variable_index) _variable_index.emplace();
    _onFinishLoad();
}

void VorUI::setSuperIndex(const runtime::Ref<VorUI>& superIndex) { _superIndexUI = superIndex; }

namespace {
void appendVorUIKey(std::optional<std::vector<std::string>>& list, const std::string& key) {
    if (!list) return;
    for (const auto& listed : *list)
        if (listed == key) return;
    list->push_back(key);
}
}  // namespace

void VorUI::addToCleanup(const std::string& key) { appendVorUIKey(_assetsToCleanUp, key); }

void VorUI::addToScaledAssets(const std::string& key) { appendVorUIKey(_scaledAssets, key); }

void VorUI::cleanup() {
    if (_assetsToCleanUp && VorG::bitmap)
        for (const auto& key : *_assetsToCleanUp) VorG::bitmap->removeByKey(key);
    _assetsToCleanUp.reset();
    _scaledAssets.reset();
}

VorUI::Element VorUI::getDefinition(const std::string& key, bool recursive) {
    if (_definition_index)
        if (const Element* found = _definition_index->find(key); found && *found) return *found;
    if (recursive)
        if (auto parent = superIndex())
            if (auto found = parent->getDefinition(key, recursive)) return found;
    if (key.find("include:") == std::string::npos) return getDefinition("include:" + key, recursive);
    return nullptr;
}

runtime::Value VorUI::selfValue() { return runtime::Value(std::static_pointer_cast<runtime::Object>(shared_from_this())); }

void VorUI::getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                     const runtime::Ref<runtime::Array>& params) {
    auto ptr = owner();
    if (!ptr) return;
    const bool postLoad = name == "post_load";
    // A nested layout's owner is the layout that passes "post_load" down to it: it does not
    // send it back up, so the event reaches every layout and the screen once.
    auto* parentSending = postLoad ? dynamic_cast<VorUI*>(ptr.get()) : nullptr;
    if (!parentSending || !parentSending->_sendingPostLoadDown) ptr->getEvent(name, sender, data, params);
    if (!postLoad || !_asset_index) return;
    std::vector<runtime::Ref<VorUI>> nested;
    for (const auto& [key, widget] : *_asset_index)
        if (auto layout = std::dynamic_pointer_cast<VorUI>(widget)) nested.push_back(layout);
    const bool wasSending = _sendingPostLoadDown;
    _sendingPostLoadDown = true;
    try {
        for (const auto& layout : nested) layout->getEvent("post_load", sender, data, nullptr);
    } catch (...) {
        _sendingPostLoadDown = wasSending;
        throw;
    }
    _sendingPostLoadDown = wasSending;
}

void VorUI::callEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                      const runtime::Ref<runtime::Array>& params) {
    getEvent(name, sender, data, params);
}

runtime::Value VorUI::getRequest(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                                 const runtime::Ref<runtime::Array>& params) {
    auto ptr = owner();
    return ptr ? ptr->getRequest(name, sender, data, params) : runtime::Value();
}

void VorUI::_onFinishLoad() {
    if (auto ptr = owner()) ptr->getEvent("finish_load", selfValue(), runtime::Value(), nullptr);
}

bool VorUI::get_isRoot() const {
    auto ptr = owner();
    if (!ptr) return false;
    auto leaf = getLeafUIState();
    return leaf && static_cast<IEventGetter*>(leaf.get()) == ptr.get();
}

namespace {
void setVorUITongue(VorUIGroup& group, const runtime::Ref<IFireTongue>& tongue) {
    auto members = group.get_members();
    if (!members) return;
    for (const auto& member : *members) {
        if (auto* layout = dynamic_cast<VorUI*>(member.get()))
            layout->set_tongue(tongue);
        else if (auto* inner = dynamic_cast<VorUIGroup*>(member.get()))
            setVorUITongue(*inner, tongue);
    }
}
}  // namespace

runtime::Ref<IFireTongue> VorUI::set_tongue(const runtime::Ref<IFireTongue>& tongue) {
    _ptr_tongue = tongue;
    setVorUITongue(*this, tongue);
    return tongue;
}

void VorUI::update(double elapsed) {
    if (do_safe_input_delay) {
        _safe_input_delay_elapsed += VorG::elapsed;
        if (_safe_input_delay_elapsed > safe_input_delay_time)
            do_safe_input_delay = false;
        else
            return;
    }
    VorUIGroup::update(elapsed);
}

void VorUI::destroy() {
    if (_group_index) _group_index->clear();
    _group_index.reset();
    if (_asset_index) _asset_index->clear();
    _asset_index.reset();
    if (_tag_index)
        for (auto& [tag, names] : *_tag_index) names.clear();
    _tag_index.reset();
    _definition_index.reset();
    _variable_index.reset();
    _mode_index.reset();
    _ptr.reset();
    _superIndexUI.reset();
    _ptr_tongue = nullptr;
    if (cursorLists)
        for (auto& list : *cursorLists) list.clear();
    cursorLists.reset();
    _failure_checks.reset();
    _assetsToCleanUp.reset();
    _scaledAssets.reset();
    focus = nullptr;
    _data = nullptr;
    VorUIGroup::destroy();
}

runtime::ClassInfo& VorUI::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUI", &VorUIGroup::staticClassInfo());
        runtime::ClassBuilder<VorUI>(i)
            .staticMethod("getLeafUIState", &VorUI::getLeafUIState)
            .staticMethod("event", &VorUI::event)
            .staticMethod("request", &VorUI::request)
            .staticMethod("forceFocus", &VorUI::forceFocus)
            .staticMethod("__getTongue", &VorUI::__getTongue)
            .field("do_safe_input_delay", &VorUI::do_safe_input_delay)
            .field("safe_input_delay_time", &VorUI::safe_input_delay_time)
            .field("failed", &VorUI::failed)
            .field("failed_by", &VorUI::failed_by)
            .property("isRoot", &VorUI::get_isRoot)
            .field("liveFilePath", &VorUI::liveFilePath)
            .property("tongue", &VorUI::get_tongue, &VorUI::set_tongue, &VorUI::_ptr_tongue)
            .field("focus", &VorUI::focus)
            .field("_data", &VorUI::_data)
            .field("_postLoaded", &VorUI::_postLoaded)
            .field("_pointX", &VorUI::_pointX)
            .field("_pointY", &VorUI::_pointY)
            .field("_safe_input_delay_elapsed", &VorUI::_safe_input_delay_elapsed)
            .method("load", &VorUI::load)
            .method("setSuperIndex", &VorUI::setSuperIndex)
            .method("addToCleanup", &VorUI::addToCleanup)
            .method("addToScaledAssets", &VorUI::addToScaledAssets)
            .method("cleanup", &VorUI::cleanup)
            .method("getDefinition", &VorUI::getDefinition)
            .method("getEvent", &VorUI::getEvent)
            .method("callEvent", &VorUI::callEvent)
            .method("getRequest", &VorUI::getRequest)
            .method("_onFinishLoad", &VorUI::_onFinishLoad)
            .method("update", &VorUI::update)
            .method("destroy", &VorUI::destroy)
            .constructor<Element, runtime::Ref<IEventGetter>, runtime::Ref<VorUI>, runtime::Ref<IFireTongue>,
                         std::string>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
