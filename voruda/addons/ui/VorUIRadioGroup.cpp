/*
 * Builds and runs a column of radio check boxes from two arrays, ids and labels. Ids, labels,
 * radios and active flags are parallel arrays joined by index, and the selection is an index into
 * them as well. updateRadios stores the arrays, _refreshRadios makes or reuses one radio per id
 * and sizes the list, and updateActives ends that pass by setting activity and style. A click
 * travels from a radio's callback through _onCheckBoxEvent to _onClick, which moves the check
 * before it reports the selected id.
 */
#include "voruda/addons/ui/VorUIRadioGroup.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/CheckStyle.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

namespace {

// An entry's text; absent for a missing or null entry.
std::optional<std::string> radioGroupEntry(const Ref<runtime::Array>& array, int32_t index) {
    if (!array || index < 0 || index >= array->length()) return std::nullopt;
    Value v = array->get(index);
    if (v.isNull()) return std::nullopt;
    // Entries that are not strings are turned into text, so an id stored as the integer 3 is
    // compared and reported as "3".
    return v.isString() ? v.asString() : v.toString();
}

// A sprite given as a graphic stands for its graphic's key.
Value radioGroupAsset(const Value& asset, const char* fallback) {
    if (asset.isNull()) return Value(fallback);
    if (auto sprite = asset.as<VorSprite>()) {
        if (sprite->graphic && sprite->graphic->key) return Value(*sprite->graphic->key);
        // A sprite without a graphic or key gives null here; the fallback is for a null asset
        // only.
        return Value();
    }
    return asset;
}

}  // namespace

void VorUIRadioGroup::construct(double x_, double y_, const ArrayRef& ids, const ArrayRef& labels,
                                Ref<runtime::Function> callback_, double ySpace, int32_t width_, int32_t height_,
                                int32_t labelWidth, const std::string& moreString,
                                const Ref<math::VorPoint>& prevButtonOffset, const Ref<math::VorPoint>& nextButtonOffset,
                                const Sprite& prevButton, const Sprite& nextButton) {
    // These values stand while VorUIGroup::construct runs; the arguments replace the spacing,
    // sizes and label width right after it.
    _y_space = 25;
    _width = 100;
    _label_width = 100;
    _clickable = true;
    _selected = 0;
    _height = 20;
    fixedSize = false;
    _box_asset = Value(VorUIAssets::IMG_RADIO);
    _dot_asset = Value(VorUIAssets::IMG_RADIO_DOT);
    VorUIGroup::construct(0, 0);
    _y_space = ySpace;
    _width = width_;
    _height = height_;
    _label_width = labelWidth;
    // A null array becomes a fresh empty one, so _ids and _labels are never null once construction
    // is done.
    auto idList = ids ? ids : runtime::Array::make();
    auto labelList = labels ? labels : runtime::Array::make();
    callback = std::move(callback_);
    _list_radios = runtime::Array::make();
    _list_active = runtime::Array::make();
    _list = runtime::make<VorUIList>(0, 0, std::vector<Sprite>{}, 0, 0, moreString, VorUIList::STACK_VERTICAL, 0,
                                     prevButtonOffset, nextButtonOffset, prevButton, nextButton);
    add(_list);
    // The list and both radio arrays must exist by now, because _refreshRadios returns at once
    // without them. loadGraphics then runs a second pass, which finds the radios already made. The
    // position comes last, so the column is laid out before the group is moved to x_, y_.
    updateRadios(idList, labelList);
    loadGraphics(Value(), Value());
    set_x(x_);
    set_y(y_);
}

// Null stands for a bad index, for an entry that is no check box and for a group without its radio
// array, so callers need to test only the result.
Ref<VorUICheckBox> VorUIRadioGroup::radioAt(int32_t index) const {
    if (!_list_radios || index < 0 || index >= _list_radios->length()) return nullptr;
    return _list_radios->get(index).as<VorUICheckBox>();
}

int32_t VorUIRadioGroup::get_numRadios() const { return _list_radios ? _list_radios->length() : 0; }

// Stores both skins before touching the radios, because _refreshRadios passes the stored values to
// radios it makes later. A null argument brings the default image back; it does not keep the
// current one. The closing refresh measures the radios again with their new images.
void VorUIRadioGroup::loadGraphics(const Value& box, const Value& dot) {
    _box_asset = radioGroupAsset(box, VorUIAssets::IMG_RADIO);
    _dot_asset = radioGroupAsset(dot, VorUIAssets::IMG_RADIO_DOT);
    for (int32_t i = 0; i < get_numRadios(); ++i) {
        auto radio = radioAt(i);
        if (!radio) continue;
        if (radio->box) radio->box->loadGraphic(_box_asset, true);
        if (radio->mark) radio->mark->loadGraphic(_dot_asset, false);
    }
    _refreshRadios();
}

// Hides every radio first, and _refreshRadios shows again those that have an id: with five radios
// and three ids, radios 3 and 4 stay hidden. _selected is left alone, so the selection survives by
// index, not by id; if it was 2 and only one id is given, get_selectedId returns null.
void VorUIRadioGroup::updateRadios(const ArrayRef& ids, const ArrayRef& labels) {
    _ids = ids;
    _labels = labels;
    for (int32_t i = 0; i < get_numRadios(); ++i)
        if (auto radio = radioAt(i)) radio->set_visible(false);
    _refreshRadios();
}

// Goes through the ids in order. An index below the radio count reuses that radio, a higher one
// makes a new one, and the outer edges are gathered on the way to size the list.
void VorUIRadioGroup::_refreshRadios() {
    if (!_list || !_list_radios) return;
    double xx = x, yy = y;
    // Stays raised while radios are added, moved and the list is resized, and is lowered before
    // refreshList below.
    _list->_skipRefresh = true;
    double maxX = 0, maxY = 0;
    const int32_t count = _ids ? _ids->length() : 0;
    for (int32_t i = 0; i < count; ++i) {
        // A missing id reads "null" here, so with no label either the radio shows "<null>",
        // although getId still returns null for that index.
        const std::string id = radioGroupEntry(_ids, i).value_or("null");
        const std::string label = radioGroupEntry(_labels, i).value_or("<" + id + ">");
        Ref<VorUICheckBox> radio;
        if (i >= get_numRadios()) {
            radio = runtime::make<VorUICheckBox>(0, 0, _box_asset, _dot_asset, label, _label_width,
                                                 runtime::Array::make({Value(id), Value(false)}), nullptr);
            radio->broadcastToVorUI = false;
            runtime::WeakRef<VorUIRadioGroup> group = std::dynamic_pointer_cast<VorUIRadioGroup>(shared_from_this());
            // The radio owns this function, so a strong reference to the radio inside it would be
            // a cycle that keeps the radio alive for good.
            runtime::WeakRef<VorUICheckBox> self = radio;
            radio->callback = runtime::Function::make(
                [group, self](const runtime::Values&) {
                    auto owner = group.lock();
                    auto check = self.lock();
                    if (owner && check) owner->_onCheckBoxEvent(check);
                    return Value();
                },
                "_onCheckBoxEvent");
            _list->add(radio);
            // Only the written coordinates are made whole; xx and yy keep their fractions. With a
            // spacing of 22.5 from 0, the third row therefore lands on 45 exactly, with no
            // rounding carried along.
            radio->set_x(runtime::Num::toInt(xx));
            radio->set_y(runtime::Num::toInt(yy));
            radio->set_text(label);
            // The very first radio skips this block, since it is not in _list_radios until the
            // push below. Later ones copy its button style, size and text offsets, so that the
            // column looks uniform.
            if (auto first = radioAt(0)) {
                if (radio->button && first->button) {
                    radio->button->copyStyle(first->button);
                    // The look of the first radio becomes the active style if none was set. The
                    // setter runs updateActives in the middle of this pass, which reaches only the
                    // radios pushed so far.
                    if (!activeStyle) set_activeStyle(makeActiveStyle());
                    radio->button->set_width(first->button->get_width());
                    radio->button->set_height(first->button->get_height());
                }
                radio->set_textX(first->textX);
                radio->set_textY(first->textY);
            }
            // Both arrays grow together: updateActives reads _list_active at the radio's index, so
            // the two pushes must stay paired. A new radio starts out marked active.
            _list_radios->push(Value(std::static_pointer_cast<runtime::Object>(radio)));
            _list_active->push(Value(true));
        } else {
            radio = radioAt(i);
            if (!radio) continue;
            // A reused radio gets only its text and place renewed; the id in its parameters is the
            // one it was made with.
            radio->set_visible(true);
            radio->set_text(label);
            if (i == 0) {
                // The anchor's place is read, not written, so the rows below follow wherever the
                // first radio now stands. The group's own position counts only when the first
                // radio is made in this pass.
                xx = radio->x;
                yy = radio->y;
            } else {
                radio->set_x(runtime::Num::toInt(xx));
                radio->set_y(runtime::Num::toInt(yy));
            }
        }
        // These are the far edges of the lowest and widest rows. Three radios 20 high with a
        // spacing of 25, starting at 0, give maxY 50 + 20 = 70, and 75 with the margin added
        // below.
        maxX = std::max(maxX, radio->get_width() + xx);
        maxY = std::max(maxY, radio->get_height() + yy);
        yy += _y_space;
    }
    if (!fixedSize) {
        maxX += 5;
        maxY += 5;
        // The list only grows here; a shorter id list does not shrink it.
        if (_list->get_width() < maxX) _list->set_width(maxX);
        if (_list->get_height() < maxY) _list->set_height(maxY);
    }
    _list->_skipRefresh = false;
    if (fixedSize) _list->refreshList();
    // Comes last so that radios just made or shown again also get their activity and style.
    updateActives();
}

template <class Pick>
void VorUIRadioGroup::checkWhere(Pick pick) {
    _selected = -1;
    for (int32_t k = 0; k < get_numRadios(); ++k) {
        auto radio = radioAt(k);
        if (!radio) continue;
        radio->set_checked(false);
        if (pick(k)) {
            radio->set_checked(true);
            _selected = k;
        }
    }
}

// An index that matches no radio, such as -1, clears every check and returns -1. The group's
// callback is not called from here.
int32_t VorUIRadioGroup::set_selectedIndex(int32_t value) {
    checkWhere([value](int32_t k) { return k == value; });
    return _selected;
}

VorUIRadioGroup::OptString VorUIRadioGroup::set_selectedLabel(const OptString& value) {
    // The test on value is needed because two absent optionals compare equal: without it, null
    // would pick every radio that has no label. With the labels A, B, A, asking for A checks
    // radios 0 and 2 and leaves _selected at 2.
    checkWhere([&](int32_t k) { return value && radioGroupEntry(_labels, k) == value; });
    return getLabel(_selected);
}

VorUIRadioGroup::OptString VorUIRadioGroup::set_selectedId(const OptString& value) {
    // Surplus radios beyond the end of _ids read as absent, so they cannot be picked.
    checkWhere([&](int32_t k) { return value && radioGroupEntry(_ids, k) == value; });
    return getId(_selected);
}

bool VorUIRadioGroup::set_clickable(bool value) {
    _clickable = value;
    for (int32_t i = 0; i < get_numRadios(); ++i)
        if (auto radio = radioAt(i)) radio->set_active(value);
    return value;
}

bool VorUIRadioGroup::set_skipButtonUpdate(bool value) {
    skipButtonUpdate = value;
    for (int32_t i = 0; i < get_numRadios(); ++i)
        if (auto radio = radioAt(i)) radio->set_skipButtonUpdate(value);
    return value;
}

void VorUIRadioGroup::_onCheckBoxEvent(const Ref<VorUICheckBox>& check) { _onClick(check, true); }

// Returns false and changes nothing while the group takes no clicks. Otherwise the clicked radio
// is unchecked with the rest and then checked again, so clicking the selected radio leaves it
// selected. With callBack false the check moves without a report.
bool VorUIRadioGroup::_onClick(const Ref<VorUICheckBox>& check, bool callBack) {
    if (!_clickable) return false;
    for (int32_t k = 0; k < get_numRadios(); ++k) {
        auto radio = radioAt(k);
        if (!radio) continue;
        radio->set_checked(false);
        if (radio == check) {
            radio->set_checked(true);
            _selected = k;
        }
    }
    if (callBack) {
        // The callback may destroy the group.
        auto keep = shared_from_this();
        // Read before the callback runs, so the event carries the same id even if the callback
        // changes the selection or the arrays.
        const OptString id = get_selectedId();
        const Value data = id ? Value(*id) : Value();
        if (callback) callback.call(data);
        if (broadcastToVorUI) VorUI::event(CLICK_EVENT, Value(keep), data, params);
    }
    return true;
}

void VorUIRadioGroup::setRadioActive(int32_t index, bool b) {
    if (_list_active && index >= 0 && index < _list_active->length()) _list_active->set(index, Value(b));
    updateActives();
}

// Applies the stored flags to the radios, together with the style that matches each one's state. A
// null style is skipped, so the radio gets no new look from here.
void VorUIRadioGroup::updateActives() {
    for (int32_t i = 0; i < get_numRadios(); ++i) {
        auto radio = radioAt(i);
        if (!radio) continue;
        // A group that takes no clicks makes no radio clickable.
        const bool active = _clickable && _list_active && _list_active->get(i).asBool();
        radio->set_active(active);
        const StyleRef& style = active ? activeStyle : inactiveStyle;
        if (style) style->applyToCheck(radio);
    }
}

// Restyles all radios at once. Setting null stops further styling but does not undo what was
// already applied.
VorUIRadioGroup::StyleRef VorUIRadioGroup::set_activeStyle(const StyleRef& value) {
    activeStyle = value;
    updateActives();
    return value;
}

VorUIRadioGroup::StyleRef VorUIRadioGroup::set_inactiveStyle(const StyleRef& value) {
    inactiveStyle = value;
    updateActives();
    return value;
}

// Takes the font, alignment, colour and border from the first radio's label. Once kept as
// activeStyle, this is what gives a radio its look back after inactiveStyle was applied to it.
// Null without a radio, button or label to read.
VorUIRadioGroup::StyleRef VorUIRadioGroup::makeActiveStyle() const {
    auto first = radioAt(0);
    if (!first || !first->button || !first->button->label) return nullptr;
    const auto& text = first->button->label;
    auto border = runtime::make<BorderDef>(text->get_borderStyle(), text->get_borderColor().value,
                                           text->get_borderSize(), text->get_borderQuality());
    return runtime::make<CheckStyle>(0xFFFFFF, FontDef::copyFromVorText(text), text->get_alignment(),
                                     text->get_color().value, border);
}

bool VorUIRadioGroup::updateLabel(int32_t index, const std::string& label) {
    auto radio = radioAt(index);
    if (!radio) return false;
    if (!_labels) _labels = runtime::Array::make();
    // Written to the shared array as well as to the radio, because the next _refreshRadios takes
    // the text from _labels and would otherwise bring the old one back.
    _labels->set(index, Value(label));
    if (radio->button) radio->button->set_width(_label_width);
    radio->set_text(label);
    return true;
}

// Changes the array only. get_selectedId sees the new id at once, but a radio showing "<a>" for
// want of a label keeps that text until the next _refreshRadios.
bool VorUIRadioGroup::updateId(int32_t index, const std::string& id) {
    if (index < 0 || index >= get_numRadios()) return false;
    if (!_ids) _ids = runtime::Array::make();
    _ids->set(index, Value(id));
    return true;
}

VorUIRadioGroup::OptString VorUIRadioGroup::getLabel(int32_t index) const { return radioGroupEntry(_labels, index); }
VorUIRadioGroup::OptString VorUIRadioGroup::getId(int32_t index) const { return radioGroupEntry(_ids, index); }

bool VorUIRadioGroup::getIsVisible(int32_t index) const {
    auto radio = radioAt(index);
    return radio && radio->visible;
}

// Sets the list's members one by one and leaves the group's own visibility as it is.
void VorUIRadioGroup::show(bool b) {
    if (!_list) return;
    auto members = _list->get_members();
    if (!members) return;
    for (std::size_t k = 0; k < members->size(); ++k)
        if (auto member = (*members)[k]) member->set_visible(b);
}

Ref<math::VorPoint> VorUIRadioGroup::setLineScroll(int32_t index, std::optional<int32_t> lines) {
    if (!_list) return math::VorPoint::get(0, 0);
    _list->set_scrollIndex(index);
    // Four lines at a spacing of 25 ask for a height of 101. set_height hands it to the list only
    // with fixedSize, and the amounts below are read after it so that they can reflect the new
    // height.
    if (lines && _list->stacking == VorUIList::STACK_VERTICAL) set_height(*lines * _y_space + 1);
    return math::VorPoint::get(_list->amountPrevious, _list->amountNext);
}

// The list follows the group's size only with fixedSize; otherwise _refreshRadios sizes it from
// the radios. The test on _list covers calls made before it exists or after destroy. set_height
// works the same way.
double VorUIRadioGroup::set_width(double value) {
    VorUIGroup::set_width(value);
    if (fixedSize && _list) _list->set_width(value);
    return value;
}

double VorUIRadioGroup::set_height(double value) {
    VorUIGroup::set_height(value);
    if (fixedSize && _list) _list->set_height(value);
    return value;
}

// _ids and _labels are released but not cleared, since they belong to the caller. Afterwards
// get_numRadios is 0 and radioAt gives null, so the loops over the radios do nothing.
void VorUIRadioGroup::destroy() {
    U::clearArray(_list_radios);
    U::clearArray(_list_active);
    _list_active = nullptr;
    _list_radios = nullptr;
    _list = nullptr;
    _ids = nullptr;
    _labels = nullptr;
    VorUIGroup::destroy();
}

runtime::ClassInfo& VorUIRadioGroup::staticClassInfo() {
    using Self = VorUIRadioGroup;
    // Built once, on the first call, and linked to the class info of VorUIGroup.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIRadioGroup", &VorUIGroup::staticClassInfo());
        runtime::ClassBuilder<Self>(i)
            .staticProperty("CLICK_EVENT", +[] { return std::string(CLICK_EVENT); })
            .property("activeStyle", &Self::get_activeStyle, &Self::set_activeStyle, &Self::activeStyle)
            .property("inactiveStyle", &Self::get_inactiveStyle, &Self::set_inactiveStyle, &Self::inactiveStyle)
            .property("numRadios", &Self::get_numRadios)
            .property("skipButtonUpdate", &Self::get_skipButtonUpdate, &Self::set_skipButtonUpdate,
                      &Self::skipButtonUpdate)
            .field("callback", &Self::callback)
            .property("params", &Self::get_params, &Self::set_params, &Self::params)
            .field("fixedSize", &Self::fixedSize)
            .field("_list_active", &Self::_list_active)
            .field("_list", &Self::_list)
            .field("_box_asset", &Self::_box_asset)
            .field("_dot_asset", &Self::_dot_asset)
            .field("_labels", &Self::_labels)
            .field("_ids", &Self::_ids)
            .field("_label_width", &Self::_label_width)
            .field("_width", &Self::_width)
            .field("_height", &Self::_height)
            .field("_y_space", &Self::_y_space)
            .field("_selected", &Self::_selected)
            .field("_clickable", &Self::_clickable)
            .field("_list_radios", &Self::_list_radios)
            .property("selectedIndex", &Self::get_selectedIndex, &Self::set_selectedIndex)
            .property("selectedLabel", &Self::get_selectedLabel, &Self::set_selectedLabel)
            .property("selectedId", &Self::get_selectedId, &Self::set_selectedId)
            .property("clickable", &Self::get_clickable, &Self::set_clickable)
            .method("destroy", &Self::destroy)
            .method("set_width", &Self::set_width)
            .method("set_height", &Self::set_height)
            .method("loadGraphics", &Self::loadGraphics)
            .method("updateRadios", &Self::updateRadios)
            .method("updateLabel", &Self::updateLabel)
            .method("updateId", &Self::updateId)
            .method("getRadios", &Self::getRadios)
            .method("getLabel", &Self::getLabel)
            .method("getId", &Self::getId)
            .method("getIsVisible", &Self::getIsVisible)
            .method("show", &Self::show)
            .method("setRadioActive", &Self::setRadioActive)
            .method("updateActives", &Self::updateActives)
            .method("makeActiveStyle", &Self::makeActiveStyle)
            .method("setLineScroll", &Self::setLineScroll)
            .method("set_activeStyle", &Self::set_activeStyle)
            .method("set_inactiveStyle", &Self::set_inactiveStyle)
            .method("get_numRadios", &Self::get_numRadios)
            .method("set_skipButtonUpdate", &Self::set_skipButtonUpdate)
            .method("set_params", &Self::set_params)
            .method("get_selectedIndex", &Self::get_selectedIndex)
            .method("set_selectedIndex", &Self::set_selectedIndex)
            .method("get_selectedLabel", &Self::get_selectedLabel)
            .method("set_selectedLabel", &Self::set_selectedLabel)
            .method("get_selectedId", &Self::get_selectedId)
            .method("set_selectedId", &Self::set_selectedId)
            .method("get_clickable", &Self::get_clickable)
            .method("set_clickable", &Self::set_clickable)
            .method("_refreshRadios", &Self::_refreshRadios)
            .method("_onCheckBoxEvent", &Self::_onCheckBoxEvent)
            .method("_onClick", &Self::_onClick);
        // Omitted arguments take the constructor's own defaults.
        i.setFactory([](const runtime::Values& a) -> Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(a, k); };
            // A null argument counts as omitted: the values 10 and 20 alone give x 10, y 20,
            // spacing 25, width 100 and height 20. These fallbacks repeat the defaults in the
            // header and must be changed along with them.
            auto number = [&](std::size_t k, double fallback) { return arg(k).isNull() ? fallback : arg(k).asFloat(); };
            auto integer = [&](std::size_t k, int32_t fallback) { return arg(k).isNull() ? fallback : arg(k).asInt(); };
            return runtime::make<VorUIRadioGroup>(
                number(0, 0), number(1, 0), arg(2).asArray(), arg(3).asArray(), arg(4).asFunction(), number(5, 25),
                integer(6, 100), integer(7, 20), integer(8, 100),
                arg(9).isString() ? arg(9).asString() : std::string(VorUIList::DEFAULT_MORE_STRING),
                arg(10).as<math::VorPoint>(), arg(11).as<math::VorPoint>(), arg(12).as<VorSprite>(),
                arg(13).as<VorSprite>());
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
