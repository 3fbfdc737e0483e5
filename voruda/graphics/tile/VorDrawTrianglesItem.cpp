/*
 * Gathers quads and meshes as flat vertex, texture, index and colour lists and draws them with one
 * bitmap-filled triangle call. Both append methods note the vertex count first and add it to their
 * indices, so that separate shapes can share one vertex list. addTriangles writes its vertices
 * before it knows whether the mesh will be kept, and cuts them off again if not. render goes by
 * the list sizes; the position counters are kept in step with the lists but not consulted here.
 * `colored` must be settled before the first append, or the colours would no longer match the
 * vertices.
 */
#include "voruda/graphics/tile/VorDrawTrianglesItem.h"

#include <cmath>
#include <string>

#include "platform/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/tile/VorTilesheet.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::graphics::tile {

using math::VorPoint;
using math::VorRect;
using runtime::Ref;

Ref<VorPoint> VorDrawTrianglesItem::point;
Ref<VorRect> VorDrawTrianglesItem::rect;

namespace {

template <class T>
T at(std::span<const T> list, std::size_t i) {
    return i < list.size() ? list[i] : T{};
}

// floor(value × 255 + 0.5) limited to a byte; NaN gives 0.
uint32_t channel(double value) {
    // Rounds to nearest: 0.5 gives floor(128.0) = 128, and 1.0 gives floor(255.5) = 255.
    double c = std::floor(value * 255 + 0.5);
    // Negated so that NaN, for which every comparison is false, also leaves here; both limits come
    // before the cast, which is undefined for a double outside the integer's range.
    if (!(c > 0)) return 0;
    return c > 255 ? 255u : static_cast<uint32_t>(c);
}

// The caller passes its own line, since `__LINE__` in here would name this helper instead.
void warn(const std::string& text, int line) {
    runtime::Trace::trace(runtime::Value("Warning: " + text),
                          {"voruda/graphics/tile/VorDrawTrianglesItem.cpp", line, "VorDrawTrianglesItem",
                           "addTriangles", {}});
}

}  // namespace

void VorDrawTrianglesItem::construct() {
    VorDrawBaseItem::construct();
    bounds = VorRect::get(0, 0, 0, 0);
    type = VorDrawItemType::TRIANGLES;
}

void VorDrawTrianglesItem::emptyLists() {
    // Clearing a vector keeps its capacity, so refilling it to the same size needs no allocation.
    vertices.clear();
    indices.clear();
    uvtData.clear();
    colors.clear();
    verticesPosition = 0;
    indicesPosition = 0;
    colorsPosition = 0;
}

void VorDrawTrianglesItem::reset() {
    VorDrawBaseItem::reset();
    emptyLists();
}

void VorDrawTrianglesItem::dispose() {
    VorDrawBaseItem::dispose();
    emptyLists();
    // addTriangles takes another rectangle when it finds none, so the batch can still be filled
    // after this.
    bounds = nullptr;
}

void VorDrawTrianglesItem::render(platform::display::Graphics& canvas, bool cameraAntialiasing) {
    if (!VorG::renderTile || get_numTriangles() < 1 || !graphics) return;
    // The fill has to be open before the triangles are drawn and closed after them; an uncoloured
    // batch passes an empty colour span.
    canvas.beginBitmapFill(graphics->bitmap, nullptr, true, cameraAntialiasing || antialiasing);
    canvas.drawTriangles(vertices, indices, uvtData, platform::display::TriangleCulling::NONE,
                         colored ? std::span<const int32_t>(colors) : std::span<const int32_t>(), blending);
    canvas.endFill();
    ++VorTilesheet::_DRAWCALLS;
}

void VorDrawTrianglesItem::addQuad(const Ref<frames::VorFrame>& frame, const math::VorMatrix& matrix,
                                   const platform::geom::ColorTransform* transform) {
    if (!frame || !frame->frame || !frame->uv) return;
    // Taken before the corners are added, so it is the index of the first of them.
    const int32_t n = get_numVertices();
    const double w = frame->frame->width;
    const double h = frame->frame->height;
    const VorRect& uv = *frame->uv;
    // The texture rectangle's width and height serve as its right and bottom edges, not as sizes,
    // so they are used without adding x or y.
    const double corners[4][4] = {
        {0, 0, uv.x, uv.y}, {w, 0, uv.width, uv.y}, {w, h, uv.width, uv.height}, {0, h, uv.x, uv.height}};
    for (const auto& c : corners) {
        // With a = d = 2, b = c = 0, tx = 10 and ty = 5, the corner (16, 0) lands on (42, 5).
        vertices.push_back(c[0] * matrix.a + c[1] * matrix.c + matrix.tx);
        vertices.push_back(c[0] * matrix.b + c[1] * matrix.d + matrix.ty);
        uvtData.push_back(c[2]);
        uvtData.push_back(c[3]);
    }
    // A second quad starts at n = 4 and adds 4, 5, 6, 6, 7, 4.
    for (int32_t k : {0, 1, 2, 2, 3, 0}) indices.push_back(n + k);
    if (colored) {
        uint32_t r = channel(transform ? transform->redMultiplier : 1.0);
        uint32_t g = channel(transform ? transform->greenMultiplier : 1.0);
        uint32_t b = channel(transform ? transform->blueMultiplier : 1.0);
        uint32_t a = channel(transform ? transform->alphaMultiplier : 1.0);
        // Alpha is the top byte: multipliers of red 1, green 0.5, blue 0 and alpha 1 pack to
        // 0xFFFF8000. The shifts are done unsigned, and all four corners get the same value.
        auto argb = static_cast<int32_t>(a << 24 | r << 16 | g << 8 | b);
        colors.insert(colors.end(), 4, argb);
        colorsPosition += 4;
    }
    // Counts numbers rather than vertices: four x, y pairs are 8, while the colour counter goes up
    // by one per vertex.
    verticesPosition += 8;
    indicesPosition += 6;
}

int32_t VorDrawTrianglesItem::get_numVertices() const { return static_cast<int32_t>(vertices.size() / 2); }

int32_t VorDrawTrianglesItem::get_numTriangles() const { return static_cast<int32_t>(indices.size() / 3); }

void VorDrawTrianglesItem::addTriangles(std::span<const double> newVertices, std::span<const int32_t> newIndices,
                                        std::span<const double> newUvtData, std::span<const int32_t> newColors,
                                        Ref<VorPoint> position, Ref<VorRect> view) {
    if (!position) {
        if (!point) point = VorPoint::get();
        // Set again on each use, because the point is shared and may have been changed since the
        // last call.
        point->set(0, 0);
        position = point;
    }
    if (!view) {
        if (!rect) rect = VorRect::get();
        rect->set(0, 0, VorG::width, VorG::height);
        view = rect;
    }
    if (!bounds) bounds = VorRect::get();
    // Has to run on every way out, and only after the last read of position and view, since a weak
    // object may be reused once it is back in its pool.
    auto release = [&] {
        position->putWeak();
        view->putWeak();
    };

    // Rounds up: five values make three vertices, the last with a y of 0 before the move.
    const std::size_t meshVertices = (newVertices.size() + 1) / 2;
    // v0 counts doubles, for cutting the list back; k counts vertices, for shifting the indices.
    // Both must be read before the loop adds to the list.
    const std::size_t v0 = vertices.size();
    const int32_t k = get_numVertices();
    for (std::size_t i = 0; i < meshVertices; ++i) {
        double x = position->x + at(newVertices, 2 * i);
        double y = position->y + at(newVertices, 2 * i + 1);
        vertices.push_back(x);
        vertices.push_back(y);
        // The first vertex restarts the box, so it covers this mesh alone and not the earlier ones
        // in the batch.
        if (i == 0)
            bounds->set(x, y, 0, 0);
        else
            inflateBounds(bounds, x, y);
    }

    const VorRect& b = *bounds;
    const VorRect& v = *view;
    // The comparisons are strict: in a view from 0 to 640, a box starting at x = 640 is out. A box
    // without width, such as a vertical line, still passes when it lies inside.
    bool visible = meshVertices > 0 && b.x + b.width > v.x && v.x + v.width > b.x && b.y + b.height > v.y &&
                   v.y + v.height > b.y;
    // Checked for a mesh out of view as well, so a malformed one is reported wherever it is. No
    // indices at all counts as valid.
    bool valid = newIndices.size() % 3 == 0;
    if (!valid) {
        warn("a triangle mesh with " + std::to_string(newIndices.size()) +
                 " indices, not whole triangles, is not drawn",
             __LINE__);
    } else {
        for (int32_t index : newIndices) {
            if (index < 0 || static_cast<std::size_t>(index) >= meshVertices) {
                warn("a triangle mesh whose index " + std::to_string(index) + " is outside its " +
                         std::to_string(meshVertices) + " vertices is not drawn",
                     __LINE__);
                valid = false;
                // One bad index condemns the whole mesh, so only the first is reported.
                break;
            }
        }
    }
    if (!visible || !valid) {
        // The vertices are all that has been added to the lists so far, so cutting them back
        // restores the batch; `bounds` keeps the dropped mesh's box.
        vertices.resize(v0);
        release();
        return;
    }

    // Runs by vertex count, not by the input's length, so surplus values are ignored and the pairs
    // stay aligned with the vertices.
    for (std::size_t j = 0; j < 2 * meshVertices; ++j) uvtData.push_back(at(newUvtData, j));
    // With k = 4, the mesh's indices 0, 1, 2 become 4, 5, 6.
    for (int32_t index : newIndices) indices.push_back(index + k);
    if (colored) {
        for (std::size_t j = 0; j < meshVertices; ++j) colors.push_back(at(newColors, j));
        colorsPosition += static_cast<int32_t>(meshVertices);
    }
    verticesPosition += static_cast<int32_t>(2 * meshVertices);
    indicesPosition += static_cast<int32_t>(newIndices.size());
    release();
}

Ref<VorRect> VorDrawTrianglesItem::inflateBounds(const Ref<VorRect>& bounds, double x, double y) {
    if (!bounds) return bounds;
    // Moving the left or top edge widens the box by the same distance, which leaves the opposite
    // edge in place. From (5, 5, 0, 0), the point (8, 2) gives (5, 2, 3, 3).
    if (x < bounds->x) {
        bounds->width += bounds->x - x;
        bounds->x = x;
    }
    if (y < bounds->y) {
        bounds->height += bounds->y - y;
        bounds->y = y;
    }
    // Tested after the edges above have moved, so it measures from the new origin.
    if (x > bounds->x + bounds->width) bounds->width = x - bounds->x;
    if (y > bounds->y + bounds->height) bounds->height = y - bounds->y;
    return bounds;
}

runtime::ClassInfo& VorDrawTrianglesItem::staticClassInfo() {
    // Built once, on the first call. The lists are registered as plain fields, so replacing one by
    // name does not update its counter.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.tile.VorDrawTrianglesItem", &VorDrawBaseItem::staticClassInfo());
        runtime::ClassBuilder<VorDrawTrianglesItem>(i)
            .field("vertices", &VorDrawTrianglesItem::vertices)
            .field("indices", &VorDrawTrianglesItem::indices)
            .field("uvtData", &VorDrawTrianglesItem::uvtData)
            .field("colors", &VorDrawTrianglesItem::colors)
            .field("verticesPosition", &VorDrawTrianglesItem::verticesPosition)
            .field("indicesPosition", &VorDrawTrianglesItem::indicesPosition)
            .field("colorsPosition", &VorDrawTrianglesItem::colorsPosition)
            .field("bounds", &VorDrawTrianglesItem::bounds)
            .staticField("point", &VorDrawTrianglesItem::point)
            .staticField("rect", &VorDrawTrianglesItem::rect)
            .staticMethod("inflateBounds", &VorDrawTrianglesItem::inflateBounds)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::tile
