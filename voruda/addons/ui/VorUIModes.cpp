/*
 * Switches a layout between named modes and applies the changes a mode lists to widgets that
 * already exist. setMode walks the mode's elements and hands them to the align, change, position,
 * show and hide steps. A change goes through _changeThing, which rewrites just the attributes the
 * element carries and takes its parameter list from getParams. That list is also what
 * _changeParamsThing assigns, and sortParams gives its order.
 */
#include "runtime/AnonObject.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "runtime/StableSort.h"
#include "runtime/Str.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/ILabeled.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"

namespace voruda::addons::ui {

using runtime::Value;

// With a target, the mode's elements are left to the nested layout of that name, yet this layout
// records the mode as its own as well. A name without a mode is recorded too and changes no
// widget.
void VorUI::setMode(const std::string& modeName, const std::string& target) {
    if (modeName == _curr_mode) return;
    auto mode = getMode(modeName);
    // Recorded before the elements run, so a step that asks for the same mode again returns at
    // once instead of starting over.
    _curr_mode = modeName;
    if (!target.empty()) {
        if (auto nested = std::dynamic_pointer_cast<VorUI>(getAsset(target))) nested->setMode(modeName);
        return;
    }
    if (!mode) return;
    for (const auto& child : mode->elements()) {
        auto copy = applyNodeConditionals(child);
        if (!copy) continue;
        const auto& node = copy->x();
        // Stays unset when the attribute is absent or empty, so showThing can tell "not mentioned"
        // from an explicit false.
        std::optional<bool> active;
        if (auto text = node.get("active"); text && !text->empty()) active = U::boolify(*text);
        if (!_loadTest(copy)) continue;
        const std::string kind = copy->name();
        const std::string name = U::xml_name(node);
        _elementStep(node, "setMode", [&] {
            if (kind == "align")
                _alignThing(copy);
            else if (kind == "change")
                _changeThing(copy);
            else if (kind == "position") {
                if (auto thing = getAsset(name)) _loadPosition(copy, thing);
            } else if (kind == "show")
                showThing(name, true, active);
            else if (kind == "hide")
                showThing(name, false, active);
        });
    }
}

// Gives back the mode in force after the call.
std::string VorUI::set_currMode(const std::string& value) {
    setMode(value);
    return _curr_mode;
}

// The text and label share one context ("ui" by default) and one code. Sizes are only collected in
// the loop and applied after it, so a side that was not given is measured with the new text in
// place.
void VorUI::_changeThing(const Element& data) {
    if (!data) return;
    const auto& node = data->x();
    auto thing = getAsset(U::xml_name(node));
    if (!thing) return;
    // -1 marks a side the element does not give. With width="120" alone, the widget is resized to
    // 120 by its current height.
    double newWidth = -1;
    double newHeight = -1;
    const std::string context = U::xml_str(node, "context", true, "ui");
    const std::string code = U::xml_str(node, "code", true);
    for (const auto& att : node.attributes()) {
        if (att == "text") {
            if (auto text = std::dynamic_pointer_cast<VorUIText>(thing))
                text->set_text(getText(U::xml_str(node, "text"), context, true, code));
        } else if (att == "label") {
            auto label = getText(U::xml_str(node, "label"), context, true, code);
            if (auto labeled = std::dynamic_pointer_cast<interfaces::ILabeled>(thing))
                if (auto caption = labeled->getLabel()) caption->set_text(label);
        } else if (att == "width") {
            newWidth = _loadWidth(data);
        } else if (att == "height") {
            newHeight = _loadHeight(data);
        }
    }
    if (auto resizable = std::dynamic_pointer_cast<interfaces::IResizable>(thing);
        resizable && (newWidth != -1 || newHeight != -1)) {
        auto object = std::dynamic_pointer_cast<runtime::Object>(thing);
        if (newWidth == -1) newWidth = widthOf(object);
        if (newHeight == -1) newHeight = heightOf(object);
        resizable->resize(newWidth, newHeight);
    }
    // Without this test an element that has no param children would replace the widget's
    // parameters with null.
    if (data->hasNode("param"))
        if (auto withParams = std::dynamic_pointer_cast<interfaces::IHasParams>(thing))
            withParams->set_params(getParams(data));
}

// Unlike _changeThing, this assigns whatever getParams returns, so an element without param
// children sets the parameters to null.
void VorUI::_changeParamsThing(const Element& data) {
    if (!data) return;
    auto thing = getAsset(U::xml_name(data->x()));
    if (auto withParams = std::dynamic_pointer_cast<interfaces::IHasParams>(thing))
        withParams->set_params(getParams(data));
}

// Null means there are no param children. When there are some but they lack a type or a value, the
// result is an empty array instead.
runtime::Ref<runtime::Array> VorUI::getParams(const Element& data) {
    if (!data || !data->hasNode("param")) return nullptr;
    std::vector<runtime::Ref<runtime::AnonObject>> records;
    for (const auto& param : data->nodes("param")) {
        const auto& node = param->x();
        auto typeText = node.get("type");
        auto valueText = node.get("value");
        if (!typeText || !valueText) continue;
        const std::string type = runtime::Str::toLowerCase(*typeText);
        const std::string& text = *valueText;
        Value value;
        if (type == "bool" || type == "boolean") {
            const std::string lower = runtime::Str::toLowerCase(text);
            value = Value(lower == "true" || lower == "1");
        } else if (type == "int") {
            // Text that does not parse leaves a default Value, and the entry still takes its
            // place, so later parameters do not move up.
            if (auto number = runtime::Num::parseInt(text)) value = Value(*number);
        } else if (type == "float") {
            value = Value(runtime::Num::parseFloat(text));
        } else if (type == "color" || type == "hex") {
            value = Value(U::parseHex(text));
        } else {
            value = Value(text);
        }
        auto record = runtime::AnonObject::make();
        // A param without a sort number gets -1 and comes before those numbered from 0. Sort
        // numbers 2, none and 1 give the order none, 1, 2, and the stable sort keeps equal ones in
        // document order.
        record->set("sort", Value(U::xml_i(node, "sort", -1)));
        record->set("value", value);
        records.push_back(record);
    }
    runtime::StableSort::sort(records, [](const auto& a, const auto& b) { return sortParams(a, b); });
    auto out = runtime::Array::make();
    for (const auto& record : records) out->push(record->get("value"));
    return out;
}

// Compares instead of subtracting, since the difference of two far-apart numbers could overflow.
int32_t VorUI::sortParams(const runtime::Ref<runtime::AnonObject>& a, const runtime::Ref<runtime::AnonObject>& b) {
    const int32_t left = a->get("sort").asInt();
    const int32_t right = b->get("sort").asInt();
    return left < right ? -1 : (left > right ? 1 : 0);
}

}  // namespace voruda::addons::ui
