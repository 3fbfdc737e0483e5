#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/display/CapsStyle.h"
#include "platform/display/GradientType.h"
#include "platform/display/GraphicsSegment.h"
#include "platform/display/InterpolationMethod.h"
#include "platform/display/JointStyle.h"
#include "platform/display/LineScaleMode.h"
#include "platform/display/SpreadMethod.h"
#include "platform/display/TriangleCulling.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/VectorCache.h"
#include "runtime/Object.h"

namespace platform::display {

class BitmapData;
class Tilesheet;

// The drawing surface of a Sprite or Shape: a retained list of drawing calls that the
// renderers replay every frame. Fills close their open paths and paint with the even-odd rule
// when they end (endFill, the next begin*Fill, a segment change, or the end of the list); the
// lines drawn while a fill is open go on top of it. Calls with a coordinate that is not a
// finite number are ignored.
class Graphics : public runtime::Object {
    RUNTIME_CLASS(Graphics)
public:
    void construct() {}

    // Removes every drawing and resets the fill and line style.
    void clear();

    void beginFill(uint32_t color = 0, double alpha = 1);
    // `matrix` maps bitmap pixels to this Graphics' coordinates (none: identity). Outside the
    // bitmap a repeating fill tiles it and another one stretches its edge pixels.
    void beginBitmapFill(runtime::Ref<BitmapData> bitmap, const geom::Matrix* matrix = nullptr,
                         bool repeat = true, bool smooth = false);
    // colors are 0xRRGGBB, alphas 0..1, ratios 0..255 (the three lists are cut to the shortest;
    // a ratio below its predecessor is raised to it). `matrix` maps gradient space
    // (Matrix::createGradientBox) to this Graphics' coordinates.
    void beginGradientFill(GradientType type, const std::vector<uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const geom::Matrix* matrix = nullptr,
                           SpreadMethod spread = SpreadMethod::PAD,
                           InterpolationMethod interpolation = InterpolationMethod::RGB,
                           double focalPointRatio = 0);
    template <class Colors, class Alphas, class Ratios>
    void beginGradientFill(GradientType type, const Colors& colors, const Alphas& alphas,
                           const Ratios& ratios, const geom::Matrix* matrix = nullptr,
                           SpreadMethod spread = SpreadMethod::PAD,
                           InterpolationMethod interpolation = InterpolationMethod::RGB,
                           double focalPointRatio = 0) {
        beginGradientFill(type, std::vector<uint32_t>(std::begin(colors), std::end(colors)),
                          std::vector<double>(std::begin(alphas), std::end(alphas)),
                          std::vector<double>(std::begin(ratios), std::end(ratios)), matrix, spread,
                          interpolation, focalPointRatio);
    }
    void endFill();

    // A thickness that is not a number ends the line style (no lines). Absent modes and styles
    // take their defaults: NORMAL, ROUND, ROUND.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), uint32_t color = 0,
                   double alpha = 1, bool pixelHinting = false,
                   std::optional<LineScaleMode> scaleMode = {}, std::optional<CapsStyle> caps = {},
                   std::optional<JointStyle> joints = {}, double miterLimit = 3);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // A quadratic curve from the pen through the control point's pull to the anchor.
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);

    void drawRect(double x, double y, double width, double height);
    // The corners are quarter ellipses of ellipseWidth × ellipseHeight (not a number: the
    // same as the width), limited to the rectangle's size.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    // Draws the tiles of `data` (records as Tilesheet describes) among its first `count` Floats
    // (negative: all). The records are copied.
    void drawTiles(runtime::Ref<Tilesheet> sheet, std::span<const double> data, bool smooth = false,
                   int32_t flags = 0, int32_t count = -1);
    // The same, with the records read where they stand instead of copied: `owner` keeps `data`
    // and `revision`, raises `revision` whenever a value of `data` changes, and changes
    // `data` only while this Graphics is to be cleared or drawn again (a list drawn this way is
    // told unchanged from the last frame by the owner and its revision).
    void drawTilesInPlace(runtime::Ref<Tilesheet> sheet, runtime::Ref<const runtime::Object> owner,
                          const std::vector<double>& data, const uint64_t& revision, bool smooth = false,
                          int32_t flags = 0, int32_t count = -1);
    // Indexed triangles (no indices: consecutive vertex triples) with the current solid or
    // bitmap fill; without a fill nothing is drawn. uvtData holds u, v (or u, v, t) per vertex
    // as fractions of the bitmap's size; without it the fill matrix places the bitmap. A
    // triangle with an index outside the vertex list is skipped. colors are ARGB multipliers
    // per vertex; blendFlags are the TILE_BLEND_* flags. Culling is not applied: every
    // triangle is drawn.
    void drawTriangles(std::span<const double> vertices, std::span<const int32_t> indices = {},
                       std::span<const double> uvtData = {},
                       TriangleCulling culling = TriangleCulling::NONE,
                       std::span<const int32_t> colors = {}, int32_t blendFlags = 0);

    const std::vector<GraphicsSegment>& segments() const { return segments_; }
    // Grows on every change of the list.
    uint64_t version() const { return version_; }

    // The box of everything drawn, lines with their thickness, in this Graphics' coordinates;
    // (0, 0, 0, 0) when nothing is drawn.
    geom::Rectangle bounds() const;
    // The same through a matrix (into target coordinates), where lines that keep their screen
    // thickness are measured.
    geom::Rectangle bounds(const geom::Matrix& matrix) const;
    geom::Rectangle segmentBounds(std::size_t index, const geom::Matrix& matrix) const;
    // Whether anything drawn covers the point (x, y) of this Graphics' coordinates: the shape
    // of fills (transparent ones too) and lines, tiles and triangles, not just the bounds.
    bool hitTest(double x, double y) const;

    // The renderers' kept images of the vector segments (render::VectorCache); emptied by
    // every change of the list.
    std::vector<render::VectorCache::Entry>& rasterCache() const { return rasterCache_; }

private:
    GraphicsSegment& vectorSegment();
    GraphicsSegment& tileSegment(runtime::Ref<Tilesheet> sheet, bool smooth, int32_t flags);
    // A new last segment, empty, on the storage of one the last clear emptied where there is one.
    GraphicsSegment& newSegment();
    void addCommand(GraphicsCommand::Op op, std::initializer_list<double> values);
    void changed();

    std::vector<GraphicsSegment> segments_;
    std::vector<GraphicsSegment> spare_;  // emptied by the last clear, for the list drawn next
    std::optional<GraphicsFill> fill_;
    std::optional<GraphicsStroke> stroke_;
    double penX_ = 0;
    double penY_ = 0;
    uint64_t version_ = 0;
    mutable std::optional<geom::Rectangle> bounds_;
    mutable std::vector<render::VectorCache::Entry> rasterCache_;
};

}  // namespace platform::display
