// The layout's button loaders: text and sprite buttons with their skins and label formats,
// check boxes and radio groups. Each builds its widget at (0, 0); the element dispatch places
// and names it.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "runtime/Str.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/CheckStyle.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/IVorUIButton.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/group/VorTypedSpriteGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorText.h"
#include "voruda/util/VorColor.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Value;
using runtime::Xml;

namespace {

using LoadButtonGrid = std::optional<std::vector<int32_t>>;

// The loaders take an element wrapper rather than a bare node, so a child node is wrapped before
// it is passed on.
VorUI::Element loadButtonAccess(const Xml& node) { return runtime::make<runtime::XmlAccess>(node); }

// Reflection works on objects while the loaders hold widgets by their interface, hence the cast
// across.
Value loadButtonValue(const VorUI::WidgetRef& widget) { return Value(std::dynamic_pointer_cast<runtime::Object>(widget)); }

// "name", else "id", as written: state names are matched case-sensitively.
std::string loadButtonState(const Xml& x) {
    std::string state = U::xml_str(x, "name");
    return state.empty() ? U::xml_str(x, "id") : state;
}

// The slot of an up, over or down graphic; -1 for "all" and the names of no state.
int32_t loadButtonGraphicSlot(const std::string& state) {
    // A graphic with neither name nor id counts as the up image.
    if (state.empty() || state == "inactive" || state == "normal" || state == "up") return 0;
    if (state == "active" || state == "highlight" || state == "hilight" || state == "hover" || state == "over")
        return 1;
    if (state == "down" || state == "pressed" || state == "pushed") return 2;
    return -1;
}

// The colour field of a label state ("highlight" is no colour state); empty for none.
std::string loadButtonColorState(const std::string& state) {
    if (state.empty() || state == "inactive" || state == "normal" || state == "up") return "up";
    if (state == "active" || state == "hilight" || state == "hover" || state == "over") return "over";
    if (state == "down" || state == "pressed" || state == "pushed") return "down";
    return "";
}

// The integer part of a layout length, or of an attribute absent from the element: 0.
int32_t loadButtonOffset(VorUI& ui, const VorUI::Element& data, const char* first, const char* second, bool width) {
    // The first name wins whenever it is present, even with a value of 0; the second is read only
    // in its absence. Fractions are cut off, so 3.9 becomes 3.
    const Xml& x = data->x();
    const char* att = x.exists(first) ? first : (x.exists(second) ? second : nullptr);
    if (!att) return 0;
    return Num::toInt(width ? ui._loadWidth(data, 0, att) : ui._loadHeight(data, 0, att));
}

// Empty names take the up image, and the toggled slots the plain ones.
void loadButtonFillNames(std::vector<std::string>& names) {
    // Nothing is filled without an up image, and the one-name list of an "all" sheet is left
    // alone. Six slots holding a, -, b, -, c, - become a, a, b, a, c, b.
    if (names.size() < 3 || names[0].empty()) return;
    if (names[1].empty()) names[1] = names[0];
    if (names[2].empty()) names[2] = names[1];
    if (names.size() < 6) return;
    for (std::size_t k = 3; k < 6; ++k)
        if (names[k].empty()) names[k] = names[k - 3];
}

// A colour field of the button read by name: absent when unset.
std::optional<int32_t> loadButtonColor(const Value& button, const std::string& field) {
    // Unset and 0 are kept apart, because loadButtonFillColor fills a 0 but leaves an unset colour
    // unset.
    Value v = runtime::Reflect::getProperty(button, field);
    if (v.isNull()) return std::nullopt;
    return static_cast<int32_t>(v.asInt());
}

// A 0 marks a colour still to be filled; formatButtonText writes it on purpose. If the source is
// unset, the field becomes unset too.
void loadButtonFillColor(const Value& button, const char* field, const char* from) {
    auto color = loadButtonColor(button, field);
    if (!color || *color != 0) return;
    auto source = loadButtonColor(button, from);
    runtime::Reflect::setProperty(button, field, source ? Value(*source) : Value());
}

void loadButtonMoveLabel(const runtime::Ref<VorSprite>& sprite, int32_t dx, int32_t dy) {
    if (!sprite || !sprite->offset) return;
    // A sprite's offset is taken off its position when it is drawn, so the shift is subtracted: dx
    // 5 on an offset of 0 gives -5 and shows the label 5 pixels further right.
    sprite->offset->set(sprite->offset->x - dx, sprite->offset->y - dy);
}

// The first member of a label group that is of the kind asked.
template <class T>
runtime::Ref<T> loadButtonFirstMember(const runtime::Ref<VorSprite>& label) {
    // A label that is no group gives null, so callers can ask without checking its kind first.
    auto group = runtime::cast<group::VorTypedSpriteGroup>(label);
    if (!group) return nullptr;
    auto members = group->get_members();
    if (!members) return nullptr;
    for (const auto& member : *members)
        if (auto found = runtime::cast<T>(member)) return found;
    return nullptr;
}

// A box, check or dot graphic: the image of the lower-cased id attribute, else the widget of
// the child (nine-slice with "slice9", else a sprite), else none (the widget's own default).
Value loadButtonCheckGraphic(VorUI& ui, const VorUI::Element& data, const char* srcAtt, const char* child) {
    std::string src = U::xml_str(data->x(), srcAtt, true);
    // The attribute wins over the child element, which is then not read at all.
    if (!src.empty()) return Value(U::gfx(src));
    Xml node = data->x().firstElementNamed(child);
    if (!node) return Value();
    auto element = loadButtonAccess(node);
    if (!U::xml_str(node, "slice9").empty())
        return Value(std::static_pointer_cast<runtime::Object>(ui._load9SliceSprite(element)));
    return Value(std::static_pointer_cast<runtime::Object>(ui._loadSprite(element)));
}

// What the graphic children give the skin builder.
struct LoadButtonSkin {
    // By slot: up, over, down, then the same three toggled. A single name means one sheet that
    // holds the frames of all states.
    std::vector<std::string> names;
    // Runs parallel to names, so the two lists are replaced or grown together.
    std::vector<LoadButtonGrid> grids;
    // Size of one frame in the source image, not of the whole sheet.
    int32_t srcW = 0, srcH = 0;
    int32_t tile = VorUI9SliceSprite::TILE_NONE;
    interfaces::IVorUIButton::Indices frames;
};

interfaces::IVorUIButton::Assets loadButtonAssets(const std::vector<std::string>& names) {
    std::vector<Value> assets;
    assets.reserve(names.size());
    for (const auto& name : names) assets.emplace_back(name);
    return assets;
}

// An absent grid travels as an empty one, which the skin builder reads as none.
interfaces::IVorUIButton::Grids loadButtonGrids(const std::vector<LoadButtonGrid>& grids) {
    std::vector<std::vector<int32_t>> out;
    out.reserve(grids.size());
    for (const auto& grid : grids) out.push_back(grid.value_or(std::vector<int32_t>{}));
    return out;
}

}  // namespace

// Works in a fixed order: the attributes, the widget, its resize settings, the skin, the label's
// format, and last the label's offset. The offset is relative to the centred label, so it has to
// follow the calls that centre it. The attributes and children alone decide which kind of button
// is made, and null data gives null.
VorUI::WidgetRef VorUI::_loadButton(const Element& data, bool withParams, bool isToggle, const std::string& loadCode) {
    if (!data) return nullptr;
    const Xml& x = data->x();
    const int32_t color = _loadColor(data);
    const double resizeRatio = U::xml_f(x, "resize_ratio", -1);
    auto resizePoint = _loadCompass(data, "resize_point");
    const bool resizeLabel = U::xml_bool(x, "resize_label", false);
    std::string label = U::xml_str(x, "label");

    runtime::Ref<VorSprite> sprite, toggleSprite;
    // The last usable child of each kind wins. In a button that does not toggle, a child marked as
    // toggle is taken as the plain sprite.
    for (const Xml& node : x.elementsNamed("sprite")) {
        auto made = runtime::cast<VorSprite>(
            std::dynamic_pointer_cast<runtime::Object>(_loadThing("sprite", loadButtonAccess(node))));
        if (!made) continue;
        if (isToggle && U::xml_bool(node, "toggle"))
            toggleSprite = made;
        else
            sprite = made;
    }

    const std::string context = U::xml_str(x, "context", true, "ui");
    const std::string code = U::xml_str(x, "code", true);
    // From here on label is the looked-up text, and whether that text is empty decides between the
    // button kinds below.
    label = getText(label, context, true, code);

    int32_t W = Num::toInt(_loadWidth(data, 0, "width"));
    int32_t H = Num::toInt(_loadHeight(data, 0, "height"));

    auto params = data->hasNode("param") ? getParams(data) : nullptr;
    const std::vector<Xml> graphics = x.elementsNamed("graphic");
    const bool hasText = !x.firstElementNamed("text").isNull();

    WidgetRef button;
    runtime::Ref<VorUIButton> textButton;
    runtime::Ref<VorUISpriteButton> spriteButton;
    if (!sprite) {
        textButton = runtime::make<VorUIButton>(0, 0, label, nullptr, graphics.empty(), false, util::VorColor(color));
        // The keys of the generated bitmaps are handed to the layout at the end of this method, so
        // the button's own cleanup is switched off.
        textButton->_autoCleanup = false;
        button = textButton;
    } else if (!label.empty()) {
        // Starting values for the text over a sprite; a text child replaces the format through
        // formatButtonText.
        auto text = runtime::make<VorUIText>(0, 0, 80, label, 8);
        text->setFormat(std::nullopt, 8, util::VorColor(0x333333u), std::string("center"));
        auto group = runtime::make<group::VorTypedSpriteGroup>();
        // The sprite joins first, so the text is drawn over it.
        group->add(sprite);
        group->add(text);
        spriteButton = runtime::make<VorUISpriteButton>(0, 0, group, nullptr);
        button = spriteButton;
    } else {
        spriteButton = runtime::make<VorUISpriteButton>(0, 0, sprite, nullptr);
        button = spriteButton;
    }
    // The two button classes are separate types, so their common settings are written by name
    // through reflection.
    const Value target = loadButtonValue(button);
    auto skin = std::dynamic_pointer_cast<interfaces::IVorUIButton>(button);

    runtime::Reflect::setProperty(target, "resize_ratio", Value(resizeRatio));
    runtime::Reflect::setProperty(target, "resize_point", Value(resizePoint));
    runtime::Reflect::setProperty(target, "autoResizeLabel", Value(resizeLabel));
    if (withParams)
        if (auto holder = std::dynamic_pointer_cast<interfaces::IHasParams>(button)) holder->set_params(params);

    // The skin.
    if (!graphics.empty() && U::xml_bool(graphics.front(), "blank")) {
        // "blank" is read on the first graphic child and settles the skin for the whole button;
        // further graphic children are then ignored.
        skin->loadGraphicSlice9(loadButtonAssets({"", "", ""}), W, H, std::nullopt, VorUI9SliceSprite::TILE_NONE,
                                resizeRatio);
    } else if (!graphics.empty()) {
        LoadButtonSkin s;
        // A toggle button has a second set of three slots for its toggled states.
        s.names.assign(isToggle ? 6 : 3, "");
        s.grids.assign(s.names.size(), std::nullopt);
        const Xml& first = graphics.front();
        // The source size and the frame list come from the first graphic child alone; an "all"
        // child later replaces the size with the measured one.
        s.srcW = U::xml_i(first, "src_w", 0);
        s.srcH = U::xml_i(first, "src_h", 0);
        const std::string frames = U::xml_str(first, "frames", true);
        if (!frames.empty()) s.frames = util::VorStringUtil::toIntArray(frames);
        for (const Xml& node : graphics) {
            auto child = loadButtonAccess(node);
            const std::string state = loadButtonState(node);
            const std::string image = U::xml_str(node, "image");
            LoadButtonGrid grid = util::VorStringUtil::toIntArray(U::xml_str(node, "slice9"));
            // Overwritten by each child, so the last one's tile rule holds for the whole skin.
            s.tile = _loadTileRule(child);
            const bool forToggle = isToggle && U::xml_bool(node, "toggle");
            if (state == "all") {
                // Without an image there is nothing to cut the frames from: the child is passed over.
                if (!image.empty()) {
                    int32_t count = isToggle ? 6 : 3;
                    // Without src_h the sheet is taken to hold one frame per state. With it the
                    // unscaled height decides: 120 pixels at src_h 20 make 6 frames. At least one
                    // is counted, so the division below never meets a 0.
                    if (s.srcH != 0) {
                        const std::string path = U::gfx(image);
                        auto bitmap = U::getBmp(Value(path));
                        if (!bitmap) throw runtime::Error("Button skin: no image for \"" + path + "\"");
                        count = std::max(1, Num::toInt(double(bitmap->get_height()) / s.srcH));
                    }
                    std::string name = loadScaledSrc(child, "image", "scale_src", 1, count);
                    // One sheet replaces whatever earlier children put into the slots.
                    s.names = {name};
                    s.grids = {load9SliceSprite_scaleSub(grid, child, name, "image")};
                    // The name may now stand for a scaled bitmap, so the frame size is measured
                    // again: a sheet scaled to 240 high with 6 frames gives srcH 40. The frames
                    // lie one below the other, so each has the full width.
                    auto bitmap = U::getBmp(Value(name));
                    if (!bitmap) throw runtime::Error("Button skin: no image for \"" + name + "\"");
                    s.srcW = bitmap->get_width();
                    s.srcH = Num::toInt(double(bitmap->get_height()) / count);
                }
            } else if (int32_t slot = loadButtonGraphicSlot(state); slot >= 0) {
                // The toggled states lie three slots further on, so a toggled "over" goes to 1 + 3
                // = 4.
                const std::size_t at = static_cast<std::size_t>(slot + (forToggle ? 3 : 0));
                // An earlier "all" child cuts both lists to one entry, so they may have to grow
                // again before the slot is written.
                if (s.names.size() <= at) s.names.resize(at + 1);
                if (s.grids.size() <= at) s.grids.resize(at + 1);
                // A child without an image keeps the name already in its slot and can still give
                // it another grid.
                if (!image.empty()) s.names[at] = loadScaledSrc(child, "image", "scale_src");
                s.grids[at] = load9SliceSprite_scaleSub(grid, child, s.names[at], "image");
            }
            // Filling after each child makes their order count: up "a" and then over "b" end as a,
            // b, a, while over "b" and then up "a" end as a, b, b.
            loadButtonFillNames(s.names);
        }
        skin->loadGraphicSlice9(loadButtonAssets(s.names), W, H, loadButtonGrids(s.grids), s.tile, resizeRatio,
                                isToggle, s.srcW, s.srcH, s.frames);
    } else if (loadCode == "tab_menu") {
        // A tab without graphic children shows the back image in its plain states and the front
        // image in its toggled ones, all six cut by the same grid.
        const std::string back = VorUIAssets::IMG_TAB_BACK, front = VorUIAssets::IMG_TAB;
        const auto grid = util::VorStringUtil::toIntArray(VorUIAssets::SLICE9_TAB).value_or(std::vector<int32_t>{});
        skin->loadGraphicSlice9(loadButtonAssets({back, back, back, front, front, front}), W, H,
                                std::vector<std::vector<int32_t>>(6, grid), VorUI9SliceSprite::TILE_NONE, resizeRatio,
                                isToggle);
    } else {
        // The default size applies to this built-in skin alone; the branches above pass a missing
        // width or height on as 0.
        if (W <= 0) W = 80;
        if (H <= 0) H = 20;
        skin->loadGraphicSlice9(std::nullopt, W, H, std::nullopt, VorUI9SliceSprite::TILE_NONE, resizeRatio, isToggle);
    }

    // The label.
    if (!sprite) {
        if (hasText) {
            // formatButtonText centres the label itself once the format is set, so this path needs
            // no centring of its own.
            formatButtonText(data, button);
        } else if (loadCode == "tab_menu") {
            for (const char* field : {"up_color", "down_color", "over_color", "up_toggle_color", "down_toggle_color",
                                      "over_toggle_color"})
                runtime::Reflect::setProperty(target, field, Value(0xFFFFFF));
        } else {
            skin->autoCenterLabel();
        }
    } else {
        // Centred here for labels without text; where a text child formats the label,
        // formatButtonText centres it again.
        skin->autoCenterLabel();
        if (!label.empty() && hasText) formatButtonText(data, button);
    }

    // The label offset: positive values move the label right and down.
    const int32_t textX = loadButtonOffset(*this, data, "text_x", "label_x", true);
    const int32_t textY = loadButtonOffset(*this, data, "text_y", "label_y", false);
    if (spriteButton) {
        // In a group only the text moves and the picture stays put. Where the sprite is the whole
        // label, it moves together with its toggled counterpart, so the label does not jump when
        // the button toggles.
        if (runtime::cast<group::VorTypedSpriteGroup>(spriteButton->label)) {
            loadButtonMoveLabel(loadButtonFirstMember<VorUIText>(spriteButton->label), textX, textY);
        } else {
            loadButtonMoveLabel(spriteButton->label, textX, textY);
            loadButtonMoveLabel(toggleSprite, textX, textY);
        }
    } else {
        // Without a sprite button the widget is a text button, so textButton is set here.
        loadButtonMoveLabel(textButton->label, textX, textY);
    }

    // A toggled sprite is used only beside a plain one; alone it leaves the button a text button.
    if (sprite && toggleSprite)
        runtime::Reflect::callMethod(target, "set_toggle_label",
                                     {Value(std::static_pointer_cast<runtime::Object>(toggleSprite))});

    // The skin's generated bitmaps go with the layout.
    const std::optional<std::vector<std::string>>* keys = nullptr;
    if (textButton) keys = &textButton->_assetsToCleanup;
    if (spriteButton) keys = &spriteButton->_assetsToCleanup;
    // Both tests are needed: the pointer finds the list, and the list itself may be absent.
    if (keys && *keys)
        for (const auto& key : **keys) addToCleanup(key);
    return button;
}

// Serves buttons, check boxes and radios alike. The result is the formatted label, or null where
// there is no text child or the button shows no text, and _loadRadioGroup relies on that to find a
// label to copy its style from.
runtime::Ref<text::VorText> VorUI::formatButtonText(const Element& data, const WidgetRef& button) {
    if (!data || !button) return nullptr;
    Xml textNode = data->x().firstElementNamed("text");
    if (!textNode) return nullptr;
    Element info = loadButtonAccess(textNode);
    const std::string use = U::xml_str(textNode, "use_def", true);
    // The definition is merged in before any value is read, so everything below sees the combined
    // element.
    if (!use.empty()) info = consolidateData(info, getDefinition(use));
    const Xml& ix = info->x();

    auto face = _loadFontFace(info);
    const int32_t size = Num::toInt(_loadHeight(info, 8, "size", "floor"));
    const int32_t color = _loadColor(info);
    double width = U::xml_f(ix, "width", 0);
    // A width that is no number sets none.
    if (!Num::isFinite(width)) width = 0;
    auto border = _loadBorder(info);
    std::optional<std::string> align;
    if (std::string word = U::xml_str(ix, "align", true); !word.empty()) align = word;

    WidgetRef targetWidget = button;
    if (auto check = std::dynamic_pointer_cast<VorUICheckBox>(button)) {
        // A check box keeps its label on an inner button, so the format and colours go there. The
        // alignment is left whatever the attribute says; other buttons are centred unless it names
        // something else.
        targetWidget = check->button;
        align = "left";
    } else if (!align) {
        align = "center";
    }
    if (!targetWidget) return nullptr;
    auto textButton = std::dynamic_pointer_cast<VorUIButton>(targetWidget);
    auto spriteButton = std::dynamic_pointer_cast<VorUISpriteButton>(targetWidget);

    runtime::Ref<text::VorText> label;
    if (textButton) {
        label = textButton->label;
    } else if (spriteButton) {
        // The label may be the text itself or a group that holds it. A plain sprite gives none,
        // and then only the button's colour fields are set.
        label = runtime::cast<text::VorText>(spriteButton->label);
        if (!label) label = loadButtonFirstMember<text::VorText>(spriteButton->label);
    }

    const Value target = loadButtonValue(targetWidget);
    runtime::Reflect::setProperty(target, "up_color", Value(color));
    // 0 marks down and over as not given, so that the fill steps near the end can supply them. The
    // toggled colours are not reset and keep what the button had.
    runtime::Reflect::setProperty(target, "down_color", Value(0));
    runtime::Reflect::setProperty(target, "over_color", Value(0));

    if (label) {
        // A width of 0 leaves the label's width as it is.
        if (width != 0) {
            label->set_width(width);
            label->resetHelpers();
        }
        if (textButton)
            textButton->setLabelFormat(face, size, util::VorColor(color), align);
        else
            label->setFormat(face, size, util::VorColor(color), align);
        // The border goes on before the charge below, which counts two pictures instead of one
        // when the borders go through the scratch. A refused charge returns early, before the
        // centring and the state colours.
        border->apply(label);
        // The label's picture counts into the load's budget; a refused one is not made, and
        // the button yields nothing (_loadSub).
        if (!_chargePicture(label->measuredWidth(), label->measuredHeight(), label->bordersThroughScratch() ? 2 : 1))
            return label;
        // The picture is made anew before the centring, so the label is centred in its new format.
        if (auto uiText = runtime::cast<VorUIText>(label)) uiText->regenGraphic();
        if (auto skin = std::dynamic_pointer_cast<interfaces::IVorUIButton>(targetWidget)) skin->autoCenterLabel();
    }

    for (const auto& child : info->nodes("color")) {
        const Xml& cx = child->x();
        const int32_t c = _loadColor(child);
        const bool visible = U::xml_bool(cx, "visible", true);
        const std::string state = loadButtonColorState(loadButtonState(cx));
        // A child with an unknown state name changes nothing.
        if (state.empty()) continue;
        // A child named "over" with toggle set writes over_toggle_color and over_toggle_visible.
        const std::string suffix = U::xml_bool(cx, "toggle", false) ? "_toggle" : "";
        runtime::Reflect::setProperty(target, state + suffix + "_color", Value(c));
        runtime::Reflect::setProperty(target, state + suffix + "_visible", Value(visible));
    }

    // The order carries colours along: over takes up's, then down takes the over colour just
    // settled. With up green and a child giving over red, down becomes red. The toggled states
    // come last, so they copy finished plain ones.
    loadButtonFillColor(target, "over_color", "up_color");
    loadButtonFillColor(target, "down_color", "over_color");
    loadButtonFillColor(target, "up_toggle_color", "up_color");
    loadButtonFillColor(target, "over_toggle_color", "over_color");
    loadButtonFillColor(target, "down_toggle_color", "down_color");

    if (label) {
        // The label takes the up state's look at once; a colour child may have changed it since
        // the format was set.
        label->set_visible(runtime::Reflect::getProperty(target, "up_visible").asBool());
        if (auto up = loadButtonColor(target, "up_color")) label->set_color(util::VorColor(static_cast<uint32_t>(*up)));
    }
    return label;
}

runtime::Ref<VorUICheckBox> VorUI::_loadCheckBox(const Element& data) {
    if (!data) return nullptr;
    const Xml& x = data->x();
    const std::string context = U::xml_str(x, "context", true, "ui");
    const std::string code = U::xml_str(x, "code", true);
    const bool checked = U::xml_bool(x, "checked", false);
    const std::string label = getText(U::xml_str(x, "label"), context, true, code);
    const int32_t labelWidth = Num::toInt(_loadWidth(data, 100, "label_width"));
    auto params = data->hasNode("param") ? getParams(data) : nullptr;
    Value box = loadButtonCheckGraphic(*this, data, "box_src", "box");
    Value check = loadButtonCheckGraphic(*this, data, "check_src", "check");

    auto widget = runtime::make<VorUICheckBox>(0, 0, box, check, label, labelWidth, params, nullptr);
    // Its result is not needed: without a text child the check box keeps its own label format.
    formatButtonText(data, widget);
    // The offset goes through the check box's own setters, not through loadButtonMoveLabel as for
    // buttons.
    widget->set_textX(Num::toInt(_loadWidth(data, 0, "text_x")));
    widget->set_textY(Num::toInt(_loadHeight(data, 0, "text_y")));
    widget->set_text(label);
    widget->set_checked(checked);
    return widget;
}

runtime::Ref<VorUIRadioGroup> VorUI::_loadRadioGroup(const Element& data) {
    if (!data) return nullptr;
    const Xml& x = data->x();
    const int32_t W = Num::toInt(_loadWidth(data, 11, "radio_width"));
    const int32_t H = Num::toInt(_loadHeight(data, 11, "radio_height"));
    // 0 stands for a size not given, and the end of this method then leaves the group's own size
    // alone.
    const int32_t fixedH = Num::toInt(_loadHeight(data, 0, "height"));
    const int32_t fixedW = Num::toInt(_loadWidth(data, 0, "width"));
    const int32_t labelWidth = Num::toInt(_loadWidth(data, 100, "label_width"));

    const std::vector<Xml> radios = x.elementsNamed("radio");
    auto ids = runtime::Array::make();
    auto labels = runtime::Array::make();
    // Reversed: the last radio child becomes the first radio.
    for (auto it = radios.rbegin(); it != radios.rend(); ++it) {
        // Ids and labels are pushed together, so the same index names the same radio in both
        // arrays.
        ids->push(Value(U::xml_name(*it)));
        labels->push(Value(getText(U::xml_str(*it, "label"), U::xml_str(*it, "context", true, "ui"), true,
                                   U::xml_str(*it, "code", true))));
    }
    const double ySpace = _loadHeight(data, 25, "y_space");
    auto params = data->hasNode("param") ? getParams(data) : nullptr;
    Value box = loadButtonCheckGraphic(*this, data, "radio_src", "box");
    Value dot = loadButtonCheckGraphic(*this, data, "dot_src", "dot");

    runtime::Ref<math::VorPoint> prevOffset, nextOffset;
    // These children give nothing but the offsets of the scroll arrows. Other names are ignored, a
    // later child of the same name replaces an earlier one, and a missing one leaves its offset
    // null.
    for (const Xml& node : x.elementsNamed("button")) {
        const std::string name = U::xml_name(node);
        auto offset = [&] { return runtime::make<math::VorPoint>(U::xml_f(node, "x", 0), U::xml_f(node, "y", 0)); };
        if (name == "previous" || name == "prev")
            prevOffset = offset();
        else if (name == "next")
            nextOffset = offset();
    }

    auto widget = runtime::make<VorUIRadioGroup>(0, 0, ids, labels, nullptr, ySpace, W, H, labelWidth,
                                                 VorUIList::DEFAULT_MORE_STRING, prevOffset, nextOffset);
    widget->set_params(params);
    // A dot alone changes nothing: the box decides whether the group is skinned.
    if (!box.isNull() && !(box.isString() && box.asString().empty())) widget->loadGraphics(box, dot);

    const int32_t textX = Num::toInt(_loadWidth(data, 0, "text_x"));
    const int32_t textY = Num::toInt(_loadHeight(data, 0, "text_y"));
    auto list = widget->getRadios();
    bool styled = false;
    // From the last radio to the first, each paired with the next radio child in document order:
    // the pairs undo the reversal.
    std::size_t paired = 0;
    // For children a, b, c the ids are c, b, a, so k = 2 meets child 0, which is a. The pair
    // counter also advances past an entry that is no check box, and without a list the loop does
    // not run.
    for (int32_t k = list ? list->length() - 1 : -1; k >= 0; --k, ++paired) {
        auto radio = list->get(k).as<VorUICheckBox>();
        if (!radio) continue;
        // The first radio that yields a label sets the group's active style. It is read back from
        // the label after formatting, so definitions and defaults are already in it.
        if (auto text = formatButtonText(data, radio); text && !styled) {
            styled = true;
            auto border = runtime::make<BorderDef>(text->get_borderStyle(), static_cast<int32_t>(text->get_borderColor()),
                                                   text->get_borderSize(), text->get_borderQuality());
            widget->set_activeStyle(runtime::make<CheckStyle>(0xFFFFFF, FontDef::copyFromVorText(text),
                                                              text->get_alignment(),
                                                              static_cast<int32_t>(text->get_color()), border));
        }
        radio->set_textX(textX);
        radio->set_textY(textY);
        // The tooltip comes from the radio's own child element, which is why the pairing has to be
        // exact.
        if (paired < radios.size()) _loadTooltip(radio, loadButtonAccess(radios[paired]));
    }

    if (fixedW != 0) {
        // Either size alone is enough to fix the group; the flag goes up before the size is
        // written.
        widget->fixedSize = true;
        widget->set_width(fixedW);
    }
    if (fixedH != 0) {
        widget->fixedSize = true;
        widget->set_height(fixedH);
    }
    return widget;
}

}  // namespace voruda::addons::ui
