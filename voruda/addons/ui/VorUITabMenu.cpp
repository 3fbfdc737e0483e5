/*
 * Lays out a row of toggle buttons above a back panel and keeps one selection in step across the
 * tabs' toggled state, the pages' visibility and the drawing order. Clicks, the two selection
 * setters and addGroup all end in showTabId, which sets the index and the id together, shows the
 * matching pages and then restacks the members. Tabs and pages are matched by name, while tab
 * indexes count in the sorted order that distributeTabs leaves in _tabs. Pages come after
 * construct, which ends with an empty page list.
 */
#include "voruda/addons/ui/VorUITabMenu.h"

#include <algorithm>

#include "platform/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "runtime/StableSort.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorTextBorderStyle.h"
#include "voruda/ui/VorButtonEvent.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

namespace {

// Reflection works on a Value holding an Object, so the button interface is cast across to Object
// first.
Value tabMenuValue(const VorUITabMenu::Tab& tab) { return Value(std::dynamic_pointer_cast<runtime::Object>(tab)); }

// Null for a tab that is no sprite; callers test for it before they place or measure the tab.
Ref<VorSprite> tabMenuSprite(const VorUITabMenu::Tab& tab) { return std::dynamic_pointer_cast<VorSprite>(tab); }

// The tab's name read by name; absent when it has none.
std::optional<std::string> tabMenuName(const VorUITabMenu::Tab& tab) {
    if (!tab) return std::nullopt;
    // A name that is not a string counts as no name at all.
    Value v = runtime::Reflect::getProperty(tabMenuValue(tab), "name");
    if (v.isString()) return v.asString();
    return std::nullopt;
}

double tabMenuHeight(const VorUITabMenu::Tab& tab) {
    auto sprite = tabMenuSprite(tab);
    return sprite ? sprite->get_height() : 0;
}

// Shows and activates the groups named `name`, hides and stops the others; every one with none.
// The setters are a page's own (a game's page may override them) and may destroy the menu, which
// empties its list: a copy is walked, holding each page.
void tabMenuShowGroups(const std::vector<VorUITabMenu::Page>& groups, const std::string* name) {
    const std::vector<VorUITabMenu::Page> pages = groups;
    for (const auto& group : pages) {
        if (!group) continue;
        // A null name makes this false for each page, which is how all of them get hidden.
        const bool shown = name && group->name == *name;
        group->set_active(shown);
        group->set_visible(shown);
    }
}

}  // namespace

void VorUITabMenu::construct(const Ref<VorSprite>& backSprite, std::optional<Tabs> tabs,
                             const Ref<runtime::Array>& tabNames, const Ref<math::VorPoint>& tabOffset,
                             bool stretchTabs, std::optional<double> tabSpacing,
                             std::optional<std::vector<std::string>> tabStacking) {
    skipButtonUpdate = false;
    // -1 means that no tab is selected; it goes with an empty id.
    _selected_tab = -1;
    _selected_tab_id.clear();
    _stretch_tabs = false;
    VorUIGroup::construct(0, 0);
    _back = backSprite;
    if (!_back)
        _back = runtime::make<VorUI9SliceSprite>(0, 0, Value(VorUIAssets::IMG_CHROME_FLAT),
                                                 platform::geom::Rectangle(0, 0, 200, 200));
    add(_back);

    if (!tabs && tabNames) {
        tabs = Tabs{};
        for (int32_t i = 0; i < tabNames->length(); ++i) tabs->push_back(makeDefaultTab(tabNames->get(i)));
    }
    _tabs = tabs ? *tabs : Tabs{};
    // Null entries go here once, because showTabId and distributeTabs call into the tabs without
    // testing them.
    _tabs.erase(std::remove(_tabs.begin(), _tabs.end(), nullptr), _tabs.end());
    _stretch_tabs = stretchTabs;
    _tab_spacing = tabSpacing;
    _tab_stacking = tabStacking ? tabStacking : std::vector<std::string>{STACK_FRONT, STACK_BACK};
    _tab_offset = tabOffset;

    // The menu owns its tabs and a tab's event owns the callback, so a strong reference here would
    // close a cycle and keep the menu alive.
    runtime::WeakRef<VorUITabMenu> weak = std::static_pointer_cast<VorUITabMenu>(shared_from_this());
    for (const auto& tab : _tabs) {
        if (auto sprite = tabMenuSprite(tab)) add(sprite);
        // The callback carries the name and not an index, so the sort in distributeTabs below
        // cannot make it point at another tab. A tab without a name reports an empty string.
        const std::string name = tabMenuName(tab).value_or("");
        auto onUp = runtime::Reflect::field(tabMenuValue(tab), "onUp").as<voruda::ui::VorButtonEvent>();
        // A tab without this event keeps its place in the row but gets no callback from the menu.
        if (!onUp) continue;
        onUp->callback = runtime::Function::make(
            [weak, name](const runtime::Values&) {
                if (auto menu = weak.lock()) menu->_onTabEvent(name);
                return Value();
            },
            "_onTabEvent");
    }
    distributeTabs();
    _tab_groups.clear();
}

Ref<interfaces::IVorUIButton> VorUITabMenu::makeDefaultTab(const Value& record) {
    // A missing or non-string entry of the record becomes an empty string, so an incomplete record
    // still yields a tab.
    auto text = [&](const char* key) -> std::string {
        Value v = runtime::Reflect::getProperty(record, key);
        return v.isString() ? v.asString() : std::string();
    };
    auto tab = runtime::make<VorUIButton>(0, 0, text("label"));
    const VorUIButton::Color white = 0xFFFFFF;
    tab->up_color = tab->over_color = tab->down_color = white;
    tab->up_toggle_color = tab->over_toggle_color = tab->down_toggle_color = white;
    if (tab->label) {
        tab->label->set_color(util::VorColor(0xFFFFFFu));
        tab->label->setBorderStyle(text::VorTextBorderStyle::OUTLINE, util::VorColor(0), 1, 1);
    }
    tab->name = text("name");
    const Value plain(VorUIAssets::IMG_TAB_BACK), toggled(VorUIAssets::IMG_TAB);
    const std::vector<int32_t> grid{6, 6, 11, 11};
    // The plain picture fills the first three entries and the toggled one the last three, with the
    // same grid repeated for each of the six.
    tab->loadGraphicSlice9(std::vector<Value>{plain, plain, plain, toggled, toggled, toggled}, 0, 0,
                           std::vector<std::vector<int32_t>>(6, grid), VorUI9SliceSprite::TILE_NONE, -1, true);
    return tab;
}

// Among tabs of equal name this returns the first, whereas showTabId records the last as selected.
// A tab without a name is reached by index alone. With no tab "x", getTab("x", 1.7) falls through
// to index 1, the second tab in sorted order.
VorUITabMenu::Tab VorUITabMenu::getTab(const std::optional<std::string>& name, std::optional<double> index) const {
    if (name)
        for (const auto& tab : _tabs)
            if (tabMenuName(tab) == name) return tab;
    if (index) {
        const int32_t i = runtime::Num::toInt(*index);
        if (i >= 0 && i < get_numTabs()) return _tabs[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

// The index counts pages in the order they were added, not in the tabs' sorted order, so a tab's
// index need not lead to its page; the name does.
VorUITabMenu::Page VorUITabMenu::getTabGroup(const std::optional<std::string>& name,
                                             std::optional<double> index) const {
    if (name)
        for (const auto& group : _tab_groups)
            if (group && group->name == *name) return group;
    if (index) {
        const int32_t i = runtime::Num::toInt(*index);
        if (i >= 0 && i < static_cast<int32_t>(_tab_groups.size())) return _tab_groups[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

void VorUITabMenu::replaceBack(const Ref<VorSprite>& newBack) {
    if (!_back || !newBack || !hasThis(_back)) return;
    // Size and position are copied while the old panel still has them; it is destroyed only after
    // the new one has taken its slot.
    if (auto resizable = std::dynamic_pointer_cast<interfaces::IResizable>(newBack))
        resizable->resize(_back->get_width(), _back->get_height());
    newBack->set_x(_back->x);
    newBack->set_y(_back->y);
    replace(_back, newBack);
    _back->destroy();
    _back = newBack;
}

void VorUITabMenu::addGroup(const Page& group) {
    if (!group || group.get() == this) return;
    // A page that is already a member is not listed a second time; the visibility below is still
    // worked out again.
    if (!hasThis(group)) {
        // The page is given its distance from the menu's own y before it is added: with the menu
        // at 100 and the panel at 118 it is set to 18.
        if (_back) group->set_y(_back->y - y);
        add(group);
        _tab_groups.push_back(group);
    }
    _showOnlyGroup("");
    if (_tab_groups.size() == 1) showTabId(tabMenuName(getFirstTab()).value_or(""));
    // Selecting again by index brings back the page of the current tab, which the hiding above
    // turned off. With nothing selected the pages stay hidden.
    if (_selected_tab != -1) showTabInt(_selected_tab);
}

// The name is still read after _selected_tab_id is cleared, so callers must not pass that member
// itself; its getter returns a copy.
void VorUITabMenu::showTabId(const std::string& name) {
    _selected_tab = -1;
    _selected_tab_id.clear();
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        const auto& tab = _tabs[i];
        const Value target = tabMenuValue(tab);
        // Every tab is untoggled and put back to its out state before its name is compared, so the
        // former selection is undone in the same pass.
        runtime::Reflect::setProperty(target, "toggled", Value(false));
        tab->forceStateHandler("out_button");
        // The loop does not stop at a match: with tabs "a", "b", "b", asking for "b" toggles both
        // and leaves the index at 2.
        if (tabMenuName(tab) == name) {
            runtime::Reflect::setProperty(target, "toggled", Value(true));
            _selected_tab_id = name;
            _selected_tab = static_cast<int32_t>(i);
        }
    }
    // A group shows only for a tab: a name no tab bears hides every group, one of that name too.
    tabMenuShowGroups(_tab_groups, _selected_tab == -1 ? nullptr : &name);
    // This has to follow the loop, since the stacking reads each tab's toggled state.
    stackTabs();
}

// The index is turned into a name first, so tabs of equal name end on the last of them: with "a",
// "b", "b", index 1 leaves 2 selected. An index out of range goes on as an empty name.
void VorUITabMenu::showTabInt(int32_t index) {
    if (index >= 0 && index < get_numTabs())
        showTabId(tabMenuName(_tabs[static_cast<std::size_t>(index)]).value_or(""));
    else
        showTabId("");
}

void VorUITabMenu::stackTabs() {
    // Reordered in place: the members keep their positions, alpha and cameras.
    auto members = get_members();
    if (!members) return;
    std::vector<group::VorTypedGroup::Member> front;
    // Moves a thing from the member list to the end of `front`. What is not a member is skipped,
    // so restacking never adds anything to the group.
    auto take = [&](const group::VorTypedGroup::Member& thing) {
        if (!thing) return;
        auto slot = std::find(members->begin(), members->end(), thing);
        if (slot == members->end()) return;
        members->erase(slot);
        front.push_back(thing);
    };
    take(_back);
    for (const auto& tab : _tabs)
        if (tab && tab->get_toggled()) take(std::dynamic_pointer_cast<VorBasic>(tab));
    for (const auto& group : _tab_groups) take(group);
    // What was not taken stays at the start and is drawn first. Members panel, a, b, page with b
    // toggled leave a behind and become a, panel, b, page.
    members->insert(members->end(), front.begin(), front.end());
}

void VorUITabMenu::distributeTabs(double width) {
    // Without a panel the default width is 0.
    if (width == -1) width = _back ? _back->get_width() : 0;
    const int32_t count = get_numTabs();
    double w = 0;
    int32_t spare = 0;
    if (_stretch_tabs && count > 0) {
        w = width / count;
        // The whole pixels lost by rounding down go to the first tabs, one each. A width of 200
        // over 3 tabs gives steps of 66 and 2 spare, so the tabs advance by 67, 67 and 66, which
        // fills the 200.
        spare = std::max(0, runtime::Num::toInt(width - runtime::Num::toInt(w) * count));
    }
    runtime::StableSort::sort(_tabs, &VorUITabMenu::sortTabs);
    double xx = 0;
    double firstHeight = 0;
    for (int32_t i = 0; i < count; ++i) {
        const auto& tab = _tabs[static_cast<std::size_t>(i)];
        auto sprite = tabMenuSprite(tab);
        // A tab that is no sprite takes no room in the row and uses up no spare pixel.
        if (!sprite) continue;
        double tx = x + xx, ty = y;
        if (_tab_offset) {
            tx += _tab_offset->x;
            ty += _tab_offset->y;
        }
        sprite->set_x(tx);
        sprite->set_y(ty);
        if (_stretch_tabs) {
            double h = sprite->get_height();
            // Later tabs take the height of the first one, so a stretched row is of even height.
            if (i > 0) {
                tab->set_resize_ratio(-1);
                h = firstHeight;
            }
            auto resizable = std::dynamic_pointer_cast<interfaces::IResizable>(tab);
            if (spare > 0) {
                if (resizable) resizable->resize(w + 1, h);
                xx += runtime::Num::toInt(w) + 1;
                --spare;
            } else {
                if (resizable) resizable->resize(w, h);
                xx += runtime::Num::toInt(w);
            }
        } else {
            // Tabs that are not stretched keep their own widths, and only here does the spacing
            // count: widths 50 and 60 with a spacing of 4 put the second tab at 54 and a third at
            // 118.
            xx += sprite->get_width();
            if (_tab_spacing) xx += *_tab_spacing;
        }
        // Measured after the first tab's resize, so the others follow the height it really ended
        // with.
        if (i == 0) firstHeight = sprite->get_height();
    }
    if (auto first = tabMenuSprite(getFirstTab()); first && _back) {
        // The panel overlaps the first tab's bottom edge by 2. The tab offset is taken out again,
        // so it moves the tabs but not the panel: menu at 100, offset 5 and a tab 20 high give 105
        // + 20 - 2 - 5 = 118.
        double by = first->y + first->get_height() - 2;
        if (_tab_offset) by -= _tab_offset->y;
        _back->set_y(by);
    }
    calcBounds();
}

void VorUITabMenu::resize(double width, double height) {
    auto panel = std::dynamic_pointer_cast<interfaces::IResizable>(_back);
    // With a panel that cannot be resized the requested size is ignored and the tabs are laid out
    // over the panel's present width.
    if (!panel) {
        distributeTabs();
        return;
    }
    // The width is passed on because the panel still has its old one here, which the default would
    // use.
    distributeTabs(width);
    auto first = getFirstTab();
    // The panel gets what the first tab leaves of the height: 300 with a tab 20 high gives 280.
    panel->resize(width, first ? height - tabMenuHeight(first) : height);
}

// Names compare as text, so "tab10" comes before "tab2". Equal names, or two absent ones, give 0
// and the stable sort keeps their order.
int32_t VorUITabMenu::sortTabs(const Tab& a, const Tab& b) {
    const auto left = tabMenuName(a), right = tabMenuName(b);
    if (left == right) return 0;
    // An absent name sorts before every present one, as std::optional compares.
    return left < right ? -1 : 1;
}

void VorUITabMenu::_onTabEvent(const std::string& name) {
    // A handler of the event may destroy the menu.
    auto keep = shared_from_this();
    // The selection changes before the event goes out, so a listener already finds the new tab
    // selected. With broadcasting off the selection still changes.
    showTabId(name);
    if (!broadcastToVorUI) return;
    Ref<runtime::Array> params;
    if (auto tab = getTab(name)) params = runtime::Reflect::getProperty(tabMenuValue(tab), "params").asArray();
    VorUI::event(CLICK_EVENT, Value(std::static_pointer_cast<runtime::Object>(keep)), Value(name), params);
}

void VorUITabMenu::_showOnlyGroup(const std::string& name) { tabMenuShowGroups(_tab_groups, &name); }

void VorUITabMenu::getEvent(const std::string&, const Value&, const Value&, const Ref<runtime::Array>&) {}

Value VorUITabMenu::getRequest(const std::string&, const Value&, const Value&, const Ref<runtime::Array>&) {
    return Value();
}

bool VorUITabMenu::set_skipButtonUpdate(bool value) {
    skipButtonUpdate = value;
    for (const auto& tab : _tabs)
        if (auto clickable = std::dynamic_pointer_cast<interfaces::IVorUIClickable>(tab))
            clickable->set_skipButtonUpdate(value);
    // Only a page's direct members are visited; one that is not clickable is passed over, and what
    // it may contain is not searched.
    for (const auto& group : _tab_groups) {
        if (!group) continue;
        auto members = group->get_members();
        if (!members) continue;
        // A copy is walked, so a setter that adds or removes members cannot upset the loop.
        const auto list = *members;
        for (const auto& member : list)
            if (std::dynamic_pointer_cast<interfaces::IVorUIClickable>(member))
                runtime::Reflect::setProperty(Value(std::static_pointer_cast<runtime::Object>(member)),
                                              "skipButtonUpdate", Value(value));
    }
    return value;
}

// Returns the index really selected, which is -1 for one out of range and may be a later tab when
// names repeat.
int32_t VorUITabMenu::set_selected_tab(int32_t value) {
    showTabInt(value);
    return _selected_tab;
}

// Returns the id that resulted, empty when no tab bears the name.
std::string VorUITabMenu::set_selected_tab_id(const std::string& value) {
    showTabId(value);
    return _selected_tab_id;
}

double VorUITabMenu::get_width() const { return _back ? _back->get_width() : 0; }

double VorUITabMenu::get_height() const {
    if (!_back) return 0;
    auto first = tabMenuSprite(getFirstTab());
    if (!first) return _back->get_height();
    // Measuring from edge to edge counts the overlap of tab and panel once: a panel at 118, 280
    // high, with the first tab at 100 gives 298.
    return _back->y + _back->get_height() - first->y;
}

void VorUITabMenu::destroy() {
    VorUIGroup::destroy();
    // The menu's own lists are walked as well, so a page or tab that has left the group is
    // destroyed with the menu.
    for (auto k = _tab_groups.size(); k-- > 0;)
        if (_tab_groups[k]) _tab_groups[k]->destroy();
    for (auto k = _tabs.size(); k-- > 0;)
        if (_tabs[k]) _tabs[k]->destroy();
    _tab_groups.clear();
    _tabs.clear();
    // From here on the width and height read as 0.
    _back = nullptr;
}

runtime::ClassInfo& VorUITabMenu::staticClassInfo() {
    using Self = VorUITabMenu;
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUITabMenu", &VorUIGroup::staticClassInfo());
        runtime::ClassBuilder<Self>(i)
            .staticProperty("CLICK_EVENT", +[] { return std::string(CLICK_EVENT); })
            .staticProperty("STACK_FRONT", +[] { return std::string(STACK_FRONT); })
            .staticProperty("STACK_BACK", +[] { return std::string(STACK_BACK); })
            .staticMethod("sortTabs", &Self::sortTabs)
            .property("numTabs", &Self::get_numTabs)
            .property("skipButtonUpdate", &Self::get_skipButtonUpdate, &Self::set_skipButtonUpdate,
                      &Self::skipButtonUpdate)
            .property("selected_tab", &Self::get_selected_tab, &Self::set_selected_tab)
            .property("selected_tab_id", &Self::get_selected_tab_id, &Self::set_selected_tab_id)
            .field("_back", &Self::_back)
            .field("_tabs", &Self::_tabs)
            .field("_tab_groups", &Self::_tab_groups)
            .field("_stretch_tabs", &Self::_stretch_tabs)
            .field("_tab_spacing", &Self::_tab_spacing)
            .field("_tab_stacking", &Self::_tab_stacking)
            .field("_tab_offset", &Self::_tab_offset)
            .field("_selected_tab_id", &Self::_selected_tab_id)
            .field("_selected_tab", &Self::_selected_tab)
            .method("getTab", &Self::getTab)
            .method("getTabGroup", &Self::getTabGroup)
            .method("getFirstTab", &Self::getFirstTab)
            .method("getBack", &Self::getBack)
            .method("replaceBack", &Self::replaceBack)
            .method("addGroup", &Self::addGroup)
            .method("showTabId", &Self::showTabId)
            .method("showTabInt", &Self::showTabInt)
            .method("stackTabs", &Self::stackTabs)
            .method("distributeTabs", &Self::distributeTabs)
            .method("resize", &Self::resize)
            .method("_onTabEvent", &Self::_onTabEvent)
            .method("_showOnlyGroup", &Self::_showOnlyGroup)
            .method("getEvent", &Self::getEvent)
            .method("getRequest", &Self::getRequest)
            .method("get_numTabs", &Self::get_numTabs)
            .method("set_skipButtonUpdate", &Self::set_skipButtonUpdate)
            .method("get_selected_tab", &Self::get_selected_tab)
            .method("set_selected_tab", &Self::set_selected_tab)
            .method("get_selected_tab_id", &Self::get_selected_tab_id)
            .method("set_selected_tab_id", &Self::set_selected_tab_id)
            .method("get_width", &Self::get_width)
            .method("get_height", &Self::get_height)
            .method("destroy", &Self::destroy);
        // Omitted arguments take the constructor's own defaults.
        i.setFactory([](const runtime::Values& a) -> Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(a, k); };
            // The stretch flag is tested for null itself, so leaving it out gives false like the
            // default of construct.
            return runtime::make<Self>(
                arg(0).as<VorSprite>(), runtime::fromValue<std::optional<Tabs>>(arg(1)), arg(2).asArray(),
                arg(3).as<math::VorPoint>(), arg(4).isNull() ? false : arg(4).asBool(),
                runtime::fromValue<std::optional<double>>(arg(5)),
                runtime::fromValue<std::optional<std::vector<std::string>>>(arg(6)));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
