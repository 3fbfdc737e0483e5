#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "voruda/VorSpriteForwarder.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/text/VorText.h"

namespace voruda::addons::ui {

// The toolkit's text widget: a text sprite with a widget name, parameters, a least height, and
// a resize that fits the font size to the height asked for. It is the label of every toolkit
// text button. By name "voruda.addons.ui.VorUIText", created with the text sprite's six
// constructor arguments.
class VorUIText : public VorSpriteForwarder<text::VorText, interfaces::IVorUIWidget>,
                  public interfaces::IHasParams,
                  public interfaces::IResizable {
    RUNTIME_CLASS(VorUIText)

public:
    void construct(double x = 0, double y = 0, double fieldWidth = 0, OptString text = std::nullopt,
                   int32_t size = 8, bool embeddedFont = true);

    // Sets the size and steps the font size one point at a time until the picture is as tall as
    // h (never below minimumHeight): a taller request grows it until one more step would wrap
    // onto more lines, a shorter one shrinks it, never below size 1. A height that no size meets
    // within 999 steps, or that size 1 cannot meet, leaves the font size as it was. The text
    // ends w wide and h tall, as a resize that made each step's picture would; only a final
    // picture of another size than the last step's (a size given back, a new box) gives the
    // sprite that picture's size.
    void resize(double w, double h) override;
    double set_minimumHeight(double value);
    double get_minimumHeight() const { return minimumHeight; }
    runtime::Ref<runtime::Array> get_params() const override { return params; }
    runtime::Ref<runtime::Array> set_params(const runtime::Ref<runtime::Array>& value) override {
        return params = value;
    }
    // Size, format (always through the embedded-font path), border and text; not the name,
    // parameters, least height or position.
    runtime::Ref<VorSprite> clone() override;

    std::string get_name() const override { return name; }
    std::string set_name(const std::string& value) override { return name = value; }
    bool get_broadcastToVorUI() const override { return broadcastToVorUI; }
    bool set_broadcastToVorUI(bool value) override { return broadcastToVorUI = value; }
    double get_width() const override { return text::VorText::get_width(); }
    double set_width(double value) override { return text::VorText::set_width(value); }
    double get_height() const override { return text::VorText::get_height(); }
    double set_height(double value) override { return text::VorText::set_height(value); }

    bool broadcastToVorUI = true;
    std::string name;
    runtime::Ref<runtime::Array> params;
    double minimumHeight = 1;

private:
    double pictureHeight() const;

protected:
    // The text's pictures are charged to the document that made it (VorUI::makePictures).
    bool makePictures(const std::function<void()>& make) override;
};

}  // namespace voruda::addons::ui
