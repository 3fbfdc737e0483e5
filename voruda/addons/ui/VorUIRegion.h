#pragma once

#include <functional>
#include <string>

#include "voruda/VorSprite.h"
#include "voruda/VorSpriteForwarder.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"

namespace voruda::addons::ui {

// A named, invisible rectangle of a layout: a sprite showing one transparent pixel whose hitbox
// has the region's size, used as an anchor and as a box that other widgets are placed and
// sized against. The constructor makes each side at least 1 (the height first); resize takes
// any size, 0 and negative ones too. By name "voruda.addons.ui.VorUIRegion", created with its
// four constructor arguments (x, y, width, height).
class VorUIRegion : public VorSpriteForwarder<VorSprite, interfaces::IVorUIWidget>, public interfaces::IResizable {
    RUNTIME_CLASS(VorUIRegion)

public:
    void construct(double x = 0, double y = 0, double w = 16, double h = 16);

    // Width, then height, through the size setters.
    void resize(double w, double h) override;

    std::string get_name() const override { return name; }
    std::string set_name(const std::string& value) override { return name = value; }
    bool get_broadcastToVorUI() const override { return broadcastToVorUI; }
    bool set_broadcastToVorUI(bool value) override { return broadcastToVorUI = value; }

    // The size, once for both the widget and the resizable interface.
    double get_width() const override { return VorSprite::get_width(); }
    double set_width(double value) override { return VorSprite::set_width(value); }
    double get_height() const override { return VorSprite::get_height(); }
    double set_height(double value) override { return VorSprite::set_height(value); }

    bool broadcastToVorUI = true;
    std::string name;

protected:
    // The widget's pictures are charged to the document that made it (VorUI::makePictures).
    bool makePictures(const std::function<void()>& make) override;
};

}  // namespace voruda::addons::ui
