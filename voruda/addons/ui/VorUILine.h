#pragma once

#include <cstdint>
#include <optional>

#include "voruda/addons/ui/LineAxis.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui {

// A straight horizontal or vertical line for separators in layouts. It is not drawn with
// lines: every line shows the one cached 2 × 2 white graphic, scaled to length × thickness
// (thickness × length when vertical) and tinted with the line's colour. An absent axis is laid
// out as vertical.
//
// resize takes (w, h) as the line's own length and thickness along its axis; the widget
// sprite's ratio and resize point do not apply. By name "voruda.addons.ui.VorUILine", created
// with its six constructor arguments; writing axis, length or thickness by name runs the setter.
class VorUILine : public VorUISprite {
    RUNTIME_CLASS(VorUILine)

public:
    using Axis = std::optional<LineAxis>;

    void construct(int32_t x, int32_t y, Axis axis, double length, double thickness, util::VorColor color);

    void resize(double w, double h) override;
    // Scale and hitbox from the axis, length and thickness.
    void refresh();

    Axis get_axis() const { return axis; }
    Axis set_axis(Axis value);
    double get_length() const { return length; }
    double set_length(double value);
    double get_thickness() const { return thickness; }
    double set_thickness(double value);

    Axis axis = LineAxis::HORIZONTAL;
    double length = 10;
    double thickness = 1;
};

}  // namespace voruda::addons::ui
