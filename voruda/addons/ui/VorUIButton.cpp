/*
 * Implements a push button with an optional text label, a label style for each mouse state and an
 * icon that can be painted into its skin. The mouse handlers let the base button react first and
 * then restyle the label through applyStyle, which picks the plain or the toggled style. An icon
 * is stamped into every frame of a sheet made for this button alone, while _noIconGraphicsBkup
 * keeps the sheet as it was before, for removeIcon to paint back. A clone is built without a
 * default skin and then takes graphic and style from its source.
 */
#include "voruda/addons/ui/VorUIButton.h"

#include <algorithm>

#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassBuilder.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/system/VorAssets.h"
#include "voruda/text/VorTextAlign.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using runtime::Ref;

void VorUIButton::construct(double x_, double y_, std::optional<std::string> text_,
                            Ref<runtime::Function> onClick, bool loadDefault, bool blank, util::VorColor tint) {
    up_style = over_style = down_style = nullptr;
    up_toggle_style = over_toggle_style = down_toggle_style = nullptr;
    VorUITypedButton<VorUIText>::construct(x_, y_, std::move(onClick));
    set_color(tint);
    // Absent text means no label at all, whereas an empty text still makes one. Methods that touch
    // the label therefore check for it first.
    if (text_) {
        set_label(runtime::make<VorUIText>(0, 0, 80, *text_, 8));
        label->setFormat(std::nullopt, 8, util::VorColor(0x333333u), std::string("center"));
    }
    // Has to come before the sizing below, which passes the flag on to doResize. It is only ever
    // switched on here, so blank = false leaves the base's setting alone.
    if (blank) _no_graphic = true;
    if (loadDefault)
        resize(get_width(), get_height());
    else
        doResize(get_width(), get_height(), _no_graphic);
}

Ref<text::VorText> VorUIButton::setLabelFormat(std::optional<std::string> font, int32_t size, util::VorColor color_,
                                               std::optional<std::string> align,
                                               std::optional<text::VorTextBorderStyle> borderStyle,
                                               util::VorColor borderColor, bool embeddedFont) {
    // Null tells the caller that there was no label to format; otherwise the answer is the
    // button's own label, not a copy.
    if (!label) return nullptr;
    label->setFormat(std::move(font), size, color_, std::move(align), borderStyle, borderColor, embeddedFont);
    return label;
}

Ref<VorUIText> VorUIButton::setLabel(const Ref<VorUIText>& value) {
    set_label(value);
    return label;
}

void VorUIButton::addIcon(const Ref<VorSprite>& icon, int32_t x_, int32_t y_, bool center) {
    // Everything needed is checked before the first change, so a button without a skin, or an icon
    // without a graphic, leaves the button as it was.
    if (!graphic || !graphic->bitmap || !icon || !icon->graphic || !VorG::bitmap) return;
    // Two copies are made: this one stays untouched as the backup, and its own clone below becomes
    // the sheet that is stamped on.
    _noIconGraphicsBkup = graphic->bitmap->clone();
    const std::string key = graphic->key.value_or("") + ",icon:" + icon->graphic->key.value_or("");
    // Unique: another button with the same skin and icon gets a sheet of its own.
    auto sheet = VorG::bitmap->add(detail::bitmapValue(_noIconGraphicsBkup->clone()), true, key);
    if (!sheet) return;
    // The frame size is taken from the button before the new sheet is loaded, as loadGraphic needs
    // it to cut the sheet into frames.
    const int32_t w = static_cast<int32_t>(get_width());
    const int32_t h = static_cast<int32_t>(get_height());
    loadGraphic(runtime::Value(std::static_pointer_cast<runtime::Object>(sheet)), true, w, h);
    int32_t ox = x_, oy = y_;
    // Centring replaces x_ and y_ altogether. An icon of 16 × 16 on a button of 80 × 20 lands at
    // 32, 2.
    if (center) {
        ox = static_cast<int32_t>((get_width() - icon->get_width()) * 0.5);
        oy = static_cast<int32_t>((get_height() - icon->get_height()) * 0.5);
    }
    // Frames lie below each other in the sheet, so frame i starts at height × i, and the icon
    // shifts with the label's offset for that frame. With height 20, oy 2 and an offset of 1 down,
    // frame 1 gets its icon at y = 20 + 2 + 1 = 23.
    for (int32_t i = 0; i < numFrames; ++i) {
        // Only the first three offsets are used: frames 3 and up, such as those of a toggle skin,
        // share the one at index 2. A missing offset counts as 0, 0.
        const std::size_t k = static_cast<std::size_t>(std::min(i, 2));
        const auto& p = k < labelOffsets.size() ? labelOffsets[k] : nullptr;
        const int32_t px = p ? static_cast<int32_t>(p->x) : 0;
        const int32_t py = p ? static_cast<int32_t>(p->y) : 0;
        stamp(icon, ox + px, static_cast<int32_t>(get_height() * i) + oy + py);
    }
}

void VorUIButton::removeIcon() {
    if (!_noIconGraphicsBkup || !graphic || !graphic->bitmap) return;
    auto& sheet = *graphic->bitmap;
    // Cleared first, so that the result does not depend on what the icon left behind. The sheet is
    // repainted in place and stays loaded, and the backup is kept.
    sheet.fillRect(sheet.get_rect(), 0);
    sheet.copyPixels(*_noIconGraphicsBkup, _noIconGraphicsBkup->get_rect(), platform::geom::Point(0, 0));
    // The pixels changed without a loadGraphic call, so the sprite has to be marked by hand.
    dirty = true;
}

void VorUIButton::changeIcon(const Ref<VorSprite>& icon) {
    // The old icon must go first: addIcon backs up whatever the sheet shows, and the backup should
    // hold the plain skin.
    removeIcon();
    addIcon(icon);
}

void VorUIButton::applyStyle(const StyleRef& plain, const StyleRef& toggledStyle) {
    if (!label) return;
    // A toggled button does not fall back to the plain style. When the chosen one is null, the
    // label keeps the look of the state before.
    const StyleRef& style = toggled ? toggledStyle : plain;
    if (!style) return;
    label->set_color(util::VorColor(static_cast<uint32_t>(style->color.value_or(0))));
    // Without a border in the style, the label keeps the border it already has.
    if (style->border) style->border->apply(label);
}

void VorUIButton::onUpHandler() {
    // The base runs first in all four handlers, so the style has the last word on the label's
    // look.
    VorUITypedButton<VorUIText>::onUpHandler();
    applyStyle(up_style, up_toggle_style);
}

void VorUIButton::onDownHandler() {
    VorUITypedButton<VorUIText>::onDownHandler();
    applyStyle(down_style, down_toggle_style);
}

void VorUIButton::onOverHandler() {
    VorUITypedButton<VorUIText>::onOverHandler();
    applyStyle(over_style, over_toggle_style);
}

void VorUIButton::onOutHandler() {
    VorUITypedButton<VorUIText>::onOutHandler();
    // Leaving the button brings back the up look, so there is no separate style for it.
    applyStyle(up_style, up_toggle_style);
}

void VorUIButton::copyStyle(const Ref<VorUITypedButton<VorUIText>>& other) {
    VorUITypedButton<VorUIText>::copyStyle(other);
    auto button = std::dynamic_pointer_cast<VorUIButton>(other);
    // Another kind of typed button has none of the six styles, so only the base's part is copied
    // from it.
    if (!button) return;
    // The style records are shared with the other button, not copied: a later change inside one
    // reaches both.
    up_style = button->up_style;
    over_style = button->over_style;
    down_style = button->down_style;
    up_toggle_style = button->up_toggle_style;
    over_toggle_style = button->over_toggle_style;
    down_toggle_style = button->down_toggle_style;
    auto t = button->label;
    if (!t || !label || !t->textField) return;
    const std::string fontName = t->get_font().value_or("");
    // A label in a font of its own is copied through FontDef. One in the default font is rebuilt
    // below from its text field's format, with the font name left absent as in construct.
    if (fontName.find(system::VorAssets::FONT_DEFAULT) == std::string::npos) {
        if (auto font = FontDef::copyFromVorText(t)) font->apply(nullptr, label);
        return;
    }
    auto f = t->textField->get_defaultTextFormat();
    // A format without a size gives 0 here, and one without a colour gives opaque white.
    const int32_t size = f && f->size ? static_cast<int32_t>(*f->size) : 0;
    const util::VorColor colour =
        f && f->color ? util::VorColor(static_cast<uint32_t>(*f->color)) : util::VorColor(0xFFFFFFFFu);
    label->setFormat(std::nullopt, size, colour, text::VorTextAlign::fromplatform(f ? f->align : std::nullopt),
                     t->borderStyle, t->borderColor, t->textField->get_embedFonts());
}

Ref<VorSprite> VorUIButton::clone() {
    std::optional<std::string> text_;
    if (label) text_ = label->text;
    // The last argument turns the default skin off, since copyGraphic supplies the graphic right
    // after. Of the event handlers, only the up callback is handed over here.
    auto copy = runtime::make<VorUIButton>(0, 0, text_, onUp ? onUp->callback : nullptr, false);
    auto self = std::dynamic_pointer_cast<VorUITypedButton<VorUIText>>(shared_from_this());
    copy->copyGraphic(self);
    copy->copyStyle(self);
    return copy;
}

void VorUIButton::resetHelpers() {
    VorUITypedButton<VorUIText>::resetHelpers();
    if (!label) return;
    const int32_t w = static_cast<int32_t>(get_width());
    label->frameWidth = w;
    label->set_width(w);
    // Measured without drawing the picture: a skin loaded while the label's settings are still
    // coming would draw it once more.
    label->set_fieldWidth(label->measuredWidth());
    // Assigning the size to itself is not idle: it runs the setter again after the widths have
    // changed.
    label->set_size(label->get_size());
}

void VorUIButton::destroy() {
    // The backup is this button's own clone and was never added to the bitmap cache, so it is
    // disposed of here.
    _noIconGraphicsBkup = util::VorDestroyUtil::dispose(_noIconGraphicsBkup);
    VorUITypedButton<VorUIText>::destroy();
}

runtime::ClassInfo& VorUIButton::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIButton", &VorUITypedButton<VorUIText>::staticClassInfo());
        runtime::ClassBuilder<VorUIButton>(i)
            .field("up_style", &VorUIButton::up_style)
            .field("over_style", &VorUIButton::over_style)
            .field("down_style", &VorUIButton::down_style)
            .field("up_toggle_style", &VorUIButton::up_toggle_style)
            .field("over_toggle_style", &VorUIButton::over_toggle_style)
            .field("down_toggle_style", &VorUIButton::down_toggle_style)
            .field("_noIconGraphicsBkup", &VorUIButton::_noIconGraphicsBkup)
            .method("setLabel", &VorUIButton::setLabel)
            .method("getLabel", &VorUIButton::getLabel)
            .method("addIcon", &VorUIButton::addIcon)
            .method("removeIcon", &VorUIButton::removeIcon)
            .method("changeIcon", &VorUIButton::changeIcon)
            .method("copyStyle", &VorUIButton::copyStyle)
            .method("clone", &VorUIButton::clone)
            .method("loadDefaultGraphic", &VorUIButton::loadDefaultGraphic)
            .method("resetHelpers", &VorUIButton::resetHelpers)
            .method("destroy", &VorUIButton::destroy)
            .method("onUpHandler", &VorUIButton::onUpHandler)
            .method("onDownHandler", &VorUIButton::onDownHandler)
            .method("onOverHandler", &VorUIButton::onOverHandler)
            .method("onOutHandler", &VorUIButton::onOutHandler)
            .constructor<double, double, std::optional<std::string>, Ref<runtime::Function>, bool, bool,
                         int32_t>();
        // Colours travel as whole numbers; the border style by its enum value.
        i.addMethod("setLabelFormat", [](runtime::Object& o, const runtime::Values& a) {
            // Arguments left off the end read as null, so each falls to its default: a call with
            // none formats in size 8, opaque white, no border style, border colour 0 and an
            // embedded font.
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : runtime::Value(); };
            std::optional<std::string> font;
            // A font or alignment that is not text counts as absent and raises no error.
            if (arg(0).isString()) font = arg(0).asString();
            std::optional<std::string> align;
            if (arg(3).isString()) align = arg(3).asString();
            std::optional<text::VorTextBorderStyle> border;
            if (!arg(4).isNull()) border = runtime::ValueConv<text::VorTextBorderStyle>::from(arg(4));
            auto result = static_cast<VorUIButton&>(o).setLabelFormat(
                font, arg(1).isNull() ? 8 : arg(1).asInt(),
                util::VorColor(arg(2).isNull() ? static_cast<int32_t>(0xFFFFFFFF) : arg(2).asInt()), align, border,
                util::VorColor(arg(5).isNull() ? 0 : arg(5).asInt()), arg(6).isNull() || arg(6).asBool());
            // A button without a label answers null here, as the cast keeps a null pointer null.
            return runtime::Value(std::static_pointer_cast<runtime::Object>(result));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
