#pragma once

#include <cstdint>

#include "voruda/IVorBasic.h"

namespace voruda {

// What sprite-like objects of any class answer to: position, motion and look, with the meanings
// they have on VorObject and VorSprite. VorSprite itself does not implement it; a class that
// does (the widget toolkit's widgets) derives from VorSprite and this interface and overrides
// each operation, forwarding to the sprite's own (VorSpriteForwarder does it for a whole
// class). The point fields of a sprite (offset, origin, scale, velocity, maxVelocity,
// acceleration, drag, scrollFactor) are reached by name.
class IVorSprite : public IVorBasic {
public:
    virtual double get_x() const = 0;
    virtual double set_x(double value) = 0;
    virtual double get_y() const = 0;
    virtual double set_y(double value) = 0;
    virtual double get_alpha() const = 0;
    virtual double set_alpha(double value) = 0;
    virtual double get_angle() const = 0;
    virtual double set_angle(double value) = 0;
    virtual int32_t get_facing() const = 0;
    virtual int32_t set_facing(int32_t direction) = 0;
    virtual bool get_moves() const = 0;
    virtual bool set_moves(bool value) = 0;
    virtual bool get_immovable() const = 0;
    virtual bool set_immovable(bool value) = 0;
    virtual void reset(double x, double y) = 0;
    virtual void setPosition(double x = 0, double y = 0) = 0;
};

}  // namespace voruda
