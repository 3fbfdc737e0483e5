/*
 * Keeps a sprite group's width and height matched to the box around its members. Adding or
 * removing goes to the base group first; then, while autoBounds is set, calcBounds takes the box
 * from the kept VorUIGroupBounds and writes it through the setters. Those kept boxes are valid
 * only while they match the inner group's list, so calcBounds tests this and rebuilds them before
 * it measures.
 */
#include "voruda/addons/ui/VorUIGroup.h"

#include <cmath>
#include <limits>

#include "runtime/ClassBuilder.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIGroupBounds.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::addons::ui {

namespace {
using VorUIGroupBase = VorSpriteForwarder<group::VorTypedSpriteGroup, interfaces::IVorUIWidget>;
}  // namespace

// The watcher was built with a reference to this group and is held by shared_ptr, so it may
// outlive the group and is detached first.
VorUIGroup::~VorUIGroup() {
    if (_bounds) _bounds->detach();
}

void VorUIGroup::construct(double x_, double y_) {
    broadcastToVorUI = true;
    autoBounds = true;
    group::VorTypedSpriteGroup::construct(x_, y_, 0);
    // Has to follow the base construct, since it listens to the inner group as it stands at this
    // moment.
    rebuildBounds();
    VorUI::noteMade(*this);
}

void VorUIGroup::destroy() {
    VorUIGroupBase::destroy();
    // Empties the kept boxes but keeps the watcher object for reuse.
    if (_bounds) _bounds->clear();
}

// boundsInStep comes first because it also covers a null _bounds.
bool VorUIGroup::reportsGeometry() const { return boundsInStep() && _bounds->reportsAll(); }

bool VorUIGroup::boundsInStep() const { return _bounds && _bounds->inStepWith(group.get()); }

void VorUIGroup::rebuildBounds() {
    // Made once; later calls make the same watcher listen again.
    if (!_bounds) _bounds = std::make_shared<VorUIGroupBounds>(*this);
    if (group)
        _bounds->listen(*group);
    else
        _bounds->clear();
}

// The inner group tells the kept boxes of every change of membership (and so this group's
// watcher, VorUIGroupBounds): the sprite group's add and remove need nothing more here.
VorUIGroup::Sprite VorUIGroup::add(const Sprite& sprite) {
    auto added = VorUIGroupBase::add(sprite);
    if (autoBounds) calcBounds();
    return added;
}

VorUIGroup::Sprite VorUIGroup::remove(const Sprite& sprite, bool splice) {
    auto removed = VorUIGroupBase::remove(sprite, splice);
    if (autoBounds) calcBounds();
    return removed;
}

void VorUIGroup::setScrollFactor(double x_, double y_) {
    auto members = get_members();
    if (!members) return;
    // Members that are not sprites, or have no scroll factor, are passed over.
    for (const auto& member : *members)
        if (auto* sprite = dynamic_cast<VorSprite*>(member.get()); sprite && sprite->scrollFactor)
            sprite->scrollFactor->set(x_, y_);
}

bool VorUIGroup::hasThis(const Sprite& thing) const {
    auto members = get_members();
    if (!members) return false;
    // The index lookup answers for the inner group's own list, so it is used only when that is the
    // list in hand. A null thing goes to the scan below, where it can match an empty slot.
    if (thing && group && group->members == members) return group->indexOf(thing) >= 0;
    for (const auto& member : *members)
        if (member.get() == static_cast<VorBasic*>(thing.get())) return true;
    return false;
}

void VorUIGroup::calcBounds(const runtime::Ref<math::VorRect>& rect) {
    if (!boundsInStep()) {
        // The list was written behind the inner group's back (or the group or its listener
        // replaced): what this group told its watcher may have missed changes.
        if (group) group->checkIndex();
        // Tested again because checkIndex may already have brought the boxes back in step, which
        // saves a full rebuild.
        if (!boundsInStep()) rebuildBounds();
        geometryChanged();
    }
    VorUIGroupBounds::Box box{};
    // Only empty slots (members removed without splicing) count as no members at all.
    if (!_bounds->measure(box)) {
        set_height(0);
        set_width(0);
        return;
    }
    // The size is the distance between the outer edges: left 10 and right 60 give a width of 50.
    set_width(box.right - box.left);
    set_height(box.bottom - box.top);
    if (rect) rect->set(box.left, box.top, get_width(), get_height());
}

void VorUIGroup::floorAll() {
    auto members = get_members();
    if (!members) return;
    for (const auto& member : *members) {
        if (auto* object = dynamic_cast<VorObject*>(member.get())) {
            // Floor goes down for negative positions too: -1.5 becomes -2.
            object->set_x(std::floor(object->x));
            object->set_y(std::floor(object->y));
        }
    }
}

runtime::ClassInfo& VorUIGroup::staticClassInfo() {
    // Built once, on the first call. The strings are the names reflection finds members by, so
    // changing one breaks lookups that use it.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIGroup", &group::VorTypedSpriteGroup::staticClassInfo());
        runtime::ClassBuilder<VorUIGroup>(i)
            .field("name", &VorUIGroup::name)
            .field("broadcastToVorUI", &VorUIGroup::broadcastToVorUI)
            .field("autoBounds", &VorUIGroup::autoBounds)
            .method("add", &VorUIGroup::add)
            .method("remove", &VorUIGroup::remove)
            .method("destroy", &VorUIGroup::destroy)
            .method("hasThis", &VorUIGroup::hasThis)
            .method("floorAll", &VorUIGroup::floorAll)
            .method("calcBounds", &VorUIGroup::calcBounds)
            .method("setScrollFactor", &VorUIGroup::setScrollFactor)
            .constructor<double, double>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
