#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "voruda/graphics/tile/VorDrawBaseItem.h"
#include "voruda/graphics/tile/VorDrawData.h"

namespace voruda::graphics::tile {

// A batch of textured quads, drawn with one Graphics::drawTiles call over the tile sheet of its
// graphic. Each quad is one record in the platform's layout for the flags
// TILE_RECT | TILE_TRANS_2x2 | TILE_ALPHA (| TILE_RGB when coloured):
//   tx, ty, region x, y, width, height, a, b, c, d, [red, green, blue], alpha
// so a record holds 11 Floats, or 14 in a coloured batch.
class VorDrawTilesItem : public VorDrawBaseItem {
    RUNTIME_CLASS(VorDrawTilesItem)
public:
    static constexpr int32_t ELEMENTS_PER_TILE = 11;
    static constexpr int32_t ELEMENTS_PER_COLORED_TILE = 14;

    void construct();

    // Rewinds `position`; drawData keeps its length, and the next frame's records overwrite it.
    void reset() override;
    void dispose() override;
    // Nothing when the batch is empty; otherwise one drawTiles call with the first `position`
    // Floats, counted in VorTilesheet::_DRAWCALLS. The canvas reads the records where they
    // stand (Graphics::drawTilesInPlace), until it is cleared at the next frame's start.
    void render(platform::display::Graphics& canvas, bool cameraAntialiasing) override;
    // Appends one record. A coloured batch given no transform writes the multipliers 1, 1, 1,
    // so every record keeps the batch's record length. A frame without a region adds nothing.
    void addQuad(const runtime::Ref<frames::VorFrame>& frame, const math::VorMatrix& matrix,
                 const platform::geom::ColorTransform* transform) override;
    // addQuad's record for a frame known to exist, called without the virtual dispatch by the
    // camera's draw stack.
    void appendQuad(const frames::VorFrame& frame, const math::VorMatrix& matrix,
                    const platform::geom::ColorTransform* transform);
    int32_t get_numVertices() const override;
    int32_t get_numTriangles() const override;

    // Writes value at `position`, growing drawData when needed, and advances `position`.
    void setNext(double value);
    // Whole records in use.
    int32_t get_numTiles() const;

    // By name the list reads as an array copy, and an array written installs it (a change).
    std::vector<double> get_drawData() const;
    std::vector<double> set_drawData(const std::vector<double>& values);

    // The records. Read freely; written through addQuad, setNext, set_drawData and dispose here,
    // and by the draw stack's in-place record (record::appendInPlace), all through the list's
    // own writers, which count every change of a value in `drawData.revision()` (a record
    // written over with other values, the list grown, replaced or emptied): a frame whose
    // batches show the same revisions and lengths as the last one drew the same records.
    VorDrawData drawData;
    // The number of Floats of drawData in use.
    int32_t position = 0;
    // Compared by identity when a camera decides whether to reuse the batch; never drawn.
    runtime::Ref<runtime::Object> shader;
};

}  // namespace voruda::graphics::tile
