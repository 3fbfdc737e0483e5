#pragma once

#include <cstdint>
#include <string>

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUITypedButton.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/IVorUIClickable.h"
#include "voruda/text/VorText.h"

namespace voruda::addons::ui {

// A number field with a plus and a minus button: a Float value kept between min and max
// (min applied first), shown in its text widget rounded to at most `decimals` decimals (as a
// percentage in percent mode), changed by `stepSize` per click and, when the text widget is an
// editable field, by typing. Each change reports "click_numeric_stepper" or
// "edit_numeric_stepper", then "change_numeric_stepper". The callbacks it gives its parts hold
// it weakly. By name "voruda.addons.ui.VorUINumericStepper", created with its twelve
// constructor arguments.
class VorUINumericStepper : public VorUIGroup, public interfaces::IVorUIClickable, public interfaces::IHasParams {
    RUNTIME_CLASS(VorUINumericStepper)

public:
    using Button = VorUITypedButton<VorSprite>;
    static constexpr int32_t STACK_VERTICAL = 0;
    static constexpr int32_t STACK_HORIZONTAL = 1;
    static constexpr const char* CLICK_EVENT = "click_numeric_stepper";
    static constexpr const char* EDIT_EVENT = "edit_numeric_stepper";
    static constexpr const char* CHANGE_EVENT = "change_numeric_stepper";
    // The most decimals shown: 10^15 is still exact, so the rounding stays finite.
    static constexpr int32_t MAX_DECIMALS = 15;

    void construct(double x = 0, double y = 0, double stepSize = 1, double defaultValue = 0, double min = -999,
                   double max = 999, int32_t decimals = 0, int32_t stack = STACK_HORIZONTAL,
                   runtime::Ref<text::VorText> textField = nullptr, runtime::Ref<Button> plus = nullptr,
                   runtime::Ref<Button> minus = nullptr, bool isPercent = false);

    // A value that is no number, or an infinity no bound stops, leaves the value as it was.
    double set_value(double v);
    // A bound that is no number, or that no finite value can meet (a minimum of +Infinity, a
    // maximum of -Infinity), is refused and the old one kept.
    double set_min(double v);
    double set_max(double v);
    // A step that is not finite is refused.
    double set_stepSize(double v);
    // Clamped to 0 … MAX_DECIMALS.
    int32_t set_decimals(int32_t v);
    bool set_isPercent(bool v);
    int32_t set_stack(int32_t v);
    util::VorColor set_color(util::VorColor value) override;
    // Rounded in double precision (floor(x·P + 0.5) / P), printed in the "%.15g" form; a number
    // too large to scale is printed as it is.
    static std::string decimalize(double number, int32_t digits);
    void _onInputTextEvent(const std::string& text, const std::string& action);
    void _onPlus();
    void _onMinus();
    void _doCallback(const std::string& event);
    // After the members: a field that lost the focus shows the value again.
    void update(double elapsed) override;

    bool get_skipButtonUpdate() const override { return skipButtonUpdate; }
    bool set_skipButtonUpdate(bool value) override;
    runtime::Ref<runtime::Array> get_params() const override { return params; }
    runtime::Ref<runtime::Array> set_params(const runtime::Ref<runtime::Array>& value) override {
        return params = value;
    }
    double get_value() const { return value; }
    double get_stepSize() const { return stepSize; }
    double get_min() const { return min; }
    double get_max() const { return max; }
    int32_t get_decimals() const { return decimals; }
    bool get_isPercent() const { return isPercent; }
    int32_t get_stack() const { return stack; }

    runtime::Ref<Button> button_plus;
    runtime::Ref<Button> button_minus;
    runtime::Ref<text::VorText> text_field;
    double stepSize = 0;
    int32_t decimals = 0;
    double min = 0;
    double max = 10;
    double value = 0;
    int32_t stack = STACK_HORIZONTAL;
    bool isPercent = false;
    runtime::Ref<runtime::Array> params;
    bool skipButtonUpdate = false;

private:
    bool _fieldFocused = false;

    double clampValue(double v) const;
    // The value's text in the text widget.
    std::string shownText(double v) const;
    void showValue();
    runtime::Ref<Button> makeButton(const char* mark, int32_t size);
    runtime::Ref<runtime::Function> bound(void (VorUINumericStepper::*method)());
};

}  // namespace voruda::addons::ui
