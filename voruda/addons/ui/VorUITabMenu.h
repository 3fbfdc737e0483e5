#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/interfaces/IEventGetter.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIButton.h"
#include "voruda/addons/ui/interfaces/IVorUIClickable.h"

namespace voruda {
class VorSprite;
}
namespace voruda::math {
class VorPoint;
}

namespace voruda::addons::ui {

// A tabbed panel: a back panel (a nine-slice of the flat chrome, 200 × 200, by default), a row
// of toggle-button tabs along its top edge sorted by name, and one page group per tab. The
// selected tab is toggled and drawn in front of the panel; only the page named like it is
// visible and active. A click on a tab selects it and reports "tab_menu_click" (data: the tab's
// name, with that tab's params).
//
// Tabs are read by name ("name", "params", "toggled", "y", "onUp"), so any toolkit button
// serves. Each tab's click reports the name the tab had when the menu was built. Tabs of equal
// name keep their given order; several tabs of one name are all toggled together and the last
// of them gives the index. A menu built with neither tabs nor names is an empty menu.
//
// Pages are owned by the menu, which as their event getter swallows whatever they report. The
// tabs' click callbacks hold the menu weakly. By name "voruda.addons.ui.VorUITabMenu", created
// with its seven constructor arguments.
class VorUITabMenu : public VorUIGroup,
                     public interfaces::IEventGetter,
                     public interfaces::IVorUIClickable,
                     public interfaces::IResizable {
    RUNTIME_CLASS(VorUITabMenu)

public:
    using Tab = runtime::Ref<interfaces::IVorUIButton>;
    using Tabs = std::vector<Tab>;
    using Page = runtime::Ref<VorUIGroup>;
    static constexpr const char* CLICK_EVENT = "tab_menu_click";
    static constexpr const char* STACK_FRONT = "front";
    static constexpr const char* STACK_BACK = "back";

    // `tabNames` holds records read by name ("name", "label"), such as StrNameLabel objects;
    // it is used only without tabs.
    void construct(const runtime::Ref<VorSprite>& backSprite = nullptr, std::optional<Tabs> tabs = std::nullopt,
                   const runtime::Ref<runtime::Array>& tabNames = nullptr,
                   const runtime::Ref<math::VorPoint>& tabOffset = nullptr, bool stretchTabs = false,
                   std::optional<double> tabSpacing = std::nullopt,
                   std::optional<std::vector<std::string>> tabStacking = std::nullopt);

    // By name first; a name that matches nothing falls through to the index (truncated).
    Tab getTab(const std::optional<std::string>& name = std::nullopt, std::optional<double> index = std::nullopt) const;
    Page getTabGroup(const std::optional<std::string>& name = std::nullopt,
                     std::optional<double> index = std::nullopt) const;
    Tab getFirstTab() const { return _tabs.empty() ? nullptr : _tabs.front(); }
    runtime::Ref<VorSprite> getBack() const { return _back; }
    // The new panel takes the old one's slot and place (and size, when resizable); the old one
    // is destroyed. Nothing happens while the current panel is no member.
    void replaceBack(const runtime::Ref<VorSprite>& newBack);
    // Adds a page (placed at the panel's top) and hides every page; the first page selects the
    // first tab, later ones show the selected tab's page again.
    void addGroup(const Page& group);
    void showTabId(const std::string& name);
    void showTabInt(int32_t index);
    // Untoggled tabs, the panel, the toggled tabs, then the pages in the order added.
    void stackTabs();
    // Sorts the tabs by name and lays them out over the width (-1: the panel's).
    void distributeTabs(double width = -1);
    void resize(double width, double height) override;
    static int32_t sortTabs(const Tab& a, const Tab& b);
    void _onTabEvent(const std::string& name);
    void _showOnlyGroup(const std::string& name);

    // Pages report here and nothing goes further.
    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const runtime::Ref<runtime::Array>& params) override;
    runtime::Value getRequest(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                              const runtime::Ref<runtime::Array>& params) override;

    int32_t get_numTabs() const { return static_cast<int32_t>(_tabs.size()); }
    bool get_skipButtonUpdate() const override { return skipButtonUpdate; }
    bool set_skipButtonUpdate(bool value) override;
    int32_t get_selected_tab() const { return _selected_tab; }
    int32_t set_selected_tab(int32_t value);
    std::string get_selected_tab_id() const { return _selected_tab_id; }
    std::string set_selected_tab_id(const std::string& value);
    // The panel's width; the height spans from the tabs' top to the panel's bottom.
    double get_width() const override;
    double get_height() const override;
    double set_width(double value) override { return VorUIGroup::set_width(value); }
    // The size follows the back and the first tab, read afresh by a group holding the menu.
    bool reportsGeometry() const override { return false; }
    double set_height(double value) override { return VorUIGroup::set_height(value); }
    void destroy() override;

    bool skipButtonUpdate = false;
    runtime::Ref<VorSprite> _back;
    Tabs _tabs;
    std::vector<Page> _tab_groups;
    bool _stretch_tabs = false;
    std::optional<double> _tab_spacing;
    std::optional<std::vector<std::string>> _tab_stacking;
    runtime::Ref<math::VorPoint> _tab_offset;
    std::string _selected_tab_id;
    int32_t _selected_tab = -1;

private:
    runtime::Ref<interfaces::IVorUIButton> makeDefaultTab(const runtime::Value& record);
};

}  // namespace voruda::addons::ui
