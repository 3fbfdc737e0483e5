/*
 * Keeps a list of hover registrations and shows one shared tooltip widget for whichever entry is
 * due. Plain objects are watched through transparent proxy buttons placed on the owning state,
 * buttons are watched directly. Each update drops entries whose widget has gone, moves the proxies
 * onto their objects, adds up hover time and calls show or hide. `current` is a position in the
 * list, −1 when nothing shows, so code that takes entries out has to correct it. Lookups go
 * through a hash index of addresses that must be kept in step with the list, and every answer is
 * checked against the entry itself.
 */
#include "voruda/addons/ui/VorUITooltipManager.h"

#include <memory>
#include <string>
#include <unordered_set>

#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/TooltipStyle.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/interfaces/IVorUIButton.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

namespace {

// The address of the whole object, whichever of its bases the pointer is typed as.
template <class T>
const void* tooltipIdentity(const T* p) {
    // With several bases, a button seen as a sprite and the same button seen as the interface can
    // have different addresses. Casting to void this way gives one address for both, so it can
    // serve as a key.
    return p ? dynamic_cast<const void*>(p) : nullptr;
}

bool tooltipHasMethod(const Ref<runtime::Object>& object, const std::string& name) {
    return object && object->classInfo().findMethod(name);
}

std::string tooltipText(const Value& v) {
    if (v.isNull()) return "";
    return v.toString();
}

// Anything but a boolean true reads as false, a missing value and a number included, so record
// fields can be tested without checking first that they exist.
bool tooltipFlag(const Value& v) { return v.isBool() && v.asBool(); }

VorSprite* tooltipSprite(const Ref<interfaces::IVorUIButton>& button) { return dynamic_cast<VorSprite*>(button.get()); }

}  // namespace

void VorUITooltipManager::construct(const Ref<VorState>& state_, const Ref<VorSubState>& subState_) {
    delay = 0.1;
    current = -1;
    _init = false;
    showOnClick = false;
    fixedPosition = nullptr;
    cameras = nullptr;
    autoFlipAnchor = true;
    state = state_;
    subState = subState_;
    list.clear();
    rebuildIndex();
    {
        const VorUI::MadeForOthers ours;
        tooltip = runtime::make<VorUITooltip>(100, 50, nullptr, nullptr);
    }
    lastPosition = runtime::make<math::VorPoint>(0, 0);
    // Cloned so that the defaults are objects of their own, apart from the anchor and style the
    // tooltip was built with.
    defaultAnchor = tooltip->anchor ? tooltip->anchor->clone() : nullptr;
    defaultStyle = VorUITooltip::cloneStyle(tooltip->style);
}

// The state wins when both are alive. Both are held weakly, so the answer can turn null during the
// manager's life and callers have to test it.
Ref<VorState> VorUITooltipManager::owner() const {
    if (auto s = state.lock()) return s;
    return subState.lock();
}

// ---- Finding entries ----

void VorUITooltipManager::rebuildIndex() const {
    // Walks the list from the front, and emplace leaves a key that is already there alone, so each
    // address leads to its first entry. An entry whose object has gone gets no object key, but
    // keeps its button key because that address is stored in the entry.
    index_.buttons.clear();
    index_.objects.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        ++entriesRead_;
        const auto& entry = list[i];
        if (!entry) continue;
        const auto at = static_cast<int32_t>(i);
        if (entry->buttonAddress) index_.buttons.emplace(entry->buttonAddress, at);
        if (auto obj = entry->get_obj()) index_.objects.emplace(obj.get(), at);
    }
    index_.data = list.data();
    index_.size = list.size();
}

// Call this straight after one push_back. It takes the short way only if the list is exactly one
// longer than when the index was last made: with 3 entries indexed and 4 in the list, the new one
// is recorded at position 3. Any other difference leads to a full rebuild.
void VorUITooltipManager::indexAppended() const {
    if (list.empty() || list.size() != index_.size + 1) {
        rebuildIndex();
        return;
    }
    ++entriesRead_;
    const auto& entry = list.back();
    const auto at = static_cast<int32_t>(list.size() - 1);
    // A key already held keeps its first position.
    if (entry && entry->buttonAddress) index_.buttons.emplace(entry->buttonAddress, at);
    if (entry)
        if (auto obj = entry->get_obj()) index_.objects.emplace(obj.get(), at);
    index_.data = list.data();
    index_.size = list.size();
}

// Call this after the erase, but before the entry is released, since destroying the entry clears
// the addresses used here as keys.
void VorUITooltipManager::indexErased(std::size_t at, const VorUITooltipEntry& entry) const {
    if (list.size() + 1 != index_.size) {
        rebuildIndex();
        return;
    }
    const auto gone = static_cast<int32_t>(at);
    // The key is dropped only if it led to the erased position. Where two entries share a key and
    // the second is erased, the key still rightly leads to the first.
    auto forget = [gone](std::unordered_map<const void*, int32_t>& map, const void* key) {
        if (auto found = map.find(key); found != map.end() && found->second == gone) map.erase(found);
    };
    if (entry.buttonAddress) forget(index_.buttons, entry.buttonAddress);
    if (auto obj = entry.get_obj()) forget(index_.objects, obj.get());
    auto moveUp = [](std::unordered_map<const void*, int32_t>& map, const void* key, int32_t from) {
        if (auto found = map.find(key); found != map.end() && found->second == from) found->second = from - 1;
    };
    // The entry now at j was at j + 1 before the erase. After erasing position 1 of 4, the entries
    // once at 2 and 3 are recorded at 1 and 2. Comparing with the old position leaves a key alone
    // when it belongs to an earlier entry with the same address.
    for (std::size_t j = at; j < list.size(); ++j) {
        ++entriesRead_;
        const auto& moved = list[j];
        if (!moved) continue;
        const auto from = static_cast<int32_t>(j + 1);
        if (moved->buttonAddress) moveUp(index_.buttons, moved->buttonAddress, from);
        if (auto obj = moved->get_obj()) moveUp(index_.objects, obj.get(), from);
    }
    index_.data = list.data();
    index_.size = list.size();
}

// Finds a key in one of the two maps, then asks `answers` whether the entry found there really is
// the one wanted. A wrong hit causes one rebuild and a second try; if that fails too, the answer
// is −1. The position is valid only until the list next changes.
template <class Answers>
int32_t VorUITooltipManager::lookUp(std::unordered_map<const void*, int32_t> Index::*keys, const void* key,
                                    Answers answers) const {
    if (!key) return -1;
    if (!indexInStep()) rebuildIndex();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto& map = index_.*keys;
        auto found = map.find(key);
        if (found == map.end()) return -1;
        const auto at = static_cast<std::size_t>(found->second);
        ++entriesRead_;
        if (at < list.size() && list[at] && answers(*list[at])) return found->second;
        // An entry written behind the manager's back, or one whose object has gone and whose
        // address a new object took: the index is made again from the list.
        rebuildIndex();
    }
    return -1;
}

int32_t VorUITooltipManager::findBtn(const Ref<interfaces::IVorUIButton>& button) const {
    if (!button) return -1;
    const void* id = tooltipIdentity(button.get());
    // Compares with the button the entry holds now, not with its stored address. A dead button
    // locks to null and cannot match, even if a new button was given the same address. An object's
    // entry is found here by its proxy.
    return lookUp(&Index::buttons, id,
                  [id](const VorUITooltipEntry& entry) { return tooltipIdentity(entry.get_btn().get()) == id; });
}

int32_t VorUITooltipManager::findObj(const Ref<VorObject>& object) const {
    if (!object) return -1;
    return lookUp(&Index::objects, object.get(),
                  [&object](const VorUITooltipEntry& entry) { return entry.get_obj() == object; });
}

int32_t VorUITooltipManager::findThing(const Ref<VorObject>& thing) const {
    if (!thing) return -1;
    // The first entry either way: one for the thing as an object, or one for it as a button.
    int32_t at = findObj(thing);
    // A button may have an entry of its own and also be the object of another. With the object
    // entry at 4 and the button entry at 2, the answer is 2.
    if (auto button = std::dynamic_pointer_cast<interfaces::IVorUIButton>(thing)) {
        const int32_t asButton = findBtn(button);
        if (asButton != -1 && (at == -1 || asButton < at)) at = asButton;
    }
    return at;
}

// ---- Registration ----

void VorUITooltipManager::align(VorUITooltipEntry& entry) const {
    // Entries for directly registered buttons have no proxy and end here, as does an entry whose
    // object has gone. The scroll factor is copied by value, so the proxy never shares the
    // object's point.
    auto* button = tooltipSprite(entry.proxy);
    auto obj = entry.get_obj();
    if (!button || !obj) return;
    button->set_x(obj->x);
    button->set_y(obj->y);
    button->set_width(obj->get_width());
    button->set_height(obj->get_height());
    if (button->scrollFactor && obj->scrollFactor) button->scrollFactor->set(obj->scrollFactor->x, obj->scrollFactor->y);
}

void VorUITooltipManager::add(const Ref<VorObject>& thing, const Data& data) {
    if (!thing || !data) return;
    // With _init set, the style is completed at registration; otherwise show does it the first
    // time the record is used.
    if (_init) data->set("style", Value(VorUITooltip::styleFix(data->get("style").as<TooltipStyle>(), defaultStyle)));
    if (auto button = std::dynamic_pointer_cast<interfaces::IVorUIButton>(thing)) {
        const int32_t i = findBtn(button);
        if (i == -1) {
            list.push_back(runtime::make<VorUITooltipEntry>(button, data, nullptr));
            indexAppended();
        } else {
            // Registering again swaps the record and restarts the hover time, while the enabled
            // and sticky switches stay as they were. The new record does not pass through the
            // entry's construct, so it may lack "delay" and "moving"; update copes with both being
            // missing.
            list[i]->data = data;
            list[i]->count = 0;
        }
        return;
    }
    const int32_t i = findObj(thing);
    if (i != -1) {
        list[i]->data = data;
        list[i]->count = 0;
        align(*list[i]);
        return;
    }
    // A transparent button of the thing's size watches the pointer for it: the manager's own,
    // let go of by it, even when an element's step that adds it is given up.
    Ref<VorUIButton> proxy;
    {
        const VorUI::MadeForOthers ours;
        proxy = runtime::make<VorUIButton>(0, 0, std::string(), nullptr, false, true);
    }
    proxy->resize(thing->get_width(), thing->get_height());
    auto entry = runtime::make<VorUITooltipEntry>(proxy, data, thing);
    // Gives the proxy its place and scroll factor before it joins the owner, so it does not wait
    // for the next update to lie over the object.
    align(*entry);
    if (auto o = owner()) o->add(proxy);
    list.push_back(entry);
    indexAppended();
}

// The proxy has to be dealt with first, because destroying the entry lets go of it. forObject
// stays true after the object has died, so the proxies of dead objects are taken off the screen
// here too. A directly registered button belongs to its maker and is left alone.
void VorUITooltipManager::release(VorUITooltipEntry& entry) {
    if (entry.forObject)
        if (auto proxy = std::dynamic_pointer_cast<VorSprite>(entry.proxy)) {
            if (auto s = state.lock()) s->remove(proxy, true);
            if (auto s = subState.lock()) s->remove(proxy, true);
            proxy->destroy();
        }
    entry.destroy();
}

void VorUITooltipManager::remove(const Ref<VorObject>& thing) {
    if (!thing) return;
    auto button = std::dynamic_pointer_cast<interfaces::IVorUIButton>(thing);
    const int32_t i = button ? findBtn(button) : findObj(thing);
    if (i == -1) return;
    // The showing entry keeps the tooltip when an entry in front of it goes.
    if (i == current)
        hide(i);
    else if (i < current)
        --current;
    // This reference keeps the entry alive past the erase. With the tooltip showing for entry 5
    // and entry 2 removed, `current` has already become 4 by now, which is where the showing entry
    // lands.
    auto entry = list[i];
    list.erase(list.begin() + i);
    indexErased(static_cast<std::size_t>(i), *entry);
    release(*entry);
}

// Takes out the entries that `pick` chooses, along with those whose widget has gone, in a single
// pass that keeps the order of the rest. The gone test comes first, so `pick` is only asked about
// entries whose widget is still alive.
template <class Pick>
void VorUITooltipManager::removeWhere(Pick pick) {
    auto goes = [&pick](const Ref<VorUITooltipEntry>& entry) { return entry && (entry->gone() || pick(*entry)); };
    // Hiding has to happen while `current` still matches the list. Afterwards it is −1, so the
    // loop below corrects it only for a showing entry that stays.
    if (current >= 0 && current < static_cast<int32_t>(list.size()) && goes(list[current])) hide(current);
    std::vector<Ref<VorUITooltipEntry>> gone;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ++entriesRead_;
        if (goes(list[i])) {
            gone.push_back(std::move(list[i]));
            continue;
        }
        // With entries 1 and 2 going and the tooltip on entry 4, two entries are kept before it,
        // so `current` becomes 2.
        if (static_cast<int32_t>(i) == current) current = static_cast<int32_t>(kept);
        list[kept++] = std::move(list[i]);
    }
    list.resize(kept);
    // update comes through here on every call, and usually nothing goes. The list then holds the
    // same entries at the same positions, so the index needs no rebuild.
    if (gone.empty()) return;
    rebuildIndex();
    // The proxies leave their screen together: moved behind its other members in one pass, then
    // taken off its end, so no removal moves the members behind it.
    std::vector<Ref<VorSprite>> proxies;
    for (const auto& entry : gone)
        if (entry->forObject)
            if (auto proxy = std::dynamic_pointer_cast<VorSprite>(entry->proxy)) proxies.push_back(proxy);
    for (const auto& screen : {Ref<group::VorTypedGroup>(state.lock()), Ref<group::VorTypedGroup>(subState.lock())}) {
        if (!screen || proxies.empty()) continue;
        std::vector<group::VorTypedGroup::Move> moves;
        moves.reserve(proxies.size());
        for (const auto& proxy : proxies) moves.push_back({proxy, 1});
        screen->moveMembers(moves);
        for (auto it = proxies.rbegin(); it != proxies.rend(); ++it) screen->remove(*it, true);
    }
    // Comes last because release makes each entry drop the proxy that the steps above collect from
    // it.
    for (const auto& entry : gone) release(*entry);
}

void VorUITooltipManager::removeAll(const std::vector<Ref<VorObject>>& things) {
    // A thing that is a button has an entry by its button, any other by its object.
    std::unordered_set<const void*> buttons, objects;
    for (const auto& thing : things) {
        if (!thing) continue;
        if (auto button = std::dynamic_pointer_cast<interfaces::IVorUIButton>(thing))
            buttons.insert(tooltipIdentity(button.get()));
        else
            objects.insert(thing.get());
    }
    removeWhere([&](const VorUITooltipEntry& entry) {
        // The object cannot be null here: entries whose object has gone were chosen before this
        // test runs.
        if (entry.forObject) return objects.count(entry.get_obj().get()) > 0;
        return buttons.count(entry.buttonAddress) > 0;
    });
}

void VorUITooltipManager::clear() {
    hideCurrent();
    while (!list.empty()) {
        // The entry leaves the list before it is released, and this reference keeps it alive until
        // that is done.
        auto entry = list.back();
        list.pop_back();
        if (entry) release(*entry);
    }
    rebuildIndex();
}

// ---- Showing and hiding ----

void VorUITooltipManager::hideCurrent() {
    if (current >= 0) hide(current);
}

// Sets every hover time back to zero before hiding. Without that, an entry already past its delay
// would still be due at the next update and the tooltip would come straight back.
void VorUITooltipManager::endHover() {
    for (const auto& entry : list)
        if (entry) entry->count = 0;
    hideCurrent();
}

void VorUITooltipManager::hide(int32_t index) {
    // Callers may pass any entry's position without checking it: only the showing entry's has an
    // effect. The widget is taken off both screens but kept for the next show.
    if (current != index) return;
    if (tooltip) {
        tooltip->hide();
        if (auto s = state.lock()) s->remove(tooltip, true);
        if (auto s = subState.lock()) s->remove(tooltip, true);
    }
    current = -1;
}

void VorUITooltipManager::update(double elapsed) {
    // The pick chooses nothing, so only entries whose widget has gone are taken out. Doing this
    // before the loop keeps positions steady while it runs.
    removeWhere([](const VorUITooltipEntry&) { return false; });
    // The length is read on every turn: a hook run by show may shorten the list.
    for (std::size_t n = 0; n < list.size(); ++n) {
        const int32_t i = static_cast<int32_t>(n);
        auto entry = list[n];
        if (!entry || !entry->data) continue;
        const auto hover = entry->get_btn();
        auto* button = tooltipSprite(hover);
        if (!entry->enabled) {
            hide(i);
            entry->count = 0;
            continue;
        }
        // Repeated on each update because the object may have moved, changed size or been hidden
        // since. Directly registered buttons have no object and skip this.
        if (auto obj = entry->get_obj(); obj && button) {
            button->set_x(obj->x);
            button->set_y(obj->y);
            button->set_width(obj->get_width());
            button->set_height(obj->get_height());
            button->set_visible(obj->visible);
        }
        const bool visible = button && button->visible;
        // A sticky entry skips this reset, so its hover time is kept when the pointer leaves and
        // its tooltip stays up.
        if (!entry->sticky && (!visible || !hover || hover->get_justMousedOut() || hover->get_mouseIsOut())) {
            entry->count = 0;
            hide(i);
        } else if (hover && (hover->get_justMousedOver() || hover->get_mouseIsOver())) {
            if (hover->get_mouseIsOver()) entry->count += elapsed;
        }
        const Value own = entry->data->get("delay");
        // Passing either limit is enough. With the manager's delay at 0.1 and updates of 0.03, the
        // sums are 0.03, 0.06, 0.09 and 0.12, so the fourth makes the entry due. A record with a
        // delay of 0.05 is due at the second. The comparison is strict: a sum equal to the limit
        // is not enough.
        const bool due = entry->count > delay || (own.isNumber() && own.asFloat() >= 0 && entry->count > own.asFloat());
        // An entry that is already showing is shown again only if its record has "moving" set, and
        // show then merely shifts the tooltip.
        if (due && (current != i || tooltipFlag(entry->data->get("moving")))) show(i);
    }
}

void VorUITooltipManager::show(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return;
    auto entry = list[index];
    if (!entry || !entry->data || !tooltip) return;
    auto button = std::dynamic_pointer_cast<VorSprite>(entry->get_btn());
    if (!button || !button->visible) return;
    if (entry->gone()) return;
    if (auto obj = entry->get_obj(); obj && !obj->visible) return;
    if (current == index) {
        // Already this entry's: the tooltip follows its button.
        const double dx = button->x - lastPosition->x;
        const double dy = button->y - lastPosition->y;
        // Moving by the difference keeps whatever placing the full show arrived at, a flip
        // included. If the button went from 200 to 206, a tooltip at 100 goes to 106.
        lastPosition->set(button->x, button->y);
        tooltip->set_x(tooltip->x + dx);
        tooltip->set_y(tooltip->y + dy);
        return;
    }
    current = index;
    const Data data = entry->data;
    // Completes the style once per record and writes it back. A default style changed later does
    // not reach records that already carry "init".
    if (!tooltipFlag(data->get("init"))) {
        data->set("style", Value(VorUITooltip::styleFix(data->get("style").as<TooltipStyle>(), defaultStyle)));
        data->set("init", true);
    }
    bool autoV = true, autoH = true;
    if (auto style = data->get("style").as<TooltipStyle>()) {
        tooltip->set_style(style);
        autoV = tooltipFlag(style->autoSizeVertical);
        autoH = tooltipFlag(style->autoSizeHorizontal);
    }
    // The widget is shared between entries, so an entry without an anchor must be given the
    // default one, or it would keep the anchor of the entry shown before.
    if (auto anchor = data->get("anchor").as<Anchor>())
        tooltip->set_anchor(anchor);
    else if (defaultAnchor)
        tooltip->set_anchor(defaultAnchor);
    if (auto s = state.lock()) s->add(tooltip);
    if (auto s = subState.lock()) s->add(tooltip);
    const std::string title = tooltipText(data->get("title"));
    const std::string body = tooltipText(data->get("body"));
    tooltip->show(button, title, body, autoV, autoH);

    Ref<Anchor> fixedAnchor;
    Ref<VorObject> fixedObject;
    // A fixed position overrides the place that the tooltip's own show has just chosen next to the
    // button.
    if (fixedPosition) {
        fixedAnchor = fixedPosition->get("anchor").as<Anchor>();
        fixedObject = fixedPosition->get("object").as<VorObject>();
        if (fixedAnchor) fixedAnchor->anchorThing(tooltip, fixedObject);
    }
    // The flip test needs the tooltip laid out and placed, so it follows the first placing. It
    // only mirrors the anchor, which is why the tooltip is then placed a second time.
    if (autoFlipAnchor && checkAutoFlip(tooltip, fixedAnchor)) {
        if (fixedPosition) {
            if (fixedAnchor) fixedAnchor->anchorThing(tooltip, fixedObject);
        } else {
            tooltip->show(button, title, body, autoV, autoH, showTooltipArrow);
        }
    }
    // The starting point for the follow branch above: the next move is measured from here.
    lastPosition->set(button->x, button->y);
    if (auto o = owner(); tooltipHasMethod(o, "onShowTooltip")) o->callMethod("onShowTooltip", {Value(tooltip)});
}

bool VorUITooltipManager::checkAutoFlip(const Ref<VorUITooltip>& tip, const Ref<Anchor>& anchor) {
    if (!tip) return false;
    // The axes are judged apart. On a screen 640 wide, a tooltip at x 600 with width 100 reaches
    // 700 and is flipped sideways only, if it fits vertically.
    const bool flipX = tip->x < 0 || tip->x + tip->get_width() > VorG::width;
    const bool flipY = tip->y < 0 || tip->y + tip->get_height() > VorG::height;
    if (!flipX && !flipY) return false;
    // In place: the anchor object stays mirrored for every later showing.
    if (auto a = anchor ? anchor : tip->anchor) a->getFlipped(flipX, flipY, a);
    return true;
}

// ---- Questions and switches ----

bool VorUITooltipManager::doesCurrentTooltipBelongTo(const Ref<VorSprite>& thing, bool checkChildren) {
    if (!thing) return false;
    int32_t i = -1;
    // A group with an entry of its own is judged by that entry alone. Only an unregistered one has
    // its sprite members searched, nested groups included, and the first match ends the search.
    if (auto group = std::dynamic_pointer_cast<VorUIGroup>(thing)) {
        i = findObj(thing);
        if (i == -1) {
            if (!checkChildren) return false;
            if (auto members = group->get_members())
                for (const auto& member : *members)
                    if (auto sprite = std::dynamic_pointer_cast<VorSprite>(member))
                        if (doesCurrentTooltipBelongTo(sprite, true)) return true;
            return false;
        }
    } else if (auto button = std::dynamic_pointer_cast<VorUIButton>(thing)) {
        i = findBtn(button);
    } else {
        i = findObj(thing);
    }
    // The −1 test matters: `current` is −1 when nothing shows, so an unregistered thing would
    // otherwise seem to own the tooltip.
    return i != -1 && i == current;
}

void VorUITooltipManager::stickyTooltipFor(const Ref<VorObject>& thing, bool sticky) {
    const int32_t i = findThing(thing);
    if (i != -1) list[i]->sticky = sticky;
}

void VorUITooltipManager::showTooltipFor(const Ref<VorObject>& thing, bool show_) {
    const int32_t i = findThing(thing);
    if (i == -1) return;
    if (show_) {
        // Forgetting the current entry makes show run its full layout, even if this entry is
        // already up, rather than just following the button. The hover time is not touched, so
        // unless the entry is sticky, the next update hides the tooltip again if the pointer is
        // elsewhere.
        current = -1;
        show(i);
    } else {
        hide(i);
    }
}

bool VorUITooltipManager::enableTooltipFor(const Ref<VorObject>& thing, bool enabled) {
    const int32_t i = findThing(thing);
    if (i == -1) return false;
    // Only the switch changes here; a tooltip that is up for this entry is hidden by the next
    // update.
    list[i]->enabled = enabled;
    return true;
}

// ---- Layout and life cycle ----

void VorUITooltipManager::init() {
    auto o = owner();
    // The layout is reached by name only, so an owner without a "_ui" member, or with a layout
    // lacking either method, simply leaves the built-in default style in place.
    if (!o || !o->classInfo().findMember("_ui")) return;
    auto layout = o->getProperty("_ui").asObject();
    if (!tooltipHasMethod(layout, "getDefinition") || !tooltipHasMethod(layout, "_loadTooltipData")) return;
    if (layout->callMethod("getDefinition", {Value("default:tooltip"), Value(true)}).isNull()) return;
    auto record = layout->callMethod("_loadTooltipData", {Value()}).asAnonObject();
    if (!record) return;
    defaultStyle = VorUITooltip::cloneStyle(record->get("style").as<TooltipStyle>());
    if (tooltip) tooltip->set_style(defaultStyle);
}

void VorUITooltipManager::destroy() {
    util::VorDestroyUtil::destroyArray(&list);
    rebuildIndex();
    if (tooltip) {
        // A widget the owner holds goes with the owner; any other would stay in use for good.
        bool held = false;
        // The tooltip is on a screen only between show and hide, so this asks both possible
        // holders whether it is a member now.
        if (auto s = state.lock()) held = held || s->indexOf(tooltip) >= 0;
        if (auto s = subState.lock()) held = held || s->indexOf(tooltip) >= 0;
        if (!held) tooltip->destroy();
    }
    tooltip = nullptr;
    lastPosition = nullptr;
    state.reset();
    subState.reset();
    defaultAnchor = nullptr;
    defaultStyle = nullptr;
}

// ---- Properties ----

VorUITooltipManager::Data VorUITooltipManager::set_fixedPosition(const Data& value) {
    fixedPosition = value;
    if (tooltip && tooltip->visible) show(current);
    return value;
}

bool VorUITooltipManager::set_showTooltipArrow(bool value) {
    showTooltipArrow = value;
    if (tooltip && tooltip->visible) {
        // The arrow parts are optional, so each is tested. When no tooltip is visible, only the
        // stored value changes.
        if (tooltip->_arrowBkg) tooltip->_arrowBkg->set_visible(value);
        if (tooltip->_arrow) tooltip->_arrow->set_visible(value);
    }
    return value;
}

VorCameraList VorUITooltipManager::set_cameras(const VorCameraList& value) {
    if (tooltip) tooltip->set_cameras(value);
    cameras = value;
    return value;
}

Ref<VorState> VorUITooltipManager::set_state(const Ref<VorState>& value) {
    // Only the reference changes: proxies and a tooltip already added to the former state are not
    // moved over.
    state = value;
    return value;
}

Ref<VorSubState> VorUITooltipManager::set_subState(const Ref<VorSubState>& value) {
    subState = value;
    return value;
}

runtime::ClassInfo& VorUITooltipManager::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        using M = VorUITooltipManager;
        runtime::ClassInfo i("voruda.addons.ui.VorUITooltipManager", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<M>(i)
            .field("autoFlipAnchor", &M::autoFlipAnchor)
            .field("defaultAnchor", &M::defaultAnchor)
            .property("fixedPosition", &M::get_fixedPosition, &M::set_fixedPosition, &M::fixedPosition)
            .field("defaultStyle", &M::defaultStyle)
            .field("showOnClick", &M::showOnClick)
            .field("delay", &M::delay)
            .property("showTooltipArrow", &M::get_showTooltipArrow, &M::set_showTooltipArrow, &M::showTooltipArrow)
            .property("cameras", &M::get_cameras, &M::set_cameras, &M::cameras)
            .field("_init", &M::_init)
            .field("list", &M::list)
            .field("tooltip", &M::tooltip)
            .field("current", &M::current)
            .field("lastPosition", &M::lastPosition)
            .property("state", &M::get_state, &M::set_state)
            .property("subState", &M::get_subState, &M::set_subState)
            .method("init", &M::init)
            .method("add", &M::add)
            .method("remove", &M::remove)
            .method("update", &M::update)
            .method("clear", &M::clear)
            .method("hideCurrent", &M::hideCurrent)
            .method("isVisible", &M::isVisible)
            .method("enableTooltipFor", &M::enableTooltipFor)
            .method("destroy", &M::destroy)
            .method("hide", &M::hide)
            .method("show", &M::show)
            .method("findThing", &M::findThing)
            .method("findBtn", &M::findBtn)
            .method("findObj", &M::findObj)
            .method("checkAutoFlip", &M::checkAutoFlip)
            .method("set_fixedPosition", &M::set_fixedPosition)
            .method("set_showTooltipArrow", &M::set_showTooltipArrow)
            .method("set_cameras", &M::set_cameras)
            .constructor<Ref<VorState>, Ref<VorSubState>>();
        // By name, an omitted switch is true.
        auto flag = [](const runtime::Values& a, std::size_t k) { return k >= a.size() || a[k].isNull() || a[k].asBool(); };
        // Registered by hand so that calls by name can leave out arguments: a call with only the
        // thing searches its children too, and a call with none passes a null thing and gets
        // false.
        i.addMethod("doesCurrentTooltipBelongTo", [flag](runtime::Object& o, const runtime::Values& a) {
            return Value(static_cast<M&>(o).doesCurrentTooltipBelongTo(a.empty() ? nullptr : a[0].as<VorSprite>(),
                                                                       flag(a, 1)));
        });
        i.addMethod("stickyTooltipFor", [flag](runtime::Object& o, const runtime::Values& a) {
            static_cast<M&>(o).stickyTooltipFor(a.empty() ? nullptr : a[0].as<VorObject>(), flag(a, 1));
            return Value();
        });
        i.addMethod("showTooltipFor", [flag](runtime::Object& o, const runtime::Values& a) {
            static_cast<M&>(o).showTooltipFor(a.empty() ? nullptr : a[0].as<VorObject>(), flag(a, 1));
            return Value();
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
