/*
 * Keeps a layout's named widgets: adds, removes and replaces them by key, tags them, changes their
 * drawing order and shows or hides them. A widget is held twice, by key in _asset_index and as a
 * sprite in a named group or in the layout itself, so each edit must change both and then call
 * indexEdited. Moves to the back can be held and sent later in one batch per member list.
 * Visibility goes through reflection, which lets widgets and groups share one path.
 */
#include <algorithm>
#include <unordered_map>

#include "runtime/Reflect.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"

namespace voruda::addons::ui {

using runtime::Value;

namespace {

runtime::Ref<VorSprite> vorUIRegistrySprite(const VorUI::WidgetRef& widget) {
    return std::dynamic_pointer_cast<VorSprite>(widget);
}

Value vorUIRegistryValue(const runtime::Ref<runtime::Object>& thing) { return Value(thing); }

// Visibility and activity are written by name, so each class's own setter runs.
void vorUIRegistryShow(const runtime::Ref<runtime::Object>& thing, bool visible, std::optional<bool> active) {
    if (!thing) return;
    runtime::Reflect::setProperty(vorUIRegistryValue(thing), "visible", Value(visible));
    if (active) runtime::Reflect::setProperty(vorUIRegistryValue(thing), "active", Value(*active));
}

// Puts the replacement in the thing's first slot of the group; false when the group does not
// hold it. Through the member group's own calls, so that what it keeps of its members (and the
// widget group's kept boxes) follows; nothing is shifted by the group's position.
bool vorUIRegistryReplace(VorUIGroup& group, const runtime::Ref<VorSprite>& thing,
                          const runtime::Ref<VorSprite>& replacement, bool splice) {
    const auto& members = group.group;
    if (!members || members->indexOf(thing) < 0) return false;
    // Splicing counts only when there is no replacement. Without it, replace receives the null and
    // the slot is not spliced out.
    if (!replacement && splice)
        members->remove(thing, true);
    else
        members->replace(thing, replacement);
    return true;
}

// One name: the widget (parents included), else the group of that name.
void showOneVorUIThing(VorUI& ui, const std::string& name, bool visibility, std::optional<bool> active) {
    if (auto thing = ui.getAsset(name))
        vorUIRegistryShow(std::dynamic_pointer_cast<runtime::Object>(thing), visibility, active);
    else if (auto group = ui.getGroup(name))
        vorUIRegistryShow(group, visibility, active);
}

}  // namespace

// A key already in use is refused with false before anything changes. A widget that is no sprite
// is indexed but joins no group, and an unknown group name puts the sprite in the layout itself.
bool VorUI::addAsset(const WidgetRef& asset, const std::string& key, const std::string& groupName, bool recursive) {
    if (!_asset_index || _asset_index->find(key)) return false;
    auto sprite = vorUIRegistrySprite(asset);
    if (sprite) {
        if (auto group = getGroup(groupName, recursive))
            group->add(sprite);
        else
            add(sprite);
    }
    _asset_index->set(key, asset);
    indexEdited(key, nullptr, asset);
    return true;
}

// Looks in this layout only, not in its parents. The local reference keeps the widget alive after
// the index lets go of it, which the tooltip and destroy steps rely on. Null comes back both for
// an unknown key and after destroying, so the result does not tell these apart.
VorUI::WidgetRef VorUI::removeAsset(const std::string& key, bool destroy) {
    auto thing = getAsset(key, false);
    if (!thing) return nullptr;
    tellCursorsGone(std::dynamic_pointer_cast<runtime::Object>(thing).get());
    replaceInGroup(vorUIRegistrySprite(thing), nullptr, true);
    _asset_index->remove(key);
    indexEdited(key, thing, nullptr);
    // Destroyed, its tooltips leave the screen now; given back, they are no longer the layout's.
    dropTooltipsOf(thing, destroy);
    if (destroy) {
        if (auto sprite = vorUIRegistrySprite(thing)) sprite->destroy();
        return nullptr;
    }
    return thing;
}

VorUI::WidgetRef VorUI::replaceAsset(const std::string& key, const WidgetRef& replacement, bool centerX, bool centerY,
                                     bool destroyOld) {
    auto old = getAsset(key, false);
    if (!old) return nullptr;
    auto oldObject = std::dynamic_pointer_cast<runtime::Object>(old);
    auto newObject = std::dynamic_pointer_cast<runtime::Object>(replacement);
    if (newObject) {
        // The old widget's place is read while it is still in its group. Centring shifts by half
        // the difference in size: an old widget at x 10 and 100 wide, replaced by one 40 wide,
        // puts the new one at 10 + 30 = 40.
        double x = xOf(oldObject);
        double y = yOf(oldObject);
        if (centerX) x += (widthOf(oldObject) - widthOf(newObject)) / 2;
        if (centerY) y += (heightOf(oldObject) - heightOf(newObject)) / 2;
        replacement->set_x(x);
        replacement->set_y(y);
    }
    replaceInGroup(vorUIRegistrySprite(old), vorUIRegistrySprite(replacement), false);
    tellCursorsGone(oldObject.get(), replacement);
    _asset_index->remove(key);
    _asset_index->set(key, replacement);
    indexEdited(key, old, replacement);
    dropTooltipsOf(old, destroyOld);
    if (destroyOld) {
        if (auto sprite = vorUIRegistrySprite(old)) sprite->destroy();
        return nullptr;
    }
    return old;
}

void VorUI::replaceInGroup(const runtime::Ref<VorSprite>& oldSprite, const runtime::Ref<VorSprite>& replacement,
                           bool splice) {
    if (!oldSprite) return;
    // Named groups are tried first and the search ends at the first that holds the sprite; the
    // layout's own members are the last resort.
    if (_group_index)
        for (const auto& [name, group] : *_group_index)
            if (group && vorUIRegistryReplace(*group, oldSprite, replacement, splice)) return;
    vorUIRegistryReplace(*this, oldSprite, replacement, splice);
}

void VorUI::_addTags(const std::vector<std::string>& tags, const std::string& name) {
    if (!_tag_index) return;
    for (const auto& tag : tags) {
        auto* names = _tag_index->find(tag);
        if (!names) {
            _tag_index->set(tag, {});
            // Looked up again because the first pointer was null; the new list exists only after
            // set. A name is added to a tag once, however often it is given.
            names = _tag_index->find(tag);
        }
        if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
    }
}

// Direction 1 moves the sprite to the front and -1 to the back of whichever list holds it; other
// values are ignored.
void VorUI::_sendTo(const WidgetRef& thing, int32_t direction) {
    auto sprite = vorUIRegistrySprite(thing);
    if (!sprite || (direction != 1 && direction != -1)) return;
    runtime::Ref<VorUIGroup> group = getAssetGroup("", thing);
    VorUIGroup& holder = group ? *group : *this;
    const auto members = holder.group;
    if (!members || members->indexOf(sprite) < 0) return;
    // Held moves keep a reference to the list, so it stays alive until sendHeldToBack runs.
    if (_holdingMoves && direction == -1) {
        _heldMoves.push_back({members, sprite});
        return;
    }
    // A move to the end does not commute with the held ones (an add in between appends).
    sendHeldToBack();
    members->moveMembers({voruda::group::VorTypedGroup::Move{sprite, direction}});
}

void VorUI::sendHeldToBack() {
    if (_heldMoves.empty()) return;
    // Taken out before any list is touched, so that a move held in the meantime goes into an empty
    // vector and not into the one being read.
    auto held = std::move(_heldMoves);
    _heldMoves.clear();
    // By list, each in the order the moves came.
    using List = voruda::group::VorTypedGroup;
    // The map has no fixed order, so this vector records the lists as they first appear. For moves
    // A/x, B/y, A/z, list A gets x and z in one call, then B gets y.
    std::vector<List*> lists;
    std::unordered_map<List*, std::vector<List::Move>> moves;
    for (const auto& move : held) {
        auto& forList = moves[move.list.get()];
        if (forList.empty()) lists.push_back(move.list.get());
        forList.push_back({move.member, -1});
    }
    for (auto* list : lists) list->moveMembers(moves[list]);
}

void VorUI::sendToFront(const std::string& name, bool recursive) {
    if (auto thing = getAsset(name, recursive)) _sendTo(thing, 1);
}

void VorUI::sendToBack(const std::string& name, bool recursive) {
    if (auto thing = getAsset(name, recursive)) _sendTo(thing, -1);
}

void VorUI::showThing(const std::string& id, bool visibility, std::optional<bool> active) {
    if (id.find(',') != std::string::npos) {
        std::size_t start = 0;
        // Parts are used exactly as cut: "a, b" looks up "a" and " b" with its space. A "*" inside
        // a list is an ordinary name.
        while (true) {
            auto comma = id.find(',', start);
            auto part = id.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            showOneVorUIThing(*this, part, visibility, active);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return;
    }
    if (id == "*") {
        for (const auto& key : getAssetKeys())
            if (key != "*") showThing(key, visibility, active);
        return;
    }
    showOneVorUIThing(*this, id, visibility, active);
}

// When active is left out it follows show, whereas showThing leaves activity untouched.
void VorUI::showAsset(const std::string& key, bool show, std::optional<bool> active) {
    if (auto thing = getAsset(key, false))
        vorUIRegistryShow(std::dynamic_pointer_cast<runtime::Object>(thing), show, active.value_or(show));
}

void VorUI::showGroup(const std::string& key, bool show, std::optional<bool> active) {
    if (auto group = getGroup(key, false)) vorUIRegistryShow(group, show, active.value_or(show));
}

// A widget wins over a group of the same name. Returns the new visibility, and also false when
// neither exists.
bool VorUI::toggleShow(const std::string& key) {
    runtime::Ref<runtime::Object> thing = std::dynamic_pointer_cast<runtime::Object>(getAsset(key, false));
    if (!thing) thing = getGroup(key, false);
    if (!thing) return false;
    bool visible = !runtime::Reflect::getProperty(vorUIRegistryValue(thing), "visible").asBool();
    runtime::Reflect::setProperty(vorUIRegistryValue(thing), "visible", Value(visible));
    return visible;
}

}  // namespace voruda::addons::ui
