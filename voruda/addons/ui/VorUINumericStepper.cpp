/*
 * Keeps a bounded number in step with the text that shows it. Clicks, and the setters for the
 * decimals and percent mode, go through set_value, which clamps, stores and redraws, while a
 * changed bound does so only when the value lies outside it. Typing arrives in _onInputTextEvent,
 * which may store the value but leave the text alone while a number is still being typed; update
 * then redraws it when the field loses focus. Rounding touches the text and not the stored value.
 * Clicks and typing send events, the setters do not.
 */
#include "voruda/addons/ui/VorUINumericStepper.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "voruda/addons/ui/VorInputText.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/ui/VorButtonEvent.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Ref;
using runtime::Value;

namespace {

// Whether a typed text is still the beginning of a number that rewriting it would lose: a sign
// alone or with zeros ("-", "-0"), a point with nothing after it, or zeros ending the part after
// the point ("1.0", "0.050"). Leading spaces are skipped, as the reading skips them.
bool vorUINumericStepperUnfinished(const std::string& typed) {
    std::size_t i = typed.find_first_not_of(" \t\n\r");
    // Blank text is not a beginning worth keeping.
    if (i == std::string::npos) return false;
    const bool sign = typed[i] == '-' || typed[i] == '+';
    if (sign) ++i;
    const std::size_t digits = i;
    while (i < typed.size() && std::isdigit(static_cast<unsigned char>(typed[i]))) ++i;
    // Whole numbers count only with a sign and nothing but zeros after it: "-" and "-0" are
    // unfinished, "0" and "-5" are not.
    if (i == typed.size()) return sign && typed.find_first_not_of('0', digits) == std::string::npos;
    if (typed[i] != '.') return false;
    const std::size_t point = i++;
    while (i < typed.size() && std::isdigit(static_cast<unsigned char>(typed[i]))) ++i;
    // Anything after the decimals makes the text finished as far as this test goes. "1.0" is
    // unfinished, "1.5" and "1.0x" are not.
    return i == typed.size() && (i == point + 1 || typed.back() == '0');
}

}  // namespace

// The order matters: the field must exist before the setters show the value in it, the bounds must
// be set before the default, and the field and buttons must exist before the layout.
void VorUINumericStepper::construct(double x_, double y_, double stepSize_, double defaultValue, double min_,
                                    double max_, int32_t decimals_, int32_t stack_, Ref<text::VorText> textField,
                                    Ref<Button> plus, Ref<Button> minus, bool isPercent_) {
    // Assigned directly, because the setters would compare with members that have not been reset
    // yet.
    stepSize = 0;
    decimals = 0;
    min = 0;
    max = 10;
    value = 0;
    stack = STACK_HORIZONTAL;
    VorUIGroup::construct(x_, y_);
    if (!textField) textField = runtime::make<VorUIInputText>(0, 0, 25);
    text_field = textField;
    text_field->set_x(0);
    text_field->set_y(0);
    text_field->set_text(Num::format(defaultValue));
    if (auto input = std::dynamic_pointer_cast<VorUIInputText>(text_field)) {
        input->set_lines(1);
        // The field is owned by the stepper and owns this callback, so a strong reference here
        // would form a cycle that keeps both alive.
        runtime::WeakRef<VorUINumericStepper> weak =
            std::static_pointer_cast<VorUINumericStepper>(shared_from_this());
        input->callback = runtime::Function::make([weak](const runtime::Values& args) {
            if (auto self = weak.lock())
                self->_onInputTextEvent(args.size() > 0 ? args[0].toString() : std::string(),
                                        args.size() > 1 ? args[1].toString() : std::string());
            return Value();
        });
        // The stepper reports edits itself through _doCallback, with its own value and parameters.
        input->broadcastToVorUI = false;
    }
    // The default comes after both bounds. Set earlier, a default of 50 in a range of 0 to 100
    // would be cut to the initial maximum of 10.
    set_stepSize(stepSize_);
    set_decimals(decimals_);
    set_min(min_);
    set_max(max_);
    // A default that is no number starts at the minimum.
    set_value(std::isnan(defaultValue) ? min : defaultValue);
    // Redraws the text in percent form, so a default of 0.5 reads "50%" while the value stays 0.5.
    set_isPercent(isPercent_);
    const int32_t s = Num::toInt(text_field->get_height() + 1);
    if (!plus) plus = makeButton("voruda/voruda-ui/img/plus_mark.png", s);
    if (!minus) minus = makeButton("voruda/voruda-ui/img/minus_mark.png", s);
    button_plus = plus;
    button_minus = minus;
    add(text_field);
    add(button_plus);
    add(button_minus);
    button_plus->onUp->callback = bound(&VorUINumericStepper::_onPlus);
    button_minus->onUp->callback = bound(&VorUINumericStepper::_onMinus);
    button_plus->broadcastToVorUI = false;
    button_minus->broadcastToVorUI = false;
    // Last, because set_stack places nothing until the field and both buttons are there.
    set_stack(stack_);
}

// Wraps a method as a button callback. The buttons belong to the stepper, so the callback holds it
// weakly, and a click that comes after the stepper is gone does nothing.
Ref<runtime::Function> VorUINumericStepper::bound(void (VorUINumericStepper::*method)()) {
    runtime::WeakRef<VorUINumericStepper> weak = std::static_pointer_cast<VorUINumericStepper>(shared_from_this());
    return runtime::Function::make([weak, method](const runtime::Values&) {
        if (auto self = weak.lock()) ((*self).*method)();
        return Value();
    });
}

// The size is only a starting one; set_stack resizes the button when its height does not fit the
// field.
Ref<VorUINumericStepper::Button> VorUINumericStepper::makeButton(const char* mark, int32_t size) {
    auto b = runtime::make<Button>(0, 0);
    b->loadGraphicSlice9(std::vector<Value>{Value(std::string("voruda/voruda-ui/img/button_thin.png"))}, size, size,
                         std::vector<std::vector<int32_t>>{{2, 2, 15, 15}}, 0, -1, false, 18, 18);
    auto label = runtime::make<VorSprite>();
    label->loadGraphic(Value(std::string(mark)));
    b->set_label(label);
    return b;
}

// Returns what was stored, which can differ from the argument: with a maximum of 10, setting 12
// stores and returns 10. The text is rewritten even when the number stays the same, and
// set_decimals and set_isPercent depend on that.
double VorUINumericStepper::set_value(double v) {
    value = clampValue(v);
    showValue();
    return value;
}

double VorUINumericStepper::clampValue(double v) const {
    // No number, or an infinity that no bound stops, leaves the value as it was.
    if (std::isnan(v)) return value;
    double out = v;
    // The maximum is applied last and so wins when the bounds cross: with a minimum of 5 and a
    // maximum of 3 the result is 3.
    if (out < min) out = min;
    if (out > max) out = max;
    // The result can be infinite only if the bound on that side is infinite too, as with +Infinity
    // under a maximum of +Infinity.
    return std::isfinite(out) ? out : value;
}

void VorUINumericStepper::showValue() {
    if (!text_field) return;
    text_field->set_text(shownText(value));
}

// Scaled before rounding, so the decimals count in the percentage: 0.125 with no decimals becomes
// 12.5 and then "13%".
std::string VorUINumericStepper::shownText(double v) const {
    return decimalize(isPercent ? v * 100 : v, decimals) + (isPercent ? "%" : "");
}

std::string VorUINumericStepper::decimalize(double number, int32_t digits) {
    const double p = std::pow(10.0, digits);
    const double scaled = number * p;
    // Past the doubles, scaling has nothing left to round.
    if (!std::isfinite(scaled)) return Num::format(number);
    return Num::format(std::floor(scaled + 0.5) / p);
}

double VorUINumericStepper::set_min(double v) {
    // A bound no finite value can meet is refused.
    if (std::isnan(v) || v == INFINITY) return min;
    min = v;
    // Only a value below the new minimum moves: a value of 3 becomes 5 when the minimum is set to
    // 5. No event is sent for it.
    if (min > value) set_value(min);
    return v;
}

double VorUINumericStepper::set_max(double v) {
    if (std::isnan(v) || v == -INFINITY) return max;
    max = v;
    if (max < value) set_value(max);
    return v;
}

// Only finiteness is checked, so a negative step is accepted and makes plus lower the value.
double VorUINumericStepper::set_stepSize(double v) {
    if (!std::isfinite(v)) return stepSize;
    return stepSize = v;
}

int32_t VorUINumericStepper::set_decimals(int32_t v) {
    decimals = std::clamp(v, 0, MAX_DECIMALS);
    // Redraws from the unrounded value, so raising the decimals brings digits back: 1.26 shows as
    // "1", "1.3" and "1.26" with 0, 1 and 2 decimals.
    set_value(value);
    return decimals;
}

bool VorUINumericStepper::set_isPercent(bool v) {
    isPercent = v;
    set_value(value);
    return v;
}

// The choice is stored even when there is nothing to place yet. A number other than the two
// constants leaves the buttons where they are.
int32_t VorUINumericStepper::set_stack(int32_t v) {
    stack = v;
    if (!text_field || !button_plus || !button_minus) return v;
    const double o = std::dynamic_pointer_cast<VorUIInputText>(text_field) ? 1 : 0;
    const double tx = text_field->x, ty = text_field->y, tw = text_field->get_width(), th = text_field->get_height();
    if (v == STACK_HORIZONTAL || v == STACK_VERTICAL) {
        // For an input field 20 high, with an offset of 1, horizontal buttons are 22 high and
        // stick out one pixel above and below. Vertical ones are 11 high: plus runs from -1 to 10
        // and minus from 10 to 21, relative to the top of the field, so they meet without a gap.
        const int32_t s = v == STACK_HORIZONTAL ? Num::toInt(th + 2) : Num::toInt(th / 2 + 1);
        for (const auto& b : {button_plus, button_minus})
            if (b->get_height() != s) b->resize(s, s);
        button_plus->set_x(tx + tw + o);
        button_plus->set_y(ty - o);
        if (v == STACK_HORIZONTAL) {
            button_minus->set_x(button_plus->x + button_plus->get_width());
            button_minus->set_y(button_plus->y);
        } else {
            button_minus->set_x(tx + tw + o);
            button_minus->set_y(ty + o + th - button_minus->get_height());
        }
    }
    return v;
}

util::VorColor VorUINumericStepper::set_color(util::VorColor c) {
    VorUIGroup::set_color(c);
    if (button_plus) button_plus->set_color(c);
    if (button_minus) button_minus->set_color(c);
    // An input field takes the colour as its background, while a plain text takes it directly.
    if (auto input = std::dynamic_pointer_cast<VorInputText>(text_field))
        input->set_backgroundColor(c.value);
    else if (text_field)
        text_field->set_color(c);
    return c;
}

bool VorUINumericStepper::set_skipButtonUpdate(bool v) {
    skipButtonUpdate = v;
    if (button_plus) button_plus->set_skipButtonUpdate(v);
    if (button_minus) button_minus->set_skipButtonUpdate(v);
    return v;
}

// The action tells Enter from ordinary typing. Enter skips the allowances for half-typed numbers
// and shows the clamped value at once.
void VorUINumericStepper::_onInputTextEvent(const std::string& typed, const std::string& action) {
    // An emptied field reads as the minimum. That is a raw value and not a shown percentage, which
    // is why the percent division below is skipped for empty text.
    std::string t = typed.empty() ? Num::format(min) : typed;
    const bool enter = action == VorInputText::ENTER_ACTION;
    // Text such as "3." changes nothing and sends no event until another key or Enter comes.
    if (!enter && runtime::Str::split(t, ".").size() == 2 && runtime::Str::endsWith(t, ".")) return;
    const double n = Num::parseFloat(t);
    // A text without a number keeps the value; percent mode reads the percentage it shows.
    const double number = Num::isNaN(n) ? value : (isPercent && !typed.empty() ? n / 100 : n);
    // On the way to "1.05" the field holds "1.0". Rewriting that as "1" would turn the next key
    // into "15".
    if (!enter && vorUINumericStepperUnfinished(typed)) {
        // Left as typed while the value follows it, unless a bound or the rounding changes the
        // number it reads as; Enter and the loss of focus show the value.
        value = clampValue(number);
        // With a maximum of 10, "20.0" is replaced by "10". With no decimals, "1.50" is replaced
        // by "2" though the value stays 1.5. A lone "-" has no number and is left as typed.
        if (!Num::isNaN(n) && (value != number || Num::parseFloat(shownText(value)) != n)) showValue();
    } else {
        set_value(number);
    }
    // Both events go out after the value is stored, so a listener reads the new one; they are sent
    // even if the number did not change.
    _doCallback(EDIT_EVENT);
    _doCallback(CHANGE_EVENT);
}

void VorUINumericStepper::update(double elapsed) {
    // Runs first, so a focus change made by the field during this step is seen below.
    VorUIGroup::update(elapsed);
    auto input = std::dynamic_pointer_cast<VorInputText>(text_field);
    const bool focused = input && input->hasFocus;
    // Acts only on the step where focus is lost, for example to turn a leftover "1.0" into "1".
    if (_fieldFocused && !focused && text_field->text != shownText(value)) showValue();
    _fieldFocused = focused;
}

// The step is clamped like any other value: 9.5 plus 1 under a maximum of 10 gives 10. At the
// bound a click still sends both events.
void VorUINumericStepper::_onPlus() {
    set_value(value + stepSize);
    _doCallback(CLICK_EVENT);
    _doCallback(CHANGE_EVENT);
}

void VorUINumericStepper::_onMinus() {
    set_value(value - stepSize);
    _doCallback(CLICK_EVENT);
    _doCallback(CHANGE_EVENT);
}

// Sends the stepper, its current value and its parameters, so the value must be stored before this
// is called.
void VorUINumericStepper::_doCallback(const std::string& event) {
    if (!broadcastToVorUI) return;
    VorUI::event(event, Value(std::static_pointer_cast<runtime::Object>(shared_from_this())), Value(value), params);
}

// Built once, on the first call. The constructor's type list has to follow the parameters of
// construct in number and order.
runtime::ClassInfo& VorUINumericStepper::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUINumericStepper", &VorUIGroup::staticClassInfo());
        runtime::ClassBuilder<VorUINumericStepper> b(i);
        b.staticProperty("STACK_VERTICAL", [] { return STACK_VERTICAL; })
            .staticProperty("STACK_HORIZONTAL", [] { return STACK_HORIZONTAL; })
            .staticProperty("CLICK_EVENT", [] { return std::string(CLICK_EVENT); })
            .staticProperty("EDIT_EVENT", [] { return std::string(EDIT_EVENT); })
            .staticProperty("CHANGE_EVENT", [] { return std::string(CHANGE_EVENT); })
            .field("button_plus", &VorUINumericStepper::button_plus)
            .field("button_minus", &VorUINumericStepper::button_minus)
            .field("text_field", &VorUINumericStepper::text_field)
            .property("stepSize", &VorUINumericStepper::get_stepSize, &VorUINumericStepper::set_stepSize,
                      &VorUINumericStepper::stepSize)
            .property("decimals", &VorUINumericStepper::get_decimals, &VorUINumericStepper::set_decimals,
                      &VorUINumericStepper::decimals)
            .property("min", &VorUINumericStepper::get_min, &VorUINumericStepper::set_min, &VorUINumericStepper::min)
            .property("max", &VorUINumericStepper::get_max, &VorUINumericStepper::set_max, &VorUINumericStepper::max)
            .property("value", &VorUINumericStepper::get_value, &VorUINumericStepper::set_value,
                      &VorUINumericStepper::value)
            .property("stack", &VorUINumericStepper::get_stack, &VorUINumericStepper::set_stack,
                      &VorUINumericStepper::stack)
            .property("isPercent", &VorUINumericStepper::get_isPercent, &VorUINumericStepper::set_isPercent,
                      &VorUINumericStepper::isPercent)
            .property("params", &VorUINumericStepper::get_params, &VorUINumericStepper::set_params,
                      &VorUINumericStepper::params)
            .property("skipButtonUpdate", &VorUINumericStepper::get_skipButtonUpdate,
                      &VorUINumericStepper::set_skipButtonUpdate, &VorUINumericStepper::skipButtonUpdate)
            .method("set_value", &VorUINumericStepper::set_value)
            .method("set_min", &VorUINumericStepper::set_min)
            .method("set_max", &VorUINumericStepper::set_max)
            .method("set_decimals", &VorUINumericStepper::set_decimals)
            .method("set_stepSize", &VorUINumericStepper::set_stepSize)
            .method("set_isPercent", &VorUINumericStepper::set_isPercent)
            .method("set_stack", &VorUINumericStepper::set_stack)
            .staticMethod("decimalize", &VorUINumericStepper::decimalize)
            .method("_onInputTextEvent", &VorUINumericStepper::_onInputTextEvent)
            .method("_onPlus", &VorUINumericStepper::_onPlus)
            .method("_onMinus", &VorUINumericStepper::_onMinus)
            .method("_doCallback", &VorUINumericStepper::_doCallback)
            .constructor<double, double, double, double, double, double, int32_t, int32_t, Ref<text::VorText>,
                         Ref<Button>, Ref<Button>, bool>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
