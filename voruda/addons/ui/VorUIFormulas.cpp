/*
 * Turns the texts of a layout into numbers and decisions: sizes and positions, load conditions and
 * variables. _getDataSize recognises the form of a text and sends references to _getStretch, which
 * splits off one arithmetic operation and asks getAssetProperty for the rest; -1 travels back
 * through them as "no value". _loadTest gathers the conditions of a node and has _loadTestSub
 * judge each against the screen size, settings and variables. Variables live in an index created
 * on first write, and a lookup may climb to the parent layout.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUICast.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Str;
using runtime::Value;

namespace {

// Selects the screen dimension and point scale to use. Positions such as "x" and "y", and the
// scales, all fall under Other.
enum class VorUIFormulaAxis { Vertical, Horizontal, Other };

VorUIFormulaAxis vorUIFormulaAxis(const std::string& axis) {
    if (axis == "h" || axis == "height") return VorUIFormulaAxis::Vertical;
    if (axis == "w" || axis == "width") return VorUIFormulaAxis::Horizontal;
    return VorUIFormulaAxis::Other;
}

// Plain ASCII ranges, so the answer does not depend on the locale and bytes above 127 are simply
// not word characters.
bool vorUIWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string vorUIRemoveAll(const std::string& str, const std::string& what) { return Str::replace(str, what, ""); }

// The text with its first "pt" as its last two characters, without them; absent otherwise.
std::optional<std::string> vorUIPointNumber(const std::string& str) {
    std::size_t at = str.find("pt");
    if (at == std::string::npos || at + 2 != str.size()) return std::nullopt;
    return str.substr(0, at);
}

// One split expression. When `points` is set, `right` is still in points and must be multiplied by
// the point size of the axis, which the split does not know.
struct VorUIOperation {
    std::string left;
    std::string op;
    double right = 0;
    bool points = false;
};

double vorUIFiniteOr(double value, double fallback) { return Num::isFinite(value) ? value : fallback; }

}  // namespace

// A dot counts only between two word characters: "panel.width" is a reference, ".5" and "5." are
// not. "2.5" does count, so callers must rule out numbers first. The loop bounds keep both
// neighbours inside the text and skip texts shorter than three characters.
bool VorUI::hasReference(const std::string& str) {
    for (std::size_t i = 1; i + 1 < str.size(); ++i)
        if (str[i] == '.' && vorUIWordChar(str[i - 1]) && vorUIWordChar(str[i + 1])) return true;
    return false;
}

// The forms are tried from the strictest to the loosest, and the order matters because a number
// with a decimal point also looks like a reference. A text that fits no form leaves the default.
double VorUI::_getDataSize(const std::string& axis, const std::string& str, double defaultValue) {
    const VorUIFormulaAxis kind = vorUIFormulaAxis(axis);
    double value = defaultValue;
    if (U::isStrNum(str)) {
        value = Num::parseFloat(str);
    } else if (double fraction = U::perc_to_float(str); !Num::isNaN(fraction)) {
        // A fraction of 0.5 on "w" with a screen 800 wide gives 400. On the scale axes the
        // fraction is itself the value, and on any other axis the default stays.
        if (kind == VorUIFormulaAxis::Vertical)
            value = fraction * screenHeight();
        else if (kind == VorUIFormulaAxis::Horizontal)
            value = fraction * screenWidth();
        else if (axis == "scale" || axis == "scale_x" || axis == "scale_y")
            value = fraction;
    } else if (Str::startsWith(str, "stretch:")) {
        // Measures the gap between two assets, from the far edge of the first to the near edge of
        // the second. On "h", with the first at y 10 and 30 high and the second at y 200, that is
        // 200 - 40 = 160. If either side is missing or unknown, the default stays.
        auto parts = Str::split(vorUIRemoveAll(str, "stretch:"), ",");
        double a = _getStretch(0, axis, parts.empty() ? std::string() : parts[0]);
        double b = parts.size() > 1 ? _getStretch(1, axis, parts[1]) : -1;
        if (a != -1 && b != -1) value = b - a;
    } else if (Str::startsWith(str, "asset:")) {
        value = _getStretch(1, axis, vorUIRemoveAll(str, "asset:"));
    } else if (auto number = vorUIPointNumber(str); number && U::isStrNum(*number)) {
        // Tried before references, so "2.5pt" is a point value and not "2.5" as a reference.
        double n = Num::parseFloat(*number);
        if (kind == VorUIFormulaAxis::Vertical)
            value = n * _pointY;
        else if (kind == VorUIFormulaAxis::Horizontal)
            value = n * _pointX;
    } else if (hasReference(str)) {
        value = _getStretch(1, axis, str);
    }
    // Divisions by zero, overflowing powers and a lone "-" or "." give the default; a finite
    // value past the layout's bound is held at it.
    value = vorUIFiniteOr(value, defaultValue);
    // A default that is itself infinite or not a number is handed back untouched, so a caller can
    // still recognise it; clamping would turn an infinity into the bound.
    if (!Num::isFinite(value)) return value;
    return std::clamp(value, -double(U::kMaxLayoutNumber), double(U::kMaxLayoutNumber));
}

namespace {

// The operation at the earliest operator character (no precedence: one text, one operation).
// The right side reads as the longest leading number, else as a reference.
std::optional<VorUIOperation> vorUISplitOperation(VorUI& ui, const std::string& str) {
    std::size_t at = str.find_first_of("+-*/^");
    // An operator needs something to its right, so a text ending in one holds no operation.
    if (at == std::string::npos || at + 1 >= str.size()) return std::nullopt;
    VorUIOperation op;
    op.left = str.substr(0, at);
    op.op = str.substr(at, 1);
    const std::string rightText = str.substr(at + 1);
    std::string numberText = rightText;
    // "panel.width+10pt" becomes left "panel.width", operator "+" and right 10 with the points
    // flag set.
    std::size_t pt = rightText.find("pt");
    if (pt != std::string::npos && pt + 2 == rightText.size()) {
        numberText = vorUIRemoveAll(rightText, "pt");
        op.points = true;
    }
    double right = Num::parseFloat(numberText);
    // The axis is empty here, so only an explicit property gives a useful operand: "b.width" gives
    // b's width, while a bare "b" naming an asset gives 0 and is turned down below.
    if (Num::isNaN(right)) right = ui.getAssetProperty(1, "", numberText);
    op.right = right;
    // Zero is accepted only when written exactly as "0"; any other text that comes to 0 means
    // there is no operation.
    if (right == 0 && rightText != "0") return std::nullopt;
    return op;
}

}  // namespace

// Looks up the reference and applies the operation, if there is one. For "panel.right+5pt" on "w",
// with a point width of 2 and the panel's right edge at 120, the result is 120 + 10 = 130.
double VorUI::_getStretch(int32_t side, const std::string& axis, const std::string& str) {
    auto op = vorUISplitOperation(*this, str);
    std::string reference = str;
    double operand = 0;
    if (op) {
        reference = op->left;
        operand = op->right;
        if (op->points) operand *= (axis == "w" || axis == "width") ? _pointX : _pointY;
    }
    double value = getAssetProperty(side, axis, reference);
    // Returned before the arithmetic, so that "no value" is not turned into an ordinary number
    // such as 9 by a "+10".
    if (value == -1) return value;
    return op ? _doOperation(value, op->op, operand) : value;
}

// The array holds left text, operator, right number and points flag, in that order. The number is
// not yet scaled by the point size. Null means the text holds no operation.
runtime::Ref<runtime::Array> VorUI::_getOperation(const std::string& str) {
    auto op = vorUISplitOperation(*this, str);
    if (!op) return nullptr;
    auto out = runtime::Array::make();
    out->items = {Value(op->left), Value(op->op), Value(op->right), Value(op->points)};
    return out;
}

// Dividing by zero gives an infinity or not-a-number instead of failing, and _getDataSize replaces
// either with its default. An unknown operator returns the left side.
double VorUI::_doOperation(double left, const std::string& op, double right) {
    if (op == "*") return left * right;
    if (op == "+") return left + right;
    if (op == "-") return left - right;
    if (op == "/") return left / right;
    if (op == "^") return std::pow(left, right);
    return left;
}

// Reads "name.property", ignoring anything from a second dot on. Assets are looked up first, so
// one named "left" hides the screen edge of that name. `side` matters only for a bare asset name.
double VorUI::getAssetProperty(int32_t side, const std::string& axis, const std::string& str) {
    std::size_t dot = str.find('.');
    const std::string name = str.substr(0, dot);
    std::string property;
    if (dot != std::string::npos) {
        std::size_t second = str.find('.', dot + 1);
        property = str.substr(dot + 1, second == std::string::npos ? std::string::npos : second - dot - 1);
    }
    auto widget = getAsset(name);
    if (!widget) {
        // A whole number such as "1.5" is its own value; its name alone would be "1".
        if (U::isStrNum(str)) return Num::parseFloat(str);
        if (name == "bottom" || name == "down") return screenHeight();
        if (name == "right") return screenWidth();
        if (name == "left" || name == "top" || name == "up") return 0;
        if (U::isStrNum(name)) return Num::parseFloat(name);
        return -1;
    }
    auto thing = VorUICast::to<runtime::Object>(widget);
    const VorUIFormulaAxis kind = vorUIFormulaAxis(axis);
    const bool vertical = kind == VorUIFormulaAxis::Vertical;
    const bool horizontal = kind == VorUIFormulaAxis::Horizontal;
    // A bare name means an edge: side 0 the far one, side 1 the near one. An asset at y 10 and 30
    // high gives 40 and 10 on "h".
    if (property.empty()) {
        if (vertical) return side == 0 ? yOf(thing) + heightOf(thing) : side == 1 ? yOf(thing) : 0;
        if (horizontal) return side == 0 ? xOf(thing) + widthOf(thing) : side == 1 ? xOf(thing) : 0;
        return 0;
    }
    if (property == "bottom" || property == "down") return yOf(thing) + heightOf(thing);
    // Follows the axis being computed and gives 0 on axes that are neither width nor height;
    // centerx and centery work the other way round and answer only there.
    if (property == "center") {
        if (vertical) return yOf(thing) + heightOf(thing) / 2;
        if (horizontal) return xOf(thing) + widthOf(thing) / 2;
        return 0;
    }
    if (property == "centerx") return vertical || horizontal ? 0 : xOf(thing) + widthOf(thing) / 2;
    if (property == "centery") return vertical || horizontal ? 0 : yOf(thing) + heightOf(thing) / 2;
    if (property == "halfheight") return heightOf(thing) / 2;
    if (property == "halfwidth") return widthOf(thing) / 2;
    if (property == "height") return heightOf(thing);
    if (property == "right") return xOf(thing) + widthOf(thing);
    if (property == "top" || property == "up" || property == "y") return yOf(thing);
    if (property == "width") return widthOf(thing);
    if (property == "left" || property == "x") return xOf(thing);
    // An unknown property of an existing asset is 0, not -1, so callers go on and calculate with
    // it.
    return 0;
}

// Conditions -------------------------------------------------------------------------------------

namespace {

// Node names are matched without regard to case, and only elements are asked for their name.
bool vorUIIsLoadIf(const runtime::Xml& node) { return node.isElement() && Str::toLowerCase(node.nodeName()) == "load_if"; }

}  // namespace

// All conditions must hold, and the first that fails ends the test. The node's own attributes
// count only if it is a "load_if" itself; otherwise just its direct "load_if" children are judged.
// No data passes.
bool VorUI::_loadTest(const Element& data) {
    if (!data) return true;
    const runtime::Xml& x = data->x();
    if (vorUIIsLoadIf(x) && !_loadTestSub(data)) return false;
    for (const auto& child : x.elements()) {
        // A "load_if" with children of its own is a conditional block, not a condition.
        if (!vorUIIsLoadIf(child) || child.hasChildren()) continue;
        if (!_loadTestSub(runtime::make<runtime::XmlAccess>(child))) return false;
    }
    return true;
}

// Each kind of test runs only if its attribute is present, and each result must equal "is". With
// is="false", every test present has to come out false; they are not combined first and then
// inverted. A node with no test passes.
bool VorUI::_loadTestSub(const Element& data) {
    if (!data) return true;
    const runtime::Xml& x = data->x();
    const bool expected = U::xml_bool(x, "is", true);
    const double width = VorG::width;
    const double height = VorG::height;

    double ratio = U::xml_f(x, "aspect_ratio", -1);
    if (ratio != -1) {
        double r = width / height;
        double d = std::abs(r - ratio);
        bool outcome = true;
        if (x.exists("tolerance")) {
            // A 1280 by 720 game has a ratio of about 1.778, so an "aspect_ratio" of 1.7 is off by
            // 0.078 and lies within a tolerance of 0.1.
            outcome = d <= U::xml_f(x, "tolerance", 0.1);
        } else if (x.exists("tolerance_plus") || x.exists("tolerance_minus")) {
            // "tolerance_plus" limits how much wider than asked the game may be, "tolerance_minus"
            // how much narrower. A side left out, or given as -1, has no limit.
            double plus = U::xml_f(x, "tolerance_plus", -1);
            double minus = U::xml_f(x, "tolerance_minus", -1);
            if (ratio < r && plus != -1 && d > plus) outcome = false;
            if (ratio > r && minus != -1 && d > minus) outcome = false;
        }
        if (outcome != expected) return false;
    }

    if (x.exists("resolution")) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // A point that does not read as two numbers compares as not-a-number: never within.
        auto res = U::xml_pt(x, "resolution");
        // Without a tolerance the resolution has to match exactly. An unreadable point gives a
        // false outcome, which passes when "is" is false.
        auto tol = U::xml_pt(x, "tolerance", runtime::make<math::VorPoint>(0, 0));
        double rx = res ? res->x : nan, ry = res ? res->y : nan;
        double tx = tol ? tol->x : nan, ty = tol ? tol->y : nan;
        bool outcome = std::abs(rx - width) <= tx && std::abs(ry - height) <= ty;
        if (outcome != expected) return false;
    }

    std::string vemodef = U::xml_str(x, "vemodef", true);
    if (!vemodef.empty()) {
        // With value="false" the test asks for the opposite result, independently of "is"; setting
        // both to false cancels out.
        bool outcome = U::checkVemodef(vemodef) == U::xml_bool(x, "value", true);
        if (outcome != expected) return false;
    }

    std::string variable = U::xml_str(x, "variable");
    if (!variable.empty()) {
        std::string type = U::xml_str(x, "type", true, "string");
        bool outcome = true;
        if (auto parts = parseVarValue(variable))
            outcome = checkVariable(parts->get("variable").asString(), parts->get("value").asString(), type,
                                    parts->get("operator").asString());
        if (outcome != expected) return false;
    }
    return true;
}

// Returns the very same element when there is neither a "locale" nor a "vemodef" child, so callers
// must not assume they got a copy they can change.
VorUI::Element VorUI::applyNodeConditionals(const Element& data) {
    if (!data) return data;
    const runtime::Xml& x = data->x();
    if (!x.firstElementNamed("locale") && !x.firstElementNamed("vemodef")) return data;
    // The document stays as it is: the changes go onto a copy.
    Element copy = U::copyFast(data);
    // Each kind works on the result of the one before, and its presence is checked again because
    // an earlier change may have added or removed such nodes.
    for (const char* kind : {"locale", "vemodef", "window"})
        if (copy->x().firstElementNamed(kind)) copy = applyNodeChanges(copy, kind);
    return copy;
}

// Variables --------------------------------------------------------------------------------------

void VorUI::setVariable(const std::string& name, const std::string& value) {
    if (!_variable_index) _variable_index.emplace();
    _variable_index->set(name, value);
}

// The nearest value wins: a layout's own variable hides one of the same name in its parents.
// Absent means not found in any layout searched, which differs from a variable set to the empty
// text.
std::optional<std::string> VorUI::getVariable(const std::string& name, bool recursive) {
    if (_variable_index)
        if (const std::string* found = _variable_index->find(name)) return *found;
    if (recursive)
        if (auto parent = superIndex()) return parent->getVariable(name, recursive);
    return std::nullopt;
}

bool VorUI::checkVariable(const std::string& name, const std::string& value, const std::string& type,
                          const std::string& op, bool recursive) {
    // Here that difference is dropped: an unset variable compares as the empty text.
    return U::compareStringVars(getVariable(name, recursive).value_or(""), value, type, op);
}

runtime::Ref<runtime::AnonObject> VorUI::parseVarValue(const std::string& str) {
    // Longer operators come before those they contain. "score<=5" must split at "<=" into "score"
    // and "5"; trying "=" first would give "score<". An operator that yields other than two pieces
    // is passed over, so "a=b=c" ends as null.
    for (const char* op : {"!==", "==", "!=", "<=", ">=", "=", "<", ">"}) {
        if (str.find(op) == std::string::npos) continue;
        auto parts = Str::split(str, op);
        if (parts.size() != 2) continue;
        auto record = runtime::AnonObject::make();
        record->set("variable", Value(parts[0]));
        record->set("operator", Value(std::string(op)));
        record->set("value", Value(parts[1]));
        return record;
    }
    return nullptr;
}

}  // namespace voruda::addons::ui
