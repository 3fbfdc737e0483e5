// The layout's text loaders ("text", "input_text") and the text routines the other loaders
// share: colours, font files, font descriptions, strings, label styles, and the font look-ups
// that pass through the leaf screen's tongue.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "runtime/Str.h"
#include "runtime/Trace.h"
#include "runtime/ThrownValue.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/ButtonLabelStyle.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorInputText.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/text/VorText.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Xml;

namespace {

std::optional<std::string> loadTextAlign(const Xml& x) {
    std::string align = U::xml_str(x, "align");
    if (align.empty()) return std::nullopt;
    return align;
}

// The case and filter words of an input text; one-letter words are refused.
int32_t loadTextForceCase(const Xml& x) {
    std::string word = U::xml_str(x, "force_case", true);
    if (word == "l" || word == "u")
        throw runtime::Error("VorUI._loadInputText(): 1 letter values have been deprecated (force_case attribute).");
    if (word == "upper" || word == "upper_case" || word == "uppercase") return VorInputText::UPPER_CASE;
    if (word == "lower" || word == "lower_case" || word == "lowercase") return VorInputText::LOWER_CASE;
    return VorInputText::ALL_CASES;
}

int32_t loadTextFilter(const Xml& x) {
    std::string word = runtime::Str::replace(U::xml_str(x, "filter", true), "_", "");
    if (word == "a" || word == "an" || word == "n")
        throw runtime::Error("VorUI._loadInputText(): 1 letter values have been deprecated (filter attribute).");
    if (word == "alpha" || word == "onlyalpha") return VorInputText::ONLY_ALPHA;
    if (word == "num" || word == "numeric" || word == "onlynumeric") return VorInputText::ONLY_NUMERIC;
    if (word == "alphanum" || word == "alphanumeric" || word == "onlyalphanumeric")
        return VorInputText::ONLY_ALPHANUMERIC;
    return VorInputText::NO_FILTER;
}

// The parameters of "param" children, and a fit to the height when one above 0 is asked for.
template <class T>
void loadTextFinish(const VorUI::Element& data, const runtime::Ref<T>& text, int32_t height) {
    if (!data->x().elementsNamed("param").empty()) text->set_params(VorUI::getParams(data));
    if (height <= 0) return;
    double current =
        runtime::Reflect::callMethod(runtime::Value(std::static_pointer_cast<runtime::Object>(text)), "get_height", {})
            .asFloat();
    if (current != height) text->resize(text->get_width(), height);
}

// A text whose picture had to be cut to the bitmap limits is named once, with its element.
void loadTextWarnIfCut(const VorUI::Element& data, const text::VorText& text, const char* method, int line) {
    const auto& cut = text.get_pictureCutFrom();
    if (!cut) return;
    const std::string name = U::xml_name(data->x());
    const auto fit = text::VorText::withinBitmapLimits(cut->width, cut->height);
    auto pixels = [](double w, double h) {
        return std::to_string(Num::toInt(w)) + " x " + std::to_string(Num::toInt(h));
    };
    runtime::Trace::trace(
        runtime::Value("Warning: the <" + data->x().nodeName() + "> " + (name.empty() ? "without a name" : "\"" + name + "\"") +
                       " is larger than a bitmap may be (" + pixels(cut->width, cut->height) + " pixels): it is drawn cut to " +
                       pixels(fit.width, fit.height)),
        {"voruda/addons/ui/VorUILoadText.cpp", line, "VorUI", method, {}});
}

// Counts the picture the text is about to make (the size its settings give, at least the height
// a fit asks for; twice over for a translucent border, drawn through a copy of it) into the
// load's picture budget.
bool loadTextCharge(VorUI& ui, const text::VorText& text, int32_t fitHeight) {
    return ui._chargePicture(text.measuredWidth(), std::max<double>(text.measuredHeight(), fitHeight),
                             text.bordersThroughScratch() ? 2 : 1);
}

}  // namespace

std::string VorUI::_loadString(const Element& data, const std::string& att) {
    if (!data) return getText("", "ui", true, "");
    const Xml& x = data->x();
    return getText(U::xml_str(x, att), U::xml_str(x, "context", true, "ui"), true, U::xml_str(x, "code", true));
}

namespace {

// What "text" and "input_text" share, read in the loaders' order. A text refuses "input"
// after its font and sizes its font by "floor" unless the element names a rounding.
struct LoadTextAttributes {
    std::string text;
    int32_t width = 100, height = -1, size = 8, color = 0;
    std::optional<std::string> font, align;
    runtime::Ref<BorderDef> border;
};

LoadTextAttributes loadTextAttributes(VorUI& ui, const VorUI::Element& data, bool isText) {
    const Xml& x = data->x();
    LoadTextAttributes a;
    a.text = ui._loadString(data, "text");
    a.width = Num::toInt(ui._loadWidth(data, 100));
    a.height = Num::toInt(ui._loadHeight(data, -1));
    a.font = ui._loadFontFace(data);
    if (isText && U::xml_bool(x, "input"))
        throw runtime::Error("VorUI._loadText(): <text> with input has been deprecated. Use <input_text> instead.");
    a.align = loadTextAlign(x);
    a.size = Num::toInt(ui._loadHeight(data, 8, "size", isText ? "floor" : ""));
    a.color = ui._loadColor(data);
    a.border = ui._loadBorder(data);
    return a;
}

}  // namespace

runtime::Ref<VorUIText> VorUI::_loadText(const Element& data) {
    if (!data) return nullptr;
    auto a = loadTextAttributes(*this, data, true);
    // Made without width, so that its picture is made only once the load's budget has room
    // for it, at the size its settings give.
    auto widget = runtime::make<VorUIText>(0, 0, 0, a.text, a.size);
    widget->set_fieldWidth(a.width);
    widget->setFormat(a.font, a.size, util::VorColor(a.color), a.align);
    a.border->apply(widget);
    // Its first picture (one line at its own width, made as it was built) goes before the budget
    // is asked for the one its settings give, which is made afresh: the two never count together.
    // A text's frames let go of mark its picture current, so it is marked to be made again (else
    // the text would measure as its first picture and draw nothing).
    VorUISprite::letGoOfPicture(*widget);
    widget->markRegen();
    if (!loadTextCharge(*this, *widget, a.height)) {
        widget->destroy();
        return nullptr;
    }
    // The picture brought up to date; the sprite's CPU copy of its frame (drawFrame's) is made
    // only when something reads it, since the cameras draw the picture itself.
    widget->regenGraphic();
    loadTextFinish(data, widget, a.height);
    // Once more through a blank, so that the field is rebuilt with everything set.
    widget->set_text(" ");
    widget->set_text(a.text);
    loadTextWarnIfCut(data, *widget, "_loadText", __LINE__);
    return widget;
}

runtime::Ref<VorUIInputText> VorUI::_loadInputText(const Element& data) {
    if (!data) return nullptr;
    const Xml& x = data->x();
    auto a = loadTextAttributes(*this, data, false);
    auto background = util::VorColor::fromString(U::xml_str(x, "background", true, "0x00000000"));
    bool passwordMode = U::xml_bool(x, "password_mode");
    // The refused words end the load before anything is built.
    int32_t forceCase = loadTextForceCase(x);
    int32_t filterMode = loadTextFilter(x);

    const std::size_t before = _pictures ? _pictures->bytes() : 0;
    auto widget = runtime::make<VorUIInputText>(0, 0, a.width, a.text, a.size, a.color,
                                                background ? static_cast<int32_t>(*background) : 0);
    widget->set_passwordMode(passwordMode);
    widget->setFormat(a.font, a.size, util::VorColor(a.color), a.align);
    widget->set_forceCase(forceCase);
    widget->set_filterMode(filterMode);
    a.border->apply(widget);
    // A field with a background has two pictures of its size beside its text's: the background
    // and its frame. The field made them already, as it was built: what they take counts, and
    // the budget is asked only for what the pictures of its settings, which replace them, add.
    // A refused field lets them go at once.
    const std::size_t madeAlready = _pictures ? _pictures->bytes() - std::min(before, _pictures->bytes()) : 0;
    if (!_chargePicture(widget->measuredWidth(), std::max<double>(widget->measuredHeight(), a.height),
                        (widget->bordersThroughScratch() ? 2 : 1) + (widget->background ? 2 : 0), madeAlready)) {
        const std::vector<runtime::Ref<graphics::VorGraphic>> made = {
            widget->graphic, widget->backgroundSprite ? widget->backgroundSprite->graphic : nullptr,
            widget->fieldBorderSprite ? widget->fieldBorderSprite->graphic : nullptr};
        widget->destroy();
        if (VorG::bitmap)
            for (const auto& graphic : made) VorG::bitmap->removeIfNoUse(graphic);
        return nullptr;
    }
    widget->drawFrame();
    loadTextFinish(data, widget, a.height);
    loadTextWarnIfCut(data, *widget, "_loadInputText", __LINE__);
    return widget;
}

int32_t VorUI::_loadColor(const Element& data, const std::string& att, int32_t defaultColor) {
    if (!data) return defaultColor;
    const Xml& x = data->x();
    std::string str = U::xml_str(x, att);
    if (str.empty() && runtime::Str::toLowerCase(x.nodeName()) == att) str = U::xml_str(x, "value");
    if (str.empty()) return defaultColor;
    auto color = util::VorColor::fromString(str);
    if (!color) throw runtime::ThrownValue("U.parseHex() unable to parse hex String " + str);
    return static_cast<int32_t>(*color);
}

std::optional<std::string> VorUI::_loadFontFace(const Element& data) {
    if (!data) return std::nullopt;
    std::string face = U::xml_str(data->x(), "font");
    if (face.empty()) return std::nullopt;
    return font(face, U::xml_str(data->x(), "style"), ".ttf");
}

runtime::Ref<FontDef> VorUI::_loadFontDef(const Element& data) {
    if (!data) return nullptr;
    auto def = FontDef::fromXML(data->x());
    int32_t size = Num::toInt(_loadHeight(data, 8, "size"));
    def->set_size(fontSize(def->file, size));
    return def;
}

std::string VorUI::fontStr(const std::string& name, const std::string& style) {
    auto tongue = __getTongue();
    return U::fontStr(tongue ? tongue->getFont(name) : name, style);
}

int32_t VorUI::fontSize(const std::string& name, int32_t size) {
    auto tongue = __getTongue();
    return tongue ? tongue->getFontSize(name, size) : size;
}

std::string VorUI::font(const std::string& name, const std::string& style, const std::string& extension) {
    auto tongue = __getTongue();
    return U::font(tongue ? tongue->getFont(name) : name, style, extension);
}

runtime::Ref<ButtonLabelStyle> VorUI::getLabelStyleFromData(const Element& data) {
    if (!data) return nullptr;
    auto fontDef = _loadFontDef(data);
    auto align = loadTextAlign(data->x());
    int32_t color = _loadColor(data);
    auto border = _loadBorder(data);
    return runtime::make<ButtonLabelStyle>(fontDef, align, color, border);
}

runtime::Ref<ButtonLabelStyle> VorUI::getLabelStyleFromDefinition(const std::string& key, bool recursive) {
    auto definition = getDefinition(key, recursive);
    return definition ? getLabelStyleFromData(definition) : nullptr;
}

}  // namespace voruda::addons::ui
