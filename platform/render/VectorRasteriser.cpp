/*
 * Draws one vector segment of a Graphics with cairo and hands back an unpremultiplied image, or
 * tells whether a point lies on its shapes. Both entry points create a cairo context and a
 * SegmentPainter, which replays the segment's commands: it gathers path pieces while tracking the
 * pen, then paints or tests them when a fill ends. setFillSource prepares the paint, emitPath
 * rebuilds the path in cairo, and copyOut converts the finished pixels. The painter and emitPath
 * each track the pen by the same rules, so a change to one must be made in the other.
 */
#include "platform/render/VectorRasteriser.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/render/Premultiplied.h"

namespace platform::render {

namespace {

using display::GraphicsCommand;
using display::GraphicsFill;
using display::GraphicsSegment;
using display::GraphicsStroke;
using Op = GraphicsCommand::Op;

// Gradients are laid out around the origin of their own space, reaching this far to either side;
// the fill's matrix places them in the Graphics.
constexpr double kGradientHalfSpan = geom::Matrix::kGradientSpan / 2;
// Extra stops per stop interval that approximate interpolation in linear light.
constexpr int kLinearRgbSteps = 16;

// The overloads let one deleter serve the three handle types, so early returns release whatever
// was created.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Context = std::unique_ptr<cairo_t, CairoDeleter>;
using Surface = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, CairoDeleter>;

cairo_matrix_t toCairo(const geom::Matrix& m) {
    cairo_matrix_t out;
    cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return out;
}

double channel(uint32_t rgb, int shift) {
    return static_cast<double>((rgb >> shift) & 0xFF) / 255.0;
}

// The sRGB transfer curve, on channels in 0..1: a straight piece near black and a power curve
// above it. fromLinear is its inverse, and its threshold is this one divided by 12.92.
double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double fromLinear(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

void addStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0),
                                      alpha);
}

// Ratios 0..255 become cairo offsets 0..1. Cairo blends stops in the space they are given in, so
// for LINEAR_RGB each interval gets 15 extra stops computed in linear light. Halfway from black to
// white that gives about 0.735 instead of 0.5. The ratios and alphas must be at least as many as
// the colours.
void addStops(cairo_pattern_t* p, const GraphicsFill& fill) {
    const std::size_t n = fill.colors.size();
    const bool linear = fill.interpolation == display::InterpolationMethod::LINEAR_RGB;
    for (std::size_t i = 0; i < n; ++i) {
        const double at = fill.ratios[i] / 255.0;
        addStop(p, at, fill.colors[i], fill.alphas[i]);
        // The last colour has no following stop to interpolate towards.
        if (!linear || i + 1 == n) continue;
        const double next = fill.ratios[i + 1] / 255.0;
        for (int k = 1; k < kLinearRgbSteps; ++k) {
            const double t = static_cast<double>(k) / kLinearRgbSteps;
            double rgb[3];
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                const double a = toLinear(channel(fill.colors[i], shift));
                const double b = toLinear(channel(fill.colors[i + 1], shift));
                rgb[c] = fromLinear(a + (b - a) * t);
            }
            // Alpha is not a light intensity, so it is interpolated directly, without the curve.
            const double alpha = fill.alphas[i] + (fill.alphas[i + 1] - fill.alphas[i]) * t;
            cairo_pattern_add_color_stop_rgba(p, at + (next - at) * t, rgb[0], rgb[1], rgb[2],
                                              alpha);
        }
    }
}

// Indexed by the enumerations' values, in their order.
constexpr cairo_extend_t kExtendOfSpread[] = {CAIRO_EXTEND_PAD, CAIRO_EXTEND_REFLECT,
                                              CAIRO_EXTEND_REPEAT};
// strokePiece indexes this table and the next without a range check, so a change to either
// enumeration must be matched here.
constexpr cairo_line_cap_t kCapOfCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                           CAIRO_LINE_CAP_SQUARE};
constexpr cairo_line_join_t kJoinOfJoints[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                               CAIRO_LINE_JOIN_BEVEL};

// A premultiplied copy of an unpremultiplied bitmap, as cairo wants it.
Surface surfaceOf(const display::BitmapData& bitmap) {
    const int w = bitmap.get_width(), h = bitmap.get_height();
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards;
    // without them it may work from stale contents.
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    const uint32_t* src = bitmap.pixelData();
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride in bytes, which cairo chooses and which may exceed w * 4.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = src[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)];
            row[x] = Premultiplied::fromStraight(p);
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

// Sets the fill as the source; false when it paints nothing. The current matrix must be the
// Graphics-to-surface transform, to which the pattern is locked.
bool setFillSource(cairo_t* cr, const GraphicsFill& fill) {
    switch (fill.kind) {
        case GraphicsFill::Kind::Solid:
            // Returning false here leaves painted_ unset, so a segment with nothing but
            // transparent fills ends up without a bitmap.
            if (fill.alpha <= 0) return false;
            cairo_set_source_rgba(cr, channel(fill.color, 16), channel(fill.color, 8),
                                  channel(fill.color, 0), fill.alpha);
            return true;
        case GraphicsFill::Kind::Bitmap: {
            if (!fill.bitmap || fill.bitmap->disposed() || fill.bitmap->get_width() <= 0 ||
                fill.bitmap->get_height() <= 0)
                return false;
            // A cairo pattern matrix maps user space to pattern space, the opposite of the fill's
            // matrix, hence the inversion. A matrix that flattens the bitmap has no inverse and
            // paints nothing.
            cairo_matrix_t m = toCairo(fill.matrix);
            if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return false;
            Surface image = surfaceOf(*fill.bitmap);
            if (!image) return false;
            Pattern p(cairo_pattern_create_for_surface(image.get()));
            cairo_pattern_set_matrix(p.get(), &m);
            // A bitmap that does not repeat stretches its edge pixels outwards.
            cairo_pattern_set_extend(p.get(), fill.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(p.get(),
                                     fill.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            // Cairo takes its own reference to the pattern, and the pattern to the image, so both
            // handles may be released on return.
            cairo_set_source(cr, p.get());
            return true;
        }
        case GraphicsFill::Kind::Gradient: {
            if (fill.colors.empty()) return false;
            cairo_matrix_t m = toCairo(fill.matrix);
            if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return false;
            // The radial form runs from a point to the full circle around the origin. The focal
            // ratio shifts that starting point along x: 0 is the centre, 0.5 is halfway to the
            // edge.
            Pattern p(
                fill.gradientType == display::GradientType::RADIAL
                    ? cairo_pattern_create_radial(fill.focalPointRatio * kGradientHalfSpan, 0, 0, 0,
                                                  0, kGradientHalfSpan)
                    : cairo_pattern_create_linear(-kGradientHalfSpan, 0, kGradientHalfSpan, 0));
            addStops(p.get(), fill);
            cairo_pattern_set_matrix(p.get(), &m);
            cairo_pattern_set_extend(p.get(), kExtendOfSpread[static_cast<int>(fill.spread)]);
            cairo_set_source(cr, p.get());
            return true;
        }
    }
    return false;
}

// A piece of path in Graphics coordinates.
struct PathElement {
    Op op;
    // Meaning by op: x, y for MoveTo and LineTo; control point then end point for CurveTo; x, y,
    // width, height for Rect and Ellipse; RoundRect adds the full width and height of its corner
    // ellipses.
    std::array<double, 6> v;
};
using Path = std::vector<PathElement>;

// SegmentPainter::add starts each path with a MoveTo, so a path being non-empty does not mean
// there is anything to paint.
bool drawsSomething(const Path& path) {
    return std::any_of(path.begin(), path.end(),
                       [](const PathElement& e) { return e.op != Op::MoveTo; });
}

void addEllipseArc(cairo_t* cr, double cx, double cy, double rx, double ry, double from,
                   double to) {
    // A unit circle is drawn through a temporary scale. Cairo's path is not part of the saved
    // state and its points are transformed as they are added, so the arc stays while the matrix is
    // restored before any stroke could be distorted by it.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
}

// Builds the path in cairo through the current matrix. Each shape is a closed subpath; the
// pen then continues from where Graphics left it.
void emitPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    double penX = 0, penY = 0;
    for (const PathElement& e : path) {
        const auto& v = e.v;
        switch (e.op) {
            case Op::MoveTo:
                cairo_move_to(cr, v[0], v[1]);
                penX = v[0];
                penY = v[1];
                break;
            case Op::LineTo:
                if (!cairo_has_current_point(cr)) cairo_move_to(cr, penX, penY);
                cairo_line_to(cr, v[0], v[1]);
                penX = v[0];
                penY = v[1];
                break;
            case Op::CurveTo: {
                if (!cairo_has_current_point(cr)) cairo_move_to(cr, penX, penY);
                // The quadratic curve as the cubic with the same shape.
                const double c1x = penX + 2.0 / 3.0 * (v[0] - penX);
                // With pen 0, control 3 and end 6 on this axis, the two cubic control values come
                // out as 2 and 4.
                const double c1y = penY + 2.0 / 3.0 * (v[1] - penY);
                const double c2x = v[2] + 2.0 / 3.0 * (v[0] - v[2]);
                const double c2y = v[3] + 2.0 / 3.0 * (v[1] - v[3]);
                cairo_curve_to(cr, c1x, c1y, c2x, c2y, v[2], v[3]);
                penX = v[2];
                penY = v[3];
                break;
            }
            case Op::Rect:
                cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
                penX = v[0];
                penY = v[1];
                // Lines that follow start a new subpath at the rectangle's origin, in step with
                // SegmentPainter::add.
                cairo_move_to(cr, penX, penY);
                break;
            case Op::RoundRect: {
                const double x = v[0], y = v[1], w = v[2], h = v[3];
                // The corner sizes are full ellipse diameters, so a corner width of 10 gives a
                // radius of 5.
                const double rx = v[4] / 2, ry = v[5] / 2;
                // Without a new subpath, cairo_arc would draw a line from the pen to the first
                // arc. Between the four arcs that same joining line is wanted: it forms the
                // straight sides.
                cairo_new_sub_path(cr);
                addEllipseArc(cr, x + w - rx, y + ry, rx, ry, -std::numbers::pi / 2, 0);
                addEllipseArc(cr, x + w - rx, y + h - ry, rx, ry, 0, std::numbers::pi / 2);
                addEllipseArc(cr, x + rx, y + h - ry, rx, ry, std::numbers::pi / 2,
                              std::numbers::pi);
                addEllipseArc(cr, x + rx, y + ry, rx, ry, std::numbers::pi,
                              3 * std::numbers::pi / 2);
                cairo_close_path(cr);
                penX = x;
                penY = y;
                cairo_move_to(cr, penX, penY);
                break;
            }
            case Op::Ellipse:
                cairo_new_sub_path(cr);
                addEllipseArc(cr, v[0] + v[2] / 2, v[1] + v[3] / 2, std::abs(v[2] / 2),
                              std::abs(v[3] / 2), 0, 2 * std::numbers::pi);
                cairo_close_path(cr);
                // The pen ends at the middle of the right side: an ellipse at 0, 0 of size 10 by 6
                // leaves it at 10, 3.
                penX = v[0] + v[2];
                penY = v[1] + v[3] / 2;
                cairo_move_to(cr, penX, penY);
                break;
            default:
                break;
        }
    }
}

// A run of path drawn in one line style, waiting for the fill beneath it. The style points into
// the segment's strokes, which must stay in place until the piece is stroked.
struct StrokePiece {
    const GraphicsStroke* style;
    Path path;
};

// Replays one vector segment: each fill is painted when it ends, then the lines drawn while it
// was open.
class SegmentPainter {
public:
    // The context is borrowed and must outlive the painter. toSurface places the paths, while
    // toTarget serves to measure the scale for line widths.
    SegmentPainter(cairo_t* cr, const cairo_matrix_t& toSurface, const geom::Matrix& toTarget)
        : cr_(cr), toSurface_(toSurface), toTarget_(toTarget) {}

    // Instead of painting, tests whether the fills or lines cover a point of the surface
    // (transparent fills count: they still have a shape).
    void probe(double x, double y) { probe_ = geom::Point(x, y); }
    bool hit() const { return hit_; }

    // Fill commands flush, so shapes gathered under the old fill are painted before the new one
    // takes effect. A line style change merely closes the current piece, because its lines must
    // wait to go on top of the open fill. The last flush handles a fill that was not ended. Fill
    // indices are used unchecked; a negative line style means no line.
    void run(const GraphicsSegment& seg) {
        for (const GraphicsCommand& cmd : seg.commands) {
            switch (cmd.op) {
                case Op::BeginFill:
                    flush();
                    fill_ = &seg.fills[static_cast<std::size_t>(cmd.style)];
                    break;
                case Op::EndFill:
                    flush();
                    fill_ = nullptr;
                    break;
                case Op::LineStyle:
                    endPiece();
                    stroke_ = cmd.style >= 0 ? &seg.strokes[static_cast<std::size_t>(cmd.style)]
                                             : nullptr;
                    break;
                default:
                    add({cmd.op, cmd.v});
                    break;
            }
        }
        flush();
    }

    // Stays false in probe mode, and when fills and lines were all skipped as transparent or
    // unusable.
    bool painted() const { return painted_; }

private:
    void add(const PathElement& e) {
        if (fill_) {
            // A fill or line style can begin in the middle of a drawing, so its path starts from
            // where the pen stands.
            if (fillPath_.empty()) fillPath_.push_back({Op::MoveTo, {penX_, penY_}});
            fillPath_.push_back(e);
        }
        if (stroke_) {
            if (piece_.empty()) piece_.push_back({Op::MoveTo, {penX_, penY_}});
            piece_.push_back(e);
        }
        // The pen moves even with no fill or line active, since a later path may start from it.
        const auto& v = e.v;
        switch (e.op) {
            case Op::MoveTo:
            case Op::LineTo:
            case Op::Rect:
            case Op::RoundRect:
                penX_ = v[0];
                penY_ = v[1];
                break;
            case Op::CurveTo:
                penX_ = v[2];
                penY_ = v[3];
                break;
            case Op::Ellipse:
                penX_ = v[0] + v[2];
                penY_ = v[1] + v[3] / 2;
                break;
            default:
                break;
        }
    }

    // Must run before stroke_ changes, as the piece belongs to the style that was current while it
    // was drawn. Pieces made of moves alone are dropped.
    void endPiece() {
        if (stroke_ && drawsSomething(piece_)) pieces_.push_back({stroke_, std::move(piece_)});
        piece_.clear();
    }

    // Paints the gathered fill first and then its waiting lines, so that lines cover the fill's
    // edge. Both lists are emptied, which makes a second flush in a row do nothing.
    void flush() {
        endPiece();
        if (fill_ && drawsSomething(fillPath_)) {
            // An earlier stroke may have left the identity matrix behind, and the fill source
            // locks to the matrix that is current when it is set.
            cairo_set_matrix(cr_, &toSurface_);
            if (probe_) {
                emitPath(cr_, fillPath_);
                cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
                hit_ = hit_ || probeIn(cairo_in_fill);
                cairo_new_path(cr_);
            } else if (setFillSource(cr_, *fill_)) {
                emitPath(cr_, fillPath_);
                // Under the even-odd rule, two overlapping rectangles in one fill leave a hole
                // where they overlap.
                cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_fill(cr_);
                painted_ = true;
            }
        }
        fillPath_.clear();
        for (const StrokePiece& piece : pieces_) strokePiece(piece);
        pieces_.clear();
    }

    void strokePiece(const StrokePiece& piece) {
        const GraphicsStroke& s = *piece.style;
        // The path goes in under the full transform, and the matrix may then be swapped for the
        // identity: cairo has already placed the points, but it measures the line width in
        // whatever matrix holds at the stroke.
        cairo_set_matrix(cr_, &toSurface_);
        emitPath(cr_, piece.path);
        cairo_set_source_rgba(cr_, channel(s.color, 16), channel(s.color, 8), channel(s.color, 0),
                              s.alpha);
        cairo_set_line_cap(cr_, kCapOfCaps[static_cast<int>(s.caps)]);
        cairo_set_line_join(cr_, kJoinOfJoints[static_cast<int>(s.joints)]);
        cairo_set_miter_limit(cr_, s.miterLimit);
        // Lengths of the transformed unit axes, so rotation does not affect them: a = 0, b = 3
        // still gives a horizontal scale of 3.
        const double sx = std::hypot(toTarget_.a, toTarget_.b);
        const double sy = std::hypot(toTarget_.c, toTarget_.d);
        if (s.thickness > 0 && s.scaleMode == display::LineScaleMode::NORMAL) {
            // Measured in Graphics coordinates: the width follows the transform.
            cairo_set_line_width(cr_, s.thickness);
        } else {
            // Measured in target pixels; the path itself is already in place.
            double width = 1;
            // Zero thickness keeps a width of one pixel at any scale. Thickness 2 in HORIZONTAL
            // mode under a horizontal scale of 3 becomes 6 pixels; modes other than the three
            // tested keep it at 2.
            if (s.thickness > 0) {
                width = s.thickness;
                if (s.scaleMode == display::LineScaleMode::VERTICAL) width *= sy;
                if (s.scaleMode == display::LineScaleMode::HORIZONTAL) width *= sx;
            }
            cairo_identity_matrix(cr_);
            cairo_set_line_width(cr_, width);
        }
        // The test comes after the width, caps and joints are set, as they shape what the line
        // covers, and before the alpha check, so transparent lines can be hit.
        if (probe_) {
            hit_ = hit_ || probeIn(cairo_in_stroke);
            cairo_new_path(cr_);
            return;
        }
        if (s.alpha <= 0) {
            // The unused path is dropped so that it does not linger in the context.
            cairo_new_path(cr_);
            return;
        }
        cairo_stroke(cr_);
        painted_ = true;
    }

    bool probeIn(cairo_bool_t (*test)(cairo_t*, double, double)) {
        // The probe is kept in surface coordinates, but cairo tests in user coordinates. Strokes
        // may have switched to the identity matrix, so the point is converted under the matrix in
        // force now.
        double x = probe_->x, y = probe_->y;
        cairo_device_to_user(cr_, &x, &y);
        return test(cr_, x, y);
    }

    cairo_t* cr_;
    cairo_matrix_t toSurface_;
    geom::Matrix toTarget_;
    const GraphicsFill* fill_ = nullptr;
    const GraphicsStroke* stroke_ = nullptr;
    // The pen starts at the origin and carries over between fills and line styles for the whole
    // segment.
    double penX_ = 0;
    double penY_ = 0;
    Path fillPath_;
    Path piece_;
    std::vector<StrokePiece> pieces_;
    bool painted_ = false;
    // Set means testing instead of painting; flush and strokePiece both branch on it.
    std::optional<geom::Point> probe_;
    bool hit_ = false;
};

// Premultiplied cairo pixels into the unpremultiplied bitmap.
void copyOut(cairo_surface_t* surface, display::BitmapData& bitmap) {
    // Pending drawing has to reach the image before its memory is read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = bitmap.get_width(), h = bitmap.get_height();
    uint32_t* out = bitmap.pixelData();
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(x)] = Premultiplied::toStraight(row[x]);
        }
    }
    bitmap.touch();
}

}  // namespace

// Cuts the segment's box to the target, paints it on a transparent surface of that size and
// converts the result. An empty layer comes back when the index or kind does not fit, nothing is
// in view, the size is over the limits, or cairo fails.
VectorLayer VectorRasteriser::rasterise(const display::Graphics& g, std::size_t segmentIndex,
                                        const geom::Matrix& world,
                                        const geom::Rectangle& targetBounds) {
    const auto& segments = g.segments();
    if (segmentIndex >= segments.size()) return {};
    const GraphicsSegment& seg = segments[segmentIndex];
    if (seg.kind != GraphicsSegment::Kind::Vector) return {};

    // One pixel more on every side for the anti-aliased edge and for joints the box misses.
    geom::Rectangle box = g.segmentBounds(segmentIndex, world);
    // Tested before inflating, because the added margin would give an empty box a size.
    if (box.isEmpty()) return {};
    box.inflate(1, 1);
    box = box.intersection(targetBounds);
    if (box.isEmpty()) return {};
    // Rounding outwards keeps partly covered pixels: a box from 2.3 to 7.6 becomes 2 to 8, six
    // pixels wide.
    const double left = std::floor(box.x), top = std::floor(box.y);
    const double right = std::ceil(box.get_right()), bottom = std::ceil(box.get_bottom());
    // Written as a negated test so that NaN sides are refused too, before the casts to int.
    if (!(right - left <= display::BitmapData::maxSide() &&
          bottom - top <= display::BitmapData::maxSide()))
        return {};
    const int w = static_cast<int>(right - left), h = static_cast<int>(bottom - top);
    // The product is taken in 64 bits, since two permitted sides could overflow an int.
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > display::BitmapData::maxPixels())
        return {};

    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    Context cr(cairo_create(surface.get()));
    ++rasterisations_;

    geom::Matrix toSurface = world;
    // The target pixel at left, top becomes pixel 0, 0 of the surface. The shift is by whole
    // pixels, so edges keep their anti-aliasing.
    toSurface.translate(-left, -top);
    SegmentPainter painter(cr.get(), toCairo(toSurface), world);
    painter.run(seg);
    if (!painter.painted() || cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return {};

    VectorLayer layer;
    layer.bitmap = runtime::make<display::BitmapData>(w, h, true, 0u);
    copyOut(surface.get(), *layer.bitmap);
    layer.x = static_cast<int32_t>(left);
    layer.y = static_cast<int32_t>(top);
    return layer;
}

// The point is in Graphics coordinates, tested without any transform. A surface of one pixel is
// enough, because cairo's fill and stroke tests are geometric and ignore the surface's size.
bool VectorRasteriser::hitTest(const display::Graphics& g, std::size_t segmentIndex, double x,
                               double y) {
    const auto& segments = g.segments();
    if (segmentIndex >= segments.size()) return false;
    const GraphicsSegment& seg = segments[segmentIndex];
    if (seg.kind != GraphicsSegment::Kind::Vector) return false;
    // Points outside the segment's bounds are turned away before any cairo object is made.
    if (!g.segmentBounds(segmentIndex, {}).contains(x, y)) return false;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    Context cr(cairo_create(surface.get()));
    SegmentPainter painter(cr.get(), toCairo({}), {});
    painter.probe(x, y);
    painter.run(seg);
    return painter.hit();
}

}  // namespace platform::render
