/*
 * Draws a straight bar by stretching a small white graphic. Axis, length and thickness are stored
 * values; refresh turns them into the sprite's scale and hitbox, and the setters run it after
 * storing theirs.
 */
#include "voruda/addons/ui/VorUILine.h"

#include "runtime/ClassBuilder.h"

namespace voruda::addons::ui {

void VorUILine::construct(int32_t x_, int32_t y_, Axis axis_, double length_, double thickness_,
                          util::VorColor color_) {
    axis = LineAxis::HORIZONTAL;
    length = 10;
    thickness = 1;
    VorUISprite::construct(x_, y_);
    // The setters below scale the loaded graphic, so it has to be made first; its side of 2 pixels
    // is the reason for the 0.5 in refresh.
    makeGraphic(2, 2, util::VorColor(0xFFFFFFFFu));
    set_color(color_);
    set_axis(axis_);
    set_length(length_);
    set_thickness(thickness_);
}

VorUILine::Axis VorUILine::set_axis(Axis value) {
    axis = value;
    refresh();
    return axis;
}

double VorUILine::set_length(double value) {
    length = value;
    refresh();
    return length;
}

double VorUILine::set_thickness(double value) {
    thickness = value;
    refresh();
    return thickness;
}

void VorUILine::refresh() {
    // Without a scale point the new value is just stored. Otherwise length 30 and thickness 4
    // scale the graphic by 15 × 2 when horizontal and by 2 × 15 when vertical.
    if (!scale) return;
    if (axis == LineAxis::HORIZONTAL)
        scale->set(length * 0.5, thickness * 0.5);
    else
        scale->set(thickness * 0.5, length * 0.5);
    updateHitbox();
}

void VorUILine::resize(double w, double h) {
    if (axis == LineAxis::HORIZONTAL) {
        set_length(w);
        set_thickness(h);
    } else {
        // Here the height runs along the line: resize(3, 40) stores length 40 and thickness 3.
        set_length(h);
        set_thickness(w);
    }
}

runtime::ClassInfo& VorUILine::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUILine", &VorUISprite::staticClassInfo());
        runtime::ClassBuilder<VorUILine>(i)
            .property("axis", &VorUILine::get_axis, &VorUILine::set_axis, &VorUILine::axis)
            .property("length", &VorUILine::get_length, &VorUILine::set_length, &VorUILine::length)
            .property("thickness", &VorUILine::get_thickness, &VorUILine::set_thickness, &VorUILine::thickness)
            .method("set_axis", &VorUILine::set_axis)
            .method("set_length", &VorUILine::set_length)
            .method("set_thickness", &VorUILine::set_thickness)
            .method("refresh", &VorUILine::refresh)
            .method("resize", &VorUILine::resize)
            .constructor<int32_t, int32_t, Axis, double, double, int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
