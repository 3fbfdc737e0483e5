// The layout's loaders of the composite widgets assembled from other elements and from
// definitions: the numeric stepper, the tab menu and the drop-down menu.

#include <string>

#include "runtime/Ref.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/text/VorText.h"

namespace voruda::addons::ui {

using runtime::Xml;

namespace {

// The first child of that name loaded as an element of the kind through the element table, so
// it is merged with its definitions but not registered by name; null without such a child.
VorUI::WidgetRef loadMenusChild(VorUI& ui, const Xml& x, const char* child, const char* kind) {
    Xml node = x.firstElementNamed(child);
    if (!node) return nullptr;
    return ui._loadThing(kind, runtime::make<runtime::XmlAccess>(node));
}

int32_t loadMenusStacking(const Xml& x) {
    std::string word = U::xml_str(x, "stack", true);
    if (word.empty()) word = U::xml_str(x, "stacking", true);
    if (word == "v" || word == "vert" || word == "vertical") return VorUINumericStepper::STACK_VERTICAL;
    return VorUINumericStepper::STACK_HORIZONTAL;
}

}  // namespace

runtime::Ref<VorUINumericStepper> VorUI::_loadNumericStepper(const Element& data, bool params) {
    const Xml& x = data->x();
    const double step = U::xml_f(x, "step", 1);
    const double value = U::xml_f(x, "value", 0);
    const double min = U::xml_f(x, "min", 0);
    const double max = U::xml_f(x, "max", 10);
    const int32_t decimals = U::xml_i(x, "decimals", 0);
    const bool percent = U::xml_bool(x, "percent", false);
    const int32_t stack = loadMenusStacking(x);
    auto text = std::dynamic_pointer_cast<text::VorText>(loadMenusChild(*this, x, "text", "text"));
    auto plus = std::dynamic_pointer_cast<VorUINumericStepper::Button>(loadMenusChild(*this, x, "plus", "button"));
    auto minus = std::dynamic_pointer_cast<VorUINumericStepper::Button>(loadMenusChild(*this, x, "minus", "button"));
    auto stepper =
        runtime::make<VorUINumericStepper>(0, 0, step, value, min, max, decimals, stack, text, plus, minus, percent);
    if (params) stepper->set_params(getParams(data));
    return stepper;
}

}  // namespace voruda::addons::ui
