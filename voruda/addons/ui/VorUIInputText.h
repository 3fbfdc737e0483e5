#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "voruda/VorSpriteForwarder.h"
#include "voruda/addons/ui/VorInputText.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"

namespace voruda::addons::ui {

// The toolkit's editable text field: an editable field with a widget name, parameters and a
// resize, that reports each edit to the current screen after its callback: Enter as
// "enter_input_text", a deletion as "delete_input_text" then "change_input_text", typed text
// as "input_input_text" then "change_input_text" (nothing while broadcastToVorUI is false).
// By name "voruda.addons.ui.VorUIInputText", created with the field's eight constructor
// arguments.
class VorUIInputText : public VorSpriteForwarder<VorInputText, interfaces::IVorUIWidget>,
                       public interfaces::IHasParams,
                       public interfaces::IResizable {
    RUNTIME_CLASS(VorUIInputText)

public:
    static constexpr const char* CHANGE_EVENT = "change_input_text";
    static constexpr const char* ENTER_EVENT = "enter_input_text";
    static constexpr const char* DELETE_EVENT = "delete_input_text";
    static constexpr const char* INPUT_EVENT = "input_input_text";

    void construct(double x = 0, double y = 0, int32_t fieldWidth = 150, OptString text = std::nullopt,
                   int32_t size = 8, int32_t textColor = static_cast<int32_t>(0xFF000000u),
                   int32_t backgroundColor = static_cast<int32_t>(0xFFFFFFFFu), bool embeddedFont = true);

    // The sprite's size, then the frame (the background and border follow).
    void resize(double w, double h) override;
    void onChange(const std::string& action) override;

    runtime::Ref<runtime::Array> get_params() const override { return VorInputText::get_params(); }
    runtime::Ref<runtime::Array> set_params(const runtime::Ref<runtime::Array>& value) override {
        return VorInputText::set_params(value);
    }
    std::string get_name() const override { return name; }
    std::string set_name(const std::string& value) override { return name = value; }
    bool get_broadcastToVorUI() const override { return broadcastToVorUI; }
    bool set_broadcastToVorUI(bool value) override { return broadcastToVorUI = value; }
    double get_width() const override { return VorInputText::get_width(); }
    double set_width(double value) override { return VorInputText::set_width(value); }
    double get_height() const override { return VorInputText::get_height(); }
    double set_height(double value) override { return VorInputText::set_height(value); }
    double set_x(double value) override { return VorInputText::set_x(value); }
    double set_y(double value) override { return VorInputText::set_y(value); }
    void draw() override { VorInputText::draw(); }
    void update(double elapsed) override { VorInputText::update(elapsed); }
    void destroy() override { VorInputText::destroy(); }

    std::string name;
    bool broadcastToVorUI = true;

protected:
    // The text's pictures are charged to the document that made it (VorUI::makePictures).
    bool makePictures(const std::function<void()>& make) override;
};

}  // namespace voruda::addons::ui
