#pragma once

namespace voruda::addons::ui::interfaces {

// A widget that can be given a new size. A widget class that answers IVorUIWidget through
// VorSpriteForwarder overrides the size accessors once more itself (forwarding to the
// forwarder's), since this interface is not a base of the forwarder.
class IResizable {
public:
    virtual ~IResizable() = default;
    virtual double get_width() const = 0;
    virtual double set_width(double value) = 0;
    virtual double get_height() const = 0;
    virtual double set_height(double value) = 0;
    virtual void resize(double width, double height) = 0;
};

}  // namespace voruda::addons::ui::interfaces
