#pragma once

#include <string>

#include "voruda/IVorSprite.h"

namespace voruda::addons::ui::interfaces {

// A widget of the toolkit: a sprite with a name, a size that can be set, and a flag saying
// whether it reports its events through VorUI::event. A widget with broadcastToVorUI false
// still runs its own callbacks. A name never given reads as the empty text.
class IVorUIWidget : public IVorSprite {
public:
    virtual double get_width() const = 0;
    virtual double set_width(double value) = 0;
    virtual double get_height() const = 0;
    virtual double set_height(double value) = 0;
    virtual std::string get_name() const = 0;
    virtual std::string set_name(const std::string& value) = 0;
    virtual bool get_broadcastToVorUI() const = 0;
    virtual bool set_broadcastToVorUI(bool value) = 0;
};

}  // namespace voruda::addons::ui::interfaces
