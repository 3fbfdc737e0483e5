/*
 * Second pass over a layout's elements, run on widgets that can already be looked up by name.
 * _postLoad sends the elements through _postLoadThing, which sizes, places and stacks the widgets,
 * then releases the held moves to the back, applies the default mode, runs the failure checks and
 * reports the finish. A missing _asset_index means the layout was destroyed on the way, and the
 * remaining work is dropped.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/AnonObject.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUICast.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"

namespace voruda::addons::ui {

using runtime::Str;
using runtime::Value;
using runtime::Xml;

namespace {

VorUI::Element vorUIPostLoadAccess(const Xml& node) { return runtime::make<runtime::XmlAccess>(node); }

// A bound that is missing or not a number counts as 0.
double vorUIPostLoadBound(const runtime::Ref<runtime::AnonObject>& bounds, const char* name) {
    Value v = bounds->get(name);
    return v.isNumber() ? v.asFloat() : 0;
}

// A size the element gives fixes both bounds of its axis, within the bounds it declares.
void vorUIPostLoadFix(const runtime::Ref<runtime::AnonObject>& bounds, double size, const char* least,
                      const char* most) {
    // The upper bound is applied last: a size of 300 within 50 to 200 sets both bounds to 200,
    // which leaves the resize one possible size.
    const double fixed = std::min(std::max(size, vorUIPostLoadBound(bounds, least)), vorUIPostLoadBound(bounds, most));
    bounds->set(least, Value(fixed));
    bounds->set(most, Value(fixed));
}

}  // namespace

void VorUI::_postLoad(const Element& data) {
    // Set before the work starts, because an enclosing layout tests it to decide whether this one
    // still needs its post-load.
    _postLoaded = true;
    // Moves to the back are made together once the elements are done: one by one, each would
    // shift the whole member list.
    const bool holds = !_holdingMoves;
    _holdingMoves = true;
    if (data)
        for (const Xml& node : data->x().elements()) {
            // A layout destroyed by what its widgets told the screen goes no further.
            if (!_asset_index) break;
            _elementStep(node, "load", [&] { _postLoadThing(Str::toLowerCase(node.nodeName()), vorUIPostLoadAccess(node)); });
        }
    if (holds) {
        _holdingMoves = false;
        if (_asset_index)
            sendHeldToBack();
        else
            _heldMoves.clear();
    }
    if (!_asset_index) return;
    // Comes after the elements, so the mode's changes are made to widgets already in place and are
    // not undone by this pass.
    if (_defaultMode) setMode(*_defaultMode);
    if (_failure_checks) {
        // Taken out of the member first, so the checks are used up by this run. The first one that
        // holds ends the loop, and failed_by keeps its amount.
        auto checks = std::move(*_failure_checks);
        _failure_checks.reset();
        for (const auto& check : checks)
            if (_checkFailure(check)) {
                failed = true;
                break;
            }
    }
    _onFinishLoad();
}

void VorUI::_postLoadThing(const std::string& type, const Element& data) {
    if (!data) return;
    // Too deep: the load pass left it out.
    NestingScope level(*this);
    if (level.deep || !_loadTest(data)) return;
    const Xml& x = data->x();
    // Has no widget of its own: once its test passes, its children are handled as if they stood in
    // its place.
    if (type == "load_if") {
        for (const Xml& child : x.elements()) _postLoadThing(Str::toLowerCase(child.nodeName()), vorUIPostLoadAccess(child));
        return;
    }
    const std::string name = U::xml_name(x);
    const bool isGroup = type == "group";
    runtime::Ref<VorUIGroup> group = isGroup ? getGroup(name) : nullptr;
    WidgetRef thing = isGroup ? WidgetRef(group) : getAsset(name);

    // These elements name the widget they act on: they are done once applied.
    if (type == "align") {
        _alignThing(data);
        return;
    }
    if (type == "change") {
        _changeThing(data);
        return;
    }
    if (type == "position") {
        if (thing) _loadPosition(data, thing);
        return;
    }
    if (type == "cursor") {
        _loadCursor(data);
        return;
    }
    if (!thing) return;

    if (VorUICast::to<interfaces::IResizable>(thing.get())) {
        const auto object = VorUICast::to<runtime::Object>(thing);
        const double currentW = widthOf(object);
        const double currentH = heightOf(object);
        double w = _getDataSize("w", U::xml_str(x, "width"));
        double h = _getDataSize("h", U::xml_str(x, "height"));
        if (auto bounds = calcMaxMinSize(data)) {
            // 0 means the element gives no size. A given size narrows the bounds only when it
            // differs from the current one; otherwise the declared bounds stand.
            if (w != 0 && w != currentW) vorUIPostLoadFix(bounds, w, "min_width", "max_width");
            if (h != 0 && h != currentH) vorUIPostLoadFix(bounds, h, "min_height", "max_height");
            _resizeThing(thing, bounds);
        }
    }
    if (!isGroup) {
        // Starts again from the origin, so that a place left by earlier loading does not carry
        // over into the new position. Groups keep theirs.
        thing->set_x(0);
        thing->set_y(0);
        _loadPosition(data, thing);
    }
    const std::string sendTo = U::xml_str(x, "send_to", true);
    if (sendTo == "back" || sendTo == "bottom")
        _sendTo(thing, -1);
    else if (sendTo == "front" || sendTo == "top")
        _sendTo(thing, 1);
    if (isGroup) return;
    // The flag keeps a nested layout that has already done its own pass from being asked again.
    if (auto nested = VorUICast::to<VorUI>(thing); nested && !nested->_postLoaded)
        nested->getEvent("post_load", selfValue(), Value(), nullptr);
}

// True means the failure condition holds, not that the widget passed. A missing widget or an
// unreadable limit never counts as a failure.
bool VorUI::_checkFailure(const Element& data) {
    if (!data) return false;
    const Xml& x = data->x();
    const std::string target = U::xml_str(x, "target", true);
    const std::string property = U::xml_str(x, "property", true);
    const std::string compare = U::xml_str(x, "compare", true);
    const std::string value = U::xml_str(x, "value", true);
    auto thing = std::dynamic_pointer_cast<runtime::Object>(getAsset(target));
    if (!thing) return false;
    const bool horizontal = property == "w" || property == "width";
    const bool vertical = property == "h" || property == "height";
    const double measure = horizontal ? widthOf(thing) : vertical ? heightOf(thing) : 0;
    double limit = 0;
    // A percentage is taken of the screen side that matches the property: a width of 900 checked
    // with ">" against "80%" of a 1000 wide screen has a limit of 800 and fails by 100.
    if (const double fraction = U::perc_to_float(value); !std::isnan(fraction))
        limit = horizontal ? fraction * screenWidth() : vertical ? fraction * screenHeight() : 0;
    else if (U::isStrNum(value))
        limit = runtime::Num::parseFloat(value);
    else
        return false;
    bool holds = false;
    double by = 0;
    if (compare == "<") {
        holds = measure < limit;
        by = limit - measure;
    } else if (compare == "<=") {
        holds = measure <= limit;
        by = limit - measure;
    } else if (compare == "=" || compare == "==") {
        holds = measure == limit;
        by = std::fabs(measure - limit);
    } else if (compare == ">") {
        holds = measure > limit;
        by = measure - limit;
    } else if (compare == ">=") {
        holds = measure >= limit;
        by = measure - limit;
    }
    // Written only for a condition that holds, so a passing check leaves an earlier amount alone.
    // An unknown comparison never holds.
    if (holds) failed_by = by;
    return holds;
}

}  // namespace voruda::addons::ui
