#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/IVorUIClickable.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::math {
class VorPoint;
}

namespace voruda::addons::ui {

class CheckStyle;
class VorUICheckBox;

// A column of mutually exclusive choices: one check box per id, skinned as a radio, inside a
// scrolling list. A click on a radio checks it alone, calls the callback with the selected id
// and reports "click_radio_group" (data: that id, with `params`); the radios' own reporting is
// off, so only their inner buttons' "click_button" goes out besides. A missing label reads
// "<" + id + ">".
//
// Radios are made as the ids need them and kept until the group is destroyed: a shorter id
// list hides the surplus ones, a longer one shows them again before making more. The first
// radio anchors the column; without `fixedSize` the list grows to hold every radio (+5). A
// radio takes clicks only while it is marked active and the group is clickable, so a group
// that takes no clicks shows none, whatever rebuilds or restyles it. A negative or too large
// index changes nothing (false, or null when read).
//
// `_ids` and `_labels` are the caller's arrays, shared. The radios' callbacks hold the group
// weakly, so a group dropped without destroy is freed. By name
// "voruda.addons.ui.VorUIRadioGroup", created with its fourteen constructor arguments.
class VorUIRadioGroup : public VorUIGroup, public interfaces::IVorUIClickable, public interfaces::IHasParams {
    RUNTIME_CLASS(VorUIRadioGroup)

public:
    using StyleRef = runtime::Ref<CheckStyle>;
    using ArrayRef = runtime::Ref<runtime::Array>;
    using OptString = std::optional<std::string>;
    static constexpr const char* CLICK_EVENT = "click_radio_group";

    void construct(double x = 0, double y = 0, const ArrayRef& ids = nullptr, const ArrayRef& labels = nullptr,
                   runtime::Ref<runtime::Function> callback = nullptr, double ySpace = 25, int32_t width = 100,
                   int32_t height = 20, int32_t labelWidth = 100,
                   const std::string& moreString = VorUIList::DEFAULT_MORE_STRING,
                   const runtime::Ref<math::VorPoint>& prevButtonOffset = nullptr,
                   const runtime::Ref<math::VorPoint>& nextButtonOffset = nullptr, const Sprite& prevButton = nullptr,
                   const Sprite& nextButton = nullptr);

    void destroy() override;
    double set_width(double value) override;
    double set_height(double value) override;

    // Null assets take the embedded radio images; a sprite stands for its graphic's key.
    void loadGraphics(const runtime::Value& box, const runtime::Value& dot);
    void updateRadios(const ArrayRef& ids, const ArrayRef& labels);
    bool updateLabel(int32_t index, const std::string& label);
    // The radio's parameters keep the old id.
    bool updateId(int32_t index, const std::string& id);
    ArrayRef getRadios() const { return _list_radios; }
    OptString getLabel(int32_t index) const;
    OptString getId(int32_t index) const;
    bool getIsVisible(int32_t index) const;
    void show(bool b);
    void setRadioActive(int32_t index, bool b);
    void updateActives();
    StyleRef makeActiveStyle() const;
    // A pooled point: the list's amountPrevious and amountNext. The caller puts it back.
    runtime::Ref<math::VorPoint> setLineScroll(int32_t index, std::optional<int32_t> lines = std::nullopt);

    StyleRef get_activeStyle() const { return activeStyle; }
    StyleRef set_activeStyle(const StyleRef& value);
    StyleRef get_inactiveStyle() const { return inactiveStyle; }
    StyleRef set_inactiveStyle(const StyleRef& value);
    int32_t get_numRadios() const;
    bool get_skipButtonUpdate() const override { return skipButtonUpdate; }
    bool set_skipButtonUpdate(bool value) override;
    ArrayRef get_params() const override { return params; }
    ArrayRef set_params(const ArrayRef& value) override { return params = value; }
    int32_t get_selectedIndex() const { return _selected; }
    int32_t set_selectedIndex(int32_t value);
    OptString get_selectedLabel() const { return getLabel(_selected); }
    OptString set_selectedLabel(const OptString& value);
    OptString get_selectedId() const { return getId(_selected); }
    OptString set_selectedId(const OptString& value);
    bool get_clickable() const { return _clickable; }
    bool set_clickable(bool value);

    void _refreshRadios();
    void _onCheckBoxEvent(const runtime::Ref<VorUICheckBox>& check);
    bool _onClick(const runtime::Ref<VorUICheckBox>& check, bool callBack);

    StyleRef activeStyle;
    StyleRef inactiveStyle;
    bool skipButtonUpdate = false;
    util::VorCallbackSlot<runtime::Function> callback;
    ArrayRef params;
    bool fixedSize = false;
    ArrayRef _list_active;
    runtime::Ref<VorUIList> _list;
    runtime::Value _box_asset;
    runtime::Value _dot_asset;
    ArrayRef _labels;
    ArrayRef _ids;
    int32_t _label_width = 100;
    int32_t _width = 100;
    int32_t _height = 20;
    double _y_space = 25;
    int32_t _selected = 0;
    bool _clickable = true;
    ArrayRef _list_radios;

private:
    runtime::Ref<VorUICheckBox> radioAt(int32_t index) const;
    // Every radio unchecked, then those the test picks checked; the last picked is the
    // selection (-1 without one).
    template <class Pick>
    void checkWhere(Pick pick);
};

}  // namespace voruda::addons::ui
