#pragma once

#include <optional>
#include <vector>

#include "platform/render/CpuRasteriser.h"
#include "platform/render/Renderer.h"
#include "platform/render/SolidRectangles.h"
#include "runtime/Ref.h"

namespace platform::render {

// The renderer that draws into a BitmapData with the CpuRasteriser (and the VectorRasteriser
// for vector segments). An axis-aligned clip (quarter turns included) becomes the
// rasteriser's clip rectangle; any other clip renders its subtree into an offscreen layer at
// the target's resolution, which popClip draws back as a transformed quad.
class CpuRenderer : public Renderer {
public:
    // The target must outlive the renderer.
    explicit CpuRenderer(display::BitmapData& target);

    void begin(std::optional<uint32_t> background, const geom::Rectangle* clip) override;
    void end() override;
    void pushClip(const geom::Rectangle& rect, const geom::Matrix& matrix) override;
    void popClip() override;
    void drawBitmap(const display::BitmapData& bitmap, const geom::Rectangle& sourceRect,
                    const geom::Matrix& matrix, const geom::ColorTransform& color,
                    display::BlendMode blend, bool smooth) override;
    void drawTriangles(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                       const geom::ColorTransform& color, display::BlendMode blend) override;
    void drawVector(const display::Graphics& graphics, std::size_t segmentIndex,
                    const geom::Matrix& matrix, const geom::ColorTransform& color,
                    display::BlendMode blend) override;

    // The largest side of an offscreen layer, in pixels.
    static constexpr int32_t kMaxLayerSide = 4096;

private:
    struct Level {
        display::BitmapData* surface = nullptr;
        runtime::Ref<display::BitmapData> layer;  // owned when this level is a layer
        geom::Matrix toSurface;                   // stage coordinates to surface pixels
        geom::Matrix back;                        // layer pixels to the surface below
        geom::Rectangle clip;                     // surface pixels
        bool isLayer = false;
    };

    const Level& top() const { return levels_.back(); }
    RasterState stateFor(const geom::ColorTransform& color, display::BlendMode blend,
                         bool smooth) const;
    geom::Matrix toSurface(const geom::Matrix& m) const;

    display::BitmapData& target_;
    std::vector<Level> levels_;
    // Kept between draws so a frame allocates nothing for them.
    std::vector<RasterVertex> vertices_;
    std::vector<SolidRectangles::Rect> rects_;
};

}  // namespace platform::render
