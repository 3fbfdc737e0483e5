#pragma once

#include <memory>
#include <string>

#include "platform/display/PictureBudget.h"

#include "voruda/IVorSprite.h"

namespace voruda::addons::ui::interfaces {

// A widget of the toolkit: a sprite with a name, a size that can be set, and a flag saying
// whether it reports its events through VorUI::event. A widget with broadcastToVorUI false
// still runs its own callbacks. A name never given reads as the empty text.
//
// A widget made for a layout document keeps the document's picture account (the one open where
// it was made, VorUI::noteMade): the pictures it makes later, whoever asks for them (a game
// resizing it, a text drawn anew), are charged to it (VorUI::makePictures). A widget made
// outside every document keeps none, and its pictures are counted only where a scope is open.
class IVorUIWidget : public IVorSprite {
public:
    using PictureAccount = std::shared_ptr<platform::display::PictureBudget::Account>;
    const PictureAccount& widgetPictures() const { return widgetPictures_; }
    void setWidgetPictures(PictureAccount account) { widgetPictures_ = std::move(account); }

    virtual double get_width() const = 0;
    virtual double set_width(double value) = 0;
    virtual double get_height() const = 0;
    virtual double set_height(double value) = 0;
    virtual std::string get_name() const = 0;
    virtual std::string set_name(const std::string& value) = 0;
    virtual bool get_broadcastToVorUI() const = 0;
    virtual bool set_broadcastToVorUI(bool value) = 0;

private:
    PictureAccount widgetPictures_;
};

}  // namespace voruda::addons::ui::interfaces
