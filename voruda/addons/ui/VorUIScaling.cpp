// The layout's image options: compass points, resize ratios, smoothing, tile rules, scaled
// sources chosen by screen ratio, scaled slice grids and cut-out bitmap rectangles.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

namespace voruda::addons::ui {

using platform::display::BitmapData;
using runtime::Num;
using runtime::Xml;

namespace {

// An empty path answers null at once, so U::getBmp is never asked for a picture without a name.
runtime::Ref<BitmapData> scalingImage(const std::string& path) {
    return path.empty() ? nullptr : U::getBmp(runtime::Value(path));
}

}  // namespace

// Turns a compass word into fractions of a size, with x growing rightwards and y downwards: "se"
// gives (1, 1) and "n" gives (0.5, 0). Missing data counts as "nw", and a word the table lacks
// leaves the point at (0, 0), which is the same corner.
runtime::Ref<math::VorPoint> VorUI::_loadCompass(const Element& data, const std::string& att) {
    std::string word = data ? U::xml_str(data->x(), att, true, "nw") : "nw";
    auto point = math::VorPoint::get(0, 0);
    struct Word {
        const char* word;
        double x, y;
    };
    static const Word words[] = {
        {"nw", 0, 0},   {"ul", 0, 0},     {"n", 0.5, 0},  {"u", 0.5, 0},   {"ne", 1, 0},       {"ur", 1, 0},
        {"e", 1, 0.5},  {"r", 1, 0.5},    {"se", 1, 1},   {"lr", 1, 1},    {"s", 0.5, 1},      {"sw", 0, 1},
        {"ll", 0, 1},   {"w", 0, 0.5},    {"c", 0.5, 0.5}, {"center", 0.5, 0.5}, {"m", 0.5, 0.5}, {"mid", 0.5, 0.5},
    };
    for (const auto& w : words)
        if (word == w.word) {
            point->set(w.x, w.y);
            break;
        }
    return point;
}

// Packs two values into one point: x carries the ratio and y carries the axis constant, not a
// coordinate. The first attribute written wins, in the order resize_ratio_x, resize_ratio_y,
// resize_ratio, and only the last leaves the axis to the caller. With none written the ratio is
// -1, which VorUISprite::resize treats as off because it acts on ratios above 0.
runtime::Ref<math::VorPoint> VorUI::getResizeRatio(const Element& data, int32_t defaultAxis) {
    if (!data) return runtime::make<math::VorPoint>(-1, defaultAxis);
    const Xml& x = data->x();
    if (!U::xml_str(x, "resize_ratio_x", true).empty())
        return runtime::make<math::VorPoint>(U::xml_f(x, "resize_ratio_x"), VorUISprite::RESIZE_RATIO_X);
    if (!U::xml_str(x, "resize_ratio_y", true).empty())
        return runtime::make<math::VorPoint>(U::xml_f(x, "resize_ratio_y"), VorUISprite::RESIZE_RATIO_Y);
    return runtime::make<math::VorPoint>(U::xml_f(x, "resize_ratio", -1), defaultAxis);
}

bool VorUI::loadSmooth(const Element& data, bool defaultValue) {
    const std::string fallback = defaultValue ? "true" : "false";
    if (!data) return defaultValue;
    std::string text = U::xml_str(data->x(), "smooth", true, fallback);
    if (text.empty()) text = U::xml_str(data->x(), "antialias", true, fallback);
    return U::boolify(text);
}

// A missing attribute, missing data or an unlisted word all end as TILE_NONE, so a misspelt rule
// stretches nothing into tiles and raises no error.
int32_t VorUI::_loadTileRule(const Element& data) {
    std::string word = data ? U::xml_str(data->x(), "tile", true) : "";
    if (word == "h" || word == "horizontal") return VorUI9SliceSprite::TILE_H;
    if (word == "v" || word == "vertical") return VorUI9SliceSprite::TILE_V;
    if (word == "all" || word == "both" || word == "hv" || word == "true" || word == "vh")
        return VorUI9SliceSprite::TILE_BOTH;
    return VorUI9SliceSprite::TILE_NONE;
}

// Answers the key of a scaled copy when a scale node applies and yields one, otherwise the plain
// path of the source. Missing data or an empty source without a scaled copy gives an empty string.
// Columns or rows above 1 mean the picture is a sheet of tiles.
std::string VorUI::loadScaledSrc(const Element& data, const std::string& att, const std::string& scaleNode,
                                 int32_t columns, int32_t rows) {
    if (!data) return "";
    const Xml& x = data->x();
    const std::string src = U::xml_str(x, att);
    // Both sides are converted to double first, since an integer division would turn 1280 by 720
    // into 1 instead of about 1.778.
    const double screenRatio = double(VorG::width) / double(VorG::height);

    // The key of the first child that applies, absent when none does or it gives nothing usable.
    auto scaled = [&]() -> std::optional<std::string> {
        // The order of the children matters: the first that applies settles the result. If it
        // gives nothing usable, the returns below leave the whole lambda and later children are
        // not tried.
        for (const Xml& node : x.elementsNamed(scaleNode)) {
            double ratio = U::xml_f(node, "screen_ratio", -1);
            // A node without a screen_ratio reads as -1 and applies to every screen. On a 1280 by
            // 720 screen, a ratio of 1.7 is about 0.078 away and passes the default tolerance of
            // 0.1, while 1.33 is about 0.45 away and is skipped. A ratio of exactly 0 never
            // applies.
            bool applies = ratio < 0 || (ratio > 0 && std::fabs(ratio - screenRatio) <= U::xml_f(node, "tolerance", 0.1));
            if (!applies) continue;

            auto child = runtime::make<runtime::XmlAccess>(node);
            const std::string suffix = U::xml_str(node, "suffix");
            const bool smooth = loadSmooth(child, true);
            const double toHeight = _loadHeight(child, -1, "to_height");
            // The picture is measured without the suffix, while the pixels that get scaled come
            // from the source with the suffix. Scale factors and to_height therefore refer to the
            // size of the unsuffixed picture.
            const auto image = scalingImage(U::gfx(src));

            double s;
            // A to_height outranks the scale attributes: 40 over a picture 20 pixels high gives a
            // factor of 2. Without the picture the factor stays -1, the mark for "not given".
            if (toHeight != -1) {
                s = image ? toHeight / image->get_height() : -1;
            } else {
                s = _loadScale(child, -1, "scale");
                if (s == -1) s = _loadScale(child, -1, "value");
            }
            double sx = s, sy = s;
            // Separate factors for the axes are read only when no uniform one was found.
            if (s == -1) {
                sx = _loadScaleX(child, -1);
                sy = _loadScaleY(child, -1);
            }
            // Dividing by a height of 0 gives infinity, which must not reach the size computations
            // and the conversions to int below.
            if (!Num::isFinite(sx) || !Num::isFinite(sy)) return std::nullopt;

            double targetW, targetH;
            // With two positive factors, the node's width and height are the base to be
            // multiplied; if either is absent, both come from the picture. A 100 by 50 picture
            // with factor 2 aims at 200 by 100. Without such factors, the same two attributes are
            // the target size itself.
            if (sx > 0 && sy > 0) {
                double baseW = _loadWidth(child, -1), baseH = _loadHeight(child, -1);
                if (baseW == -1 || baseH == -1) {
                    if (!image) return std::nullopt;
                    baseW = image->get_width();
                    baseH = image->get_height();
                }
                targetW = baseW * sx;
                targetH = baseH * sy;
            } else {
                targetW = _loadWidth(child, -1);
                targetH = _loadHeight(child, -1);
            }
            // Only zero and non-finite sizes are refused here. A -1, meaning the side was not
            // given, passes on to the loader.
            if (!Num::isFinite(targetW) || !Num::isFinite(targetH) || targetW == 0 || targetH == 0)
                return std::nullopt;

            std::optional<std::string> key;
            if (columns > 1 || rows > 1) {
                if (!image) return std::nullopt;
                // A sheet may be declared with only one of the two counts, so the other is raised
                // to 1 to keep the divisions valid. A 64 by 32 sheet of 4 columns and 2 rows at
                // factor 2 has 16 by 16 tiles and asks for 32 by 32 ones.
                const int32_t cols = std::max(columns, 1), rws = std::max(rows, 1);
                key = U::scaleAndStoreTileset(U::gfx(src + suffix), sy, image->get_width() / cols,
                                              image->get_height() / rws, Num::toInt(targetW) / cols,
                                              Num::toInt(targetH) / rws, smooth);
            } else {
                key = U::loadScaledImage(src + suffix, targetW, targetH, smooth);
            }
            // The key is recorded only when a copy was really obtained.
            if (key) addToScaledAssets(*key);
            return key;
        }
        return std::nullopt;
    };
    if (auto key = scaled()) return *key;
    return src.empty() ? "" : U::gfx(src);
}

// Adapts slice lines written for the unscaled picture to the scaled one stored under src. The grid
// is taken by value, so the caller's own copy stays as it was. Each case that cannot be measured
// returns the grid unchanged.
std::optional<std::vector<int32_t>> VorUI::load9SliceSprite_scaleSub(std::optional<std::vector<int32_t>> grid,
                                                                     const Element& data, const std::string& src,
                                                                     const std::string& att) {
    if (!grid || !data) return grid;
    const std::string written = U::xml_str(data->x(), att);
    const std::string unscaledPath = written.empty() ? "" : U::gfx(written);
    // Equal paths mean src is the plain picture, for which the written grid already fits.
    if (src == unscaledPath) return grid;
    auto unscaled = unscaledPath.empty() ? nullptr : platform::assets::Assets::getBitmapData(unscaledPath, false);
    if (!unscaled || unscaled->get_width() <= 0 || unscaled->get_height() <= 0) return grid;
    runtime::Ref<BitmapData> scaled;
    if (VorG::bitmap)
        if (auto graphic = VorG::bitmap->get(src)) scaled = graphic->bitmap;
    // Without a cached graphic under src the picture is compared with itself, both ratios become 1
    // and the grid comes back unchanged.
    if (!scaled) scaled = unscaled;
    const double uw = unscaled->get_width(), uh = unscaled->get_height();
    const double sw = scaled->get_width(), sh = scaled->get_height();
    const double rx = sw / uw, ry = sh / uh;
    if (std::fabs(1 - rx) <= 0.001 && std::fabs(1 - ry) <= 0.001) return grid;
    auto& g = *grid;
    // A short grid is padded with zeros so that the four indexes below exist.
    if (g.size() < 4) g.resize(4, 0);
    g[0] = Num::toInt(g[0] * rx);
    g[1] = Num::toInt(g[1] * ry);
    // For the right and bottom lines, the margin beyond the line is scaled and then taken off the
    // new size, which keeps that margin tied to the far edge. With width 30 scaled to 60 and a
    // line at 20, the margin of 10 becomes 20 and the line lands at 40.
    g[2] = Num::toInt(sw - Num::toInt((uw - g[2]) * rx));
    g[3] = Num::toInt(sh - Num::toInt((uh - g[3]) * ry));
    return grid;
}

// Cuts "x,y,width,height" out of a picture into a new bitmap, leaving the source untouched.
// Anything but four finite numbers, or a picture that cannot be found, gives null.
runtime::Ref<BitmapData> VorUI::_loadBitmapRect(const std::string& src, const std::string& rect) {
    auto parts = runtime::Str::split(rect, ",");
    if (parts.size() != 4) return nullptr;
    int32_t values[4];
    for (std::size_t i = 0; i < 4; ++i) {
        double value = Num::parseFloat(runtime::Str::trim(parts[i]));
        if (!Num::isFinite(value)) return nullptr;
        values[i] = Num::toInt(value);
    }
    auto image = platform::assets::Assets::getBitmapData(U::gfx(src), false);
    if (!image) return nullptr;
    // The new bitmap starts with alpha 0, so any area the copy does not cover stays transparent.
    auto out = runtime::make<BitmapData>(values[2], values[3], true, 0x00FFFFFFu);
    out->copyPixels(*image, platform::geom::Rectangle(values[0], values[1], values[2], values[3]),
                    platform::geom::Point(0, 0));
    return out;
}

}  // namespace voruda::addons::ui
