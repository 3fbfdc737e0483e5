// The layout's tooltip loaders, which turn a widget's "tooltip" child into the record the owning
// screen's tooltip manager shows, and the "cursor" loader, which fills the layout's focus-cursor
// lists.
//
// A tooltip record is an anonymous object {title, body, anchor, style}; its style starts with
// every key unset (none, or -1 for the numbers) so that the manager completes it from its
// default style later.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/TextFormat.h"
#include "runtime/AnonObject.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "runtime/Str.h"
#include "runtime/Xml.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/TooltipStyle.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/addons/ui/interfaces/IVorUIState.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Value;
using runtime::Xml;

namespace {

VorUI::Element loadTooltipAccess(const Xml& node) { return runtime::make<runtime::XmlAccess>(node); }

// A style with every key unset: the numbers at -1, the rest none.
runtime::Ref<TooltipStyle> loadTooltipNewStyle() {
    auto style = runtime::make<TooltipStyle>();
    for (Value* number : {&style->titleWidth, &style->bodyWidth, &style->borderSize, &style->leftPadding,
                          &style->rightPadding, &style->topPadding, &style->bottomPadding})
        *number = Value(-1);
    return style;
}

// The record's style; a record without one gets a fresh one.
runtime::Ref<TooltipStyle> loadTooltipStyleOf(const runtime::Ref<runtime::AnonObject>& record) {
    auto style = record->get("style").as<TooltipStyle>();
    if (!style) {
        style = loadTooltipNewStyle();
        record->set("style", Value(style));
    }
    return style;
}

Value loadTooltipColor(const Xml& x, const std::string& att) {
    auto color = U::xml_color(x, att);
    return color ? Value(*color) : Value();
}

// The element merged with its "use_def" definition, when it names one.
VorUI::Element loadTooltipUseDef(VorUI& ui, const VorUI::Element& data, bool combine) {
    const std::string key = U::xml_str(data->x(), "use_def", true);
    if (key.empty()) return data;
    auto definition = ui.getDefinition(key);
    return definition ? VorUI::consolidateData(data, definition, combine) : data;
}

}  // namespace

void VorUI::_loadTooltip(const WidgetRef& thing, const Element& data) {
    if (!thing || !data) return;
    const Xml child = data->x().firstElementNamed("tooltip");
    if (!child) return;
    // Loaded before the manager is looked for: a bad tooltip fails the load even where nothing
    // would show it.
    auto record = _loadTooltipData(loadTooltipAccess(child));
    runtime::Ref<VorObject> target = std::dynamic_pointer_cast<VorObject>(thing);
    // A check box is hovered through its button, which lies over the whole of it.
    if (auto checkBox = std::dynamic_pointer_cast<VorUICheckBox>(thing)) target = checkBox->button;
    if (!target) return;
    // The manager of the screen that owns the layout (the owner of the topmost layout above
    // it), not the leaf screen's: a screen built again under its pop-up keeps its tooltips
    // when the pop-up closes. A layout no screen owns gives them to the leaf screen.
    // Walked by address: a load may run for a layout its own handlers let go of.
    const VorUI* top = this;
    for (int32_t depth = 0; depth < 64; ++depth) {
        const auto up = top->superIndex();
        if (!up || up.get() == this) break;
        top = up.get();  // held by the layouts below it, which this one is among
    }
    runtime::Ref<interfaces::IVorUIState> owning = std::dynamic_pointer_cast<interfaces::IVorUIState>(top->owner());
    if (!owning) owning = getLeafUIState();
    if (!owning) return;
    const Value state(std::dynamic_pointer_cast<runtime::Object>(owning));
    if (!runtime::Reflect::hasField(state, "tooltips")) return;
    auto manager = runtime::Reflect::getProperty(state, "tooltips").as<VorUITooltipManager>();
    if (!manager) return;
    manager->add(target, record);
    // One record a widget and manager: a record of a widget gone whose address the new one
    // took is dropped on the way.
    auto& records = _givenTooltips[target.get()];
    std::erase_if(records, [&](const GivenTooltip& one) {
        auto was = one.target.lock();
        return was != target || one.manager.lock() == manager;
    });
    records.push_back({manager, target});
}

namespace {

// Each nested layout among the group's members, inside groups too.
template <class Visit>
void forEachNestedLayout(VorUIGroup& group, Visit& visit) {
    auto members = group.get_members();
    if (!members) return;
    for (const auto& member : *members) {
        if (auto* layout = dynamic_cast<VorUI*>(member.get()))
            visit(*layout);
        else if (auto* inner = dynamic_cast<VorUIGroup*>(member.get()))
            forEachNestedLayout(*inner, visit);
    }
}

}  // namespace

// The entries of the records' widgets taken out, one call a manager (almost always one).
void VorUI::releaseGivenTooltips(std::vector<GivenTooltip>& given) {
    while (!given.empty()) {
        const auto first = given.front().manager;
        auto manager = first.lock();
        std::vector<runtime::Ref<VorObject>> things;
        std::vector<GivenTooltip> others;
        for (auto& one : given) {
            if (one.manager.owner_before(first) || first.owner_before(one.manager))
                others.push_back(std::move(one));
            else if (auto thing = one.target.lock())
                things.push_back(std::move(thing));
        }
        // A thing already gone is taken out by the same walk.
        if (manager) manager->removeAll(things);
        given.swap(others);
    }
}

void VorUI::takeGivenTooltips(std::vector<GivenTooltip>& into) {
    for (auto& [address, records] : _givenTooltips)
        for (auto& one : records) into.push_back(std::move(one));
    _givenTooltips.clear();
    auto visit = [&into](VorUI& nested) { nested.takeGivenTooltips(into); };
    forEachNestedLayout(*this, visit);
}

void VorUI::releaseTooltips() {
    // The nested layouts' records too: their destroys, which come next, then find none, so a
    // layout of n nested layouts costs each manager one walk, not n.
    std::vector<GivenTooltip> given;
    takeGivenTooltips(given);
    releaseGivenTooltips(given);
}

void VorUI::dropTooltipsOf(const WidgetRef& widget, bool release) {
    if (_givenTooltips.empty() || !widget) return;
    std::vector<GivenTooltip> given;
    auto take = [&](const runtime::Object* thing) {
        const void* address = dynamic_cast<const VorObject*>(thing);
        auto found = _givenTooltips.find(address);
        if (found == _givenTooltips.end()) return;
        for (auto& one : found->second) given.push_back(std::move(one));
        _givenTooltips.erase(found);
    };
    // The widget, and its parts down to (not into) nested layouts: a check box's button, a radio
    // group's radios, a tab menu's tabs.
    std::vector<const runtime::Object*> open{dynamic_cast<const runtime::Object*>(widget.get())};
    while (!open.empty()) {
        const auto* thing = open.back();
        open.pop_back();
        take(thing);
        auto* group = dynamic_cast<const VorUIGroup*>(thing);
        if (!group || dynamic_cast<const VorUI*>(thing)) continue;
        if (auto members = const_cast<VorUIGroup*>(group)->get_members())
            for (const auto& member : *members)
                if (member) open.push_back(member.get());
    }
    if (release) releaseGivenTooltips(given);
}

runtime::Ref<runtime::AnonObject> VorUI::_loadTooltipData(const Element& data) {
    auto record = runtime::make<runtime::AnonObject>();
    record->set("title", Value(std::string()));
    record->set("body", Value(std::string()));
    record->set("anchor", Value());
    record->set("style", Value(loadTooltipNewStyle()));

    Element info = data;
    if (auto definition = getDefinition("default:tooltip")) info = consolidateData(info, definition, true);
    if (!info) return record;
    info = loadTooltipUseDef(*this, info, true);

    const Xml& x = info->x();
    if (x.exists("text")) _loadTooltipText(info, "text", record);
    // The title child after the "text" attribute, so that its text wins; a body needs no title.
    if (const Xml title = x.firstElementNamed("title")) _loadTooltipText(loadTooltipAccess(title), "text", record);
    if (const Xml body = x.firstElementNamed("body")) _loadTooltipText(loadTooltipAccess(body), "text", record);
    record->set("anchor", runtime::toValue(_loadAnchor(info)));
    _loadTooltipStyle(info, record);
    return record;
}

void VorUI::_loadTooltipText(const Element& data, const std::string& att,
                             const runtime::Ref<runtime::AnonObject>& record) {
    if (!data || !record) return;
    // The text and the offset are the element's own; its definition gives only the look.
    const std::string text = _loadString(data, att);
    auto offset = runtime::make<math::VorPoint>(_loadWidth(data, 0, "x"), _loadHeight(data, 0, "y"));
    const Element info = loadTooltipUseDef(*this, data, false);
    auto border = _loadBorder(info);
    auto fontDef = _loadFontDef(info);
    const int32_t color = U::xml_color(info->x(), "color", true, static_cast<int32_t>(0xFF000000u)).value_or(0);
    fontDef->format->color = static_cast<uint32_t>(color);
    const int32_t width = Num::toInt(_loadWidth(info, -1, "width"));

    const std::string part = runtime::Str::toLowerCase(info->x().nodeName());
    const bool title = part == "title" || part == "tooltip";
    if (!title && part != "body") return;
    auto style = loadTooltipStyleOf(record);
    if (!text.empty()) record->set(title ? "title" : "body", Value(text));
    (title ? style->titleOffset : style->bodyOffset) = runtime::toValue(offset);
    (title ? style->titleFormat : style->bodyFormat) = runtime::toValue(fontDef);
    (title ? style->titleWidth : style->bodyWidth) = Value(width);
    (title ? style->titleBorder : style->bodyBorder) = runtime::toValue(border);
}

void VorUI::_loadTooltipStyle(const Element& data, const runtime::Ref<runtime::AnonObject>& record) {
    if (!data || !record) return;
    const Xml& x = data->x();
    auto style = loadTooltipStyleOf(record);
    style->background = loadTooltipColor(x, "background");
    style->borderSize = Value(U::xml_i(x, "border", -1));
    style->borderColor = loadTooltipColor(x, "border_color");
    // Present but empty is the empty text, which is not the same as none. An id that names no
    // image stays as it is: the tooltip finds no image for it when it is drawn.
    if (!x.exists("arrow")) {
        style->arrow = Value();
    } else {
        const std::string arrow = U::xml_str(x, "arrow");
        style->arrow = Value(arrow.empty() ? std::string() : U::gfx(arrow));
    }
    style->autoSizeHorizontal = Value(U::xml_bool(x, "auto_size_horizontal", true));
    style->autoSizeVertical = Value(U::xml_bool(x, "auto_size_vertical", true));
    const int32_t all = Num::toInt(_loadHeight(data, -1, "pad_all"));
    if (all != -1) {
        for (Value* pad : {&style->leftPadding, &style->rightPadding, &style->topPadding, &style->bottomPadding})
            *pad = Value(all);
        return;
    }
    style->leftPadding = Value(Num::toInt(_loadWidth(data, 0, "pad_left")));
    style->rightPadding = Value(Num::toInt(_loadWidth(data, 0, "pad_right")));
    style->topPadding = Value(Num::toInt(_loadHeight(data, 0, "pad_top")));
    style->bottomPadding = Value(Num::toInt(_loadHeight(data, 0, "pad_bottom")));
}

void VorUI::_loadCursor(const Element& data) {
    if (!data) return;
    const std::vector<Xml> lists = data->x().elementsNamed("list");
    if (lists.empty()) return;
    if (!cursorLists) cursorLists.emplace();
    auto parent = superIndex();
    for (const Xml& list : lists) {
        std::vector<WidgetRef> widgets;
        for (const std::string& name : runtime::Str::split(U::xml_str(list, "ids"), ",")) {
            WidgetRef found;
            if (_asset_index)
                if (const WidgetRef* own = _asset_index->find(name)) found = *own;
            if (!found && parent) found = parent->getAsset(name);
            if (found) widgets.push_back(found);
        }
        // A list that found nothing still takes its place, so the lists keep their order.
        cursorLists->push_back(std::move(widgets));
    }
}

}  // namespace voruda::addons::ui
