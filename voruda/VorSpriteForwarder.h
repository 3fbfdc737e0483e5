#pragma once

#include <cstdint>
#include <string>

namespace voruda {

// A sprite class that answers to a sprite interface (IVorSprite, or an interface extending it
// such as the toolkit's widget interface): every operation of IVorBasic and IVorSprite, and the
// size accessors, go to the sprite base's own. A class derives from
// VorSpriteForwarder<ItsSpriteBase, ItsInterface> in place of its sprite base; its overrides of
// these operations then serve both the sprite and the interface.
template <class Base, class Interface>
class VorSpriteForwarder : public Base, public Interface {
public:
    // ---- IVorBasic ----
    bool set_active(bool value) override { return Base::set_active(value); }
    bool set_visible(bool value) override { return Base::set_visible(value); }
    bool set_alive(bool value) override { return Base::set_alive(value); }
    bool set_exists(bool value) override { return Base::set_exists(value); }
    int32_t get_ID() const override { return this->ID; }
    int32_t set_ID(int32_t value) override { return this->ID = value; }
    bool get_active() const override { return this->active; }
    bool get_visible() const override { return this->visible; }
    bool get_alive() const override { return this->alive; }
    bool get_exists() const override { return this->exists; }
    void draw() override { Base::draw(); }
    void update(double elapsed) override { Base::update(elapsed); }
    void destroy() override { Base::destroy(); }
    void kill() override { Base::kill(); }
    void revive() override { Base::revive(); }
    std::string toString() const override { return Base::toString(); }

    // ---- IVorSprite ----
    double get_x() const override { return Base::get_x(); }
    double set_x(double value) override { return Base::set_x(value); }
    double get_y() const override { return Base::get_y(); }
    double set_y(double value) override { return Base::set_y(value); }
    double get_alpha() const override { return Base::get_alpha(); }
    double set_alpha(double value) override { return Base::set_alpha(value); }
    double get_angle() const override { return Base::get_angle(); }
    double set_angle(double value) override { return Base::set_angle(value); }
    int32_t get_facing() const override { return Base::get_facing(); }
    int32_t set_facing(int32_t direction) override { return Base::set_facing(direction); }
    bool get_moves() const override { return Base::get_moves(); }
    bool set_moves(bool value) override { return Base::set_moves(value); }
    bool get_immovable() const override { return Base::get_immovable(); }
    bool set_immovable(bool value) override { return Base::set_immovable(value); }
    void reset(double x, double y) override { Base::reset(x, y); }
    void setPosition(double x = 0, double y = 0) override { Base::setPosition(x, y); }

    // ---- Size (the widget and resizable interfaces ask for it) ----
    double get_width() const override { return Base::get_width(); }
    double set_width(double value) override { return Base::set_width(value); }
    double get_height() const override { return Base::get_height(); }
    double set_height(double value) override { return Base::set_height(value); }
};

}  // namespace voruda
