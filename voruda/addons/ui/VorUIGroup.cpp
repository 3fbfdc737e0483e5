#include "voruda/addons/ui/VorUIGroup.h"

#include <cmath>
#include <limits>

#include "runtime/ClassBuilder.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::addons::ui {

namespace {
using VorUIGroupBase = VorSpriteForwarder<group::VorTypedSpriteGroup, interfaces::IVorUIWidget>;
}  // namespace

void VorUIGroup::construct(double x_, double y_) {
    broadcastToVorUI = true;
    autoBounds = true;
    group::VorTypedSpriteGroup::construct(x_, y_, 0);
}

void VorUIGroup::destroy() { VorUIGroupBase::destroy(); }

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
    for (const auto& member : *members)
        if (auto* sprite = dynamic_cast<VorSprite*>(member.get()); sprite && sprite->scrollFactor)
            sprite->scrollFactor->set(x_, y_);
}

bool VorUIGroup::hasThis(const Sprite& thing) const {
    auto members = get_members();
    if (!members) return false;
    for (const auto& member : *members)
        if (member.get() == static_cast<VorBasic*>(thing.get())) return true;
    return false;
}

void VorUIGroup::calcBounds(const runtime::Ref<math::VorRect>& rect) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double left = inf, top = inf, right = -inf, bottom = -inf;
    bool measured = false;
    if (auto members = get_members()) {
        for (const auto& member : *members) {
            auto* object = dynamic_cast<VorObject*>(member.get());
            if (!object) continue;
            measured = true;
            double mx = object->x, my = object->y;
            double mr = mx, mb = my;
            if (auto* widget = dynamic_cast<interfaces::IVorUIWidget*>(object)) {
                mr = mx + widget->get_width();
                mb = my + widget->get_height();
            }
            if (mx < left) left = mx;
            if (mr > right) right = mr;
            if (my < top) top = my;
            if (mb > bottom) bottom = mb;
        }
    }
    // Only empty slots (members removed without splicing) count as no members at all.
    if (!measured) {
        set_height(0);
        set_width(0);
        return;
    }
    set_width(right - left);
    set_height(bottom - top);
    if (rect) rect->set(left, top, get_width(), get_height());
}

void VorUIGroup::floorAll() {
    auto members = get_members();
    if (!members) return;
    for (const auto& member : *members) {
        if (auto* object = dynamic_cast<VorObject*>(member.get())) {
            object->set_x(std::floor(object->x));
            object->set_y(std::floor(object->y));
        }
    }
}

runtime::ClassInfo& VorUIGroup::staticClassInfo() {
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
