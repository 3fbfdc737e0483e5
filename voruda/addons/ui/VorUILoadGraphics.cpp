// The layout's graphic loaders: images, nine-slice panels, boxes, lines, regions, tile tests
// and bars. Each builds its widget at (0, 0); the element dispatch places and names it.

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/AnonObject.h"
#include "runtime/Num.h"
#include "runtime/ThrownValue.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/BarStyle.h"
#include "voruda/addons/ui/LineAxis.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUILine.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUITileTest.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/ui/VorBarFillDirection.h"
#include "voruda/util/VorColor.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Value;
using runtime::Xml;

namespace {

// Stands for "no limit" where an element has no size bounds. A comparison with it leaves the value
// alone, so the clamp below never gets as far as turning it into an integer.
constexpr double kLoadGraphicsInfinity = std::numeric_limits<double>::infinity();

// An element's size bounds as numbers.
struct LoadGraphicsBounds {
    double minW, minH, maxW, maxH;
};

// A bound that is missing or not a number reads as 0, not as unlimited.
double loadGraphicsBound(const runtime::Ref<runtime::AnonObject>& bounds, const char* name) {
    Value v = bounds->get(name);
    return v.isNumber() ? v.asFloat() : 0;
}

// No bounds object gives no value, which the callers treat in two ways: sprites, nine-slices and
// tile tests skip the limits, while boxes and lines put open ones in their place.
std::optional<LoadGraphicsBounds> loadGraphicsBounds(const runtime::Ref<runtime::AnonObject>& bounds) {
    if (!bounds) return std::nullopt;
    return LoadGraphicsBounds{loadGraphicsBound(bounds, "min_width"), loadGraphicsBound(bounds, "min_height"),
                              loadGraphicsBound(bounds, "max_width"), loadGraphicsBound(bounds, "max_height")};
}

// Below the minimum the minimum, otherwise above the maximum the maximum, truncated.
int32_t loadGraphicsClamp(int32_t value, double least, double most) {
    // At most one bound is applied, and its result is not tested against the other. With least 10
    // and most 8, a value of 5 gives 10 but a value of 20 gives 8.
    if (value < least) return Num::toInt(least);
    if (value > most) return Num::toInt(most);
    return value;
}

// Changes both sizes in place and independently, so a clamp on one side does not keep the
// proportions of the other.
void loadGraphicsClamp(const std::optional<LoadGraphicsBounds>& bounds, int32_t& w, int32_t& h) {
    if (!bounds) return;
    w = loadGraphicsClamp(w, bounds->minW, bounds->maxW);
    h = loadGraphicsClamp(h, bounds->minH, bounds->maxH);
}

// A colour attribute read lower-cased: the empty text gives 0, a text that is no colour throws
// U's parse text.
int32_t loadGraphicsColor(const Xml& x, const char* att, const char* fallback) {
    std::string text = U::xml_str(x, att, true, fallback);
    // Tested before parsing, so that an attribute left empty counts as colour 0 and only a text
    // that is present but unreadable throws.
    if (text.empty()) return 0;
    auto color = util::VorColor::fromString(text);
    if (!color) throw runtime::ThrownValue("U.parseHex() unable to parse hex String " + text);
    return static_cast<int32_t>(*color);
}

// A colour that never throws: a text that is no colour gives 0.
int32_t loadGraphicsSafeColor(const Xml& x, const char* att, const char* fallback) {
    auto color = util::VorColor::fromString(U::xml_str(x, att, true, fallback));
    return color ? static_cast<int32_t>(*color) : 0;
}

// Keeps "not given" apart from colour 0. The bar's default fill depends on that difference, since
// a colour of 0 counts as given.
std::optional<util::VorColor> loadGraphicsOptColor(std::optional<int32_t> color) {
    if (!color) return std::nullopt;
    return util::VorColor(*color);
}

// An absent list stays absent, while a list with no entries stays a present, empty list.
std::optional<std::vector<util::VorColor>> loadGraphicsOptColors(const std::optional<std::vector<int32_t>>& colors) {
    if (!colors) return std::nullopt;
    std::vector<util::VorColor> out;
    out.reserve(colors->size());
    for (int32_t c : *colors) out.emplace_back(c);
    return out;
}

// Matches the whole word exactly and in lower case, which is why the bar loader asks for its
// attribute lower-cased. An empty or unknown word falls through to left to right.
voruda::ui::VorBarFillDirection loadGraphicsDirection(const std::string& word) {
    using D = voruda::ui::VorBarFillDirection;
    static const std::pair<const char*, D> words[] = {
        {"left_to_right", D::LEFT_TO_RIGHT},
        {"right_to_left", D::RIGHT_TO_LEFT},
        {"top_to_bottom", D::TOP_TO_BOTTOM},
        {"bottom_to_top", D::BOTTOM_TO_TOP},
        {"horizontal_inside_out", D::HORIZONTAL_INSIDE_OUT},
        {"horizontal_outside_in", D::HORIZONTAL_OUTSIDE_IN},
        {"vertical_inside_out", D::VERTICAL_INSIDE_OUT},
        {"vertical_outside_in", D::VERTICAL_OUTSIDE_IN},
    };
    for (const auto& [name, direction] : words)
        if (word == name) return direction;
    return D::LEFT_TO_RIGHT;
}

}  // namespace

// With an image the sprite shows the file as it is or a copy scaled to the wanted size; without
// one it becomes a plain coloured rectangle. A size of -1 means the layout gave none, and the
// choice between these paths rests on that marker.
runtime::Ref<VorUISprite> VorUI::_loadSprite(const Element& data) {
    if (!data) return nullptr;
    const Xml& x = data->x();
    std::string src = loadScaledSrc(data);
    auto bounds = loadGraphicsBounds(calcMaxMinSize(data));
    // The pair carries the ratio in x and the axis that follows it in y; -1 in either means it was
    // not set.
    auto ratio = getResizeRatio(data, -1);
    auto point = _loadCompass(data, "resize_point");
    int32_t w = Num::toInt(_loadWidth(data, -1));
    int32_t h = Num::toInt(_loadHeight(data, -1));
    // The limits also act on the -1 marker. With a minimum width of 50, a width left out becomes
    // 50 and from here on counts as given.
    loadGraphicsClamp(bounds, w, h);

    int32_t axis = Num::toInt(ratio->y);
    runtime::Ref<VorUISprite> widget;
    if (!src.empty()) {
        // With neither size known there is nothing to scale to, so the sprite takes the source
        // directly and no original key needs to be recorded.
        if (w == -1 && h == -1) {
            widget = runtime::make<VorUISprite>(0, 0, Value(src));
        } else {
            // The ratio only fills in a single missing side; when both are given they are used as
            // they are. If the layout names no axis, the missing side becomes the dependent one. A
            // width of 200 with no height and a ratio of 2 picks the Y axis and gives a height of
            // 100. The axis picked here is also stored on the widget further down.
            if (ratio->x != -1 && (w == -1 || h == -1)) {
                if (axis == -1) axis = w == -1 ? VorUISprite::RESIZE_RATIO_X : VorUISprite::RESIZE_RATIO_Y;
                if (axis == VorUISprite::RESIZE_RATIO_Y)
                    h = Num::toInt(w / ratio->x);
                else if (axis == VorUISprite::RESIZE_RATIO_X)
                    w = Num::toInt(h / ratio->x);
            }
            auto key = U::loadScaledPath(src, w, h, loadSmooth(data, true));
            // Without an image the sprite is built all the same, with no graphic of its own.
            widget = runtime::make<VorUISprite>(0, 0, Value(key ? *key : src));
            // A later resize scales the image itself, not this copy of it.
            if (key) widget->_originalKey = src;
        }
    } else {
        // With no colour text the rectangle is filled with 0, whose alpha byte is 0 too.
        int32_t color = 0;
        std::string text = U::xml_str(x, "color");
        if (!text.empty()) {
            auto parsed = util::VorColor::fromString(text);
            if (!parsed) throw runtime::ThrownValue("U.parseHex() unable to parse hex String " + text);
            color = static_cast<int32_t>(*parsed);
        }
        widget = runtime::make<VorUISprite>(0, 0, Value());
        widget->makeGraphic(w, h, util::VorColor(color), false);
    }
    widget->set_resize_point(point);
    widget->set_resize_ratio(ratio->x);
    widget->resize_ratio_axis = axis;
    return widget;
}

// Builds a panel from a source image, a scaled version of it, or a stock graphic. The load code
// matters only when there is no source: "tab_menu" then gets the flat chrome image, and other
// codes leave the graphic empty. Returns null for a null element and also when either size ends up
// 0, so callers must expect null from a valid element.
runtime::Ref<VorUI9SliceSprite> VorUI::_load9SliceSprite(const Element& data, const std::string& loadCode) {
    if (!data) return nullptr;
    const Xml& x = data->x();
    auto ratio = getResizeRatio(data, 1);
    int32_t color = _loadColor(data);
    auto point = _loadCompass(data, "resize_point");
    auto bounds = loadGraphicsBounds(calcMaxMinSize(data));

    std::string src = U::xml_str(x, "src");
    if (!src.empty()) src = U::gfx(src);
    const bool scaledSource = !x.firstElementNamed("scale_src").isNull();
    if (scaledSource) {
        std::string scaled = loadScaledSrc(data, "src", "scale_src");
        // The unscaled source is handed over for cleanup only if scaling produced a different key.
        // With equal keys it is the very image this panel is about to use.
        if (scaled != src) addToCleanup(src);
        src = scaled;
    }
    Value graphic;
    if (!src.empty())
        graphic = Value(src);
    else if (loadCode == "tab_menu")
        graphic = Value(std::string(VorUIAssets::IMG_CHROME_FLAT));

    int32_t w = Num::toInt(_loadWidth(data, 10));
    int32_t h = Num::toInt(_loadHeight(data, 10));
    loadGraphicsClamp(bounds, w, h);
    // Tested after the clamp, so a maximum of 0 also leads here.
    if (w == 0 || h == 0) return nullptr;

    auto slice9 = util::VorStringUtil::toIntArray(U::xml_str(x, "slice9"));
    std::string assetId;
    if (scaledSource && !src.empty()) {
        // The slice lines were written for the unscaled image, so they are adjusted along with it.
        // The asset id is likewise set only for a scaled source; otherwise it stays empty.
        slice9 = load9SliceSprite_scaleSub(slice9, data, src);
        // The cached scaled graphic; the path itself when nothing is cached under it.
        if (VorG::bitmap)
            if (auto cached = VorG::bitmap->get(src)) graphic = Value(std::static_pointer_cast<runtime::Object>(cached));
        assetId = src;
    }
    bool smooth = U::xml_bool(x, "smooth", false);
    int32_t tile = _loadTileRule(data);
    return runtime::make<VorUI9SliceSprite>(0, 0, graphic, platform::geom::Rectangle(0, 0, w, h), slice9, tile, smooth,
                                            assetId, ratio->x, point, Num::toInt(ratio->y), false,
                                            util::VorColor(color));
}

// Draws a hollow frame by filling the whole area with the colour and then clearing the inside. The
// result is cached, so boxes with the same look share one graphic.
runtime::Ref<VorUISprite> VorUI::_loadBox(const Element& data) {
    if (!data) return nullptr;
    const Xml& x = data->x();
    int32_t thickness = Num::toInt(_loadWidth(data, 1, "thickness"));
    auto bounds = loadGraphicsBounds(calcMaxMinSize(data));
    if (!bounds) bounds = LoadGraphicsBounds{-kLoadGraphicsInfinity, -kLoadGraphicsInfinity, kLoadGraphicsInfinity,
                                             kLoadGraphicsInfinity};
    int32_t w = Num::toInt(_loadWidth(data, 10));
    int32_t h = Num::toInt(_loadHeight(data, 10));
    loadGraphicsClamp(bounds, w, h);
    int32_t color = loadGraphicsColor(x, "color", "0xff000000");

    auto widget = runtime::make<VorUISprite>(0, 0, Value());
    // Everything that affects the pixels must be part of the key, or two different boxes would
    // share one picture. A 20 by 10 box of colour 0xff000000 and thickness 2 gives
    // "20x10:-16777216:2", the colour being printed as a signed integer.
    std::string key = std::to_string(w) + "x" + std::to_string(h) + ":" + std::to_string(color) + ":" +
                      std::to_string(thickness);
    // A cached graphic has already had its inside cleared, so it is used without drawing again.
    if (VorG::bitmap && VorG::bitmap->checkCache(key)) {
        widget->loadGraphic(Value(key));
    } else {
        widget->makeGraphic(w, h, util::VorColor(color), false, key);
        // The cleared area is inset by the thickness on all four sides: for 20 by 10 with
        // thickness 2 it starts at (2, 2) and measures 16 by 6.
        if (auto graphic = widget->get_graphic(); graphic && graphic->bitmap)
            graphic->bitmap->fillRect(platform::geom::Rectangle(thickness, thickness, double(w) - 2.0 * thickness,
                                                                double(h) - 2.0 * thickness),
                                      0);
    }
    return widget;
}

runtime::Ref<VorUILine> VorUI::_loadLine(const Element& data) {
    if (!data) return nullptr;
    const Xml& x = data->x();
    std::string word = U::xml_str(x, "axis", true, "horizontal");
    int32_t thickness = Num::toInt(_loadWidth(data, -1, "thickness"));
    auto bounds = loadGraphicsBounds(calcMaxMinSize(data));
    // Bounds must exist from here on, because a thickness is written into them below. The open
    // ones still keep both sizes at 1 or more.
    if (!bounds) bounds = LoadGraphicsBounds{1, 1, kLoadGraphicsInfinity, kLoadGraphicsInfinity};
    // A word in neither group sets neither flag. The line is then built vertical, with its height
    // as length, but a thickness does not pin its width bounds.
    const bool horizontal = word == "h" || word == "horizontal" || word == "horz";
    const bool vertical = word == "v" || word == "vert" || word == "vertical";
    // Setting minimum and maximum to the same number forces the size across the line. A horizontal
    // line of thickness 3 with the default height of 10 is clamped to 3, and an explicit height
    // gives way in the same manner.
    if (thickness != -1) {
        if (horizontal) bounds->minH = bounds->maxH = thickness;
        if (vertical) bounds->minW = bounds->maxW = thickness;
    }
    int32_t w = Num::toInt(_loadWidth(data, 10));
    int32_t h = Num::toInt(_loadHeight(data, 10));
    loadGraphicsClamp(bounds, w, h);
    int32_t color = loadGraphicsColor(x, "color", "0xff000000");

    double length = horizontal ? w : h;
    double across = thickness != -1 ? thickness : (horizontal ? h : w);
    return runtime::make<VorUILine>(0, 0, horizontal ? LineAxis::HORIZONTAL : LineAxis::VERTICAL, length, across,
                                    util::VorColor(color));
}

// Hands the bounds object on to the shared conforming helper instead of using the clamp above.
// Sizes are cut to whole numbers both before and after it, since the helper works on a point.
runtime::Ref<VorUIRegion> VorUI::_loadRegion(const Element& data) {
    if (!data) return nullptr;
    auto bounds = calcMaxMinSize(data);
    double w = Num::toInt(_loadWidth(data, 10));
    double h = Num::toInt(_loadHeight(data, 10));
    if (bounds) {
        auto size = U::conformToBounds(platform::geom::Point(w, h), Value(bounds));
        w = Num::toInt(size.x);
        h = Num::toInt(size.y);
    }
    auto widget = runtime::make<VorUIRegion>(0, 0, w, h);
    widget->set_visible(U::xml_bool(data->x(), "visible", true));
    return widget;
}

// Finds the largest square tile that lets the whole grid fit the area. For 100 by 60 with 4 by 3
// tiles the sides are 25 and 20, so the tile is 20. A maximum width of 50 is less than 4 times 20,
// which cuts the tile to 12 and the grid to 48 by 36.
runtime::Ref<VorUITileTest> VorUI::_loadTileTest(const Element& data) {
    if (!data) return nullptr;
    const Xml& x = data->x();
    int32_t tilesWide = U::xml_i(x, "tiles_w", 2);
    int32_t tilesTall = U::xml_i(x, "tiles_h", 2);
    double w = _loadWidth(data, 10);
    double h = _loadHeight(data, 10);
    auto bounds = loadGraphicsBounds(calcMaxMinSize(data));
    if (bounds) {
        // The minimum only enlarges the area before it is divided. Rounding down and squaring come
        // later, so the finished grid can still be smaller than the minimum.
        if (w < bounds->minW) w = bounds->minW;
        if (h < bounds->minH) h = bounds->minH;
    }
    int32_t tileW = Num::toInt(w / tilesWide);
    int32_t tileH = Num::toInt(h / tilesTall);
    tileW = tileH = std::min(tileW, tileH);
    if (bounds) {
        if (bounds->maxW < double(tileW) * tilesWide) tileW = Num::toInt(bounds->maxW / tilesWide);
        if (bounds->maxH < double(tileH) * tilesTall) tileH = Num::toInt(bounds->maxH / tilesTall);
        // Squared again, because the maximum may have shrunk only one of the two sides.
        tileW = tileH = std::min(tileW, tileH);
    }
    // The smallest tile of 2 is applied last and so outranks the maximum: 4 tiles in a maximum
    // width of 5 give 1, which is raised to 2 and makes the grid 8 wide.
    if (tileW < 2) tileW = tileH = 2;
    int32_t color1 = loadGraphicsSafeColor(x, "color1", "0x808080");
    int32_t color2 = loadGraphicsSafeColor(x, "color2", "0xc4c4c4");
    bool floorToEven = U::xml_bool(x, "floor_to_even", false);
    auto widget = runtime::make<VorUITileTest>(0, 0, tileW, tileH, tilesWide, tilesTall, util::VorColor(color1),
                                               util::VorColor(color2), floorToEven);
    widget->baseTileSize = U::xml_i(x, "base_tile_size", -1);
    return widget;
}

// Collects the look in a style object, builds the bar, then applies the style. Unlike the other
// loaders here it does not read the element's minimum and maximum sizes.
runtime::Ref<VorUIBar> VorUI::_loadBar(const Element& data) {
    if (!data) return nullptr;
    const Xml& x = data->x();
    auto style = runtime::make<BarStyle>();
    style->emptyImgSrc = "";
    style->filledImgSrc = "";
    int32_t w = Num::toInt(_loadWidth(data, -1));
    int32_t h = Num::toInt(_loadHeight(data, -1));
    auto direction = loadGraphicsDirection(U::xml_str(x, "fill_direction", true));

    Value parent;
    std::string parentRef = U::xml_str(x, "parent_ref", true);
    // Without a reference, or when no asset is found under it, the parent stays an empty value and
    // the bar is still built.
    if (!parentRef.empty())
        if (auto asset = getAsset(parentRef)) parent = Value(std::dynamic_pointer_cast<runtime::Object>(asset));
    std::string variable = U::xml_str(x, "variable");

    double value = U::xml_f(x, "value", -1);
    double min = U::xml_f(x, "min", 0);
    double max = U::xml_f(x, "max", 100);
    // A bar with no value starts full. As -1 is the marker for "not given", a layout that writes
    // -1 as the value gets the maximum as well.
    if (value == -1) value = max;

    style->borderColor = loadGraphicsOptColor(U::xml_color(x, "border_color"));
    auto filled = U::xml_color(x, "filled_color");
    // The specific attribute wins and the short one is the fallback; the colour list and the
    // filled image below follow the same order.
    if (!filled) filled = U::xml_color(x, "color");
    style->filledColor = loadGraphicsOptColor(filled);
    style->emptyColor = loadGraphicsOptColor(U::xml_color(x, "empty_color"));
    auto filledList = U::xml_colorArray(x, "filled_colors");
    if (!filledList) filledList = U::xml_colorArray(x, "colors");
    style->filledColors = loadGraphicsOptColors(filledList);
    style->emptyColors = loadGraphicsOptColors(U::xml_colorArray(x, "empty_colors"));

    std::string filledSrc = loadScaledSrc(data, "src_filled");
    if (filledSrc.empty()) filledSrc = loadScaledSrc(data, "src");
    style->filledImgSrc = filledSrc;
    style->emptyImgSrc = loadScaledSrc(data, "src_empty");
    style->chunkSize = U::xml_i(x, "chunk_size", 1);
    style->gradRotation = U::xml_i(x, "rotation", 90);
    // Opaque red is used only if image, single colour and colour list are all absent, so that the
    // filled part has something to show.
    if (filledSrc.empty() && !style->filledColor && !style->filledColors)
        style->filledColor = util::VorColor(0xFFFF0000u);

    // A size left out takes the bar's default on its axis.
    if (w == -1) w = 100;
    if (h == -1) h = 10;
    auto widget = runtime::make<VorUIBar>(0, 0, direction, w, h, parent, variable, min, max,
                                          style->borderColor.has_value());
    // The style goes on first, the bar is then resized to its own current measures, and the value
    // is set last, on a bar that already has its look, size and range.
    widget->set_style(style);
    widget->resize(widget->barWidth, widget->barHeight);
    widget->set_value(value);
    return widget;
}

}  // namespace voruda::addons::ui
