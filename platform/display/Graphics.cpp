/*
 * Records drawing calls as an ordered list of segments (vector commands, tile records or
 * triangles) and answers bounds and hit questions from that list. Vector calls go on in the last
 * segment while it is a vector one; tiles and triangles each start their own, which keeps the
 * painting order. The current fill, stroke and pen live outside the segments, so that a new vector
 * segment can begin by replaying them. Every change to the list goes through changed(), which
 * drops what was derived from the old one. clear() empties the segments and keeps them for the
 * next list.
 */
#include "platform/display/Graphics.h"

#include <algorithm>

#include "platform/display/BitmapData.h"
#include "platform/display/Tilesheet.h"
#include "platform/render/VectorRasteriser.h"
#include "runtime/ClassInfo.h"

namespace platform::display {

namespace {

// One NaN or infinity makes this false. The drawing methods ask before touching the list or the
// pen, so a refused call leaves both as they were.
bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// NaN is caught first because std::clamp would hand it back unchanged; it counts as fully opaque.
double clamp01(double v) {
    return std::isnan(v) ? 1 : std::clamp(v, 0.0, 1.0);
}

// Grows a box point by point, each point standing for a square of half-size `pad`.
struct BoxBuilder {
    // The box starts inside out, so the first point added sets all four sides.
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void add(double x, double y, double pad = 0) {
        // The old side is the first argument on purpose: with a NaN coordinate std::min and
        // std::max return their first argument, so such a point does not spoil the box.
        minX = std::min(minX, x - pad);
        minY = std::min(minY, y - pad);
        maxX = std::max(maxX, x + pad);
        maxY = std::max(maxY, y + pad);
    }
    void add(const geom::Point& p, double pad = 0) { add(p.x, p.y, pad); }
    // A single point or a flat line has min equal to max and is not empty; only a box that never
    // got a point is.
    bool empty() const { return !(minX <= maxX) || !(minY <= maxY); }
    geom::Rectangle rect() const {
        if (empty()) return {};
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

// The length of a transformed unit vector: the images (3, 4) of the x axis gives a scale of 5,
// whatever the rotation.
double axisScale(double p, double q) {
    return std::sqrt(p * p + q * q);
}

// Half the on-target width of a line drawn with the stroke through m.
double halfLineWidth(const GraphicsStroke& s, const geom::Matrix& m) {
    // A line of no thickness is measured as one target unit wide, whatever the matrix.
    if (s.thickness <= 0) return 0.5;
    const double sx = axisScale(m.a, m.b);
    const double sy = axisScale(m.c, m.d);
    double scale = 1;
    // With thickness 4 and a matrix scaling by 2 across and 3 down, NORMAL gives 4 * 3 / 2 = 6,
    // VERTICAL 6, HORIZONTAL 4 and NONE 2. NORMAL takes the larger scale so that the box is not
    // too small under uneven scaling.
    switch (s.scaleMode) {
        case LineScaleMode::NORMAL:
            scale = std::max(sx, sy);
            break;
        case LineScaleMode::NONE:
            break;
        case LineScaleMode::VERTICAL:
            scale = sy;
            break;
        case LineScaleMode::HORIZONTAL:
            scale = sx;
            break;
    }
    return s.thickness * scale / 2;
}

// The extremes of a quadratic curve (already in target coordinates) along one axis.
void addCurve(BoxBuilder& box, const geom::Point& p0, const geom::Point& p1, const geom::Point& p2,
              double pad) {
    // Both ends lie on the curve. The control point is left out, as the curve is only pulled
    // towards it and the box would come out too large.
    box.add(p0, pad);
    box.add(p2, pad);
    auto at = [&](double t) {
        const double u = 1 - t;
        return geom::Point(u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                           u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y);
    };
    // The curve turns along an axis where its derivative is zero, at t = (p0 - p1) / (p0 - 2 * p1
    // + p2). For x values 0, 10, 0 that is -10 / -20 = 0.5, where x is 5. A zero divisor means
    // steady motion along the axis, so the ends are the extremes; a t outside 0..1 lies beyond the
    // drawn piece.
    const double dx = p0.x - 2 * p1.x + p2.x;
    const double dy = p0.y - 2 * p1.y + p2.y;
    if (dx != 0) {
        const double t = (p0.x - p1.x) / dx;
        if (t > 0 && t < 1) box.add(at(t), pad);
    }
    if (dy != 0) {
        const double t = (p0.y - p1.y) / dy;
        if (t > 0 && t < 1) box.add(at(t), pad);
    }
}

// Replays the commands with a fill flag, a stroke and a pen of its own, and grows the box only for
// shapes met while a fill or a line is active. The line closing an open fill needs no step here,
// since it joins points already in the box.
void addVectorBounds(BoxBuilder& box, const GraphicsSegment& seg, const geom::Matrix& m) {
    bool filling = false;
    const GraphicsStroke* stroke = nullptr;
    geom::Point pen;
    for (const GraphicsCommand& cmd : seg.commands) {
        const auto& v = cmd.v;
        // Taken before the switch, so a style command affects the commands after it and not
        // itself.
        const bool drawn = filling || stroke;
        const double pad = stroke ? halfLineWidth(*stroke, m) : 0;
        switch (cmd.op) {
            case GraphicsCommand::Op::BeginFill:
                filling = true;
                break;
            case GraphicsCommand::Op::EndFill:
                filling = false;
                break;
            case GraphicsCommand::Op::LineStyle:
                // Pointing into seg.strokes is sound only because the segment does not change
                // during this loop.
                stroke =
                    cmd.style >= 0 ? &seg.strokes[static_cast<std::size_t>(cmd.style)] : nullptr;
                break;
            case GraphicsCommand::Op::MoveTo:
                pen = {v[0], v[1]};
                break;
            case GraphicsCommand::Op::LineTo:
                if (drawn) {
                    // The start is added here and not at MoveTo, so a move that draws nothing does
                    // not widen the box.
                    box.add(m.transformPoint(pen), pad);
                    box.add(m.transformPoint({v[0], v[1]}), pad);
                }
                pen = {v[0], v[1]};
                break;
            case GraphicsCommand::Op::CurveTo:
                if (drawn)
                    addCurve(box, m.transformPoint(pen), m.transformPoint({v[0], v[1]}),
                             m.transformPoint({v[2], v[3]}), pad);
                pen = {v[2], v[3]};
                break;
            case GraphicsCommand::Op::Rect:
            case GraphicsCommand::Op::RoundRect:
                // All four corners are needed because the matrix may rotate or skew. A rounded
                // rectangle is measured by its square corners, so its box can be a little large
                // when rotated. Negative sizes do no harm, as the box sorts the corners itself.
                if (drawn) {
                    box.add(m.transformPoint({v[0], v[1]}), pad);
                    box.add(m.transformPoint({v[0] + v[2], v[1]}), pad);
                    box.add(m.transformPoint({v[0], v[1] + v[3]}), pad);
                    box.add(m.transformPoint({v[0] + v[2], v[1] + v[3]}), pad);
                }
                pen = {v[0], v[1]};
                break;
            case GraphicsCommand::Op::Ellipse: {
                if (drawn) {
                    // An affine image of an ellipse: centre ± the lengths of its axis images.
                    const geom::Point c = m.transformPoint({v[0] + v[2] / 2, v[1] + v[3] / 2});
                    const double rx = v[2] / 2, ry = v[3] / 2;
                    // For a 20 by 10 ellipse the half axes are 10 and 5: unrotated, ex is 10 and
                    // ey 5; turned by 90 degrees, a and d are 0 and the two swap. Squaring also
                    // removes the sign of a negative size.
                    const double ex = std::sqrt(m.a * rx * m.a * rx + m.c * ry * m.c * ry);
                    const double ey = std::sqrt(m.b * rx * m.b * rx + m.d * ry * m.d * ry);
                    box.add(c.x - ex, c.y - ey, pad);
                    box.add(c.x + ex, c.y + ey, pad);
                }
                pen = {v[0] + v[2], v[1] + v[3] / 2};
                break;
            }
        }
    }
}

// Decodes afresh on each call and keeps nothing in the segment. The sheet must be set, which holds
// for tile segments because both tile methods turn away a null one.
std::vector<render::TileQuad> quadsOf(const GraphicsSegment& seg) {
    std::vector<render::TileQuad> quads;
    seg.sheet->decode(seg.tileData, seg.tileFlags, -1, quads);
    return quads;
}

// Vertices are stored as x, y pairs, so index 3 reads elements 6 and 7. Nothing is checked here:
// the index must already be known to lie in the list.
geom::Point vertexOf(const GraphicsSegment& seg, int32_t index) {
    const auto k = static_cast<std::size_t>(index) * 2;
    return {seg.vertices[k], seg.vertices[k + 1]};
}

bool inTriangle(const geom::Point& p, const geom::Point& a, const geom::Point& b,
                const geom::Point& c) {
    // A cross product whose sign tells the side of the edge, with 0 on its line, so points on the
    // border count as inside. For (0, 0), (4, 0), (0, 4) and the point (1, 1) the three values are
    // 4, 8 and 4: inside.
    auto side = [&p](const geom::Point& u, const geom::Point& v) {
        return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    // Either winding: the point is on the same side of all three edges.
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// Without uv data the fill matrix places the bitmap: a vertex's uv is its position mapped
// back into the bitmap, as a fraction of the bitmap's size.
void uvsFromFillMatrix(GraphicsSegment& seg) {
    // Needs a bitmap fill and a uvs list already as long as the vertices; drawTriangles() sees to
    // both before the call.
    const BitmapData& bitmap = *seg.triangleFill.bitmap;
    const double w = bitmap.get_width(), h = bitmap.get_height();
    geom::Matrix toBitmap = seg.triangleFill.matrix;
    // invert() works on the local copy, so the recorded fill keeps its matrix. A bitmap without
    // area or a matrix without an inverse leaves the uvs at the zeros the caller put there.
    if (w <= 0 || h <= 0 || !toBitmap.invert()) return;
    for (std::size_t i = 0; i + 1 < seg.vertices.size(); i += 2) {
        // With an identity matrix and a 200 by 100 bitmap, the vertex (50, 50) gets the uv (0.25,
        // 0.5).
        const geom::Point p = toBitmap.transformPoint({seg.vertices[i], seg.vertices[i + 1]});
        seg.uvs[i] = p.x / w;
        seg.uvs[i + 1] = p.y / h;
    }
}

}  // namespace

runtime::ClassInfo& Graphics::staticClassInfo() {
    static runtime::ClassInfo info("platform.display.Graphics",
                                   &runtime::Object::staticClassInfo());
    return info;
}

// Must follow each edit of the segments: the cached box and the kept images describe the old list,
// and the version is how others see that it changed.
void Graphics::changed() {
    ++version_;
    bounds_.reset();
    rasterCache_.clear();
}

// Returns the segment that vector commands go to. A fresh one first receives the open fill, the
// line style and the pen position, so drawing carries on across tiles or triangles. Call it before
// changing fill_, stroke_ or the pen, as it replays their present values.
GraphicsSegment& Graphics::vectorSegment() {
    if (!segments_.empty() && segments_.back().kind == GraphicsSegment::Kind::Vector)
        return segments_.back();
    GraphicsSegment& seg = newSegment();
    if (fill_) {
        seg.fills.push_back(*fill_);
        // Style 0 is right because the segment is new and this fill is the first in its list; the
        // same goes for the stroke below.
        seg.commands.push_back({GraphicsCommand::Op::BeginFill, {}, 0});
    }
    if (stroke_) {
        seg.strokes.push_back(*stroke_);
        seg.commands.push_back({GraphicsCommand::Op::LineStyle, {}, 0});
    }
    seg.commands.push_back({GraphicsCommand::Op::MoveTo, {penX_, penY_}, -1});
    return seg;
}

// Takes at most the six values that cmd.v holds, without a check; slots not given stay 0.
void Graphics::addCommand(GraphicsCommand::Op op, std::initializer_list<double> values) {
    GraphicsCommand cmd;
    cmd.op = op;
    std::copy(values.begin(), values.end(), cmd.v.begin());
    vectorSegment().commands.push_back(cmd);
    changed();
}

// The reference returned holds only until segments_ next grows or is cleared, so callers finish
// with it at once.
GraphicsSegment& Graphics::newSegment() {
    if (spare_.empty()) return segments_.emplace_back();
    segments_.push_back(std::move(spare_.back()));
    spare_.pop_back();
    return segments_.back();
}

namespace {

// A segment as a new one starts, keeping the storage of its lists.
void emptySegment(GraphicsSegment& seg) {
    seg.kind = GraphicsSegment::Kind::Vector;
    seg.commands.clear();
    seg.fills.clear();
    seg.strokes.clear();
    // Dropping the sheet here, and the bitmaps with the fills, means a segment waiting in spare_
    // holds no reference to them.
    seg.sheet.reset();
    seg.tileData = TileRecords();
    seg.tileFlags = 0;
    seg.smooth = false;
    seg.triangleFill = GraphicsFill();
    seg.vertices.clear();
    seg.indices.clear();
    seg.uvs.clear();
    seg.colors.clear();
    seg.blend = BlendMode::NORMAL;
}

}  // namespace

void Graphics::clear() {
    // The segments, emptied, wait for the list drawn next, so that a list drawn again each
    // frame reuses their storage; those it does not take go at the following clear.
    spare_.clear();
    for (GraphicsSegment& seg : segments_) {
        emptySegment(seg);
        spare_.push_back(std::move(seg));
    }
    segments_.clear();
    // Fill, stroke and pen are reset too, or vectorSegment() would replay them into the first
    // segment of the next list.
    fill_.reset();
    stroke_.reset();
    penX_ = penY_ = 0;
    changed();
}

namespace {

// The index is taken after the push: in a segment that began with a replayed fill at 0, the new
// one gets 1.
void beginFillCommand(GraphicsSegment& seg, const GraphicsFill& fill) {
    seg.fills.push_back(fill);
    seg.commands.push_back(
        {GraphicsCommand::Op::BeginFill, {}, static_cast<int32_t>(seg.fills.size()) - 1});
}

}  // namespace

void Graphics::beginFill(uint32_t color, double alpha) {
    GraphicsFill fill;
    fill.kind = GraphicsFill::Kind::Solid;
    // The top byte is dropped, so 0xFF336699 is kept as 0x336699; opacity comes from `alpha`
    // alone.
    fill.color = color & 0xFFFFFF;
    fill.alpha = clamp01(alpha);
    // vectorSegment() replays the old fill into a fresh segment; set the new one afterwards.
    GraphicsSegment& seg = vectorSegment();
    fill_ = fill;
    beginFillCommand(seg, fill);
    changed();
}

void Graphics::beginBitmapFill(runtime::Ref<BitmapData> bitmap, const geom::Matrix* matrix,
                               bool repeat, bool smooth) {
    // A null bitmap closes the current fill, so the shapes that follow are not painted with the
    // previous one.
    if (!bitmap) {
        endFill();
        return;
    }
    GraphicsFill fill;
    fill.kind = GraphicsFill::Kind::Bitmap;
    fill.bitmap = std::move(bitmap);
    if (matrix) fill.matrix = *matrix;
    fill.repeat = repeat;
    fill.smooth = smooth;
    GraphicsSegment& seg = vectorSegment();
    fill_ = fill;
    beginFillCommand(seg, fill);
    changed();
}

void Graphics::beginGradientFill(GradientType type, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas,
                                 const std::vector<double>& ratios, const geom::Matrix* matrix,
                                 SpreadMethod spread, InterpolationMethod interpolation,
                                 double focalPointRatio) {
    GraphicsFill fill;
    fill.kind = GraphicsFill::Kind::Gradient;
    fill.gradientType = type;
    const std::size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    double last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        fill.colors.push_back(colors[i] & 0xFFFFFF);
        fill.alphas.push_back(clamp01(alphas[i]));
        // Ratios are limited first and then raised, so they never go down: 0, 200, 100, 300 become
        // 0, 200, 200, 255. A NaN takes the value before it, or 0 at the start.
        double r = std::isnan(ratios[i]) ? last : std::clamp(ratios[i], 0.0, 255.0);
        r = std::max(r, last);
        fill.ratios.push_back(r);
        last = r;
    }
    if (matrix) fill.matrix = *matrix;
    fill.spread = spread;
    fill.interpolation = interpolation;
    fill.focalPointRatio = std::isnan(focalPointRatio) ? 0 : std::clamp(focalPointRatio, -1.0, 1.0);
    GraphicsSegment& seg = vectorSegment();
    fill_ = fill;
    beginFillCommand(seg, fill);
    changed();
}

void Graphics::endFill() {
    if (!fill_) return;
    // Reset before the command is added: if that has to start a new segment, the ended fill must
    // not be replayed into it.
    fill_.reset();
    addCommand(GraphicsCommand::Op::EndFill, {});
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool pixelHinting,
                         std::optional<LineScaleMode> scaleMode, std::optional<CapsStyle> caps,
                         std::optional<JointStyle> joints, double miterLimit) {
    // Fetched before stroke_ changes, so a fresh segment replays the old style as number 0 and the
    // new one follows as number 1.
    GraphicsSegment& seg = vectorSegment();
    // Tested before the clamp below, which would let a NaN through. Style -1 records that no line
    // is drawn from here on.
    if (std::isnan(thickness)) {
        stroke_.reset();
        seg.commands.push_back({GraphicsCommand::Op::LineStyle, {}, -1});
        changed();
        return;
    }
    GraphicsStroke s;
    s.thickness = std::clamp(thickness, 0.0, 255.0);
    s.color = color & 0xFFFFFF;
    s.alpha = clamp01(alpha);
    s.pixelHinting = pixelHinting;
    s.scaleMode = scaleMode.value_or(LineScaleMode::NORMAL);
    s.caps = caps.value_or(CapsStyle::ROUND);
    s.joints = joints.value_or(JointStyle::ROUND);
    s.miterLimit = std::isnan(miterLimit) ? 3 : std::clamp(miterLimit, 1.0, 255.0);
    stroke_ = s;
    seg.strokes.push_back(s);
    seg.commands.push_back(
        {GraphicsCommand::Op::LineStyle, {}, static_cast<int32_t>(seg.strokes.size()) - 1});
    changed();
}

void Graphics::moveTo(double x, double y) {
    if (!finite({x, y})) return;
    addCommand(GraphicsCommand::Op::MoveTo, {x, y});
    penX_ = x;
    penY_ = y;
}

void Graphics::lineTo(double x, double y) {
    if (!finite({x, y})) return;
    // The pen moves only after the command is added. With the pen at (1, 1) after a tile draw,
    // lineTo(5, 5) opens a segment with a move to (1, 1); had the pen moved first, the line would
    // start at its own end.
    addCommand(GraphicsCommand::Op::LineTo, {x, y});
    penX_ = x;
    penY_ = y;
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    if (!finite({controlX, controlY, anchorX, anchorY})) return;
    addCommand(GraphicsCommand::Op::CurveTo, {controlX, controlY, anchorX, anchorY});
    penX_ = anchorX;
    penY_ = anchorY;
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (!finite({x, y, width, height})) return;
    addCommand(GraphicsCommand::Op::Rect, {x, y, width, height});
    // addVectorBounds() moves its pen by the same rule for each shape. The two must agree, or a
    // following line would be measured from another point than the one replayed into a new
    // segment.
    penX_ = x;
    penY_ = y;
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    // Has to come before the finite test, which would otherwise refuse each call that leaves the
    // height out.
    if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
    if (!finite({x, y, width, height, ellipseWidth, ellipseHeight})) return;
    // Normalised so that the corners can be limited to the size.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    // The limit is the full side, not half, because the ellipse is shared by two corners: on a
    // side of 40 an ellipse width of 60 becomes 40, and each corner takes 20.
    ellipseWidth = std::min(std::abs(ellipseWidth), width);
    ellipseHeight = std::min(std::abs(ellipseHeight), height);
    if (ellipseWidth <= 0 || ellipseHeight <= 0) {
        drawRect(x, y, width, height);
        return;
    }
    addCommand(GraphicsCommand::Op::RoundRect, {x, y, width, height, ellipseWidth, ellipseHeight});
    penX_ = x;
    penY_ = y;
}

void Graphics::drawCircle(double x, double y, double radius) {
    // A NaN or zero radius needs no test here, as drawEllipse() ignores both. A circle at (50, 50)
    // with radius 20 becomes the box (30, 30, 40, 40) and leaves the pen at (70, 50).
    radius = std::abs(radius);
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    if (!finite({x, y, width, height}) || width == 0 || height == 0) return;
    addCommand(GraphicsCommand::Op::Ellipse, {x, y, width, height});
    penX_ = x + width;
    penY_ = y + height / 2;
}

void Graphics::drawTiles(runtime::Ref<Tilesheet> sheet, std::span<const double> data, bool smooth,
                         int32_t flags, int32_t count) {
    if (!sheet) return;
    std::size_t used = data.size();
    // `count` counts numbers, not tiles: of 12 values a count of 8 uses the first 8, and one of 20
    // uses all 12. The sign is tested before the cast, which would turn a negative count into a
    // huge one.
    if (count >= 0) used = std::min(used, static_cast<std::size_t>(count));
    GraphicsSegment& seg = tileSegment(std::move(sheet), smooth, flags);
    seg.tileData.assign(data.data(), data.data() + used);
    changed();
}

void Graphics::drawTilesInPlace(runtime::Ref<Tilesheet> sheet, runtime::Ref<const runtime::Object> owner,
                                const std::vector<double>& data, const uint64_t& revision, bool smooth,
                                int32_t flags, int32_t count) {
    // An owner is required because `data` and `revision` are read after this call has returned,
    // and it is the owner that keeps them.
    if (!sheet || !owner) return;
    std::size_t used = data.size();
    if (count >= 0) used = std::min(used, static_cast<std::size_t>(count));
    tileSegment(std::move(sheet), smooth, flags).tileData.readInPlace(std::move(owner), data, used, revision);
    changed();
}

// Starts a segment for every call, even straight after another with the same sheet. The caller
// still has to fill in the records and call changed().
GraphicsSegment& Graphics::tileSegment(runtime::Ref<Tilesheet> sheet, bool smooth, int32_t flags) {
    GraphicsSegment& seg = newSegment();
    seg.kind = GraphicsSegment::Kind::Tiles;
    seg.sheet = std::move(sheet);
    seg.tileFlags = flags;
    seg.smooth = smooth;
    seg.blend = Tilesheet::blendOf(flags);
    return seg;
}

void Graphics::drawTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                             std::span<const double> uvtData, TriangleCulling,
                             std::span<const int32_t> colors, int32_t blendFlags) {
    // Triangles take a solid or bitmap fill; under a gradient the call leaves the list untouched.
    if (!fill_ || fill_->kind == GraphicsFill::Kind::Gradient) return;
    const std::size_t count = vertices.size() / 2;
    // Built apart and added only at the end, so a call that yields no triangle changes neither the
    // list nor the version.
    GraphicsSegment seg;
    seg.kind = GraphicsSegment::Kind::Triangles;
    seg.triangleFill = *fill_;
    seg.smooth = fill_->smooth;
    seg.blend = Tilesheet::blendOf(blendFlags);
    seg.vertices.assign(vertices.begin(),
                        vertices.begin() + static_cast<std::ptrdiff_t>(count * 2));
    // A triangle is skipped when a corner is missing or cannot be placed.
    auto valid = [count, &seg](int32_t i) {
        if (i < 0 || static_cast<std::size_t>(i) >= count) return false;
        const geom::Point p = vertexOf(seg, i);
        return std::isfinite(p.x) && std::isfinite(p.y);
    };
    if (indices.empty()) {
        // The integer division cuts to whole triangles: 8 vertices give 6 indices, and the last
        // two are not used.
        for (std::size_t i = 0; i < count / 3 * 3; ++i)
            seg.indices.push_back(static_cast<int32_t>(i));
    } else {
        // Only indices are dropped for a bad triangle; the vertices all stay, so uvs and colours
        // still match them by position. One or two indices left over at the end are ignored.
        for (std::size_t t = 0; t + 3 <= indices.size(); t += 3)
            if (valid(indices[t]) && valid(indices[t + 1]) && valid(indices[t + 2]))
                seg.indices.insert(seg.indices.end(),
                                   indices.begin() + static_cast<std::ptrdiff_t>(t),
                                   indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
    }
    if (seg.indices.empty()) return;
    if (fill_->kind == GraphicsFill::Kind::Bitmap) {
        // Zeros first, so a vertex that uvtData does not reach has the uv (0, 0).
        seg.uvs.assign(count * 2, 0.0);
        if (!uvtData.empty()) {
            // The layout is told from the length: for 4 vertices, 12 numbers or more are read as
            // u, v, t with t skipped, and fewer as u, v.
            const std::size_t stride = uvtData.size() >= count * 3 && count > 0 ? 3 : 2;
            for (std::size_t i = 0; i < count; ++i)
                for (std::size_t k = 0; k < 2; ++k)
                    if (i * stride + k < uvtData.size())
                        seg.uvs[i * 2 + k] = uvtData[i * stride + k];
        } else {
            uvsFromFillMatrix(seg);
        }
    }
    if (!colors.empty()) {
        // Opaque white multiplies by one, so vertices beyond the end of a short colour list keep
        // their look.
        seg.colors.assign(count, 0xFFFFFFFFu);
        for (std::size_t i = 0; i < count && i < colors.size(); ++i)
            seg.colors[i] = static_cast<uint32_t>(colors[i]);
    }
    segments_.push_back(std::move(seg));
    changed();
}

geom::Rectangle Graphics::bounds() const {
    // Worked out once and kept until changed() drops it. The overload with a matrix is not cached
    // and walks the whole list each time.
    if (!bounds_) bounds_ = bounds(geom::Matrix());
    return *bounds_;
}

geom::Rectangle Graphics::bounds(const geom::Matrix& matrix) const {
    geom::Rectangle out;
    for (std::size_t i = 0; i < segments_.size(); ++i)
        out = out.unionWith(segmentBounds(i, matrix));
    return out;
}

geom::Rectangle Graphics::segmentBounds(std::size_t index, const geom::Matrix& m) const {
    if (index >= segments_.size()) return {};
    const GraphicsSegment& seg = segments_[index];
    BoxBuilder box;
    switch (seg.kind) {
        case GraphicsSegment::Kind::Vector:
            addVectorBounds(box, seg, m);
            break;
        case GraphicsSegment::Kind::Tiles: {
            for (const auto& q : quadsOf(seg)) {
                geom::Matrix t = q.matrix;
                // The quad's own matrix applies first and m second. Its corners start at (0, 0),
                // since sourceRect gives only the size here and its position in the sheet plays no
                // part.
                t.concat(m);
                const double w = q.sourceRect.width, h = q.sourceRect.height;
                box.add(t.transformPoint({0, 0}));
                box.add(t.transformPoint({w, 0}));
                box.add(t.transformPoint({0, h}));
                box.add(t.transformPoint({w, h}));
            }
            break;
        }
        case GraphicsSegment::Kind::Triangles:
            // Goes by the indices, so a vertex that no kept triangle uses does not widen the box,
            // and each index was checked or generated within the list.
            for (int32_t i : seg.indices) box.add(m.transformPoint(vertexOf(seg, i)));
            break;
    }
    return box.rect();
}

bool Graphics::hitTest(double x, double y) const {
    // The cached box turns away most misses before any shape is tested. After that the first
    // segment hit decides, so the order does not affect the answer.
    if (!bounds().contains(x, y)) return false;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const GraphicsSegment& seg = segments_[i];
        switch (seg.kind) {
            case GraphicsSegment::Kind::Vector:
                if (render::VectorRasteriser::hitTest(*this, i, x, y)) return true;
                break;
            case GraphicsSegment::Kind::Tiles: {
                for (const auto& q : quadsOf(seg)) {
                    geom::Matrix inverse = q.matrix;
                    // A tile squashed to no area has no inverse and cannot be hit; the others are
                    // still tried.
                    if (!inverse.invert()) continue;
                    const geom::Point p = inverse.transformPoint({x, y});
                    // Left and top edges belong to the tile, right and bottom ones do not, so
                    // neighbours do not share an edge. A 32 wide tile scaled by 2 and placed at
                    // (100, 100) takes the point (150, 120) back to (25, 10), a hit if it is over
                    // 10 high.
                    if (p.x >= 0 && p.y >= 0 && p.x < q.sourceRect.width &&
                        p.y < q.sourceRect.height)
                        return true;
                }
                break;
            }
            case GraphicsSegment::Kind::Triangles: {
                for (std::size_t t = 0; t + 2 < seg.indices.size(); t += 3)
                    if (inTriangle({x, y}, vertexOf(seg, seg.indices[t]),
                                   vertexOf(seg, seg.indices[t + 1]),
                                   vertexOf(seg, seg.indices[t + 2])))
                        return true;
                break;
            }
        }
    }
    return false;
}

}  // namespace platform::display
