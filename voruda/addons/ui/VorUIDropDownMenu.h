#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/addons/ui/VorUIDropDownMenuDropDirection.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/IVorUIClickable.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::addons::ui {

class StrNameLabel;
class VorUI9SliceSprite;
class VorUIButton;
class VorUI;
class VorUIDropDownHeader;

// A closed box showing the current choice that opens, when its header is clicked, a panel of
// item buttons below or above itself. Clicking an item selects it, closes the panel, calls the
// callback with the item's id and reports "click_dropdown" (data: the id, with `params`); the
// items report nothing of their own, the header's arrow keeps its "click_button". A left press
// outside the open menu closes it. While open, the menu holds the screen's layout focus
// (VorUI::forceFocus), which silences every other clickable widget of the layout, and that
// layout draws the open list after all its widgets, so no widget that comes later covers it.
//
// Items are id/label pairs; each item button is named by its id. The direction is decided
// when the buttons are placed (construction, setData, a new direction), not when the menu
// moves. An empty item list selects nothing (null id and label, an empty header text); an item
// whose label is no text reads as the empty text. Ready-made item buttons keep their own
// clicks and select nothing at construction.
//
// The menu owns its header, panel and buttons; the callbacks it gives them hold it weakly. By
// name "voruda.addons.ui.VorUIDropDownMenu", created with its seven constructor arguments.
class VorUIDropDownMenu : public VorUIGroup, public interfaces::IVorUIClickable, public interfaces::IHasParams {
    RUNTIME_CLASS(VorUIDropDownMenu)

public:
    using OptString = std::optional<std::string>;
    using Items = std::vector<runtime::Ref<StrNameLabel>>;
    using Buttons = std::vector<runtime::Ref<VorUIButton>>;
    using Direction = VorUIDropDownMenuDropDirection;
    static constexpr const char* CLICK_EVENT = "click_dropdown";

    void construct(double x = 0, double y = 0, std::optional<Items> dataList = std::nullopt,
                   runtime::Ref<runtime::Function> callback = nullptr,
                   const runtime::Ref<VorUIDropDownHeader>& header = nullptr,
                   const runtime::Ref<VorUI9SliceSprite>& dropPanel = nullptr,
                   std::optional<Buttons> buttonList = std::nullopt);

    void destroy() override;
    // The group's update; then a left press outside the open menu closes it.
    void update(double elapsed) override;
    // The panel and the items keep their own visibility: hiding and showing the menu never
    // opens or closes it.
    bool set_visible(bool value) override;
    // While the list is open and the layout holding the focus for it draws it above its other
    // widgets (`_listLayer`), the menu draws the rest and leaves the list waiting for it.
    void draw() override;
    // The panel and the item buttons, in the menu's drawing order; the layout holding the focus
    // calls it after its widgets when the list waits.
    void drawList();

    void updateButtonPositions();
    bool dropsUp() const;
    bool exceedsHeight() const;
    double getPanelHeight() const;
    // Reuses the buttons it has, makes hidden ones for new items and destroys the surplus;
    // selects the first item. Null changes nothing but the panel's size and the placement.
    void setData(std::optional<Items> dataList);
    void selectSomething(const OptString& id, const OptString& label);
    runtime::Ref<VorUIButton> makeListButton(int32_t index, const std::string& label, const std::string& id);
    void changeLabelByIndex(int32_t index, const std::string& label);
    void changeLabelById(const std::string& id, const std::string& label);
    runtime::Ref<VorUIButton> getBtnByIndex(int32_t index) const;
    runtime::Ref<VorUIButton> getBtnById(const std::string& id) const;
    void showList(bool open);
    void onDropdown();
    void onClickItem(int32_t index);
    // Label i is string i; the id is string i, or the decimal text of i.
    static Items makeStrIdLabelArray(const std::vector<std::string>& stringArray, bool useIndexID = false);

    bool get_skipButtonUpdate() const override { return skipButtonUpdate; }
    bool set_skipButtonUpdate(bool value) override;
    OptString get_selectedId() const { return _selectedId; }
    OptString set_selectedId(const OptString& value);
    OptString get_selectedLabel() const { return _selectedLabel; }
    OptString set_selectedLabel(const OptString& value);
    runtime::Ref<runtime::Array> get_params() const override { return params; }
    runtime::Ref<runtime::Array> set_params(const runtime::Ref<runtime::Array>& value) override {
        return params = value;
    }
    Direction get_dropDirection() const { return dropDirection; }
    Direction set_dropDirection(Direction value);

    bool skipButtonUpdate = false;
    OptString _selectedId;
    OptString _selectedLabel;
    runtime::Ref<VorUIDropDownHeader> header;
    Buttons list;
    runtime::Ref<VorUI9SliceSprite> dropPanel;
    runtime::Ref<runtime::Array> params;
    Direction dropDirection = Direction::Automatic;
    util::VorCallbackSlot<runtime::Function> callback;
    // The layout whose focus the open list holds (VorUI::onFocus); it draws the list last.
    runtime::WeakRef<VorUI> _listLayer;
    // Drawn without its list in this frame: the layer draws the list.
    bool _listWaiting = false;

private:
    bool isListPart(const VorBasic* member) const;
    // The members that are (or are not) the panel and the item buttons, as the group draws.
    void drawMembers(bool listParts);
    double itemHeight() const;
    double itemWidth() const;
    void setHeaderText(const std::string& text);
    void sizePanel();
};

}  // namespace voruda::addons::ui
