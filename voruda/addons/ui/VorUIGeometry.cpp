/*
 * Reads size, position and alignment attributes from a markup element and applies them to widgets.
 * Size readers meet in sizeOf, which takes the attribute text, has _getDataSize turn it into a
 * number and rounds that with doRound. Infinity means "no maximum", so rounding and clamping have
 * to let it through. Placement and alignment read a widget's geometry by reflection and write it
 * back through set_x, set_y or resize, so each step works on what the step before it left, and
 * their order matters.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Error.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "runtime/Str.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUICast.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Str;
using runtime::Value;
using runtime::Xml;

namespace {

// Stands for an absent maximum: std::min with a real limit gives that limit, and doRound hands it
// back unrounded.
constexpr double kVorUIGeometryNone = std::numeric_limits<double>::infinity();

// Anything that is not a number, such as null from a lookup by name, counts as 0, so the geometry
// sums below can use the result unchecked.
double vorUIGeometryNumber(const Value& v) { return v.isNumber() ? v.asFloat() : 0; }

runtime::Ref<runtime::Object> vorUIGeometryObject(const VorUI::WidgetRef& widget) {
    return VorUICast::to<runtime::Object>(widget);
}

// An empty node gives the fallback exactly as passed, without reaching xml_str.
std::string vorUIGeometryText(const Xml& node, const char* name, bool lower = false, const std::string& fallback = "") {
    return node ? U::xml_str(node, name, lower, fallback) : fallback;
}

}  // namespace

// Looks x up by name, so it works for objects of different classes; a null thing gives 0.
double VorUI::xOf(const runtime::Ref<runtime::Object>& thing) {
    return thing ? vorUIGeometryNumber(runtime::Reflect::getProperty(Value(thing), "x")) : 0;
}

double VorUI::yOf(const runtime::Ref<runtime::Object>& thing) {
    return thing ? vorUIGeometryNumber(runtime::Reflect::getProperty(Value(thing), "y")) : 0;
}

// Width and height come from calling the getter by name, where xOf and yOf read a property; null
// again gives 0.
double VorUI::widthOf(const runtime::Ref<runtime::Object>& thing) {
    return thing ? vorUIGeometryNumber(runtime::Reflect::callMethod(Value(thing), "get_width")) : 0;
}

double VorUI::heightOf(const runtime::Ref<runtime::Object>& thing) {
    return thing ? vorUIGeometryNumber(runtime::Reflect::callMethod(Value(thing), "get_height")) : 0;
}

// Readers ----------------------------------------------------------------------------------------

Rounding VorUI::roundOf(const Xml& data, const std::string& defaultWord) {
    // The node's own "round" attribute wins over the caller's default word.
    std::string word = data ? U::xml_str(data, "round", true, defaultWord) : defaultWord;
    // Covers the default word too, which arrives as the caller spelled it when there is no node.
    word = Str::toLowerCase(word);
    if (word == "-1" || word == "down" || word == "floor") return Rounding::Floor;
    if (word == "1" || word == "ceil" || word == "ceiling" || word == "up") return Rounding::Ceil;
    if (word == "0" || word == "round" || word == "true") return Rounding::Round;
    // An empty word, "none" and any unknown word all end here and leave the value unrounded.
    return Rounding::None;
}

Rounding VorUI::getRound(const Element& data, const std::string& defaultWord) {
    return roundOf(data ? data->x() : Xml(), defaultWord);
}

double VorUI::doRound(double value, Rounding rounding) {
    // Only finite values become whole numbers; an unbounded maximum stays unbounded.
    if (!Num::isFinite(value)) return value;
    switch (rounding) {
        case Rounding::Floor: return Num::floorInt(value);
        case Rounding::Ceil: return Num::ceilInt(value);
        case Rounding::Round: return Num::roundInt(value);
        case Rounding::None: break;
    }
    return value;
}

double VorUI::sizeOf(const Xml& data, const std::string& axis, double defaultValue, const std::string& att,
                     const std::string& defaultRound) {
    // The default is also written out as text, so a missing attribute takes the same path through
    // _getDataSize as a written one, and the result is rounded either way.
    std::string text = vorUIGeometryText(data, att.c_str(), true, Num::format(defaultValue));
    Rounding rounding = roundOf(data, defaultRound);
    return doRound(_getDataSize(axis, text, defaultValue), rounding);
}

// A null element becomes an empty Xml, which makes sizeOf work from the defaults alone instead of
// failing.
double VorUI::_loadWidth(const Element& data, double defaultValue, const std::string& att,
                         const std::string& defaultRound) {
    return sizeOf(data ? data->x() : Xml(), "w", defaultValue, att, defaultRound);
}

double VorUI::_loadHeight(const Element& data, double defaultValue, const std::string& att,
                          const std::string& defaultRound) {
    return sizeOf(data ? data->x() : Xml(), "h", defaultValue, att, defaultRound);
}

// A position is read as a length on the matching axis: x along "w" here, y along "h" below.
double VorUI::_loadX(const Element& data, double defaultValue) { return _loadWidth(data, defaultValue, "x"); }

double VorUI::_loadY(const Element& data, double defaultValue) { return _loadHeight(data, defaultValue, "y"); }

// Passes "none" so that a scale such as 0.5 is not rounded to a whole number; a "round" attribute
// on the node still overrides that.
double VorUI::_loadScale(const Element& data, double defaultValue, const std::string& att) {
    return _loadHeight(data, defaultValue, att, "none");
}

double VorUI::_loadScaleX(const Element& data, double defaultValue) {
    return _loadWidth(data, defaultValue, "scale_x", "none");
}

double VorUI::_loadScaleY(const Element& data, double defaultValue) {
    return _loadHeight(data, defaultValue, "scale_y", "none");
}

// Size bounds ------------------------------------------------------------------------------------

runtime::Ref<runtime::AnonObject> VorUI::calcMaxMinSize(const Element& data, std::optional<double> width,
                                                        std::optional<double> height) {
    // Null means "no limits" to the caller, and _resizeThing accepts it as such.
    if (!data) return nullptr;
    const Xml& x = data->x();
    double minW = 0, minH = 0, maxW = kVorUIGeometryNone, maxH = kVorUIGeometryNone;
    // One node's size: texts as written, the node's own rounding (none by default).
    auto measure = [this](const Xml& node, double fallback, double& w, double& h) {
        Rounding rounding = roundOf(node, "");
        w = doRound(_getDataSize("w", U::xml_str(node, "width"), fallback), rounding);
        h = doRound(_getDataSize("h", U::xml_str(node, "height"), fallback), rounding);
    };
    // The three kinds exclude each other: exact_size is looked for first, then min_size, then
    // max_size, and the first kind present decides alone.
    if (auto exact = x.elementsNamed("exact_size"); !exact.empty()) {
        for (const auto& node : exact) {
            double w, h;
            measure(node, 0, w, h);
            // Each exact_size node overwrites the one before, so the last one counts.
            minW = maxW = w;
            minH = maxH = h;
        }
    } else if (auto least = x.elementsNamed("min_size"); !least.empty()) {
        for (const auto& node : least) {
            double w, h;
            measure(node, 0, w, h);
            // Several min_size nodes combine to the strictest: widths 50 and 80 give a minimum of
            // 80.
            minW = std::max(minW, w);
            minH = std::max(minH, h);
        }
    } else if (auto most = x.elementsNamed("max_size"); !most.empty()) {
        for (const auto& node : most) {
            double w, h;
            measure(node, kVorUIGeometryNone, w, h);
            // Here the smallest wins, starting from infinity: widths 300 and 200 give a maximum of
            // 200.
            maxW = std::min(maxW, w);
            maxH = std::min(maxH, h);
        }
    } else {
        return nullptr;
    }
    // A given width pulls both limits towards itself: with a minimum of 100 and no maximum, a
    // width of 150 makes both 150.
    if (width) {
        minW = std::max(minW, *width);
        maxW = std::min(maxW, *width);
    }
    if (height) {
        minH = std::max(minH, *height);
        maxH = std::min(maxH, *height);
    }
    // A maximum of 0 or less counts as none. An exact_size whose height comes out as 0 therefore
    // leaves the height unbounded. This has to follow the narrowing above, which can itself bring
    // a maximum down to 0.
    if (maxW <= 0) maxW = kVorUIGeometryNone;
    if (maxH <= 0) maxH = kVorUIGeometryNone;
    auto bounds = runtime::AnonObject::make();
    bounds->set("min_width", Value(minW));
    bounds->set("min_height", Value(minH));
    bounds->set("max_width", Value(maxW));
    bounds->set("max_height", Value(maxH));
    return bounds;
}

void VorUI::_resizeThing(const WidgetRef& thing, const runtime::Ref<runtime::AnonObject>& bounds) {
    // A widget that is not IResizable keeps its size, and so does any widget when the bounds are
    // null.
    auto* resizable = dynamic_cast<interfaces::IResizable*>(thing.get());
    if (!resizable || !bounds) return;
    auto bound = [&bounds](const char* name, double fallback) {
        // A missing or non-numeric entry falls back to the value that limits nothing: 0 for a
        // minimum, infinity for a maximum.
        Value v = bounds->get(name);
        return v.isNumber() ? v.asFloat() : fallback;
    };
    auto object = vorUIGeometryObject(thing);
    const double w0 = widthOf(object), h0 = heightOf(object);
    double w = w0, h = h0;
    // The maximum is looked at only when the minimum did not apply. With limits of 50 and 200, a
    // width of 30 becomes 50, 240 becomes 200 and 120 stays.
    if (double least = bound("min_width", 0); least > w)
        w = least;
    else if (double most = bound("max_width", kVorUIGeometryNone); most < w)
        w = most;
    if (double least = bound("min_height", 0); least > h)
        h = least;
    else if (double most = bound("max_height", kVorUIGeometryNone); most < h)
        h = most;
    // Both axes go into one resize call, and there is none when neither changed.
    if (w != w0 || h != h0) resizable->resize(w, h);
}

// Placement --------------------------------------------------------------------------------------

void VorUI::_loadPosition(const Element& data, const WidgetRef& thing) {
    if (!data || !thing) return;
    const Xml& x = data->x();
    auto object = vorUIGeometryObject(thing);
    // Read first but added last: x and y are offsets from the place the anchor or centring steps
    // choose. On an axis that no step sets, they shift the widget from where it stands, so a
    // second call would shift it again.
    const double offsetX = _loadX(data);
    const double offsetY = _loadY(data);
    const bool centerX = U::xml_bool(x, "center_x");
    const bool centerY = U::xml_bool(x, "center_y");
    const std::string centerOn = U::xml_str(x, "center_on");
    const std::string centerOnX = U::xml_str(x, "center_on_x");
    const std::string centerOnY = U::xml_str(x, "center_on_y");

    if (Xml anchor = x.firstElementNamed("anchor")) {
        const std::string xText = U::xml_str(anchor, "x");
        const std::string yText = U::xml_str(anchor, "y");
        const Rounding rounding = roundOf(anchor, "");
        const std::string xFlush = U::xml_str(anchor, "x-flush", true);
        const std::string yFlush = U::xml_str(anchor, "y-flush", true);
        double ax = doRound(_getAnchorPos(thing, "x", xText), rounding);
        double ay = doRound(_getAnchorPos(thing, "y", yText), rounding);
        // Flush chooses which part of the widget sits on the anchor point. With an anchor at 800,
        // a width of 100 and x-flush "right", x becomes 700; "center" gives 750, and any other
        // word leaves the left edge at 800.
        if (!xText.empty() || !yText.empty()) {
            if (xFlush == "center")
                ax -= widthOf(object) / 2;
            else if (xFlush == "right")
                ax -= widthOf(object);
            if (yFlush == "center")
                ay -= heightOf(object) / 2;
            else if (yFlush == "bottom" || yFlush == "down")
                ay -= heightOf(object);
            // An axis without text is not written, since its position of 0 would pull the widget
            // to the screen edge.
            if (!xText.empty()) thing->set_x(ax);
            if (!yText.empty()) thing->set_y(ay);
        }
    }

    // Centring overrides the anchor on its axis and measures against VorG's size: a widget 100
    // wide on a width of 800 lands at 350.
    if (centerX) thing->set_x((VorG::width - widthOf(object)) * 0.5);
    if (centerY) thing->set_y((VorG::height - heightOf(object)) * 0.5);

    // Lines up the two middles: another widget at x 200 and 300 wide puts one 100 wide at 300. An
    // unknown name leaves the position alone.
    auto centreOn = [&](const std::string& name, bool horizontally, bool vertically) {
        auto other = vorUIGeometryObject(getAsset(name));
        if (!other) return;
        if (horizontally) thing->set_x(xOf(other) + (widthOf(other) - widthOf(object)) * 0.5);
        if (vertically) thing->set_y(yOf(other) + (heightOf(other) - heightOf(object)) * 0.5);
    };
    // A center_on name sets both axes, and the per-axis names are then ignored.
    if (!centerOn.empty()) {
        centreOn(centerOn, true, true);
    } else {
        if (!centerOnX.empty()) centreOn(centerOnX, true, false);
        if (!centerOnY.empty()) centreOn(centerOnY, false, true);
    }

    thing->set_x(xOf(object) + offsetX);
    thing->set_y(yOf(object) + offsetY);
}

double VorUI::_getAnchorPos(const WidgetRef&, const std::string& axis, const std::string& str) {
    // An axis other than "x" or "y" gives 0 for "center" and for percentages.
    const bool onX = axis == "x", onY = axis == "y";
    if (str.empty()) return 0;
    // The edge words do not look at the axis: "bottom" is the screen height and "right" the screen
    // width for either one.
    if (str == "bottom" || str == "down") return screenHeight();
    if (str == "center") return onX ? screenWidth() / 2.0 : onY ? screenHeight() / 2.0 : 0;
    if (str == "left" || str == "top" || str == "up") return 0;
    if (str == "right") return screenWidth();
    // NaN marks text that is no percentage. A fraction of 0.25 on a screen 800 wide gives 400 on
    // no axis but 200 on x.
    if (double fraction = U::perc_to_float(str); !Num::isNaN(fraction))
        return onX ? fraction * screenWidth() : onY ? fraction * screenHeight() : 0;
    // Whatever is left must be a known reference; an unknown one counts as 0, as does a result
    // that is not finite.
    if (!hasReference(str)) return 0;
    double value = _getStretch(1, onX ? "w" : onY ? "h" : "", str);
    return Num::isFinite(value) ? value : 0;
}

// Alignment --------------------------------------------------------------------------------------

void VorUI::_alignThing(const Element& data) {
    if (!data) return;
    const Xml& x = data->x();
    auto objects = x.elementsNamed("objects");
    if (objects.empty()) throw runtime::Error("VorUI._alignThing(): <objects> node not found!");
    // Each objects node is a separate row or column, aligned on its own, while axis, spacing and
    // bounds come from the shared parent element.
    for (const auto& child : objects) {
        auto names = Str::split(U::xml_str(child, "value", true), ",");
        const std::string axis = U::xml_str(x, "axis", true);
        if (axis != "horizontal" && axis != "vertical")
            throw runtime::Error("VorUI._alignThing(): axis must be \"horizontal\" or \"vertical\"");
        const bool horizontal = axis == "horizontal";
        const std::string sizeAxis = horizontal ? "w" : "h";
        const double spacing = _getDataSize(sizeAxis, U::xml_str(x, "spacing", true), -1);
        const bool resize = U::xml_bool(x, "resize", false);
        const bool grow = U::xml_bool(x, "grow", true);
        const bool shrink = U::xml_bool(x, "shrink", true);
        // Here -1 stands for "not given", so a bound that measures exactly -1 is treated as
        // missing.
        double least = -1, most = -1;
        if (Xml bounds = x.firstElementNamed("bounds")) {
            least = _getDataSize(sizeAxis, U::xml_str(bounds, horizontal ? "left" : "top"), -1);
            most = _getDataSize(sizeAxis, U::xml_str(bounds, horizontal ? "right" : "bottom"), -1);
        }
        // Alignment needs both bounds, with the far one beyond the near one; otherwise this step
        // is skipped and the widgets keep their places.
        if (least != -1 && most != -1 && most > least)
            _doAlign(names, axis, spacing, resize, runtime::make<math::VorPoint>(least, most), grow, shrink);
        // Has to come after the alignment, because _loadPosition adds x and y to the positions
        // just set, and an anchor replaces them on the axes it names.
        if (x.firstElementNamed("anchor") || x.exists("x") || x.exists("y"))
            for (const auto& name : names)
                if (auto widget = getAsset(name)) _loadPosition(data, widget);
    }
}

void VorUI::_doAlign(const std::vector<std::string>& names, const std::string& axis, double spacing, bool resize,
                     const runtime::Ref<math::VorPoint>& bounds, bool grow, bool shrink) {
    if (!bounds || names.empty()) return;
    const bool horizontal = axis == "horizontal";
    const double range = bounds->y - bounds->x;
    const double count = static_cast<double>(names.size());
    std::vector<WidgetRef> found;
    double total = 0;
    for (const auto& name : names) {
        if (auto widget = getAsset(name)) {
            total += horizontal ? widthOf(vorUIGeometryObject(widget)) : heightOf(vorUIGeometryObject(widget));
            found.push_back(widget);
        }
    }
    // With resize, the spacing is fixed and the widgets share the rest: a range of 430, four names
    // and spacing 10 give (430 - 30) / 4 = 100 each. Without it, sizes stay and the gap is worked
    // out: a range of 420 and a total of 300 give 120 / 3 = 40. The gap turns negative, and
    // widgets overlap, when the total exceeds the range.
    double size = 0, gap = spacing;
    if (resize)
        size = (range - spacing * (count - 1)) / count;
    else
        // A single widget has no gap to share (it stands at the minimum).
        gap = names.size() > 1 ? (range - total) / (count - 1) : 0;
    // Must precede toInt, as infinity and NaN have no whole number; nothing has been moved or
    // resized yet at this point.
    if (!Num::isFinite(size) || !Num::isFinite(gap)) return;
    size = Num::toInt(size);
    gap = Num::toInt(gap);

    double pos = bounds->x;
    for (const auto& widget : found) {
        auto object = vorUIGeometryObject(widget);
        double own = horizontal ? widthOf(object) : heightOf(object);
        if (resize) {
            if (auto* resizable = dynamic_cast<interfaces::IResizable*>(widget.get())) {
                // Growing needs the grow flag and shrinking the shrink flag; a widget already at
                // the size passes without either.
                bool allowed = own < size ? grow : own > size ? shrink : true;
                if (allowed) {
                    if (horizontal)
                        resizable->resize(size, heightOf(object));
                    else
                        resizable->resize(widthOf(object), size);
                }
            }
            // The position advances by the shared size even when the widget kept its own, so the
            // slots stay evenly spaced: at size 100 and gap 10 they start at 0, 110 and 220 from
            // the minimum.
            own = size;
        }
        if (horizontal)
            widget->set_x(pos);
        else
            widget->set_y(pos);
        pos += own + gap;
    }
}

// Screen size and plain moves ----------------------------------------------------------------------

int32_t VorUI::screenWidth() {
    // An asset named "screen" stands in for the real screen, so anchors and percentages follow its
    // size when it exists.
    if (auto screen = vorUIGeometryObject(getAsset("screen"))) return Num::toInt(widthOf(screen));
    return VorG::width;
}

int32_t VorUI::screenHeight() {
    if (auto screen = vorUIGeometryObject(getAsset("screen"))) return Num::toInt(heightOf(screen));
    return VorG::height;
}

// Gives VorG's size even when a "screen" asset is present, unlike screenWidth.
int32_t VorUI::thisWidth() const { return VorG::width; }

int32_t VorUI::thisHeight() const { return VorG::height; }

void VorUI::_delta(const runtime::Ref<VorSprite>& thing, double dx, double dy) {
    if (!thing) return;
    thing->set_x(xOf(thing) + dx);
    thing->set_y(yOf(thing) + dy);
}

// Hands back the same sprite, or null for null, so that calls can be chained.
runtime::Ref<VorSprite> VorUI::_center(const runtime::Ref<VorSprite>& thing, bool horizontally, bool vertically) {
    if (!thing) return thing;
    if (horizontally) thing->set_x((VorG::width - widthOf(thing)) * 0.5);
    if (vertically) thing->set_y((VorG::height - heightOf(thing)) * 0.5);
    return thing;
}

// Anchors and borders ----------------------------------------------------------------------------

runtime::Ref<Anchor> VorUI::_loadAnchor(const Element& data) {
    if (!data) return nullptr;
    Xml anchor = data->x().firstElementNamed("anchor");
    if (!anchor) return nullptr;
    // The offsets come from the element itself, the words from its anchor node. A node without
    // attributes gives "right", "top", "left" and "top".
    return runtime::make<Anchor>(_loadX(data), _loadY(data), U::xml_str(anchor, "x", true, "right"),
                                 U::xml_str(anchor, "y", true, "top"), U::xml_str(anchor, "x-flush", true, "left"),
                                 U::xml_str(anchor, "y-flush", true, "top"));
}

runtime::Ref<BorderDef> VorUI::_loadBorder(const Element& data) {
    if (!data) return nullptr;
    auto border = BorderDef::fromXML(data->x());
    double size = _loadHeight(data, 1, "border_size", "floor");
    // The size was already floored, but doRound lets infinity through, so the fallback of 1 is
    // needed before the integer conversion.
    border->size = Num::isFinite(size) ? Num::toInt(size) : 1;
    return border;
}

}  // namespace voruda::addons::ui
