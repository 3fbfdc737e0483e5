/*
 * Finds a layout's widgets, groups, definitions and modes by key, passes events between nested
 * layouts and the screen, and tears the layout down. Lookups try the layout's own index and then
 * its parents; widget lookups can also go down into nested layouts through the cache `_below`,
 * which counts only while its revision equals the shared `s_indexRevision`. Events go up through
 * the owner, and the static entry points send them to the innermost open state. construct() links
 * owner, tongue and parent before it loads, and destroy() cuts those links before the group goes.
 * The last part registers the methods for calls by name.
 */
#include "voruda/addons/ui/VorUI.h"

#include <algorithm>
#include <unordered_set>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/text/VorText.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/math/VorPoint.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/addons/ui/interfaces/IVorUIState.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/util/VorValueConv.h"
// What the element loaders build.
#include "platform/display/BitmapData.h"
#include "voruda/addons/ui/ButtonLabelStyle.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUILine.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/VorUITileTest.h"

namespace voruda::addons::ui {

using runtime::Value;
using interfaces::IFireTongue;
using interfaces::IEventGetter;
using interfaces::IVorUIState;

// Follows `subState` to the innermost state and only then asks whether that one is a UI state. If
// screen S has opened pop-up P, the answer is P; if P is not an IVorUIState the answer is null
// even when S is one. The static event() and forceFocus() then do nothing, and request() answers
// an empty value.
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

// The tongue is read by reflection from a field named "_tongue" on the leaf state, so that state's
// class has to expose a field of that name. No leaf state or no such field gives null.
runtime::Ref<IFireTongue> VorUI::__getTongue() {
    auto leaf = getLeafUIState();
    if (!leaf) return nullptr;
    runtime::Value state(std::dynamic_pointer_cast<runtime::Object>(leaf));
    if (!runtime::Reflect::hasField(state, "_tongue")) return nullptr;
    return runtime::Reflect::field(state, "_tongue").as<IFireTongue>();
}

// load() comes last so that it runs with the owner, tongue, parent and variables in place. The
// variables are copied, so later changes to the caller's map do not reach the layout; a null
// pointer leaves the variable index absent. Without data the layout stays unloaded. The live file
// path is not used here.
void VorUI::construct(const Element& data, const runtime::Ref<IEventGetter>& owner, const runtime::Ref<VorUI>& superIndex,
                      const runtime::Ref<IFireTongue>& tongue, const std::string& /*liveFilePath*/,
                      const Variables* variables) {
    VorUIGroup::construct(0, 0);
    _ptr = owner;
    _ptr_tongue = tongue;
    if (superIndex) {
        // The parent link is set before addNested() because nestedLayouts() accepts a child only
        // if the child names that parent. The link is weak, so a nested layout does not keep its
        // parent alive.
        _superIndexUI = superIndex;
        superIndex->addNested(selfAs<VorUI>());
    }
    if (variables) {
        _variable_index.emplace();
        for (const auto& [key, value] : *variables) _variable_index->set(key, value);
    }
    if (data) load(data);
}

// The old parent's list is left as it is: its entry for this layout stops counting once the link
// names another parent. indexChanged() is called here too because a null parent skips addNested(),
// and the old parent's cache could otherwise go on offering this layout's widgets.
void VorUI::setSuperIndex(const runtime::Ref<VorUI>& superIndex) {
    _superIndexUI = superIndex;
    if (superIndex) superIndex->addNested(selfAs<VorUI>());
    indexChanged();
}

// Null and the layout itself are ignored. A layout added twice is listed twice, which does no harm
// because nestedLayouts() takes each one once.
void VorUI::addNested(const runtime::Ref<VorUI>& nested) {
    if (!nested || nested.get() == this) return;
    if (_nested.size() >= _nestedPruneAt) {
        // Layouts made and dropped again and again keep no entries for ever.
        std::erase_if(_nested, [](const runtime::WeakRef<VorUI>& weak) { return weak.expired(); });
        // The next sweep waits until the list has doubled: 3 live entries set the limit to 8, 20
        // set it to 40. This keeps a parent with many live children from sweeping its list on each
        // addition.
        _nestedPruneAt = std::max<std::size_t>(8, 2 * _nested.size());
    }
    _nested.push_back(nested);
    indexChanged();
}

// Walks breadth first, so nearer layouts come before deeper ones and, within one parent, in the
// order they were added. findBelow() depends on this order to decide which of several widgets with
// the same key wins. `seen` starts with this layout, so nesting that leads back here ends.
std::vector<runtime::Ref<VorUI>> VorUI::nestedLayouts() {
    std::vector<runtime::Ref<VorUI>> order;
    std::unordered_set<const VorUI*> seen{this};
    // The parent test stands before the insertion into `seen`: an outdated entry under a former
    // parent must not mark the layout as visited, or it would be missed under its present one.
    auto visit = [&](const VorUI& from) {
        for (const auto& weak : from._nested) {
            auto nested = weak.lock();
            // Only a layout that still names this one as its parent is below it.
            if (nested && nested->_superIndexUI.lock().get() == &from && seen.insert(nested.get()).second)
                order.push_back(std::move(nested));
        }
    };
    visit(*this);
    // `order` is both the result and the queue, and visit() appends to it during the loop. An
    // index stays good when the vector grows, where an iterator would not; the reference passed to
    // visit() is to the layout, not to a vector element.
    for (std::size_t i = 0; i < order.size(); ++i) visit(*order[i]);
    return order;
}

// Makes the cache again when its revision is out of date, then answers from it. This layout's own
// widgets are not in it, since getAsset() has tried those before coming here.
VorUI::WidgetRef VorUI::findBelow(const std::string& key) {
    if (_belowRevision != s_indexRevision) {
        _below.clear();
        for (const auto& nested : nestedLayouts()) {
            if (!nested->_asset_index) continue;
            for (const auto& [name, widget] : *nested->_asset_index) {
                ++s_belowWork;
                // try_emplace() keeps the first widget met for a key, and the count goes up for
                // each holder. If two nested layouts both have "ok", the entry keeps the widget of
                // the nearer or earlier one with `holders` at 2. indexEdited() needs the count to
                // know whether it may edit the entry in place.
                if (widget) ++_below.try_emplace(name, Below{widget, 0}).first->second.holders;
            }
        }
        // Stored after the rebuild, so an exception on the way leaves the cache marked as out of
        // date.
        _belowRevision = s_indexRevision;
    }
    auto found = _below.find(key);
    // The cache holds its widgets weakly: a widget that has been freed gives null here rather than
    // being kept alive by the lookup.
    return found == _below.end() ? nullptr : found->second.widget.lock();
}

// Carries a change of one key in this layout's index into the caches of the layouts above, so that
// a single edit need not make them all again. A null `before` means the key was added, a null
// `after` that it was removed, and two widgets that one replaced the other.
void VorUI::indexEdited(const std::string& key, const WidgetRef& before, const WidgetRef& after) {
    // The layouts above, nearest first; a ring, a destroyed layout on the way or a nesting
    // deeper than layouts go leaves it to the next lookups to make everything again.
    std::vector<VorUI*> above;
    auto up = superIndex();
    // The whole chain is checked before a cache is touched, so giving up never leaves some of the
    // caches edited. With 64 layouts collected, one more parent is enough to give up.
    for (; up; up = up->superIndex()) {
        if (up.get() == this || up->_destroyedOnce || above.size() >= 64 ||
            std::find(above.begin(), above.end(), up.get()) != above.end()) {
            indexChanged();
            return;
        }
        above.push_back(up.get());
    }
    for (VorUI* layout : above) {
        if (layout->_belowRevision != s_indexRevision) continue;  // made again at its next lookup
        auto found = layout->_below.find(key);
        // True only when the cached entry is exactly the widget being replaced or removed and no
        // other nested layout has the key. Then the entry can change in place, and its count of 1
        // stays right after a replacement.
        const bool alone = found != layout->_below.end() && found->second.holders == 1 &&
                           before && found->second.widget.lock() == before;
        // Example with the key "ok": its first holder is simply added. Replacing that lone holder
        // swaps the widget, and removing it erases the entry. Adding a second "ok" takes the last
        // branch, because the nesting order, which is not known here, decides which of the two is
        // found.
        if (!before && after && found == layout->_below.end())
            layout->_below.emplace(key, Below{after, 1});  // the only holder
        else if (alone && after)
            found->second.widget = after;
        else if (alone)
            layout->_below.erase(found);
        else if (before || after)
            layout->_belowRevision = 0;  // another holder may come first: made again
    }
}

namespace {
void appendVorUIKey(std::optional<std::vector<std::string>>& list, const std::string& key) {
    // Keys are recorded only while the list exists; with an absent list the key is dropped
    // silently. cleanup() and destroy() both leave the lists absent.
    if (!list) return;
    for (const auto& listed : *list)
        if (listed == key) return;
    list->push_back(key);
}
}  // namespace

void VorUI::addToCleanup(const std::string& key) { appendVorUIKey(_assetsToCleanUp, key); }

void VorUI::addToScaledAssets(const std::string& key) { appendVorUIKey(_scaledAssets, key); }

// Removes the recorded bitmaps from the engine's cache, then forgets both lists, even when there
// is no bitmap front end. The scaled assets are only forgotten, not removed. destroy() drops the
// lists without removing a bitmap, so cleanup() has to run before it if the bitmaps are to go.
void VorUI::cleanup() {
    if (_assetsToCleanUp && VorG::bitmap)
        for (const auto& key : *_assetsToCleanUp) VorG::bitmap->removeByKey(key);
    _assetsToCleanUp.reset();
    _scaledAssets.reset();
}

// The order for a key K is: K here, then the parent's complete search for K, which includes the
// parent's own "include:K", and only then "include:K" here. A parent's included definition
// therefore wins over this layout's included one. An entry that holds null counts as missing.
VorUI::Element VorUI::getDefinition(const std::string& key, bool recursive) {
    if (_definition_index)
        if (const Element* found = _definition_index->find(key); found && *found) return *found;
    if (recursive)
        if (auto parent = superIndex())
            if (auto found = parent->getDefinition(key, recursive)) return found;
    // The test ends the recursion: the second call's key already contains "include:", so it is not
    // prefixed again.
    if (key.find("include:") == std::string::npos) return getDefinition("include:" + key, recursive);
    return nullptr;
}

// Nearest first: this layout, its parents upwards, then the layouts nested below. Without
// `recursive` only this layout's index counts. An entry that holds null is passed over and the
// search goes on.
VorUI::WidgetRef VorUI::getAsset(const std::string& key, bool recursive) {
    if (_asset_index)
        if (const WidgetRef* found = _asset_index->find(key); found && *found) return *found;
    if (!recursive) return nullptr;
    auto parent = superIndex();
    // Bounded, so parents set in a ring end too.
    for (int depth = 0; parent && depth < 256; ++depth, parent = parent->superIndex())
        if (parent->_asset_index)
            if (const WidgetRef* found = parent->_asset_index->find(key); found && *found) return *found;
    // The search goes down only outside an element pass, from a layout that has an index of its
    // own, and for a key that is not empty.
    if (_elementPass || !_asset_index || key.empty()) return nullptr;
    return findBelow(key);
}

bool VorUI::hasAsset(const std::string& key, bool recursive) { return getAsset(key, recursive) != nullptr; }

// Unlike getAsset(), this looks only here and in the parents: a group that belongs to a nested
// layout is not found from above.
runtime::Ref<VorUIGroup> VorUI::getGroup(const std::string& key, bool recursive) {
    if (_group_index)
        if (const auto* found = _group_index->find(key); found && *found) return *found;
    if (recursive)
        if (auto parent = superIndex()) return parent->getGroup(key, recursive);
    return nullptr;
}

VorUI::Element VorUI::getMode(const std::string& key, bool recursive) {
    if (_mode_index)
        if (const Element* found = _mode_index->find(key); found && *found) return *found;
    if (recursive)
        if (auto parent = superIndex()) return parent->getMode(key, recursive);
    return nullptr;
}

// A widget that has the key but is not a text gives null, the same answer as a missing key.
runtime::Ref<text::VorText> VorUI::getVorText(const std::string& key, bool recursive) {
    return std::dynamic_pointer_cast<text::VorText>(getAsset(key, recursive));
}

std::vector<std::string> VorUI::getAssetKeys() const { return _asset_index ? _asset_index->keys() : std::vector<std::string>{}; }

// The widgets are copied as stored, null entries included, in the order of the index.
std::vector<VorUI::WidgetRef> VorUI::getAllAssets() const {
    std::vector<WidgetRef> out;
    if (_asset_index)
        for (const auto& [key, widget] : *_asset_index) out.push_back(widget);
    return out;
}

// An absent result means that the tag is unknown here or has no names. A result that is present
// can still be empty, since names for which getAsset() finds no widget are left out. The tags come
// from this layout alone.
std::optional<std::vector<VorUI::WidgetRef>> VorUI::getAssetsWithTag(const std::string& tag) {
    if (!_tag_index) return std::nullopt;
    const auto* names = _tag_index->find(tag);
    if (!names || names->empty()) return std::nullopt;
    std::vector<WidgetRef> out;
    for (const auto& name : *names)
        if (auto widget = getAsset(name)) out.push_back(widget);
    return out;
}

// `thing` comes first; `key` is looked up only when `thing` is null. The widget may come from
// another layout by way of getAsset(), but only this layout's groups are searched, and the first
// that has the sprite is the answer. A widget that is not a sprite gives null.
runtime::Ref<VorUIGroup> VorUI::getAssetGroup(const std::string& key, const WidgetRef& thing) {
    WidgetRef widget = thing;
    if (!widget && !key.empty()) widget = getAsset(key);
    auto sprite = std::dynamic_pointer_cast<VorSprite>(widget);
    if (!sprite || !_group_index) return nullptr;
    for (const auto& [name, group] : *_group_index)
        if (group && group->hasThis(sprite)) return group;
    return nullptr;
}

// The layout must already be held by a shared pointer; shared_from_this() throws std::bad_weak_ptr
// otherwise.
runtime::Value VorUI::selfValue() { return runtime::Value(std::static_pointer_cast<runtime::Object>(shared_from_this())); }

// Any event but "post_load" just goes up to the owner. "post_load" goes up first and then down to
// the nested layouts. Sent to a nested layout N with parent P, it marks N, goes to P and from
// there to the screen; P then offers it to its nested layouts, where N ignores it, and N goes on
// with its own. Without an owner nothing is sent in either direction.
void VorUI::getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                     const runtime::Ref<runtime::Array>& params) {
    auto ptr = owner();
    if (!ptr) return;
    if (name != "post_load") {
        ptr->getEvent(name, sender, data, params);
        return;
    }
    // A nested layout's owner is its parent, which passes "post_load" down again: a layout
    // that is already passing one on ignores it, so it reaches every layout and the screen
    // once, whichever layout it was sent to.
    if (_passingPostLoad) return;
    // Held: the screen's answer to "post_load" may build its layout again, letting go of this
    // one, which goes on to name itself to its nested layouts.
    auto keep = weak_from_this().lock();
    _passingPostLoad = true;
    // Clears the flag on every way out, including the early return below and an exception from a
    // handler; a flag left set would make the layout ignore later "post_load" events. `keep` is
    // declared earlier and so is released later, which means the flag is still there to be
    // cleared.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_passingPostLoad};
    ptr->getEvent(name, sender, data, params);
    // The owner's handler may have destroyed this layout, which leaves it without an index; there
    // is then nothing to pass on.
    if (!_asset_index) return;
    // The nested layouts are collected with strong references before the first one is told,
    // because a handler may add or remove widgets, and the index must not change while it is being
    // walked. They get the sender and data but no params.
    std::vector<runtime::Ref<VorUI>> nested;
    for (const auto& [key, widget] : *_asset_index)
        if (auto layout = std::dynamic_pointer_cast<VorUI>(widget)) nested.push_back(layout);
    for (const auto& layout : nested) layout->getEvent("post_load", sender, data, nullptr);
}

void VorUI::callEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                      const runtime::Ref<runtime::Array>& params) {
    getEvent(name, sender, data, params);
}

// Requests go up through the owner only; without one the answer is an empty value.
runtime::Value VorUI::getRequest(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                                 const runtime::Ref<runtime::Array>& params) {
    auto ptr = owner();
    return ptr ? ptr->getRequest(name, sender, data, params) : runtime::Value();
}

void VorUI::_onFinishLoad() {
    if (auto ptr = owner()) ptr->getEvent("finish_load", selfValue(), runtime::Value(), nullptr);
}

// Root means that the owner is the innermost open state itself. A nested layout, whose owner is
// another layout, is not root, and a screen's layout stops being root while a sub-state is open
// above the screen.
bool VorUI::get_isRoot() const {
    auto ptr = owner();
    if (!ptr) return false;
    auto leaf = getLeafUIState();
    // The leaf is converted to the owner's interface type before the comparison, so that two
    // pointers to the same base part are compared.
    return leaf && static_cast<IEventGetter*>(leaf.get()) == ptr.get();
}

namespace {
// Looks through plain groups at any depth to find the layouts inside them. Members that are
// neither are skipped, and a null member fails both casts.
void setVorUITongue(VorUIGroup& group, const runtime::Ref<IFireTongue>& tongue) {
    auto members = group.get_members();
    if (!members) return;
    for (const auto& member : *members) {
        // The layout test has to come first: a VorUI is a VorUIGroup as well, and the second
        // branch would walk its members without setting the tongue of the layout itself.
        if (auto* layout = dynamic_cast<VorUI*>(member.get()))
            layout->set_tongue(tongue);
        else if (auto* inner = dynamic_cast<VorUIGroup*>(member.get()))
            setVorUITongue(*inner, tongue);
    }
}
}  // namespace

// Changes the reference here and, through the members, in the layouts inside. Texts already built
// are not written again by this method.
runtime::Ref<IFireTongue> VorUI::set_tongue(const runtime::Ref<IFireTongue>& tongue) {
    _ptr_tongue = tongue;
    setVorUITongue(*this, tongue);
    return tongue;
}

// While the input delay runs, the group's update is skipped altogether, so the widgets get no
// update and cannot react to input left over from before.
void VorUI::update(double elapsed) {
    if (do_safe_input_delay) {
        // Time is counted from the engine's `VorG::elapsed`, not from the argument. With a delay
        // of 0.05 and steps of 0.02 the total reaches 0.02, 0.04 and 0.06, so the third update is
        // the first to get through. The test is strict: a total equal to the delay still waits.
        _safe_input_delay_elapsed += VorG::elapsed;
        if (_safe_input_delay_elapsed > safe_input_delay_time)
            do_safe_input_delay = false;
        else
            return;
    }
    VorUIGroup::update(elapsed);
}

// The layout's links are undone before the base class destroys the group. Once the owner and
// parent are gone, getEvent() returns at once and lookups find nothing, so whatever runs during
// the last call cannot reach the screen through this layout.
void VorUI::destroy() {
    // Its widgets leave the cursors first, its nested layouts' with them in one walk.
    tellCursorsGone(this);
    _cursors.clear();
    // Tells indexEdited() in the layouts below that this one can no longer have its cache edited;
    // it then calls indexChanged() instead.
    _destroyedOnce = true;
    _nested.clear();
    _below.clear();
    // Called after `_nested` and `_below` are emptied, so that caches in the layouts above, which
    // may still list this layout's widgets, are made again.
    indexChanged();
    releaseTooltips();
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

namespace {

using runtime::Values;

Value vorUIArg(const Values& a, std::size_t i) { return runtime::detail::argAt(a, i); }
// Only a null argument takes the fallback. An empty string is a value and is passed on as it is;
// the number and flag readers below likewise keep 0 and false.
std::string vorUITextOr(const Values& a, std::size_t i, const std::string& fallback) {
    return vorUIArg(a, i).isNull() ? fallback : runtime::fromValue<std::string>(vorUIArg(a, i));
}
bool vorUIBoolOr(const Values& a, std::size_t i, bool fallback) {
    return vorUIArg(a, i).isNull() ? fallback : vorUIArg(a, i).asBool();
}
double vorUIFloatOr(const Values& a, std::size_t i, double fallback) {
    return vorUIArg(a, i).isNull() ? fallback : vorUIArg(a, i).asFloat();
}
VorUI::Element vorUIElement(const Values& a, std::size_t i) { return vorUIArg(a, i).as<runtime::XmlAccess>(); }
// The argument is read as a plain object first and then cast across to the widget interface, so an
// object that is not a widget becomes null.
VorUI::WidgetRef vorUIWidget(const Values& a, std::size_t i) {
    return std::dynamic_pointer_cast<interfaces::IVorUIWidget>(vorUIArg(a, i).as<runtime::Object>());
}
// Keeps three cases apart: null stays "no activity given", which a plain flag with a default could
// not express.
std::optional<bool> vorUIOptionalBool(const Values& a, std::size_t i) {
    if (vorUIArg(a, i).isNull()) return std::nullopt;
    return vorUIArg(a, i).asBool();
}
// A show operation: key, visibility (default true), activity (null: none).
runtime::ClassInfo::Method vorUIShow(void (VorUI::*show)(const std::string&, bool, std::optional<bool>)) {
    // The pointer to member is captured by value, so one wrapper serves showThing, showAsset and
    // showGroup. The cast to VorUI is unchecked and relies on the method being called on a VorUI.
    return [show](runtime::Object& o, const Values& a) {
        (static_cast<VorUI&>(o).*show)(vorUITextOr(a, 0, ""), vorUIBoolOr(a, 1, true), vorUIOptionalBool(a, 2));
        return Value();
    };
}
// sendToFront or sendToBack: name, recursive (default true).
runtime::ClassInfo::Method vorUISend(void (VorUI::*send)(const std::string&, bool)) {
    return [send](runtime::Object& o, const Values& a) {
        (static_cast<VorUI&>(o).*send)(vorUITextOr(a, 0, ""), vorUIBoolOr(a, 1, true));
        return Value();
    };
}

// A lookup by key whose recursive flag defaults to true.
template <class R>
runtime::ClassInfo::Method vorUILookup(R (VorUI::*lookup)(const std::string&, bool)) {
    // With this wrapper a call by name such as getAsset("ok") searches the parents too, and only
    // an explicit false limits it to the layout. The same holds for the other lookups registered
    // this way.
    return [lookup](runtime::Object& o, const Values& a) {
        return runtime::toValue((static_cast<VorUI&>(o).*lookup)(vorUITextOr(a, 0, ""), vorUIBoolOr(a, 1, true)));
    };
}

// A size reader: element, default number, attribute name, default rounding word.
runtime::ClassInfo::Method vorUISizeReader(double (VorUI::*reader)(const VorUI::Element&, double, const std::string&,
                                                                    const std::string&),
                                           double defaultValue, const char* att, const char* round) {
    // `att` and `round` are captured as bare pointers, and the wrapper outlives this call, so
    // callers must pass text with static lifetime, such as string literals.
    return [reader, defaultValue, att, round](runtime::Object& o, const Values& a) {
        return Value((static_cast<VorUI&>(o).*reader)(vorUIElement(a, 0), vorUIFloatOr(a, 1, defaultValue),
                                                      vorUITextOr(a, 2, att), vorUITextOr(a, 3, round)));
    };
}

// A loader that takes its element and answers what it built.
template <class R>
void vorUIAddLoader(runtime::ClassInfo& i, const char* name, R (VorUI::*loader)(const VorUI::Element&)) {
    // For loaders whose only argument is the element. Those with further arguments have their own
    // wrappers below, where the defaults are given.
    i.addMethod(name, [loader](runtime::Object& o, const Values& a) {
        return runtime::toValue((static_cast<VorUI&>(o).*loader)(vorUIElement(a, 0)));
    });
}

}  // namespace

// The record is built on the first call and kept for the life of the program. Its parent's record
// is asked for while it is being built, so the base class is ready first, whatever the order of
// use.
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
            .property("currMode", &VorUI::get_currMode, &VorUI::set_currMode, &VorUI::_curr_mode)
            .property("focus", &VorUI::get_focus, &VorUI::set_focus, &VorUI::focus)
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
            .method("getEvent", &VorUI::getEvent)
            .method("callEvent", &VorUI::callEvent)
            .method("getRequest", &VorUI::getRequest)
            .method("_onFinishLoad", &VorUI::_onFinishLoad)
            .method("update", &VorUI::update)
            .method("destroy", &VorUI::destroy)
            // Lookups.
            .method("getAssetKeys", &VorUI::getAssetKeys)
            .method("getAllAssets", &VorUI::getAllAssets)
            .method("getAssetsWithTag", &VorUI::getAssetsWithTag)
            .method("getAssetGroup", &VorUI::getAssetGroup)
            // Definitions and conditional changes.
            .method("_loadThingGetInfo", &VorUI::_loadThingGetInfo)
            .staticMethod("consolidateData", &VorUI::consolidateData)
            .method("applyNodeChanges", &VorUI::applyNodeChanges)
            // Formulas, conditions and variables.
            .method("_getDataSize", &VorUI::_getDataSize)
            .method("_getStretch", &VorUI::_getStretch)
            .method("_getOperation", &VorUI::_getOperation)
            .method("_doOperation", &VorUI::_doOperation)
            .method("getAssetProperty", &VorUI::getAssetProperty)
            .method("_loadTest", &VorUI::_loadTest)
            .method("_loadTestSub", &VorUI::_loadTestSub)
            .method("applyNodeConditionals", &VorUI::applyNodeConditionals)
            .method("setVariable", &VorUI::setVariable)
            .method("parseVarValue", &VorUI::parseVarValue)
            // Geometry.
            .method("_loadX", &VorUI::_loadX)
            .method("_loadY", &VorUI::_loadY)
            .method("getRound", &VorUI::getRound)
            .method("doRound", &VorUI::doRound)
            .method("calcMaxMinSize", &VorUI::calcMaxMinSize)
            .method("_resizeThing", &VorUI::_resizeThing)
            .method("_loadPosition", &VorUI::_loadPosition)
            .method("_getAnchorPos", &VorUI::_getAnchorPos)
            .method("_alignThing", &VorUI::_alignThing)
            .method("screenWidth", &VorUI::screenWidth)
            .method("screenHeight", &VorUI::screenHeight)
            .method("thisWidth", &VorUI::thisWidth)
            .method("thisHeight", &VorUI::thisHeight)
            .staticMethod("_delta", &VorUI::_delta)
            .method("_loadAnchor", &VorUI::_loadAnchor)
            .method("_loadBorder", &VorUI::_loadBorder)
            // Loading a document and the post-load pass.
            .method("_loadSub", &VorUI::_loadSub)
            .method("_loadThing", &VorUI::_loadThing)
            .method("loadThing", &VorUI::loadThing)
            .method("_loadGlobals", &VorUI::_loadGlobals)
            .method("_loadLayout", &VorUI::_loadLayout)
            .method("createUI", &VorUI::createUI)
            .method("_loadPointSize", &VorUI::_loadPointSize)
            .method("unparentXML", &VorUI::unparentXML)
            .method("_postLoad", &VorUI::_postLoad)
            .method("_postLoadThing", &VorUI::_postLoadThing)
            .method("_checkFailure", &VorUI::_checkFailure)
            .constructor<Element, runtime::Ref<IEventGetter>, runtime::Ref<VorUI>, runtime::Ref<IFireTongue>,
                         std::string>();
        // Arguments whose defaults are not the empty value.
        i.addMethod("getDefinition", vorUILookup(&VorUI::getDefinition));
        i.addMethod("getAsset", vorUILookup(&VorUI::getAsset));
        i.addMethod("hasAsset", vorUILookup(&VorUI::hasAsset));
        i.addMethod("getGroup", vorUILookup(&VorUI::getGroup));
        i.addMethod("getMode", vorUILookup(&VorUI::getMode));
        i.addMethod("getVorText", vorUILookup(&VorUI::getVorText));
        i.addMethod("getVariable", vorUILookup(&VorUI::getVariable));
        // The last two arguments default to "==" and true, so a call by name with three arguments
        // compares for equality.
        i.addMethod("checkVariable", [](runtime::Object& o, const Values& a) {
            return Value(static_cast<VorUI&>(o).checkVariable(vorUITextOr(a, 0, ""), vorUITextOr(a, 1, ""),
                                                              vorUITextOr(a, 2, ""), vorUITextOr(a, 3, "=="),
                                                              vorUIBoolOr(a, 4, true)));
        });
        // Registry.
        i.addMethod("addAsset", [](runtime::Object& o, const Values& a) {
            return Value(static_cast<VorUI&>(o).addAsset(vorUIWidget(a, 0), vorUITextOr(a, 1, ""),
                                                         vorUITextOr(a, 2, ""), vorUIBoolOr(a, 3, false)));
        });
        i.addMethod("removeAsset", [](runtime::Object& o, const Values& a) {
            auto& ui = static_cast<VorUI&>(o);
            return runtime::toValue(ui.removeAsset(vorUITextOr(a, 0, ""), vorUIBoolOr(a, 1, true)));
        });
        i.addMethod("replaceAsset", [](runtime::Object& o, const Values& a) {
            auto& ui = static_cast<VorUI&>(o);
            // All three flags default to true here, whereas the flag of replaceInGroup below
            // defaults to false.
            return runtime::toValue(ui.replaceAsset(vorUITextOr(a, 0, ""), vorUIWidget(a, 1), vorUIBoolOr(a, 2, true),
                                                    vorUIBoolOr(a, 3, true), vorUIBoolOr(a, 4, true)));
        });
        i.addMethod("replaceInGroup", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o).replaceInGroup(vorUIArg(a, 0).as<VorSprite>(), vorUIArg(a, 1).as<VorSprite>(),
                                                  vorUIBoolOr(a, 2, false));
            return Value();
        });
        i.addMethod("_addTags", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o)._addTags(runtime::fromValue<std::vector<std::string>>(vorUIArg(a, 0)),
                                            vorUITextOr(a, 1, ""));
            return Value();
        });
        i.addMethod("_sendTo", [](runtime::Object& o, const Values& a) {
            // A null second argument becomes 1; an explicit 0 is kept.
            static_cast<VorUI&>(o)._sendTo(vorUIWidget(a, 0),
                                           vorUIArg(a, 1).isNull() ? 1 : static_cast<int32_t>(vorUIArg(a, 1).asInt()));
            return Value();
        });
        i.addMethod("sendToFront", vorUISend(&VorUI::sendToFront));
        i.addMethod("sendToBack", vorUISend(&VorUI::sendToBack));
        i.addMethod("showThing", vorUIShow(&VorUI::showThing));
        i.addMethod("showAsset", vorUIShow(&VorUI::showAsset));
        i.addMethod("showGroup", vorUIShow(&VorUI::showGroup));
        i.addMethod("toggleShow", [](runtime::Object& o, const Values& a) {
            return Value(static_cast<VorUI&>(o).toggleShow(vorUITextOr(a, 0, "")));
        });
        // Modes, changes and parameter lists.
        i.addMethod("setMode", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o).setMode(vorUITextOr(a, 0, ""), vorUITextOr(a, 1, ""));
            return Value();
        });
        i.addMethod("_changeThing", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o)._changeThing(vorUIElement(a, 0));
            return Value();
        });
        i.addMethod("_changeParamsThing", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o)._changeParamsThing(vorUIElement(a, 0));
            return Value();
        });
        i.addStaticMethod("getParams",
                          [](const Values& a) { return runtime::toValue(VorUI::getParams(vorUIElement(a, 0))); });
        i.addStaticMethod("sortParams", [](const Values& a) {
            return Value(VorUI::sortParams(vorUIArg(a, 0).as<runtime::AnonObject>(),
                                           vorUIArg(a, 1).as<runtime::AnonObject>()));
        });
        // Texts and focus.
        i.addMethod("getText", [](runtime::Object& o, const Values& a) {
            // The default for the second argument is "data", not an empty string, so a caller who
            // wants an empty one has to pass it.
            return Value(static_cast<VorUI&>(o).getText(vorUITextOr(a, 0, ""), vorUITextOr(a, 1, "data"),
                                                        vorUIBoolOr(a, 2, true), vorUITextOr(a, 3, "")));
        });
        i.addMethod("formatFromCode", [](runtime::Object& o, const Values& a) {
            return Value(static_cast<VorUI&>(o).formatFromCode(vorUITextOr(a, 0, ""), vorUITextOr(a, 1, "")));
        });
        i.addMethod("set_focus", [](runtime::Object& o, const Values& a) {
            return runtime::toValue(static_cast<VorUI&>(o).set_focus(vorUIWidget(a, 0)));
        });
        i.addMethod("onFocus", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o).onFocus(vorUIWidget(a, 0));
            return Value();
        });
        i.addMethod("onFocusLost", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o).onFocusLost(vorUIWidget(a, 0));
            return Value();
        });
        i.addMethod("setWidgetSuppression", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o).setWidgetSuppression(vorUIWidget(a, 0), vorUIWidget(a, 1), vorUIBoolOr(a, 2, true));
            return Value();
        });
        // The two size readers differ only in their default attribute, "width" or "height"; both
        // fall back to 10 and to an empty rounding word. The scale readers that follow fall back
        // to 1, which leaves a size unchanged.
        i.addMethod("_loadWidth", vorUISizeReader(&VorUI::_loadWidth, 10, "width", ""));
        i.addMethod("_loadHeight", vorUISizeReader(&VorUI::_loadHeight, 10, "height", ""));
        i.addMethod("_loadScale", [](runtime::Object& o, const Values& a) {
            return Value(static_cast<VorUI&>(o)._loadScale(vorUIElement(a, 0), vorUIFloatOr(a, 1, 1),
                                                           vorUITextOr(a, 2, "scale")));
        });
        i.addMethod("_loadScaleX", [](runtime::Object& o, const Values& a) {
            return Value(static_cast<VorUI&>(o)._loadScaleX(vorUIElement(a, 0), vorUIFloatOr(a, 1, 1)));
        });
        i.addMethod("_loadScaleY", [](runtime::Object& o, const Values& a) {
            return Value(static_cast<VorUI&>(o)._loadScaleY(vorUIElement(a, 0), vorUIFloatOr(a, 1, 1)));
        });
        i.addMethod("_doAlign", [](runtime::Object& o, const Values& a) {
            // The fifth argument is a point object and may be null; the two flags after it default
            // to true, while the flag before it defaults to false.
            static_cast<VorUI&>(o)._doAlign(runtime::fromValue<std::vector<std::string>>(vorUIArg(a, 0)),
                                            vorUITextOr(a, 1, ""), vorUIFloatOr(a, 2, 0), vorUIBoolOr(a, 3, false),
                                            vorUIArg(a, 4).as<math::VorPoint>(), vorUIBoolOr(a, 5, true),
                                            vorUIBoolOr(a, 6, true));
            return Value();
        });
        i.addStaticMethod("_center", [](const Values& a) {
            return runtime::toValue(
                VorUI::_center(vorUIArg(a, 0).as<VorSprite>(), vorUIBoolOr(a, 1, true), vorUIBoolOr(a, 2, true)));
        });
        // Element loaders, image options, font look-ups and label styles; elements travel as
        // their access objects.
        i.addMethod("_loadCompass", [](runtime::Object& o, const Values& a) {
            return runtime::toValue(
                static_cast<VorUI&>(o)._loadCompass(vorUIElement(a, 0), vorUITextOr(a, 1, "resize_point")));
        });
        i.addMethod("getResizeRatio", [](runtime::Object& o, const Values& a) {
            int32_t axis = vorUIArg(a, 1).isNull() ? 1 : static_cast<int32_t>(vorUIArg(a, 1).asInt());
            return runtime::toValue(static_cast<VorUI&>(o).getResizeRatio(vorUIElement(a, 0), axis));
        });
        i.addMethod("loadSmooth", [](runtime::Object& o, const Values& a) {
            return Value(static_cast<VorUI&>(o).loadSmooth(vorUIElement(a, 0), vorUIBoolOr(a, 1, false)));
        });
        i.addMethod("_loadTileRule", [](runtime::Object& o, const Values& a) {
            return Value(static_cast<VorUI&>(o)._loadTileRule(vorUIElement(a, 0)));
        });
        i.addMethod("loadScaledSrc", [](runtime::Object& o, const Values& a) {
            // Reads the fourth and fifth arguments, each 1 when null.
            auto count = [&](std::size_t k) {
                return vorUIArg(a, k).isNull() ? 1 : static_cast<int32_t>(vorUIArg(a, k).asInt());
            };
            return Value(static_cast<VorUI&>(o).loadScaledSrc(vorUIElement(a, 0), vorUITextOr(a, 1, "src"),
                                                              vorUITextOr(a, 2, "scale"), count(3), count(4)));
        });
        // The grid array is changed in place and answered; a null grid stays null.
        i.addMethod("load9SliceSprite_scaleSub", [](runtime::Object& o, const Values& a) {
            if (!vorUIArg(a, 0).isArray()) return Value();
            auto array = vorUIArg(a, 0).asArray();
            // The C++ method takes a vector of integers, so the array's elements are copied into
            // one, each converted to an integer.
            std::vector<int32_t> grid;
            for (int32_t k = 0; k < array->length(); ++k) grid.push_back(static_cast<int32_t>(array->get(k).asInt()));
            auto scaled = static_cast<VorUI&>(o).load9SliceSprite_scaleSub(grid, vorUIElement(a, 1), vorUITextOr(a, 2, ""),
                                                                          vorUITextOr(a, 3, "src"));
            // The loop does not run when the method answers nothing, and the caller's array then
            // goes back unchanged. Otherwise each result is written to the same index of that
            // array, so other holders of it see the new numbers too.
            for (std::size_t k = 0; scaled && k < scaled->size(); ++k)
                array->set(static_cast<int32_t>(k), Value((*scaled)[k]));
            return Value(array);
        });
        i.addStaticMethod("_loadBitmapRect", [](const Values& a) {
            return runtime::toValue(VorUI::_loadBitmapRect(vorUITextOr(a, 0, ""), vorUITextOr(a, 1, "")));
        });
        i.addMethod("_loadString", [](runtime::Object& o, const Values& a) {
            return Value(static_cast<VorUI&>(o)._loadString(vorUIElement(a, 0), vorUITextOr(a, 1, "")));
        });
        i.addMethod("_loadColor", [](runtime::Object& o, const Values& a) {
            // The default colour has all 32 bits set, which is -1 as a signed number. A colour of
            // 0 passed by the caller is not null and so is kept.
            int32_t fallback =
                vorUIArg(a, 2).isNull() ? static_cast<int32_t>(0xFFFFFFFFu) : static_cast<int32_t>(vorUIArg(a, 2).asInt());
            return Value(static_cast<VorUI&>(o)._loadColor(vorUIElement(a, 0), vorUITextOr(a, 1, "color"), fallback));
        });
        i.addMethod("_loadFontFace", [](runtime::Object& o, const Values& a) {
            return runtime::toValue(static_cast<VorUI&>(o)._loadFontFace(vorUIElement(a, 0)));
        });
        i.addStaticMethod("fontStr", [](const Values& a) {
            return Value(VorUI::fontStr(vorUITextOr(a, 0, ""), vorUITextOr(a, 1, "")));
        });
        i.addStaticMethod("fontSize", [](const Values& a) {
            return Value(VorUI::fontSize(vorUITextOr(a, 0, ""), static_cast<int32_t>(vorUIArg(a, 1).asInt())));
        });
        i.addStaticMethod("font", [](const Values& a) {
            // The third argument, the file ending, defaults to ".ttf"; an empty string passed for
            // it stays empty.
            return Value(VorUI::font(vorUITextOr(a, 0, ""), vorUITextOr(a, 1, ""), vorUITextOr(a, 2, ".ttf")));
        });
        i.addMethod("getLabelStyleFromDefinition", [](runtime::Object& o, const Values& a) {
            return runtime::toValue(
                static_cast<VorUI&>(o).getLabelStyleFromDefinition(vorUITextOr(a, 0, ""), vorUIBoolOr(a, 1, true)));
        });
        // Tooltips and cursor lists; a tooltip record travels as its anonymous object.
        i.addMethod("_loadTooltip", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o)._loadTooltip(vorUIWidget(a, 0), vorUIElement(a, 1));
            return Value();
        });
        vorUIAddLoader(i, "_loadTooltipData", &VorUI::_loadTooltipData);
        i.addMethod("_loadTooltipText", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o)._loadTooltipText(vorUIElement(a, 0), vorUITextOr(a, 1, "text"),
                                                    vorUIArg(a, 2).asAnonObject());
            return Value();
        });
        i.addMethod("_loadTooltipStyle", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o)._loadTooltipStyle(vorUIElement(a, 0), vorUIArg(a, 1).asAnonObject());
            return Value();
        });
        i.addMethod("_loadCursor", [](runtime::Object& o, const Values& a) {
            static_cast<VorUI&>(o)._loadCursor(vorUIElement(a, 0));
            return Value();
        });
        i.addMethod("_load9SliceSprite", [](runtime::Object& o, const Values& a) {
            return runtime::toValue(static_cast<VorUI&>(o)._load9SliceSprite(vorUIElement(a, 0), vorUITextOr(a, 1, "")));
        });
        // Buttons, check boxes and radio groups.
        i.addMethod("_loadButton", [](runtime::Object& o, const Values& a) {
            // The first flag defaults to true and the second to false, so the two must be passed
            // in this order.
            return runtime::toValue(static_cast<VorUI&>(o)._loadButton(vorUIElement(a, 0), vorUIBoolOr(a, 1, true),
                                                                       vorUIBoolOr(a, 2, false), vorUITextOr(a, 3, "")));
        });
        i.addMethod("formatButtonText", [](runtime::Object& o, const Values& a) {
            return runtime::toValue(static_cast<VorUI&>(o).formatButtonText(vorUIElement(a, 0), vorUIWidget(a, 1)));
        });
        vorUIAddLoader(i, "_loadCheckBox", &VorUI::_loadCheckBox);
        vorUIAddLoader(i, "_loadRadioGroup", &VorUI::_loadRadioGroup);
        vorUIAddLoader(i, "_loadText", &VorUI::_loadText);
        vorUIAddLoader(i, "_loadInputText", &VorUI::_loadInputText);
        vorUIAddLoader(i, "_loadFontDef", &VorUI::_loadFontDef);
        vorUIAddLoader(i, "getLabelStyleFromData", &VorUI::getLabelStyleFromData);
        vorUIAddLoader(i, "_loadSprite", &VorUI::_loadSprite);
        vorUIAddLoader(i, "_loadBox", &VorUI::_loadBox);
        vorUIAddLoader(i, "_loadLine", &VorUI::_loadLine);
        vorUIAddLoader(i, "_loadRegion", &VorUI::_loadRegion);
        vorUIAddLoader(i, "_loadTileTest", &VorUI::_loadTileTest);
        vorUIAddLoader(i, "_loadBar", &VorUI::_loadBar);
        vorUIAddLoader(i, "_loadTabMenu", &VorUI::_loadTabMenu);
        vorUIAddLoader(i, "_loadDropDownMenu", &VorUI::_loadDropDownMenu);
        i.addMethod("_loadNumericStepper", [](runtime::Object& o, const Values& a) {
            return runtime::toValue(static_cast<VorUI&>(o)._loadNumericStepper(vorUIElement(a, 0), vorUIBoolOr(a, 1, true)));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
