#include "platform/render/SolidRectangles.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsSegment.h"
#include "platform/render/VectorLayer.h"
#include "platform/render/VectorRasteriser.h"

namespace platform::render {

namespace {

using display::GraphicsFill;
using Op = display::GraphicsCommand::Op;

// Whether v lies on a whole number (within rounding); if so, v becomes it.
bool snapWhole(double& v) {
    const double whole = std::round(v);
    if (!(std::abs(v - whole) <= 1e-9)) return false;
    v = whole;
    return true;
}

// v cut to the span [low, high] when it lies outside it, else snapped to a whole number.
bool cutOrSnap(double& v, double low, double high) {
    if (v <= low) v = low;
    else if (v >= high) v = high;
    else return snapWhole(v);
    return true;
}

bool overlap(const SolidRectangles::Rect& p, const SolidRectangles::Rect& q) {
    return p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
}

}  // namespace

bool SolidRectangles::collect(const display::Graphics& g, std::size_t segmentIndex,
                              const geom::Matrix& toTarget, const geom::ColorTransform& color,
                              const geom::Rectangle& clip, std::vector<Rect>& out) {
    out.clear();
    const auto& segments = g.segments();
    if (segmentIndex >= segments.size()) return false;
    const display::GraphicsSegment& seg = segments[segmentIndex];
    if (seg.kind != display::GraphicsSegment::Kind::Vector) return false;
    if (toTarget.b != 0 || toTarget.c != 0 || color.alphaOffset > 0) return false;

    // Cutting to whole pixels around the clip keeps the pixels whose centres the clip holds,
    // and keeps the triangles small enough for exact edge tests.
    const double clipLeft = std::floor(clip.x);
    const double clipTop = std::floor(clip.y);
    const double clipRight = std::ceil(clip.x + clip.width);
    const double clipBottom = std::ceil(clip.y + clip.height);
    if (!std::isfinite(clipLeft) || !std::isfinite(clipTop) || !std::isfinite(clipRight) ||
        !std::isfinite(clipBottom))
        return false;

    const GraphicsFill* fill = nullptr;
    bool stroked = false;
    for (const display::GraphicsCommand& cmd : seg.commands) {
        switch (cmd.op) {
            case Op::BeginFill:
                fill = &seg.fills[static_cast<std::size_t>(cmd.style)];
                break;
            case Op::EndFill:
                fill = nullptr;
                break;
            case Op::LineStyle:
                stroked = cmd.style >= 0;
                break;
            case Op::MoveTo:
                break;
            case Op::Rect: {
                if (stroked) return false;
                if (!fill) break;
                if (fill->kind != GraphicsFill::Kind::Solid) return false;
                if (fill->alpha <= 0) break;
                double x0 = toTarget.a * cmd.v[0] + toTarget.tx;
                double x1 = toTarget.a * (cmd.v[0] + cmd.v[2]) + toTarget.tx;
                double y0 = toTarget.d * cmd.v[1] + toTarget.ty;
                double y1 = toTarget.d * (cmd.v[1] + cmd.v[3]) + toTarget.ty;
                // An edge beyond the clip never shows, so it need not be whole: it is cut at
                // the clip (a camera's background reaches a pixel past the view on every side,
                // which is a fraction of a screen pixel at a scale that is not whole).
                if (!cutOrSnap(x0, clipLeft, clipRight) || !cutOrSnap(x1, clipLeft, clipRight) ||
                    !cutOrSnap(y0, clipTop, clipBottom) || !cutOrSnap(y1, clipTop, clipBottom))
                    return false;
                Rect r{std::max(std::min(x0, x1), clipLeft), std::max(std::min(y0, y1), clipTop),
                       std::min(std::max(x0, x1), clipRight),
                       std::min(std::max(y0, y1), clipBottom), 0};
                if (!(r.left < r.right) || !(r.top < r.bottom)) break;
                r.argb = paintedColor(fill->color, fill->alpha);
                if ((r.argb >> 24) == 0) break;
                for (const Rect& other : out)
                    if (overlap(r, other)) return false;
                if (out.size() == kMaxRects) return false;
                out.push_back(r);
                break;
            }
            default:
                // Any other shape drawn with a fill or a line needs the rasteriser; without
                // either it paints nothing.
                if (fill || stroked) return false;
                break;
        }
    }
    return true;
}

std::array<double, 12> SolidRectangles::triangles(const Rect& r) {
    return {r.left, r.top, r.right, r.top,    r.right, r.bottom,
            r.left, r.top, r.right, r.bottom, r.left,  r.bottom};
}

uint32_t SolidRectangles::paintedColor(uint32_t rgb, double alpha) {
    // A memo of a pure function: a few fills (the cameras' backgrounds) repeat every frame.
    struct Entry {
        uint32_t rgb;
        double alpha;
        uint32_t argb;
        bool used;
    };
    static std::array<Entry, 8> memo{};
    static std::size_t next = 0;
    rgb &= 0xFFFFFF;
    for (const Entry& e : memo)
        if (e.used && e.rgb == rgb && e.alpha == alpha) return e.argb;

    // One fully covered pixel through the rasteriser itself, so the colour is its own.
    auto probe = runtime::make<display::Graphics>();
    probe->beginFill(rgb, alpha);
    probe->drawRect(0, 0, 1, 1);
    probe->endFill();
    const VectorLayer layer =
        VectorRasteriser::rasterise(*probe, 0, geom::Matrix(), geom::Rectangle(0, 0, 1, 1));
    const uint32_t argb = layer.bitmap ? layer.bitmap->pixelData()[0] : 0;
    memo[next] = {rgb, alpha, argb, true};
    next = (next + 1) % memo.size();
    return argb;
}

}  // namespace platform::render
