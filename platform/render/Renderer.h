#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/TileQuad.h"

namespace platform::display {
class BitmapData;
class Graphics;
struct GraphicsSegment;
}  // namespace platform::display

namespace platform::render {

// What the display list's render walk drives. Every matrix maps the drawn thing's own
// coordinates to stage coordinates (target pixels of the frame); colour transforms are the
// concatenated ones and blend modes the effective ones. The CPU renderer (into a BitmapData)
// and the window's OpenGL renderer implement it and must agree.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame: background is the ARGB colour the target is cleared to (none: draw over
    // what is there); clip, in target pixels, limits everything that follows.
    virtual void begin(std::optional<uint32_t> background, const geom::Rectangle* clip) = 0;
    virtual void end() = 0;

    // Until the matching popClip, only the part inside rect (mapped by matrix) is drawn. The
    // matrix may rotate or skew; such a clip is drawn through an offscreen layer.
    virtual void pushClip(const geom::Rectangle& rect, const geom::Matrix& matrix) = 0;
    virtual void popClip() = 0;

    // sourceRect of bitmap; matrix maps sourceRect-local coordinates (0..width, 0..height).
    virtual void drawBitmap(const display::BitmapData& bitmap, const geom::Rectangle& sourceRect,
                            const geom::Matrix& matrix, const geom::ColorTransform& color,
                            display::BlendMode blend, bool smooth) = 0;
    // Decoded tiles of one drawTiles call (matrix maps the Graphics' coordinates). By default
    // one drawBitmap per tile; a renderer may batch them.
    virtual void drawTiles(const display::BitmapData& bitmap, std::span<const TileQuad> quads,
                           const geom::Matrix& matrix, const geom::ColorTransform& color,
                           display::BlendMode blend, bool smooth);
    // One drawTiles segment of a Graphics (its sheet has a bitmap). By default the records are
    // decoded into a kept list and drawn through drawTiles; a renderer may take each tile as it
    // is decoded instead.
    virtual void drawTileSegment(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                                 const geom::ColorTransform& color, display::BlendMode blend);
    // One drawTriangles segment of a Graphics (matrix maps the Graphics' coordinates).
    virtual void drawTriangles(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                               const geom::ColorTransform& color, display::BlendMode blend) = 0;
    // One vector segment of a Graphics (matrix maps the Graphics' coordinates).
    virtual void drawVector(const display::Graphics& graphics, std::size_t segmentIndex,
                            const geom::Matrix& matrix, const geom::ColorTransform& color,
                            display::BlendMode blend) = 0;

    // Replays a whole command list, segment by segment, through the calls above.
    virtual void drawGraphics(const display::Graphics& graphics, const geom::Matrix& matrix,
                              const geom::ColorTransform& color, display::BlendMode blend);

    // Whether the renderer draws with OpenGL, so that a view's own GL code can run in its frame.
    virtual bool drawsWithGl() const { return false; }
    // Runs GL code of someone else at this place in the frame (a renderer without GL runs nothing).
    virtual void runForeign(const std::function<void()>& code) { (void)code; }

    // The colour and blend mode of one tile under the call's colour transform and blend mode.
    static geom::ColorTransform tileColor(const TileQuad& quad, const geom::ColorTransform& color);
    static display::BlendMode tileBlend(const TileQuad& quad, display::BlendMode blend);

    // The corners of triangle `first / 3` of a drawTriangles segment; false (and nothing drawn)
    // when an index lies outside the segment's vertices.
    static bool triangleCorners(const display::GraphicsSegment& segment, std::size_t first,
                                std::size_t (&corners)[3]);
    // A segment with per-vertex colours tints each whole triangle by the mean of its corners'
    // colours (a corner without a colour counts as opaque white).
    static geom::ColorTransform cornerTint(const display::GraphicsSegment& segment,
                                           const std::size_t (&corners)[3]);

private:
    std::vector<TileQuad> tileQuads_;  // kept between drawTiles segments, so frames reuse it
};

}  // namespace platform::render
