/*
 * Paints a two-colour checkerboard at one pixel per tile and lets the sprite's scale enlarge it to
 * the tile size. construct stores the tile settings and passes them to makeTiles, which asks
 * constrain for the square size, repaints the image and then sets scale and hitbox. resize runs
 * the same build from the stored fields, so a field changed from outside shows only after the next
 * rebuild. The class table at the end offers the same operations by name.
 */
#include "voruda/addons/ui/VorUITileTest.h"

#include <algorithm>
#include <string>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Value;

void VorUITileTest::construct(double x_, double y_, int32_t tileWidth_, int32_t tileHeight_, int32_t tilesWide,
                              int32_t tilesTall, util::VorColor color1, util::VorColor color2, bool floorToEven_) {
    _tilesWide = 2;
    _tilesTall = 2;
    floorToEven = false;
    baseTileSize = -1;
    VorUISprite::construct(x_, y_);
    tileWidth = tileWidth_;
    _tilesWide = tilesWide;
    tileHeight = tileHeight_;
    _tilesTall = tilesTall;
    _color1 = color1;
    _color2 = color2;
    // Must be set before makeTiles runs: constrain reads floorToEven and the tile counts from the
    // fields, not from arguments.
    floorToEven = floorToEven_;
    makeTiles(tileWidth_, tileHeight_, tilesWide, tilesTall, color1, color2);
}

runtime::Ref<math::VorPoint> VorUITileTest::constrain(double w, double h) const {
    // A count of 0 has no tiles to share the size among.
    int32_t size = std::min(_tilesWide != 0 ? Num::toInt(w / _tilesWide) : 0,
                            _tilesTall != 0 ? Num::toInt(h / _tilesTall) : 0);
    // With 2 by 2 tiles, 50 by 70 gives min(25, 35) = 25; floorToEven makes that 24, and a
    // baseTileSize of 16 then brings it to 16. A size below baseTileSize ends as 0.
    if (floorToEven && Num::mod(size, 2) == 1) size -= 1;
    if (baseTileSize > 0) size = Num::div(size, baseTileSize) * baseTileSize;
    return runtime::make<math::VorPoint>(size, size);
}

void VorUITileTest::makeTiles(int32_t tileWidth_, int32_t tileHeight_, int32_t tilesWide, int32_t tilesTall,
                              std::optional<util::VorColor> color1, std::optional<util::VorColor> color2) {
    const util::VorColor c1 = color1.value_or(util::VorColor(DEFAULT_COLOR_1));
    const util::VorColor c2 = color2.value_or(util::VorColor(DEFAULT_COLOR_2));
    // The total is built from the field counts because constrain divides by those same fields, so
    // they cancel out: 3 by 3 tiles of 16 by 20 give 48 by 60, and then min(16, 20) = 16.
    const auto tile = constrain(Num::mul(_tilesWide, tileWidth_), Num::mul(_tilesTall, tileHeight_));
    const int32_t size = Num::toInt(tile->x);
    // Unique, under a key of its own: the pixels painted below belong to this sprite alone, and
    // no plain graphic of this size and colour is ever this one.
    makeGraphic(tilesWide, tilesTall, c1, true,
                "tiles:" + std::to_string(tilesWide) + "x" + std::to_string(tilesTall) + ":" + std::to_string(c1.value));
    auto bitmap = get_pixels();
    // Without pixels the painting is skipped, but the scale and hitbox below are still set.
    if (bitmap) {
        const uint32_t second = static_cast<uint32_t>(c2.value);
        // makeGraphic has already filled the image with the first colour, so only the even cells
        // need painting: on a 3 by 2 board those are (0,0), (2,0) and (1,1).
        for (int32_t col = 0; col < tilesWide; ++col)
            for (int32_t row = 0; row < tilesTall; ++row)
                if ((col + row) % 2 == 0) bitmap->setPixel(col, row, second);
        set_pixels(bitmap);
    }
    if (scale) scale->set(size, size);
    // Comes after the scale, because the hitbox has to match the enlarged tiles and not the
    // one-pixel-per-tile image.
    updateHitbox();
}

void VorUITileTest::resize(double, double) {
    makeTiles(tileWidth, tileHeight, _tilesWide, _tilesTall, _color1, _color2);
}

runtime::ClassInfo& VorUITileTest::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUITileTest", &VorUISprite::staticClassInfo());
        runtime::ClassBuilder<VorUITileTest>(i)
            .property("widthInTiles", &VorUITileTest::get_widthInTiles)
            .property("heightInTiles", &VorUITileTest::get_heightInTiles)
            .field("tileWidth", &VorUITileTest::tileWidth)
            .field("tileHeight", &VorUITileTest::tileHeight)
            .field("_tilesWide", &VorUITileTest::_tilesWide)
            .field("_tilesTall", &VorUITileTest::_tilesTall)
            .field("floorToEven", &VorUITileTest::floorToEven)
            .field("baseTileSize", &VorUITileTest::baseTileSize)
            .method("get_widthInTiles", &VorUITileTest::get_widthInTiles)
            .method("get_heightInTiles", &VorUITileTest::get_heightInTiles)
            .method("constrain", &VorUITileTest::constrain)
            .method("resize", &VorUITileTest::resize);
        // Colours travel as whole numbers; an absent one takes its default.
        auto colour = [](const runtime::Values& a, std::size_t k) -> std::optional<util::VorColor> {
            // An argument left out reads as null here, and makeTiles or the factory then puts in
            // the default colour.
            const Value v = runtime::detail::argAt(a, k);
            if (v.isNull()) return std::nullopt;
            return util::VorColor(v.asInt());
        };
        // The colours are exposed through accessors that carry the integer value; writing one does
        // not repaint the tiles.
        i.addField(
            "_color1", [](runtime::Object& o) { return Value(static_cast<VorUITileTest&>(o)._color1.value); },
            [](runtime::Object& o, const Value& v) { static_cast<VorUITileTest&>(o)._color1 = util::VorColor(v.asInt()); });
        i.addField(
            "_color2", [](runtime::Object& o) { return Value(static_cast<VorUITileTest&>(o)._color2.value); },
            [](runtime::Object& o, const Value& v) { static_cast<VorUITileTest&>(o)._color2 = util::VorColor(v.asInt()); });
        i.addMethod("makeTiles", [colour](runtime::Object& o, const runtime::Values& a) {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(a, k).asInt(); };
            static_cast<VorUITileTest&>(o).makeTiles(arg(0), arg(1), arg(2), arg(3), colour(a, 4), colour(a, 5));
            return Value();
        });
        // Arguments come in construct's order: position, tile size, tile counts, the two colours
        // at 6 and 7, and floorToEven last at 8.
        i.setFactory([colour](const runtime::Values& a) -> runtime::Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(a, k); };
            return runtime::make<VorUITileTest>(
                arg(0).asFloat(), arg(1).asFloat(), arg(2).asInt(), arg(3).asInt(), arg(4).asInt(), arg(5).asInt(),
                colour(a, 6).value_or(util::VorColor(DEFAULT_COLOR_1)),
                colour(a, 7).value_or(util::VorColor(DEFAULT_COLOR_2)), arg(8).asBool());
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
