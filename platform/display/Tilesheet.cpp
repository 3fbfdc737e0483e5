/*
 * Registers tile regions and decodes flat runs of doubles into quads ready to draw. For each call
 * the record length and blend mode are worked out once from the flags; forEachTile then walks the
 * data, resolves each source region and builds its matrix, and decode is the same walk collecting
 * into a vector. The field order is spelled out in both recordLength and forEachTile, so a layout
 * change must be made in both or later records are misread.
 */
#include "platform/display/Tilesheet.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "runtime/ClassInfo.h"

namespace platform::display {

runtime::ClassInfo& Tilesheet::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.display.Tilesheet", &runtime::Object::staticClassInfo());
        const std::pair<const char*, int32_t> constants[] = {
            {"TILE_SCALE", TILE_SCALE},
            {"TILE_ROTATION", TILE_ROTATION},
            {"TILE_RGB", TILE_RGB},
            {"TILE_ALPHA", TILE_ALPHA},
            {"TILE_TRANS_2x2", TILE_TRANS_2x2},
            {"TILE_RECT", TILE_RECT},
            {"TILE_ORIGIN", TILE_ORIGIN},
            {"TILE_BLEND_NORMAL", TILE_BLEND_NORMAL},
            {"TILE_BLEND_ADD", TILE_BLEND_ADD},
            {"TILE_BLEND_MULTIPLY", TILE_BLEND_MULTIPLY},
            {"TILE_BLEND_SCREEN", TILE_BLEND_SCREEN},
            {"TILE_BLEND_SUBTRACT", TILE_BLEND_SUBTRACT},
        };
        for (const auto& [name, value] : constants)
            i.addStatic(name, [value = value] { return runtime::Value(value); });
        return i;
    }();
    return info;
}

namespace {

bool allFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

void Tilesheet::construct(runtime::Ref<BitmapData> bitmap) {
    bitmap_ = std::move(bitmap);
}

int32_t Tilesheet::addTileRect(const geom::Rectangle& rect, std::optional<geom::Point> centre) {
    // Without a centre, a 32 by 16 region gets (16, 8). Tiles are only ever appended, so an index
    // stays valid once returned.
    tiles_.push_back({rect, centre ? *centre : geom::Point(rect.width / 2, rect.height / 2)});
    return static_cast<int32_t>(tiles_.size()) - 1;
}

geom::Rectangle Tilesheet::getTileRect(int32_t index) const {
    if (index < 0 || index >= get_tileCount()) return {};
    return tiles_[static_cast<std::size_t>(index)].rect;
}

geom::Point Tilesheet::getTileCenter(int32_t index) const {
    if (index < 0 || index >= get_tileCount()) return {};
    return tiles_[static_cast<std::size_t>(index)].centre;
}

// With no flags the length is 3: x, y and the index. TILE_RECT, TILE_ORIGIN and TILE_ALPHA
// together give 2 + 4 + 2 + 1 = 9. TILE_ORIGIN counts only alongside TILE_RECT, and a 2x2 matrix
// displaces scale and rotation. The result is at least 3, so the loop in forEachTile always
// advances.
int32_t Tilesheet::recordLength(int32_t flags) {
    int32_t n = 2;
    if (flags & TILE_RECT) {
        n += 4;
        if (flags & TILE_ORIGIN) n += 2;
    } else {
        n += 1;
    }
    if (flags & TILE_TRANS_2x2) {
        n += 4;
    } else {
        if (flags & TILE_SCALE) n += 1;
        if (flags & TILE_ROTATION) n += 1;
    }
    if (flags & TILE_RGB) n += 3;
    if (flags & TILE_ALPHA) n += 1;
    return n;
}

BlendMode Tilesheet::blendOf(int32_t flags) {
    // Should several blend flags be set, the first in this order wins.
    if (flags & TILE_BLEND_ADD) return BlendMode::ADD;
    if (flags & TILE_BLEND_MULTIPLY) return BlendMode::MULTIPLY;
    if (flags & TILE_BLEND_SCREEN) return BlendMode::SCREEN;
    if (flags & TILE_BLEND_SUBTRACT) return BlendMode::SUBTRACT;
    return BlendMode::NORMAL;
}

void Tilesheet::decode(std::span<const double> data, int32_t flags, int32_t count,
                       std::vector<render::TileQuad>& out) const {
    // The visitor is a plain function pointer and cannot capture, so the output vector travels
    // through the context argument.
    forEachTile(
        data, flags, count,
        [](void* list, const render::TileQuad& quad) { static_cast<std::vector<render::TileQuad>*>(list)->push_back(quad); },
        &out);
}

void Tilesheet::forEachTile(std::span<const double> data, int32_t flags, int32_t count, TileVisitor visit,
                            void* context) const {
    std::size_t used = data.size();
    if (count >= 0) used = std::min(used, static_cast<std::size_t>(count));
    const auto stride = static_cast<std::size_t>(recordLength(flags));
    const BlendMode blend = blendOf(flags);
    // Only whole records pass: with stride 3 and 8 values, records start at 0 and 3, and the last
    // two values are left over.
    for (std::size_t at = 0; at + stride <= used; at += stride) {
        const double* f = data.data() + at;
        render::TileQuad quad;
        quad.blend = blend;
        const double x = *f++;
        const double y = *f++;
        geom::Point origin;
        if (flags & TILE_RECT) {
            quad.sourceRect = geom::Rectangle(f[0], f[1], f[2], f[3]);
            f += 4;
            if (flags & TILE_ORIGIN) {
                origin = geom::Point(f[0], f[1]);
                f += 2;
            }
        } else {
            // Fractions are cut off, so 2.7 names tile 2. Skipping a record midway is harmless,
            // since the loop steps by stride and not by how far f has moved.
            const double id = *f++;
            // Also rejects NaN and ids beyond the int range before converting.
            if (!(id >= 0 && id < static_cast<double>(tiles_.size()))) continue;
            const Tile& tile = tiles_[static_cast<std::size_t>(id)];
            quad.sourceRect = tile.rect;
            origin = tile.centre;
        }
        double a = 1, b = 0, c = 0, d = 1;
        if (flags & TILE_TRANS_2x2) {
            a = f[0];
            b = f[1];
            c = f[2];
            d = f[3];
            f += 4;
        } else {
            double scale = 1;
            if (flags & TILE_SCALE) scale = *f++;
            if (flags & TILE_ROTATION) {
                const double r = *f++;
                // A quarter turn gives a = 0, b = 1, c = -1, d = 0, which takes a point on the
                // right to below the origin, as y grows downwards.
                a = std::cos(r);
                b = std::sin(r);
                c = -b;
                d = a;
            }
            a *= scale;
            b *= scale;
            c *= scale;
            d *= scale;
        }
        if (flags & TILE_RGB) {
            quad.red = f[0];
            quad.green = f[1];
            quad.blue = f[2];
            f += 3;
        }
        if (flags & TILE_ALPHA) quad.alpha = *f++;
        // The translation is chosen so that the origin lands exactly on x, y. With scale 2, origin
        // (16, 8) and position (100, 50), it is 100 - 32 = 68 and 50 - 16 = 34.
        quad.matrix = geom::Matrix(a, b, c, d, x - (a * origin.x + c * origin.y),
                                   y - (b * origin.x + d * origin.y));
        // A tile that cannot be placed is not drawn, so no renderer meets a NaN corner.
        const geom::Matrix& m = quad.matrix;
        const geom::Rectangle& r = quad.sourceRect;
        if (!allFinite({m.a, m.b, m.c, m.d, m.tx, m.ty, r.x, r.y, r.width, r.height})) continue;
        visit(context, quad);
    }
}

}  // namespace platform::display
