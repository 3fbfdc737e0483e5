#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/VorBasic.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda {
class VorObject;
class VorSprite;
class VorState;
class VorSubState;
}  // namespace voruda
namespace voruda::math {
class VorPoint;
}

namespace voruda::addons::ui {

class Anchor;
class TooltipStyle;
class VorUITooltip;
class VorUITooltipEntry;
namespace interfaces {
class IVorUIButton;
}

// Hover tooltips for the objects of one screen. The manager owns one tooltip widget, shared by
// every registration, so at most one tooltip shows at a time. A toolkit button is watched
// directly; any other object gets an invisible proxy button of its size, added to the owner
// and kept on the object every step.
//
// The owner is the screen (a state, or a sub-state when no state is given), referred to
// weakly: it owns the manager. The owner's layout (its field "_ui", through the layout's
// "getDefinition" and "_loadTooltipData") and its hook "onShowTooltip" are reached by name, and
// an owner without them has no layout and no hook.
//
// A record ("title", "body", "anchor", "style", "delay", "moving", "init", and whatever else its
// maker keeps there) is an anonymous object; adding an absent thing or an absent record
// registers nothing. Removing an entry keeps `current` on the entry that shows (or −1 when it
// was the one removed, whose tooltip is hidden); clear hides first; update reads the list's
// length on every turn, so a hook that shortens the list cannot make it read past the end.
// Destroying the manager destroys the widget unless the owner holds it (and will destroy it).
//
// Entries hold their widget weakly, the object or the button registered directly. A proxy is
// the manager's own: remove and clear take it out of the owner and destroy it with its entry,
// and update (and `removeAll`) take out an entry whose widget has gone, proxy and all, so a
// screen whose layouts come and go keeps only the entries of widgets that live.
//
// Beside the list the manager keeps an index: each button's first entry (by the whole object's
// address) and each object's, so add and the finds take constant expected time however many
// tooltips the screen has, and a removal works only on the entries behind it (as closing the
// gap in the list does). The list stays the
// truth: the index is made again when the list's size or storage changed behind the manager's
// back, or a find meets an entry that no longer answers to its key. An entry's button and
// object are written only by the manager, when it makes the entry.
class VorUITooltipManager : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorUITooltipManager)

public:
    using Data = runtime::Ref<runtime::AnonObject>;

    void construct(const runtime::Ref<VorState>& state = nullptr, const runtime::Ref<VorSubState>& subState = nullptr);

    // The default look from the owner's layout definition "default:tooltip", when there is one.
    void init();
    // Registers the thing, or replaces its record and resets its count.
    void add(const runtime::Ref<VorObject>& thing, const Data& data);
    void remove(const runtime::Ref<VorObject>& thing);
    // Removes the entries of all the things at once (a layout's, when it is destroyed), and those
    // whose object has gone: one walk over the list, whatever the number of things.
    void removeAll(const std::vector<runtime::Ref<VorObject>>& things);
    // The hover timing of one step; the owner calls it after updating its members.
    void update(double elapsed);
    void clear();
    void hideCurrent();
    // The screen was covered: the tooltip that shows hides (a sticky one too) and every hover
    // counts again from nothing.
    void endHover();
    bool isVisible() const { return current >= 0; }
    // A group answers for its members too, unless checkChildren is false.
    bool doesCurrentTooltipBelongTo(const runtime::Ref<VorSprite>& thing, bool checkChildren = true);
    void stickyTooltipFor(const runtime::Ref<VorObject>& thing, bool sticky = true);
    // At once, without waiting for the delay; false hides the thing's tooltip.
    void showTooltipFor(const runtime::Ref<VorObject>& thing, bool show = true);
    // False when the thing has no entry.
    bool enableTooltipFor(const runtime::Ref<VorObject>& thing, bool enabled);
    void destroy() override;

    Data get_fixedPosition() const { return fixedPosition; }
    Data set_fixedPosition(const Data& value);
    bool get_showTooltipArrow() const { return showTooltipArrow; }
    bool set_showTooltipArrow(bool value);
    VorCameraList get_cameras() const { return cameras; }
    VorCameraList set_cameras(const VorCameraList& value);
    runtime::Ref<VorState> get_state() const { return state.lock(); }
    runtime::Ref<VorState> set_state(const runtime::Ref<VorState>& value);
    runtime::Ref<VorSubState> get_subState() const { return subState.lock(); }
    runtime::Ref<VorSubState> set_subState(const runtime::Ref<VorSubState>& value);

    // ---- Steps (reached by name as well) ----
    void hide(int32_t index);
    void show(int32_t index);
    int32_t findThing(const runtime::Ref<VorObject>& thing) const;
    int32_t findBtn(const runtime::Ref<interfaces::IVorUIButton>& button) const;
    int32_t findObj(const runtime::Ref<VorObject>& object) const;
    // Mirrors the anchor in place when the tooltip leaves the game area; answers whether it did.
    bool checkAutoFlip(const runtime::Ref<VorUITooltip>& tooltip, const runtime::Ref<Anchor>& anchor = nullptr);
    // The entries the finds and the index have read so far: the work registrations cost.
    std::size_t entriesRead() const { return entriesRead_; }

    bool autoFlipAnchor = true;
    runtime::Ref<Anchor> defaultAnchor;
    // {"object": an object, "anchor": an Anchor}: every tooltip is placed there instead.
    Data fixedPosition;
    runtime::Ref<TooltipStyle> defaultStyle;
    bool showOnClick = false;
    double delay = 0.1;
    bool showTooltipArrow = false;
    VorCameraList cameras;
    bool _init = false;
    std::vector<runtime::Ref<VorUITooltipEntry>> list;
    runtime::Ref<VorUITooltip> tooltip;
    int32_t current = -1;
    runtime::Ref<math::VorPoint> lastPosition;
    runtime::WeakRef<VorState> state;
    runtime::WeakRef<VorSubState> subState;

private:
    // The state, else the sub-state.
    runtime::Ref<VorState> owner() const;
    void align(VorUITooltipEntry& entry) const;
    // Takes the entry out of the owner's sight for good: its proxy out of the owner, destroyed.
    void release(VorUITooltipEntry& entry);
    // Takes out, in one walk, the entries the test picks and those whose object has gone, hiding
    // the one that shows among them and keeping `current` on the one that shows otherwise.
    template <class Pick>
    void removeWhere(Pick pick);

    // The first position of each key in `list`: buttons by the whole object's address, objects
    // (of the entries made for one) by theirs.
    struct Index {
        std::unordered_map<const void*, int32_t> buttons;
        std::unordered_map<const void*, int32_t> objects;
        const void* data = nullptr;
        std::size_t size = 0;
    };
    bool indexInStep() const { return list.data() == index_.data && list.size() == index_.size; }
    void rebuildIndex() const;
    // Notes the entry just appended at the end of the list.
    void indexAppended() const;
    // Notes the entry taken out at the position (its keys go, the later entries move up one):
    // work for the entries behind it only, as the list's own erase.
    void indexErased(std::size_t at, const VorUITooltipEntry& entry) const;
    // The entry's position from the index, checked against the list; -1 when it has none.
    template <class Answers>
    int32_t lookUp(std::unordered_map<const void*, int32_t> Index::*keys, const void* key, Answers answers) const;
    mutable Index index_;
    mutable std::size_t entriesRead_ = 0;
};

}  // namespace voruda::addons::ui
