/*
 * Builds a clickable check box from a box sprite, a mark sprite and a text button laid over both,
 * and keeps the label in place beside the box. A click runs from the inner button into
 * _clickCheck, which updates the state, calls the callback and then sends the toolkit event. The
 * state lives twice, in checked and in the mark's visibility, so both are written together. Text
 * changes settle later: set_text raises checkbox_dirty, and the next update that finds a label
 * measures the text and resizes the button.
 */
#include "voruda/addons/ui/VorUICheckBox.h"

#include "platform/text/TextField.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/text/VorTextBorderStyle.h"
#include "voruda/util/VorTimer.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

namespace {

// A sprite given as such, else a new sprite showing the image (an asset id or a bitmap).
Ref<VorSprite> checkBoxPart(const Value& source, bool animated) {
    // A sprite passed in is used as it is, not copied, so it becomes a member of the check box and
    // is destroyed with it.
    if (auto sprite = source.as<VorSprite>()) return sprite;
    auto sprite = runtime::make<VorSprite>();
    sprite->loadGraphic(source, animated);
    return sprite;
}

}  // namespace

void VorUICheckBox::construct(double x_, double y_, const Value& box_, const Value& mark_,
                              std::optional<std::string> label, double labelWidth, const Ref<runtime::Array>& params_,
                              Ref<runtime::Function> callback_) {
    // These get their starting values before the group's construct and the setters run, because
    // box_space, textX and textY feed the label placement further down.
    box_space = 2;
    skipButtonUpdate = false;
    textY = 0;
    textIsClickable = true;
    checkbox_dirty = false;
    textX = 0;
    checked = false;
    max_width = -1;
    VorUIGroup::construct(0, 0);
    callback = std::move(callback_);
    set_params(params_);

    box = checkBoxPart(box_.isNull() ? Value(VorUIAssets::IMG_CHECK_BOX) : box_, true);

    auto self = std::dynamic_pointer_cast<VorUICheckBox>(shared_from_this());
    auto click = runtime::methodOf(self, &VorUICheckBox::_clickCheck, "_clickCheck");
    button = runtime::make<VorUIButton>(0, 0, label, click);
    if (button->label) {
        button->label->setFormat(std::nullopt, 8, util::VorColor(0xFFFFFFu), std::string("left"),
                                 text::VorTextBorderStyle::OUTLINE);
        button->label->set_fieldWidth(labelWidth);
    }
    const VorUIButton::Color white = 0xFFFFFF;
    button->up_color = button->down_color = button->over_color = white;
    button->up_toggle_color = button->down_toggle_color = button->over_toggle_color = white;
    // The skin covers box, gap and label: a box 16 wide with the default gap and label width gives
    // 16 + 2 + 100 = 118.
    const int32_t skinWidth = runtime::Num::toInt(box->get_width() + box_space + labelWidth);
    const std::vector<Value> noAssets{Value(std::string()), Value(std::string()), Value(std::string())};
    button->loadGraphicSlice9(noAssets, skinWidth, runtime::Num::toInt(box->get_height()));
    max_width = skinWidth;
    button->onUp->callback = click;

    mark = checkBoxPart(mark_.isNull() ? Value(VorUIAssets::IMG_CHECK_MARK) : mark_, false);

    add(box);
    add(mark);
    add(button);
    anchorLabelX();
    anchorLabelY();
    mark->set_visible(false);
    checked = false;
    button->setAllLabelOffsets(0, 0);
    // The members are laid out with the group at 0, 0 and the group is moved after that. The label
    // is then anchored again, since anchorLabelY reads the box's own y.
    set_x(x_);
    set_y(y_);
    textX = 0;
    anchorLabelX();
    textY = 0;
    anchorLabelY();
}

// Sets the state without calling the callback or sending the event, which only _clickCheck does,
// so the callback itself may call this without starting a loop.
bool VorUICheckBox::set_checked(bool value) {
    if (mark) mark->set_visible(value);
    checked = value;
    return checked;
}

// The list is kept by reference and the record is pushed into the caller's own array. Handing the
// result of get_params back in therefore adds a second record to it, while a null argument starts
// a fresh list.
Ref<runtime::Array> VorUICheckBox::set_params(const Ref<runtime::Array>& value) {
    params = value ? value : runtime::Array::make();
    auto entry = runtime::AnonObject::make();
    entry->set("name", Value("checked"));
    entry->set("value", Value(false));
    params->push(Value(entry));
    return params;
}

bool VorUICheckBox::set_skipButtonUpdate(bool value) {
    skipButtonUpdate = value;
    if (button) button->set_skipButtonUpdate(value);
    return value;
}

std::optional<std::string> VorUICheckBox::get_text() const {
    if (!button || !button->label) return std::nullopt;
    return button->label->get_text();
}

std::string VorUICheckBox::set_text(const std::string& value) {
    if (button && button->label) button->label->set_text(value);
    checkbox_dirty = true;
    return value;
}

double VorUICheckBox::set_textX(double value) {
    textX = value;
    anchorLabelX();
    return textX;
}

double VorUICheckBox::set_textY(double value) {
    textY = value;
    anchorLabelY();
    return textY;
}

// A sprite's offset is subtracted when it is drawn, so a negative one moves the text right: with a
// box 16 wide, a gap of 2 and textX 5 the offset is -23.
void VorUICheckBox::anchorLabelX() {
    if (!button || !button->label || !button->label->offset || !box) return;
    button->label->offset->set_x(-(box->get_width() + box_space + textX));
}

// Centres the button on the box's height, then adds textY. A box at y 100 and 16 high with a
// button 20 high gives 100 + (16 - 20) * 0.5 = 98, and a textY of 3 makes that 101.
void VorUICheckBox::anchorLabelY() {
    if (!button || !box) return;
    button->set_y(box->y + (box->get_height() - button->get_height()) * 0.5 + textY);
}

void VorUICheckBox::anchorTime(const Ref<util::VorTimer>&) { anchorLabelY(); }

Ref<VorUIText> VorUICheckBox::setLabel(const Ref<VorUIText>& value) {
    if (!button) return nullptr;
    button->set_label(value);
    return button->label;
}

Ref<VorUIText> VorUICheckBox::getLabel() { return button ? button->label : nullptr; }

util::VorColor VorUICheckBox::set_color(util::VorColor value) {
    if (button && button->label) button->label->set_color(value);
    return VorUIGroup::set_color(value);
}

// Calls the sprite's setter by name, past the group, so that hiding leaves the mark's own flag in
// step with checked.
bool VorUICheckBox::set_visible(bool value) { return VorSprite::set_visible(value); }

void VorUICheckBox::update(double elapsed) {
    VorUIGroup::update(elapsed);
    if (!checkbox_dirty || !button || !button->label) return;
    // The label is drawn first so that the text width read below belongs to the new text. A box
    // frame 16 wide, a gap of 2 and text 30 wide set the button to 48.
    button->label->drawFrame();
    anchorLabelX();
    anchorLabelY();
    if (box && button->label->textField)
        button->set_width(box->frameWidth + box_space + button->label->textField->get_textWidth());
    checkbox_dirty = false;
}

// Each member is cleared after its destroy, which the null checks in the other methods rely on.
// params is left in place, because _clickCheck still reads it when the callback has destroyed the
// check box.
void VorUICheckBox::destroy() {
    VorUIGroup::destroy();
    if (mark) mark->destroy();
    mark = nullptr;
    if (box) box->destroy();
    box = nullptr;
    if (button) button->destroy();
    button = nullptr;
    callback = nullptr;
}

void VorUICheckBox::_clickCheck() {
    if (!visible) return;
    const bool now = !checked;
    if (mark) mark->set_visible(now);
    checked = now;
    // The callback may destroy the check box.
    auto keep = shared_from_this();
    // The callback already sees the new state. The event reads checked again afterwards, so if the
    // callback calls set_checked, the event carries that value and not the clicked one.
    if (callback) callback.call();
    if (broadcastToVorUI) VorUI::event(CLICK_EVENT, Value(keep), Value(checked), params);
}

runtime::ClassInfo& VorUICheckBox::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUICheckBox", &VorUIGroup::staticClassInfo());
        runtime::ClassBuilder<VorUICheckBox>(i)
            .staticProperty("CLICK_EVENT", +[] { return std::string(CLICK_EVENT); })
            .field("box", &VorUICheckBox::box)
            .field("mark", &VorUICheckBox::mark)
            .field("button", &VorUICheckBox::button)
            .field("max_width", &VorUICheckBox::max_width)
            .property("checked", &VorUICheckBox::get_checked, &VorUICheckBox::set_checked, &VorUICheckBox::checked)
            .property("params", &VorUICheckBox::get_params, &VorUICheckBox::set_params, &VorUICheckBox::params)
            .field("textIsClickable", &VorUICheckBox::textIsClickable)
            .field("checkbox_dirty", &VorUICheckBox::checkbox_dirty)
            .property("textX", &VorUICheckBox::get_textX, &VorUICheckBox::set_textX, &VorUICheckBox::textX)
            .property("textY", &VorUICheckBox::get_textY, &VorUICheckBox::set_textY, &VorUICheckBox::textY)
            .field("box_space", &VorUICheckBox::box_space)
            .property("skipButtonUpdate", &VorUICheckBox::get_skipButtonUpdate, &VorUICheckBox::set_skipButtonUpdate,
                      &VorUICheckBox::skipButtonUpdate)
            .field("callback", &VorUICheckBox::callback)
            .property("text", &VorUICheckBox::get_text, &VorUICheckBox::set_text)
            // set_color by name is the sprite's entry, which reaches the override.
            .method("set_skipButtonUpdate", &VorUICheckBox::set_skipButtonUpdate)
            .method("set_params", &VorUICheckBox::set_params)
            .method("setLabel", &VorUICheckBox::setLabel)
            .method("getLabel", &VorUICheckBox::getLabel)
            .method("set_visible", &VorUICheckBox::set_visible)
            .method("anchorTime", &VorUICheckBox::anchorTime)
            .method("set_textX", &VorUICheckBox::set_textX)
            .method("set_textY", &VorUICheckBox::set_textY)
            .method("anchorLabelX", &VorUICheckBox::anchorLabelX)
            .method("anchorLabelY", &VorUICheckBox::anchorLabelY)
            .method("destroy", &VorUICheckBox::destroy)
            .method("get_text", &VorUICheckBox::get_text)
            .method("set_text", &VorUICheckBox::set_text)
            .method("update", &VorUICheckBox::update)
            .method("set_checked", &VorUICheckBox::set_checked)
            .method("_clickCheck", &VorUICheckBox::_clickCheck);
        // Omitted arguments take the constructor's own defaults (the embedded images, a label
        // width of 100).
        i.setFactory([](const runtime::Values& a) -> Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(a, k); };
            std::optional<std::string> label;
            // Anything but a string counts as no label text, and the button is then made without a
            // label.
            if (arg(4).isString()) label = arg(4).asString();
            return runtime::make<VorUICheckBox>(arg(0).isNull() ? 0 : arg(0).asFloat(),
                                                arg(1).isNull() ? 0 : arg(1).asFloat(), arg(2), arg(3), label,
                                                arg(5).isNull() ? 100 : arg(5).asFloat(), arg(6).asArray(),
                                                arg(7).asFunction());
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
