/*
 * Supplies the default drawing paths that concrete renderers inherit. A command list is walked in
 * order and split by segment kind; tile segments are decoded into quads, and these fall through to
 * one drawBitmap call per tile. The static helpers settle tile colours, blend modes and triangle
 * corners, so that renderers which batch their work can reach the same results.
 */
#include "platform/render/Renderer.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsSegment.h"
#include "platform/display/Tilesheet.h"

namespace platform::render {

geom::ColorTransform Renderer::tileColor(const TileQuad& quad, const geom::ColorTransform& color) {
    geom::ColorTransform ct(quad.red, quad.green, quad.blue, quad.alpha);
    ct.concat(color);
    return ct;
}

display::BlendMode Renderer::tileBlend(const TileQuad& quad, display::BlendMode blend) {
    // NORMAL on a tile means it has no mode of its own and takes the call's.
    return quad.blend != display::BlendMode::NORMAL ? quad.blend : blend;
}

void Renderer::drawTiles(const display::BitmapData& bitmap, std::span<const TileQuad> quads,
                         const geom::Matrix& matrix, const geom::ColorTransform& color,
                         display::BlendMode blend, bool smooth) {
    for (const auto& quad : quads) {
        // The tile's matrix applies first, then the call's, so the copy is what gets concatenated.
        geom::Matrix m = quad.matrix;
        m.concat(matrix);
        drawBitmap(bitmap, quad.sourceRect, m, tileColor(quad, color), tileBlend(quad, blend), smooth);
    }
}

void Renderer::drawTileSegment(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                               const geom::ColorTransform& color, display::BlendMode blend) {
    // Clearing drops the previous segment's quads but keeps the vector's capacity. The sheet and
    // its bitmap are dereferenced unchecked below; drawGraphics tests both before calling.
    tileQuads_.clear();
    segment.sheet->decode(segment.tileData, segment.tileFlags, -1, tileQuads_);
    drawTiles(*segment.sheet->get_bitmap(), tileQuads_, matrix, color, blend, segment.smooth);
}

void Renderer::drawGraphics(const display::Graphics& graphics, const geom::Matrix& matrix,
                            const geom::ColorTransform& color, display::BlendMode blend) {
    const auto& segments = graphics.segments();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        switch (segment.kind) {
            case display::GraphicsSegment::Kind::Vector:
                drawVector(graphics, i, matrix, color, blend);
                break;
            case display::GraphicsSegment::Kind::Tiles:
                if (!segment.sheet || !segment.sheet->get_bitmap()) break;
                drawTileSegment(segment, matrix, color, blend);
                break;
            case display::GraphicsSegment::Kind::Triangles:
                drawTriangles(segment, matrix, color, blend);
                break;
        }
    }
}

bool Renderer::triangleCorners(const display::GraphicsSegment& segment, std::size_t first,
                               std::size_t (&corners)[3]) {
    // Vertices are x, y pairs, so 8 numbers make 4 vertices and the valid indices are 0 to 3. On
    // failure, corners may already be partly written.
    const std::size_t vertexCount = segment.vertices.size() / 2;
    for (int k = 0; k < 3; ++k) {
        int32_t i = segment.indices[first + k];
        if (i < 0 || std::size_t(i) >= vertexCount) return false;
        corners[k] = std::size_t(i);
    }
    return true;
}

geom::ColorTransform Renderer::cornerTint(const display::GraphicsSegment& segment,
                                          const std::size_t (&corners)[3]) {
    double sum[4] = {0, 0, 0, 0};
    for (std::size_t i : corners) {
        uint32_t c = i < segment.colors.size() ? segment.colors[i] : 0xFFFFFFFFu;
        sum[0] += (c >> 24) & 0xFF;
        sum[1] += (c >> 16) & 0xFF;
        sum[2] += (c >> 8) & 0xFF;
        sum[3] += c & 0xFF;
    }
    // 765 is 3 * 255, which averages and scales to 0..1 at once: red values 255, 255 and 0 give
    // 510 / 765, or 2/3. The sums are held in ARGB order, hence alpha last.
    return geom::ColorTransform(sum[1] / 765, sum[2] / 765, sum[3] / 765, sum[0] / 765);
}

}  // namespace platform::render
