#pragma once

#include "runtime/Value.h"
#include "voruda/graphics/frames/VorFramesCollection.h"

namespace voruda::graphics::frames {

// The IMAGE collection: one frame over a region of a graphic. The factories return an existing
// collection of the same graphic, region and border when there is one.
//
// A graphic source is anything BitmapFrontEnd::add accepts: a VorGraphic, a BitmapData, or a
// value whose text is taken as an asset id. Numbers compare within 1e-7.
class VorImageFrame : public VorFramesCollection {
    RUNTIME_CLASS(VorImageFrame)

public:
    void construct(const runtime::Ref<VorGraphic>& parent, runtime::Ref<math::VorPoint> border = nullptr);

    static runtime::Ref<VorImageFrame> fromImage(const runtime::Value& source);
    static runtime::Ref<VorImageFrame> fromRectangle(const runtime::Value& source,
                                                     runtime::Ref<math::VorRect> region);
    // A null region means the whole bitmap. A region with a width or height of exactly 0 is
    // completed in place to the bitmap's edge (the caller sees the completed values); the
    // look-up compares it before completion. The frame keeps its own copy of the region.
    static runtime::Ref<VorImageFrame> fromGraphic(const runtime::Ref<VorGraphic>& graphic,
                                                   runtime::Ref<math::VorRect> region = nullptr);
    // A plain upright frame over the source frame's region: angle, flips, offset and source
    // size are not taken over.
    static runtime::Ref<VorImageFrame> fromFrame(const runtime::Ref<VorFrame>& source);
    // Only size's width and height count; null when either argument is null.
    static runtime::Ref<VorImageFrame> fromEmptyFrame(const runtime::Ref<VorGraphic>& graphic,
                                                      const runtime::Ref<math::VorRect>& size);
    // A collection over a copy of the source (or of its region) padded with copied edge
    // pixels, cached under the derived key; the frame leaves the border out.
    static runtime::Ref<VorImageFrame> fromBitmapAddSpacesAndBorders(const runtime::Value& source,
                                                                     const runtime::Ref<math::VorPoint>& border,
                                                                     const runtime::Ref<math::VorRect>& region = nullptr);
    static runtime::Ref<VorImageFrame> fromFrameAddSpacesAndBorders(const runtime::Ref<VorFrame>& frame,
                                                                    const runtime::Ref<math::VorPoint>& border);

    // The first non-empty collection of the graphic with that region and border (null: (0, 0)).
    static runtime::Ref<VorImageFrame> findFrame(const runtime::Ref<VorGraphic>& graphic,
                                                 const runtime::Ref<math::VorRect>& region,
                                                 const runtime::Ref<math::VorPoint>& border = nullptr);
    // The first empty-frame collection whose source size is exactly size's width and height.
    static runtime::Ref<VorImageFrame> findEmptyFrame(const runtime::Ref<VorGraphic>& graphic,
                                                      const runtime::Ref<math::VorRect>& size);

    // False for a collection without a frame or with a frame without a region.
    bool equals(const runtime::Ref<math::VorRect>& rect, const runtime::Ref<math::VorPoint>& border) const;
    // The collection recording the total border whose frame is this frame without border.
    runtime::Ref<VorFramesCollection> addBorder(const runtime::Ref<math::VorPoint>& border) override;

    // The first frame, or null when there is none.
    FrameRef get_frame() const { return frames.empty() ? nullptr : frames.front(); }
};

}  // namespace voruda::graphics::frames
