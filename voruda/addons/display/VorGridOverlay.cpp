/*
 * Builds two-colour grids in a bitmap and either wraps the bitmap in a new sprite or blends it
 * over an existing one. Both routes first turn a side of -1 into the game area's, then test that a
 * cell fits, and only then call createGrid. Unusable sizes therefore give null there, while a
 * direct createGrid call with a cell side below 1 throws. The descriptor at the end offers the
 * same three functions by name.
 */
#include "voruda/addons/display/VorGridOverlay.h"

#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"

namespace voruda::addons::display {

namespace {

// The size asked, or the game area's for -1.
int32_t vorGridOverlaySide(int32_t side, int32_t area) { return side == -1 ? area : side; }

// The area must hold at least one whole cell: 10 x 10 in 10 x 10 passes, 11 x 10 does not. Passing
// also means both area sides are at least 1, so other negative sides than -1 end here.
bool vorGridOverlayFits(int32_t cellW, int32_t cellH, int32_t w, int32_t h) {
    return cellW >= 1 && cellH >= 1 && w >= cellW && h >= cellH;
}

// An argument left off the end reads as null, so the readers below give omitted and null arguments
// the same fallback.
runtime::Value vorGridOverlayArg(const runtime::Values& a, std::size_t i) {
    return i < a.size() ? a[i] : runtime::Value();
}
int32_t vorGridOverlayInt(const runtime::Values& a, std::size_t i, int32_t fallback) {
    auto v = vorGridOverlayArg(a, i);
    return v.isNull() ? fallback : v.asInt();
}
bool vorGridOverlayBool(const runtime::Values& a, std::size_t i, bool fallback) {
    auto v = vorGridOverlayArg(a, i);
    return v.isNull() ? fallback : v.asBool();
}
uint32_t vorGridOverlayColor(const runtime::Values& a, std::size_t i, uint32_t fallback) {
    auto v = vorGridOverlayArg(a, i);
    // Colours arrive as signed 32-bit integers, and the cast keeps their bits: -1 becomes
    // 0xffffffff.
    return v.isNull() ? fallback : static_cast<uint32_t>(v.asInt());
}

}  // namespace

runtime::Ref<platform::display::BitmapData> VorGridOverlay::createGrid(int32_t cellW, int32_t cellH, int32_t w,
                                                                       int32_t h, bool alternate, uint32_t c1,
                                                                       uint32_t c2) {
    // A step of 0 would never advance the loops below.
    if (cellW < 1 || cellH < 1)
        throw runtime::Error("VorGridOverlay.createGrid: cell size " + std::to_string(cellW) + " x " +
                             std::to_string(cellH) + " is below 1");
    auto grid = runtime::make<platform::display::BitmapData>(w, h, true, 0x00000000);
    uint32_t color = c1;
    uint32_t rowStart = c1;
    bool firstRow = true;
    // The 64-bit counters keep the last step from overflowing when a side is near the int32_t
    // maximum. The bound is inclusive, so a side that divides evenly gets one more cell starting
    // just outside the bitmap; it shows nothing but still flips the colour.
    for (int64_t y = 0; y <= h; y += cellH) {
        if (!firstRow) {
            // Here color is what would follow the last cell of the previous row. With w 20 and
            // cellW 10 a row has three cells, at 0, 10 and 20, so after starting on c1 it stands
            // at c2: alternate keeps it, stripes flip it back to c1. With w 30 there are four
            // cells and it is c1 again, so alternate flips it and stripes keep it.
            if (alternate ? color == rowStart : color != rowStart) color = color == c1 ? c2 : c1;
        }
        firstRow = false;
        rowStart = color;
        for (int64_t x = 0; x <= w; x += cellW) {
            grid->fillRect(platform::geom::Rectangle(double(x), double(y), cellW, cellH), color);
            color = color == c1 ? c2 : c1;
        }
    }
    return grid;
}

runtime::Ref<VorSprite> VorGridOverlay::create(int32_t cellW, int32_t cellH, int32_t w, int32_t h, bool alternate,
                                               uint32_t c1, uint32_t c2) {
    w = vorGridOverlaySide(w, VorG::width);
    h = vorGridOverlaySide(h, VorG::height);
    if (!vorGridOverlayFits(cellW, cellH, w, h)) return nullptr;
    auto grid = createGrid(cellW, cellH, w, h, alternate, c1, c2);
    auto sprite = runtime::make<VorSprite>(0, 0);
    sprite->set_pixels(grid);
    sprite->dirty = true;
    return sprite;
}

runtime::Ref<VorSprite> VorGridOverlay::overlay(const runtime::Ref<VorSprite>& sprite, int32_t cellW, int32_t cellH,
                                                int32_t w, int32_t h, bool alternate, uint32_t c1, uint32_t c2) {
    w = vorGridOverlaySide(w, VorG::width);
    h = vorGridOverlaySide(h, VorG::height);
    if (!sprite || !vorGridOverlayFits(cellW, cellH, w, h)) return nullptr;
    auto pixels = sprite->get_pixels();
    if (!pixels) return nullptr;
    auto grid = createGrid(cellW, cellH, w, h, alternate, c1, c2);
    platform::geom::Point origin(0, 0);
    // The closing true merges by alpha, so translucent cells tint the sprite's pixels instead of
    // replacing them.
    pixels->copyPixels(*grid, platform::geom::Rectangle(0, 0, w, h), origin, nullptr, nullptr, true);
    return sprite;
}

runtime::ClassInfo& VorGridOverlay::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.display.VorGridOverlay", &runtime::Object::staticClassInfo());
        using V = runtime::Values;
        // The fallbacks repeat the C++ defaults. Cell sides fall back to 0, so a call without them
        // returns null.
        i.addStaticMethod("create", [](const V& a) {
            return runtime::Value(create(vorGridOverlayInt(a, 0, 0), vorGridOverlayInt(a, 1, 0),
                                         vorGridOverlayInt(a, 2, -1), vorGridOverlayInt(a, 3, -1),
                                         vorGridOverlayBool(a, 4, true), vorGridOverlayColor(a, 5, 0xffe7e6e6),
                                         vorGridOverlayColor(a, 6, 0xffd9d5d5)));
        });
        i.addStaticMethod("overlay", [](const V& a) {
            return runtime::Value(overlay(vorGridOverlayArg(a, 0).as<VorSprite>(), vorGridOverlayInt(a, 1, 0),
                                          vorGridOverlayInt(a, 2, 0), vorGridOverlayInt(a, 3, -1),
                                          vorGridOverlayInt(a, 4, -1), vorGridOverlayBool(a, 5, true),
                                          vorGridOverlayColor(a, 6, 0x88e7e6e6), vorGridOverlayColor(a, 7, 0x88d9d5d5)));
        });
        // Omitted colours are 0, fully transparent, and omitted cell sides are 0, which createGrid
        // refuses by throwing.
        i.addStaticMethod("createGrid", [](const V& a) {
            return runtime::Value(createGrid(vorGridOverlayInt(a, 0, 0), vorGridOverlayInt(a, 1, 0),
                                             vorGridOverlayInt(a, 2, 0), vorGridOverlayInt(a, 3, 0),
                                             vorGridOverlayBool(a, 4, true), vorGridOverlayColor(a, 5, 0),
                                             vorGridOverlayColor(a, 6, 0)));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::display
