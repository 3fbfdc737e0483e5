#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "voruda/graphics/tile/VorDrawBaseItem.h"

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::graphics::tile {

// A batch of indexed, textured triangles, drawn with one bitmap-filled Graphics::drawTriangles
// call. Invariants kept by every append: `uvtData` holds one u, v pair per vertex, `colors`
// (in a coloured batch) one ARGB value per vertex, `indices` whole triangles, and every index
// names a vertex of the batch.
class VorDrawTrianglesItem : public VorDrawBaseItem {
    RUNTIME_CLASS(VorDrawTrianglesItem)
public:
    void construct();

    // Empties the lists, so each frame starts from nothing.
    void reset() override;
    void dispose() override;
    // Nothing below one whole triangle; otherwise beginBitmapFill (repeating), drawTriangles
    // without culling, endFill, counted in VorTilesheet::_DRAWCALLS.
    void render(platform::display::Graphics& canvas, bool cameraAntialiasing) override;
    // The frame's region as the triangles (0, 1, 2) and (2, 3, 0) of its corners, with no
    // view test. A frame without a region or texture rectangle adds nothing.
    void addQuad(const runtime::Ref<frames::VorFrame>& frame, const math::VorMatrix& matrix,
                 const platform::geom::ColorTransform* transform) override;
    int32_t get_numVertices() const override;
    int32_t get_numTriangles() const override;

    // Appends one mesh moved by position (none: the origin), unless its box lies wholly outside
    // view (none: the game area); touching the view's edge counts as outside. Vertex pairs,
    // u, v pairs and colours past the end of a short list read 0; the mesh has one vertex per
    // started x, y pair. The mesh's indices count from its own first vertex. A mesh with an
    // index outside its vertices, or with an index count that is not a multiple of three, is
    // dropped with a warning. Weak position and view go back to their pools.
    void addTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                      std::span<const double> uvtData, std::span<const int32_t> colors = {},
                      runtime::Ref<math::VorPoint> position = nullptr,
                      runtime::Ref<math::VorRect> view = nullptr);

    // Grows bounds to contain (x, y); returns it.
    static runtime::Ref<math::VorRect> inflateBounds(const runtime::Ref<math::VorRect>& bounds, double x,
                                                     double y);

    // x, y pairs in canvas coordinates.
    std::vector<double> vertices;
    std::vector<int32_t> indices;
    // u, v fractions of the bitmap's size.
    std::vector<double> uvtData;
    std::vector<int32_t> colors;
    int32_t verticesPosition = 0;
    int32_t indicesPosition = 0;
    int32_t colorsPosition = 0;
    // The box of the last mesh handed to addTriangles.
    runtime::Ref<math::VorRect> bounds;

    // The defaults of addTriangles, shared by all triangle batches; valid during one call.
    static runtime::Ref<math::VorPoint> point;
    static runtime::Ref<math::VorRect> rect;

private:
    void emptyLists();
};

}  // namespace voruda::graphics::tile
