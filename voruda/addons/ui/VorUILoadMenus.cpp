// The layout's loaders of the composite widgets assembled from other elements and from
// definitions: the numeric stepper, the tab menu and the drop-down menu.

#include <optional>
#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/StrNameLabel.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/VorUITypedButton.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorText.h"
#include "voruda/text/VorTextBorderStyle.h"

namespace voruda::addons::ui {

using runtime::Value;
using runtime::Xml;

namespace {

// The first child of that name loaded as an element of the kind through the element table, so
// it is merged with its definitions but not registered by name; null without such a child.
VorUI::WidgetRef loadMenusChild(VorUI& ui, const Xml& x, const char* child, const char* kind) {
    Xml node = x.firstElementNamed(child);
    // The name is looked up among the direct children of x; a missing child gives null, which the
    // callers pass on as an absent part.
    if (!node) return nullptr;
    return ui._loadThing(kind, runtime::make<runtime::XmlAccess>(node));
}

// The widget when it is of that class; any other is destroyed and dropped.
template <class T>
runtime::Ref<T> loadMenusKept(const VorUI::WidgetRef& made) {
    // A null widget fails both casts, so null comes in and null goes out, with nothing destroyed.
    // The class asked for may be an interface, as the tab loader does.
    auto kept = std::dynamic_pointer_cast<T>(made);
    if (!kept)
        if (auto other = std::dynamic_pointer_cast<VorBasic>(made)) other->destroy();
    return kept;
}

// The part a drop-down's definition builds; absent when it names no definition or the build
// fails with the platform's error.
template <class Build>
auto loadMenusPart(VorUI& ui, const std::string& defName, Build build) -> decltype(build(VorUI::Element())) {
    // An empty name and a name without a definition both end in null before build runs, so build
    // can rely on a non-null definition.
    if (defName.empty()) return nullptr;
    auto def = ui.getDefinition(defName);
    if (!def) return nullptr;
    // What the catch turns into null is runtime::Error and the types derived from it; another
    // exception passes through and ends the whole load.
    try {
        return build(def);
    } catch (const runtime::Error&) {
        return nullptr;
    }
}

int32_t loadMenusStacking(const Xml& x) {
    // "stack" is asked first and "stacking" counts only when it is empty: stack="h" with
    // stacking="v" gives horizontal. A missing or unknown word gives horizontal too.
    std::string word = U::xml_str(x, "stack", true);
    if (word.empty()) word = U::xml_str(x, "stacking", true);
    if (word == "v" || word == "vert" || word == "vertical") return VorUINumericStepper::STACK_VERTICAL;
    return VorUINumericStepper::STACK_HORIZONTAL;
}

}  // namespace

// data must not be null, as it is read at once. The stepper is made at 0, 0, and the numbers go to
// it as read, with no check here that value lies between min and max.
runtime::Ref<VorUINumericStepper> VorUI::_loadNumericStepper(const Element& data, bool params) {
    const Xml& x = data->x();
    // With none of these attributes the stepper starts at 0, steps by 1 and runs from 0 to 10
    // without decimals.
    const double step = U::xml_f(x, "step", 1);
    const double value = U::xml_f(x, "value", 0);
    const double min = U::xml_f(x, "min", 0);
    const double max = U::xml_f(x, "max", 10);
    const int32_t decimals = U::xml_i(x, "decimals", 0);
    const bool percent = U::xml_bool(x, "percent", false);
    const int32_t stack = loadMenusStacking(x);
    // Each of the three parts is null when its child is missing or loads as another class, and the
    // stepper is still made with the others.
    auto text = loadMenusKept<text::VorText>(loadMenusChild(*this, x, "text", "text"));
    auto plus = loadMenusKept<VorUINumericStepper::Button>(loadMenusChild(*this, x, "plus", "button"));
    auto minus = loadMenusKept<VorUINumericStepper::Button>(loadMenusChild(*this, x, "minus", "button"));
    auto stepper =
        runtime::make<VorUINumericStepper>(0, 0, step, value, min, max, decimals, stack, text, plus, minus, percent);
    if (params) stepper->set_params(getParams(data));
    return stepper;
}

runtime::Ref<VorUITabMenu> VorUI::_loadTabMenu(const Element& data) {
    const Xml& x = data->x();
    const std::string backName = U::xml_str(x, "back_def");
    // Without a "back_def", or with one that is not found, the element itself stands in for the
    // definition, so the back is built from the menu's own attributes.
    Element backDef = backName.empty() ? nullptr : getDefinition(backName);
    Element backData = consolidateData(backDef ? backDef : data, data);
    const std::string backType = U::xml_str(x, "back_type", true, "chrome");
    // A region takes nothing from the data, a sprite and a nine-slice are loaded from it. Words
    // other than "region" and "sprite" give the nine-slice, as does a missing back_type.
    runtime::Ref<VorSprite> back;
    if (backType == "region")
        back = runtime::make<VorUIRegion>();
    else if (backType == "sprite")
        back = _loadSprite(backData);
    else
        back = _load9SliceSprite(backData, "tab_menu");

    // Not the final word: when there are tabs and their definition has no "width", stretch is
    // turned on below even with stretch_tabs="false".
    bool stretch = U::xml_bool(x, "stretch_tabs", false);
    // The first entry is for toggled tabs and the second for untoggled ones. A "stacking" child
    // replaces both, and an attribute it lacks falls back to the same default.
    std::vector<std::string> stacking{VorUITabMenu::STACK_FRONT, VorUITabMenu::STACK_BACK};
    if (Xml node = x.firstElementNamed("stacking"))
        stacking = {U::xml_str(node, "toggled", true, VorUITabMenu::STACK_FRONT),
                    U::xml_str(node, "untoggled", true, VorUITabMenu::STACK_BACK)};
    // Left unset when the attribute is missing, so the menu can tell that from a spacing of 0 that
    // was written out.
    std::optional<double> spacing;
    if (!U::xml_str(x, "spacing", true).empty()) spacing = _loadWidth(data, 0, "spacing");
    auto offset = math::VorPoint::get(_loadWidth(data, 0, "tab_x"), _loadHeight(data, 0, "tab_y"));

    // The last tab's use_def names the tabs' definition; without any, the first tab serves.
    const std::vector<Xml> tabNodes = x.elementsNamed("tab");
    // Stays null when use_def names a definition that is not found; the first tab does not step in
    // then, since that needs an empty use_def. With use_def "a" on the first tab and "b" on the
    // third, "b" is taken.
    Element tabDef;
    std::string useDef;
    for (const Xml& node : tabNodes)
        if (std::string d = U::xml_str(node, "use_def"); !d.empty()) useDef = d;
    if (!useDef.empty())
        tabDef = getDefinition(useDef);
    else if (!tabNodes.empty())
        tabDef = runtime::make<runtime::XmlAccess>(tabNodes.front());

    VorUITabMenu::Tabs tabs;
    for (const Xml& node : tabNodes) {
        const std::string name = U::xml_name(node);
        // A nameless tab gets no button, but it has already had its say above: its use_def counts,
        // and as first tab it can serve as the definition.
        if (name.empty()) continue;
        Element tabData = consolidateData(runtime::make<runtime::XmlAccess>(node), tabDef);
        auto tab = _loadButton(tabData, true, true, "tab_menu");
        // tab and button are the same object under two types: the list takes button, while the
        // name and the tooltip go through tab.
        auto button = loadMenusKept<interfaces::IVorUIButton>(tab);
        if (!button) continue;
        runtime::Reflect::setProperty(Value(std::dynamic_pointer_cast<runtime::Object>(tab)), "name", Value(name));
        tabs.push_back(button);
        // Comes after the class check, so no tooltip is recorded for a widget that was just
        // destroyed.
        _loadTooltip(tab, tabData);
    }
    if (!tabs.empty()) {
        // Points into tabDef, which must stay alive while def is used. It is null when the named
        // definition was not found, and both defaults below then apply.
        const Xml* def = tabDef ? &tabDef->x() : nullptr;
        // A definition with a "text" child is taken to style the labels itself. Otherwise text
        // labels turn white with a black outline, and sprite labels are coloured white without
        // one.
        if (!def || !def->firstElementNamed("text")) {
            for (const auto& tab : tabs) {
                if (auto text = std::dynamic_pointer_cast<VorUITypedButton<VorUIText>>(tab)) {
                    if (auto label = text->label) {
                        label->set_color(util::VorColor(0xFFFFFFu));
                        label->setBorderStyle(text::VorTextBorderStyle::OUTLINE, util::VorColor(0), 1, 1);
                    }
                } else if (auto sprite = std::dynamic_pointer_cast<VorUITypedButton<VorSprite>>(tab)) {
                    if (sprite->label) sprite->label->set_color(util::VorColor(0xFFFFFFu));
                }
            }
        }
        if (!def || !def->exists("width")) stretch = true;
    }
    // Made before the pages, because each page gets the menu as its event receiver when it is
    // constructed.
    auto menu = runtime::make<VorUITabMenu>(back, tabs, nullptr, offset, stretch, spacing, stacking);

    const double firstHeight = tabs.empty() ? 0 : std::dynamic_pointer_cast<VorSprite>(tabs.front())->get_height();
    for (const Xml& node : x.elementsNamed("group")) {
        // The page reports to the menu, which keeps its events from the screen.
        auto page = runtime::make<VorUI>(runtime::make<runtime::XmlAccess>(node),
                                         std::static_pointer_cast<interfaces::IEventGetter>(menu), selfAs<VorUI>(),
                                         _ptr_tongue, "", nullptr);
        // Moves the page below the tabs, on top of its own offset: a page at y 5 under a first tab
        // 20 high ends at 25. The first tab's height stands for the whole row.
        if (!tabs.empty()) page->set_y(page->y + firstHeight);
        page->name = U::xml_name(node);
        menu->addGroup(page);
    }
    return menu;
}


runtime::Ref<VorUIDropDownMenu> VorUI::_loadDropDownMenu(const Element& data) {
    const Xml& x = data->x();
    const std::string label = getText(U::xml_str(x, "label"), U::xml_str(x, "context", true, "ui"), true,
                                      U::xml_str(x, "code", true));
    const std::string backDef = U::xml_str(x, "back_def", true);
    const std::string panelDef = U::xml_str(x, "panel_def", true);
    const std::string buttonDef = U::xml_str(x, "button_def", true);
    const std::string labelDef = U::xml_str(x, "label_def", true);

    // The back and the panel are loaded outside loadMenusPart, so a runtime::Error from them ends
    // the load, while the same error from the button or the label just leaves that part out.
    runtime::Ref<VorSprite> back;
    if (!backDef.empty())
        if (auto def = getDefinition(backDef)) back = _loadSprite(def);
    runtime::Ref<VorUI9SliceSprite> panel;
    if (!panelDef.empty())
        if (auto def = getDefinition(panelDef)) panel = _load9SliceSprite(def);
    auto button = loadMenusPart(*this, buttonDef, [this](const Element& def) {
        return loadMenusKept<VorUISpriteButton>(_loadButton(def, false, false));
    });
    auto labelText = loadMenusPart(*this, labelDef, [this](const Element& def) { return _loadText(def); });
    // The text loader can return null, for instance when the picture budget refuses the label. An
    // empty label keeps the text that the definition gave.
    if (labelText && !label.empty()) labelText->set_text(label);

    // At most one of the two lists is set. "data" children win: with one "data" and three "asset"
    // children the menu gets one item and the assets are not read. With neither kind, both stay
    // unset.
    std::optional<VorUIDropDownMenu::Items> items;
    std::optional<VorUIDropDownMenu::Buttons> buttons;
    const std::vector<Xml> dataNodes = x.elementsNamed("data");
    if (!dataNodes.empty()) {
        items.emplace();
        for (const Xml& node : dataNodes)
            items->push_back(runtime::make<StrNameLabel>(U::xml_str(node, "name", true), U::xml_str(node, "label")));
    } else if (const std::vector<Xml> assetNodes = x.elementsNamed("asset"); !assetNodes.empty()) {
        // Set before the assets load, so if they all fail the menu gets an empty list rather than
        // none.
        buttons.emplace();
        for (const Xml& node : assetNodes) {
            auto item = loadMenusPart(*this, U::xml_str(node, "def", true), [this](const Element& def) {
                return loadMenusKept<VorUIButton>(_loadButton(def, false));
            });
            // An asset without a usable definition, or whose widget is not a VorUIButton, is left
            // out, and the rest keep their order.
            if (!item) continue;
            item->name = U::xml_name(node);
            buttons->push_back(item);
        }
    }
    // Parts that were not named or could not be built arrive here as null.
    auto header = runtime::make<VorUIDropDownHeader>(120, back, labelText, button);
    return runtime::make<VorUIDropDownMenu>(0, 0, items, nullptr, header, panel, buttons);
}

}  // namespace voruda::addons::ui
