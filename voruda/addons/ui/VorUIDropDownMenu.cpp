/*
 * Runs a drop-down menu whose header, backing panel and item buttons share one group. Construction
 * and setData fill `list`, choose the first entry, then size the panel and place the buttons from
 * the header background's size. A header click goes through onDropdown to showList; an item click
 * goes through onClickItem, which selects, closes and then notifies. The panel's visible flag is
 * the open state that update, draw and set_visible go by. While a layout layer is set, an open
 * menu draws in two passes: draw for the rest, drawList for the panel and items.
 */
#include "voruda/addons/ui/VorUIDropDownMenu.h"

#include "platform/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ui/StrNameLabel.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/math/VorPoint.h"
#include "voruda/ui/VorButtonEvent.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

namespace {

// An item's shown text: its label's, or the empty text when it has no text label.
std::string dropDownMenuLabel(const Ref<VorUIButton>& button) {
    // A missing button, or one without a label, reads as the empty string, so it matches a search
    // for an empty label.
    return button && button->label ? button->label->get_text() : std::string();
}

std::string dropDownMenuText(const std::optional<std::string>& text) { return text.value_or(std::string()); }

// Whether the point (a world position for the default camera) lies on the object or on an
// existing member of the group, nested groups walked member by member.
bool dropDownMenuCovers(const Ref<VorBasic>& thing, const Ref<math::VorPoint>& point) {
    bool covered = false;
    if (auto group = group::VorTypedGroup::resolveGroup(thing)) {
        // The walk has no early exit, so the flag skips the remaining tests once one member has
        // been hit. Members are chosen by existence, not visibility, so a hidden member that still
        // exists counts as covered.
        group->forEachExists([&](const Ref<VorBasic>& member) {
            if (!covered && dropDownMenuCovers(member, point)) covered = true;
        });
    } else if (auto object = runtime::cast<VorObject>(thing)) {
        // Reached only by things that are not groups. A group is judged by its members alone, so
        // gaps between them do not count as covered.
        covered = object->overlapsPoint(point, true);
    }
    return covered;
}

}  // namespace

// Order matters here. The header must exist before anything asks for an item size, the list must
// be full before a selection is made or the panel measured, and the members join the group only
// after being placed. `buttonList` is read only when `dataList` is absent. The object must already
// be held by a Ref, because shared_from_this is used for the click callbacks.
void VorUIDropDownMenu::construct(double x_, double y_, std::optional<Items> dataList,
                                  Ref<runtime::Function> callback_, const Ref<VorUIDropDownHeader>& header_,
                                  const Ref<VorUI9SliceSprite>& dropPanel_, std::optional<Buttons> buttonList) {
    dropDirection = Direction::Automatic;
    list.clear();
    skipButtonUpdate = false;
    VorUIGroup::construct(x_, y_);
    callback = std::move(callback_);
    // Set before the panel and the items, since itemWidth and itemHeight read the header's
    // background and give 0 without it.
    header = header_ ? header_ : runtime::make<VorUIDropDownHeader>();
    dropPanel = dropPanel_;
    if (!dropPanel)
        dropPanel = runtime::make<VorUI9SliceSprite>(0, 0, Value(VorUIAssets::IMG_BOX),
                                                     platform::geom::Rectangle(0, 0, itemWidth(), itemHeight()),
                                                     std::vector<int32_t>{1, 1, 14, 14});
    if (dataList) {
        for (std::size_t i = 0; i < dataList->size(); ++i) {
            const auto& item = (*dataList)[i];
            // The position in `list` is baked into the button's click, so item i has to sit at
            // index i. A null entry still gets a button, with empty text and id, which keeps the
            // later indices aligned.
            list.push_back(makeListButton(static_cast<int32_t>(i), item ? dropDownMenuText(item->label) : "",
                                          item ? dropDownMenuText(item->name) : ""));
        }
        // Done after the loop because the selection setters look for a matching button in `list`
        // and change nothing when they find none.
        if (!dataList->empty() && dataList->front())
            selectSomething(dataList->front()->name, dataList->front()->label);
        else
            selectSomething(std::nullopt, std::nullopt);
    } else if (buttonList) {
        for (const auto& button : *buttonList) {
            // Null entries are dropped, so the positions in `list` can be lower than those in the
            // given array.
            if (!button) continue;
            list.push_back(button);
            button->resize(itemWidth(), itemHeight());
            button->set_x(1);
        }
    }
    // Needs the final list: the panel's height, and with it the choice between up and down, comes
    // from the number of items.
    updateButtonPositions();
    sizePanel();
    dropPanel->set_visible(false);
    // The bounds taken once over every item, not again at each of them.
    const bool bounds = autoBounds;
    autoBounds = false;
    add(dropPanel);
    for (const auto& button : list) {
        add(button);
        button->set_visible(false);
    }
    // Restored before the header joins, so that the last add runs with the caller's setting.
    autoBounds = bounds;
    // Added after the panel and items, so at construction it comes later in the member order that
    // drawMembers follows.
    add(header);
    if (header->button) {
        // A strong reference here would close a cycle, menu to header to button to callback and
        // back to the menu, and none of them would be freed.
        runtime::WeakRef<VorUIDropDownMenu> weak = std::static_pointer_cast<VorUIDropDownMenu>(shared_from_this());
        header->button->onUp->callback = runtime::Function::make(
            [weak](const runtime::Values&) {
                if (auto menu = weak.lock()) menu->onDropdown();
                return Value();
            },
            "onDropdown");
    }
}

// Every item row is as high as the header's background, so this one value drives the panel height,
// the direction and the button spacing. Without a background it is 0 and the list collapses.
double VorUIDropDownMenu::itemHeight() const {
    return header && header->background ? header->background->get_height() : 0;
}

double VorUIDropDownMenu::itemWidth() const {
    return header && header->background ? header->background->get_width() : 0;
}

void VorUIDropDownMenu::setHeaderText(const std::string& text) {
    if (header && header->text) header->text->set_text(text);
}

// Depends on the current item count, so it has to run again whenever `list` grows or shrinks.
void VorUIDropDownMenu::sizePanel() {
    if (dropPanel) dropPanel->resize(itemWidth(), getPanelHeight());
}

// Builds a button without adding it to the group or to `list`; the callers do both. `index` is
// what the click later passes to onClickItem, so the button must be stored at that position and
// stay there.
Ref<VorUIButton> VorUIDropDownMenu::makeListButton(int32_t index, const std::string& label, const std::string& id) {
    runtime::WeakRef<VorUIDropDownMenu> weak = std::static_pointer_cast<VorUIDropDownMenu>(shared_from_this());
    auto click = runtime::Function::make(
        [weak, index](const runtime::Values&) {
            if (auto menu = weak.lock()) menu->onClickItem(index);
            return Value();
        },
        "onClickItem");
    auto button = runtime::make<VorUIButton>(0, 0, label, click);
    // Silences the button's own event, leaving onClickItem to report the choice once on behalf of
    // the menu.
    button->broadcastToVorUI = false;
    button->name = id;
    // The plain state uses the invisible image, so the panel behind shows through; the two other
    // states share the highlight.
    const Value up(VorUIAssets::IMG_INVIS), lit(VorUIAssets::IMG_HILIGHT);
    const std::vector<int32_t> grid{1, 1, 3, 3};
    button->loadGraphicSlice9(std::vector<Value>{up, lit, lit}, runtime::Num::toInt(itemWidth()),
                              runtime::Num::toInt(itemHeight()), std::vector<std::vector<int32_t>>(3, grid),
                              VorUI9SliceSprite::TILE_NONE);
    if (button->labelOffsets.size() > 2 && button->labelOffsets[2]) button->labelOffsets[2]->y -= 1;
    // The colours are written as unsigned because values with the top byte set do not fit a signed
    // 32-bit literal. Black text goes with the plain state, white text with the highlight.
    button->up_color = static_cast<int32_t>(0xFF000000u);
    button->over_color = button->down_color = static_cast<int32_t>(0xFFFFFFFFu);
    // Leaves room for the panel's edge. With a 100 by 20 header the button is 98 by 19, and placed
    // at x 1 it spans 1 to 99, one pixel free on either side.
    button->resize(itemWidth() - 2, itemHeight() - 1);
    if (button->label) button->label->set_alignment(std::string("left"));
    button->autoCenterLabel();
    button->set_x(1);
    // Shifts the label of each state 2 to the right, on top of the offsets autoCenterLabel has
    // just worked on, so left-aligned text does not touch the edge.
    for (const auto& offset : button->labelOffsets)
        if (offset) offset->x += 2;
    return button;
}

// Updates buttons in place, so a surviving button keeps its index and its click callback stays
// correct. The first entry is then selected even if another item was chosen before.
void VorUIDropDownMenu::setData(std::optional<Items> dataList) {
    if (dataList) {
        const std::size_t count = dataList->size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto& item = (*dataList)[i];
            const std::string label = item ? dropDownMenuText(item->label) : "";
            const std::string id = item ? dropDownMenuText(item->name) : "";
            // A null slot inside the list counts as missing and is refilled at the same index
            // instead of being appended.
            if (i < list.size() && list[i]) {
                if (list[i]->label) list[i]->label->set_text(label);
                list[i]->name = id;
            } else {
                auto button = makeListButton(static_cast<int32_t>(i), label, id);
                if (i < list.size())
                    list[i] = button;
                else
                    list.push_back(button);
                add(button);
                // New items start hidden whatever the panel's state; showList is what shows them.
                button->set_visible(false);
            }
        }
        // Trims from the end only, so the indices held by the remaining clicks stay valid. Going
        // from 5 items to 3 removes index 4, then 3.
        while (list.size() > count) {
            auto button = list.back();
            list.pop_back();
            if (!button) continue;
            button->set_visible(false);
            // Hidden and made inactive before it leaves the group, then destroyed last, once
            // neither `list` nor the group refers to it.
            button->set_active(false);
            remove(button, true);
            button->destroy();
        }
        if (count > 0 && dataList->front())
            selectSomething(dataList->front()->name, dataList->front()->label);
        else
            selectSomething(std::nullopt, std::nullopt);
    }
    sizePanel();
    updateButtonPositions();
}

// Writes the header first, then lets the two setters look up the matching button. The id goes
// first, so it decides between items with equal labels: with "a" and "b" both labelled "X",
// choosing "b" stores "b", and the label setter then finds "X" already current and stops.
void VorUIDropDownMenu::selectSomething(const OptString& id, const OptString& label) {
    if (!id && !label) {
        // Nothing to choose from: no selection at all.
        _selectedId = std::nullopt;
        _selectedLabel = std::nullopt;
        setHeaderText("");
        return;
    }
    setHeaderText(dropDownMenuText(label));
    // When new data reuses an id, for instance "0" with another label, this returns early as
    // unchanged. The label setter below then finds the button by its text and updates the stored
    // pair.
    set_selectedId(id);
    set_selectedLabel(label);
}

// Takes effect only if a button carries the id; the first one in list order wins. Null or an
// unknown id leaves the selection as it was. The return value is the argument, not the resulting
// selection, so read get_selectedId to learn whether it took.
VorUIDropDownMenu::OptString VorUIDropDownMenu::set_selectedId(const OptString& value) {
    if (value == _selectedId || !value) return value;
    for (const auto& button : list) {
        if (!button || button->name != *value) continue;
        _selectedId = value;
        // Id and label change together, with the label read from the button, so the pair always
        // describes one item.
        _selectedLabel = dropDownMenuLabel(button);
        setHeaderText(*_selectedLabel);
        break;
    }
    return value;
}

// The counterpart of set_selectedId, searching by shown text. With duplicate labels the first
// button wins, so prefer the id when labels may repeat.
VorUIDropDownMenu::OptString VorUIDropDownMenu::set_selectedLabel(const OptString& value) {
    if (value == _selectedLabel || !value) return value;
    for (const auto& button : list) {
        if (!button || dropDownMenuLabel(button) != *value) continue;
        _selectedId = button->name;
        _selectedLabel = value;
        setHeaderText(*value);
        break;
    }
    return value;
}

// Five items under a header 20 high give 100. Null slots count too, as they keep their row.
double VorUIDropDownMenu::getPanelHeight() const { return itemHeight() * static_cast<double>(list.size()); }

// The comparison is strict: in a game 600 high, a panel of 100 still drops down at y 500 and turns
// upwards at y 501.
bool VorUIDropDownMenu::exceedsHeight() const { return y + getPanelHeight() > VorG::height; }

// Only Automatic looks at the screen; the two fixed directions hold even where the panel runs past
// an edge.
bool VorUIDropDownMenu::dropsUp() const {
    switch (dropDirection) {
        case Direction::Up: return true;
        case Direction::Automatic: return exceedsHeight();
        case Direction::Down: return false;
    }
    return false;
}

// Places panel and buttons from the header background's y. With the background at 100, rows of 20
// and three items, dropping down puts the panel at 120 and the items at 120, 140 and 160. Dropping
// up puts it at 40 with items at 40, 60 and 80, the last ending where the header begins. The first
// item is on top in both cases.
void VorUIDropDownMenu::updateButtonPositions() {
    if (!dropPanel || !header || !header->background) return;
    const double h = itemHeight();
    double panelY = header->background->y;
    if (dropsUp())
        panelY -= getPanelHeight();
    else
        panelY += h;
    dropPanel->set_y(panelY);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->set_y(panelY + h * static_cast<double>(i));
}

VorUIDropDownMenu::Direction VorUIDropDownMenu::set_dropDirection(Direction value) {
    dropDirection = value;
    updateButtonPositions();
    return value;
}

// Opens or closes the list by switching visibility and activity together, then takes or releases
// the layout's focus. It does not place anything, so the positions are those of the last
// updateButtonPositions.
void VorUIDropDownMenu::showList(bool open) {
    // A game's item may override its setters and destroy, empty or rebuild the menu: the menu,
    // the list as it stands now and each of its items are held for the walk.
    const auto keep = shared_from_this();
    const auto items = list;
    for (const auto& button : items) {
        if (!button) continue;
        button->set_visible(open);
        button->set_active(open);
    }
    if (const auto panel = dropPanel) panel->set_visible(open);
    VorUI::forceFocus(open, std::dynamic_pointer_cast<interfaces::IVorUIWidget>(keep));
}

// Toggles on the panel's visibility, which is the only record of whether the list is open.
void VorUIDropDownMenu::onDropdown() { showList(!(dropPanel && dropPanel->visible)); }

// Selection and closing come before the callback and the event, so handlers see the new choice and
// a closed list, and may open it again. An index outside the list, or an empty slot, does nothing.
void VorUIDropDownMenu::onClickItem(int32_t index) {
    auto button = getBtnByIndex(index);
    if (!button) return;
    // The callback or a handler of the event may destroy the menu.
    auto keep = shared_from_this();
    // Copied because a handler may rename or destroy the button before the id is used for the last
    // time.
    const std::string id = button->name;
    selectSomething(id, dropDownMenuLabel(button));
    showList(false);
    // The callback gets the id alone; the event also carries the menu and `params`, and is sent
    // only when the menu broadcasts.
    if (callback) callback.call(id);
    if (broadcastToVorUI) VorUI::event(CLICK_EVENT, Value(keep), Value(id), params);
}

void VorUIDropDownMenu::update(double elapsed) {
    // Items handle the press first. If that already closed the list, the check below ends the
    // method.
    VorUIGroup::update(elapsed);
    auto mouse = VorG::mouse;
    if (!dropPanel || !dropPanel->visible || !mouse || !mouse->get_justPressed()) return;
    // The press is placed where the buttons see it, at the world position of the mouse's global
    // one: the focus cursor holds that on the item it presses while the real pointer (which
    // the mouse's x and y follow) may be anywhere, so a keyboard press on an item keeps the
    // list open for the item's click.
    auto point = mouse->getWorldPosition(nullptr, math::VorPoint::get());
    point->set(runtime::Num::toInt(point->x), runtime::Num::toInt(point->y));
    // The whole menu is tested, header included. A press on the header must not close the list
    // here, or the header's click would find it closed and open it again.
    const bool over =
        dropDownMenuCovers(std::static_pointer_cast<VorBasic>(shared_from_this()), point);
    // Returned to the pool before showList runs, and not touched after this.
    point->put();
    if (!over) showList(false);
}

// Compares by identity, so it must follow whatever buttons are in `list` now; one that has left it
// is drawn with the rest of the menu.
bool VorUIDropDownMenu::isListPart(const VorBasic* member) const {
    if (!member) return false;
    if (dropPanel && member == dropPanel.get()) return true;
    for (const auto& button : list)
        if (button && member == button.get()) return true;
    return false;
}

// Without a live layer, or with the list closed, the group draws as usual and nothing waits.
// Otherwise the list parts are left out and the flag tells the layer that it owes a drawList call;
// without that call the open list would not appear in the frame.
void VorUIDropDownMenu::draw() {
    auto layer = _listLayer.lock();
    if (!layer || !dropPanel || !dropPanel->visible) {
        _listWaiting = false;
        VorUIGroup::draw();
        return;
    }
    drawMembers(false);
    _listWaiting = true;
}

void VorUIDropDownMenu::drawList() {
    // Cleared before drawing, so the list is not drawn a second time on the strength of the same
    // flag.
    _listWaiting = false;
    drawMembers(true);
}

void VorUIDropDownMenu::drawMembers(bool listParts) {
    // A local reference keeps the member group alive while the members draw, even if one of them
    // drops it from the menu.
    const Ref<group::VorTypedGroup> inner = group;
    if (!inner) return;
    // The list is read again at every index, as the group's own loop does.
    for (std::size_t i = 0; inner->members && i < inner->members->size(); ++i) {
        const auto member = (*inner->members)[i];
        // The last test splits the members between the two passes: each one that exists and is
        // visible matches exactly one value of `listParts`, so none is drawn twice or lost.
        if (member && member->exists && member->visible && isListPart(member.get()) == listParts)
            member->draw();
    }
}

// The group's setter may pass the value on to the members, which would open a closed list when the
// menu is shown again. The state of panel and items is therefore noted first and put back
// afterwards, matched by index.
bool VorUIDropDownMenu::set_visible(bool value) {
    const bool panelShown = dropPanel && dropPanel->visible;
    std::vector<bool> shown;
    shown.reserve(list.size());
    for (const auto& button : list) shown.push_back(button && button->visible);
    VorUIGroup::set_visible(value);
    if (dropPanel) dropPanel->set_visible(panelShown);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->set_visible(shown[i]);
    return value;
}

// Changes the button's text only. The header and the stored label keep the old text, even for the
// selected item, until something is selected again.
void VorUIDropDownMenu::changeLabelByIndex(int32_t index, const std::string& label) {
    auto button = getBtnByIndex(index);
    if (button && button->label) button->label->set_text(label);
}

void VorUIDropDownMenu::changeLabelById(const std::string& id, const std::string& label) {
    auto button = getBtnById(id);
    if (button && button->label) button->label->set_text(label);
}

// Negative and too large indices give null, and so can a valid index whose slot is empty; callers
// have to check.
Ref<VorUIButton> VorUIDropDownMenu::getBtnByIndex(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

// With duplicate ids the first button in list order is returned, the same one set_selectedId would
// pick.
Ref<VorUIButton> VorUIDropDownMenu::getBtnById(const std::string& id) const {
    for (const auto& button : list)
        if (button && button->name == id) return button;
    return nullptr;
}

// Passed on to the header's button only; the item buttons are not told.
bool VorUIDropDownMenu::set_skipButtonUpdate(bool value) {
    skipButtonUpdate = value;
    if (header && header->button) header->button->set_skipButtonUpdate(value);
    return value;
}

VorUIDropDownMenu::Items VorUIDropDownMenu::makeStrIdLabelArray(const std::vector<std::string>& stringArray,
                                                               bool useIndexID) {
    Items items;
    items.reserve(stringArray.size());
    // Index ids stay distinct when strings repeat: "Red", "Red" gives ids "0" and "1", whereas
    // string ids would both be "Red" and only the first could be found by id.
    for (std::size_t i = 0; i < stringArray.size(); ++i)
        items.push_back(runtime::make<StrNameLabel>(useIndexID ? std::to_string(i) : stringArray[i], stringArray[i]));
    return items;
}

// The group goes first, then the panel and items. Clearing `dropPanel` also makes update, draw and
// updateButtonPositions fall back to their paths for a missing panel.
void VorUIDropDownMenu::destroy() {
    VorUIGroup::destroy();
    if (dropPanel) dropPanel->destroy();
    dropPanel = nullptr;
    util::VorDestroyUtil::destroyArray(&list);
    callback = nullptr;
}

runtime::ClassInfo& VorUIDropDownMenu::staticClassInfo() {
    using Self = VorUIDropDownMenu;
    // Built once, on the first call, and shared afterwards. The strings are the names by which
    // members are looked up at run time, so renaming a C++ member must leave its string alone.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIDropDownMenu", &VorUIGroup::staticClassInfo());
        runtime::ClassBuilder<Self>(i)
            .staticProperty("CLICK_EVENT", +[] { return std::string(CLICK_EVENT); })
            .staticMethod("makeStrIdLabelArray", &Self::makeStrIdLabelArray)
            .property("skipButtonUpdate", &Self::get_skipButtonUpdate, &Self::set_skipButtonUpdate,
                      &Self::skipButtonUpdate)
            .field("_selectedId", &Self::_selectedId)
            .field("_selectedLabel", &Self::_selectedLabel)
            .property("selectedId", &Self::get_selectedId, &Self::set_selectedId)
            .property("selectedLabel", &Self::get_selectedLabel, &Self::set_selectedLabel)
            .field("header", &Self::header)
            .field("list", &Self::list)
            .field("dropPanel", &Self::dropPanel)
            .property("params", &Self::get_params, &Self::set_params, &Self::params)
            .property("dropDirection", &Self::get_dropDirection, &Self::set_dropDirection, &Self::dropDirection)
            .field("callback", &Self::callback)
            .method("destroy", &Self::destroy)
            .method("update", &Self::update)
            .method("set_visible", &Self::set_visible)
            .method("updateButtonPositions", &Self::updateButtonPositions)
            .method("dropsUp", &Self::dropsUp)
            .method("exceedsHeight", &Self::exceedsHeight)
            .method("getPanelHeight", &Self::getPanelHeight)
            .method("setData", &Self::setData)
            .method("selectSomething", &Self::selectSomething)
            .method("makeListButton", &Self::makeListButton)
            .method("changeLabelByIndex", &Self::changeLabelByIndex)
            .method("changeLabelById", &Self::changeLabelById)
            .method("getBtnByIndex", &Self::getBtnByIndex)
            .method("getBtnById", &Self::getBtnById)
            .method("showList", &Self::showList)
            .method("onDropdown", &Self::onDropdown)
            .method("onClickItem", &Self::onClickItem)
            .method("set_skipButtonUpdate", &Self::set_skipButtonUpdate)
            .method("get_selectedId", &Self::get_selectedId)
            .method("set_selectedId", &Self::set_selectedId)
            .method("get_selectedLabel", &Self::get_selectedLabel)
            .method("set_selectedLabel", &Self::set_selectedLabel)
            .method("set_params", &Self::set_params)
            .method("set_dropDirection", &Self::set_dropDirection);
        // Omitted arguments take the constructor's own defaults.
        i.setFactory([](const runtime::Values& a) -> Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(a, k); };
            // A missing or null number becomes 0, matching the defaults of `x` and `y`.
            auto number = [&](std::size_t k) { return arg(k).isNull() ? 0.0 : arg(k).asFloat(); };
            return runtime::make<Self>(number(0), number(1), runtime::fromValue<std::optional<Items>>(arg(2)),
                                       arg(3).asFunction(), arg(4).as<VorUIDropDownHeader>(),
                                       arg(5).as<VorUI9SliceSprite>(),
                                       runtime::fromValue<std::optional<Buttons>>(arg(6)));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
