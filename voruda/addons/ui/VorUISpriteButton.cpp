/*
 * Puts any sprite on a button as its label and keeps it centred when the size changes. A resize
 * lets the base button do its work and then centres again; a label that is a group has its members
 * lined up first, after which the base centres the group as a whole.
 */
#include "voruda/addons/ui/VorUISpriteButton.h"

#include "runtime/ClassBuilder.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/group/VorTypedSpriteGroup.h"

namespace voruda::addons::ui {

using runtime::Ref;

void VorUISpriteButton::construct(double x_, double y_, const Ref<VorSprite>& label_,
                                  Ref<runtime::Function> onClick) {
    VorUITypedButton<VorSprite>::construct(x_, y_, std::move(onClick));
    // The value is opaque white; the cast is needed because 0xFFFFFFFF exceeds the positive range
    // of a signed 32-bit integer.
    const Color white = static_cast<int32_t>(0xFFFFFFFFu);
    up_color = over_color = down_color = white;
    up_toggle_color = over_toggle_color = down_toggle_color = white;
    // The label is attached after the base construct and the colours, so the button's own state is
    // ready when it arrives.
    if (label_) set_label(label_);
}

void VorUISpriteButton::resize(double w, double h) {
    VorUI::makePictures(*this, "resize", [&] {
        VorUITypedButton<VorSprite>::resize(w, h);
        autoCenterLabel();
    });
}

void VorUISpriteButton::autoCenterLabel() {
    if (!label) return;
    if (auto group = runtime::cast<group::VorTypedSpriteGroup>(label)) {
        auto members = group->get_members();
        auto each = [&](auto&& place) {
            if (!members) return;
            // The cast gives null for an empty slot and for a member that is not a VorSprite, and
            // both are skipped.
            for (const auto& member : *members)
                if (auto* sprite = dynamic_cast<VorSprite*>(member.get())) place(*sprite);
        };
        const double gx = group->x, gy = group->y;
        // The first pass centres each member on the group's position, so that old offsets between
        // members no longer widen the group.
        each([&](VorSprite& s) {
            s.set_x(gx - 0.5 * s.get_width());
            s.set_y(gy - 0.5 * s.get_height());
        });
        // The size is read only now, after the members overlap. For a group at x 100 with members
        // 20 and 40 wide, the first pass puts them at 90 and 80, the width is 40, and the second
        // pass moves them to 110 and 100.
        const double w = group->get_width(), h = group->get_height();
        each([&](VorSprite& s) {
            s.set_x(gx + (w - s.get_width()) * 0.5);
            s.set_y(gy + (h - s.get_height()) * 0.5);
        });
    }
    VorUITypedButton<VorSprite>::autoCenterLabel();
}

runtime::ClassInfo& VorUISpriteButton::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUISpriteButton", &VorUITypedButton<VorSprite>::staticClassInfo());
        runtime::ClassBuilder<VorUISpriteButton>(i)
            .method("resize", &VorUISpriteButton::resize)
            .method("autoCenterLabel", &VorUISpriteButton::autoCenterLabel)
            .constructor<double, double, Ref<VorSprite>, Ref<runtime::Function>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
