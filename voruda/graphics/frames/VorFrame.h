#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/graphics/frames/VorFrameType.h"
#include "voruda/math/VorMatrix.h"
#include "voruda/util/IVorDestroyable.h"

namespace platform::display {
class BitmapData;
}

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::graphics {
class VorGraphic;
}

namespace voruda::graphics::frames {

// One region of a cached graphic: where its pixels lie in the parent's bitmap, how they are
// stored there (turned a quarter either way, mirrored), and where they sit inside the whole
// untrimmed image (`offset` within `sourceSize`).
//
// Ownership: the rectangle handed to set_frame, and `uv`, `sourceSize` and `offset`, belong to
// the frame and go back to their pools in destroy. The scratch objects rect and matrix are shared
// by every operation of this frame and overwritten by the next one; the painting's points are
// its own locals, so a frame (and every sprite's frame copy) does not carry them.
// `parent` is a back reference: the graphic owns its collections, which own their frames.
class VorFrame : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorFrame)

public:
    using Matrix6 = std::array<double, 6>;

    void construct(const runtime::Ref<VorGraphic>& parent, int32_t angle = 0, bool flipX = false,
                   bool flipY = false);

    runtime::Ref<math::VorRect> set_frame(runtime::Ref<math::VorRect> value);
    runtime::Ref<math::VorRect> get_frame() const { return frame; }
    runtime::Ref<VorGraphic> get_parent() const { return parent.lock(); }

    void cacheFrameMatrix();
    math::VorMatrix& prepareBlitMatrix(math::VorMatrix& mat, bool useFramePosition = true);
    math::VorMatrix& rotateAndFlip(math::VorMatrix& mat, int32_t rotation = 0, bool flipX = false,
                                   bool flipY = false);
    math::VorMatrix& prepareTransformedBlitMatrix(math::VorMatrix& mat, int32_t rotation = 0,
                                                  bool flipX = false, bool flipY = false);
    math::VorMatrix& prepareMatrix(math::VorMatrix& mat, int32_t rotation = 0, bool flipX = false,
                                   bool flipY = false);
    math::VorMatrix& fillBlitMatrix(math::VorMatrix& mat);

    // Paints the image upright and unmirrored; returns the bitmap painted into (a new one of
    // the truncated source size when none is given or the given one was disposed).
    runtime::Ref<platform::display::BitmapData> paint(runtime::Ref<platform::display::BitmapData> bmd = nullptr,
                                                      const platform::geom::Point* point = nullptr,
                                                      bool mergeAlpha = false,
                                                      bool disposeIfNotEqual = false);
    runtime::Ref<platform::display::BitmapData> paintRotatedAndFlipped(
        runtime::Ref<platform::display::BitmapData> bmd = nullptr, const platform::geom::Point* point = nullptr,
        int32_t rotation = 0, bool flipX = false, bool flipY = false, bool mergeAlpha = false,
        bool disposeIfNotEqual = false);
    runtime::Ref<platform::display::BitmapData> checkInputBitmap(
        runtime::Ref<platform::display::BitmapData> bmd = nullptr, const platform::geom::Point* point = nullptr,
        int32_t rotation = 0, bool mergeAlpha = false, bool disposeIfNotEqual = false);
    // The bounding box of the region's corners carried by mat, in the shared `rect`. A frame
    // without a region counts as (0, 0, 0, 0).
    platform::geom::Rectangle& getDrawFrameRect(const platform::geom::Matrix& mat);

    // rect is in source-image coordinates and holds the same values afterwards.
    runtime::Ref<VorFrame> subFrameTo(const runtime::Ref<math::VorRect>& rect, runtime::Ref<VorFrame> frame = nullptr);
    runtime::Ref<VorFrame> setBorderTo(const runtime::Ref<math::VorPoint>& border, runtime::Ref<VorFrame> frame = nullptr);
    runtime::Ref<VorFrame> clipTo(const runtime::Ref<math::VorRect>& rect, runtime::Ref<VorFrame> frame = nullptr);
    // A frame without a region copies as a (0, 0, 0, 0) region.
    runtime::Ref<VorFrame> copyTo(runtime::Ref<VorFrame> frame = nullptr);
    // copyTo into a frame that exists, refilled in place: its region rectangle keeps its object
    // where giving it back and taking one would return the same.
    void copyInto(VorFrame& target);
    // The same, where the caller holds a graphic that may be this frame's parent (null when
    // none): the copy's texture coordinates then use its size without locking the parent.
    void copyInto(VorFrame& target, const runtime::Ref<VorGraphic>& holder);

    void destroy() override;
    std::string toString() const override;

    // Frames without a name count as number 0.
    static void sort(std::vector<runtime::Ref<VorFrame>>& frames, int32_t prefixLength, int32_t postfixLength);
    static int32_t sortByName(const runtime::Ref<VorFrame>& frame1, const runtime::Ref<VorFrame>& frame2,
                              int32_t prefixLength, int32_t postfixLength);

    // What a sprite's draw reads of its frame copy every frame comes first, within as few cache
    // lines as it can: the tile matrix, the region, the parent, the type and the flips.
    Matrix6 tileMatrix{};
    runtime::Ref<math::VorRect> frame;
    runtime::WeakRef<VorGraphic> parent;
    VorFrameType type = VorFrameType::REGULAR;
    int32_t angle = 0;
    bool flipX = false;
    bool flipY = false;
    runtime::Ref<math::VorRect> uv;
    runtime::Ref<math::VorPoint> sourceSize;
    runtime::Ref<math::VorPoint> offset;
    platform::geom::Rectangle rect;
    math::VorMatrix matrix;
    std::optional<std::string> name;
    Matrix6 blitMatrix{};

private:
    // The target frame of subFrameTo, clipTo and copyTo: given or new, with this frame's parent
    // and angle and its old region returned to the pool.
    runtime::Ref<VorFrame> prepareTarget(runtime::Ref<VorFrame> frame);
    // prepareTarget's part for a frame that exists.
    void prepareExisting(VorFrame& target);
    // A new target frame with this frame's parent and angle, from the slab of frames.
    runtime::Ref<VorFrame> newTarget();
    // copyInto's work after prepareExisting, for any target.
    void copyInFull(VorFrame& target, const runtime::Ref<VorGraphic>& holder);
    // copyInto's work for an unturned frame into a target whose region (given) and points are
    // plain: the same stores, with nothing between them that can run outside code.
    void copyPlainlyInto(VorFrame& target, math::VorRect& region, const runtime::Ref<VorGraphic>& holder);
    // The copy's region rectangle r, reused, refilled with this frame's region (x, y, w, h),
    // and the target's texture coordinates from it.
    void refillRegion(VorFrame& target, math::VorRect& r, double x, double y, double w, double h,
                      const runtime::Ref<VorGraphic>& holder) const;
    // uv from the region and the parent's current size.
    void updateUv(const math::VorRect& region);
    // The same with the parent's size read from the parent itself, held by the caller.
    void updateUv(const math::VorRect& region, const VorGraphic& parent);
    // uv from the region and a parent of that width and height.
    void setUv(const math::VorRect& region, double width, double height);
    // i carried back into the stored orientation and moved by the region's position.
    void toStoredRegion(math::VorRect& i) const;
    // The intersection of the upright stored pixels with r moved back by the shift; r keeps
    // its values.
    runtime::Ref<math::VorRect> uprightIntersection(const runtime::Ref<math::VorRect>& r, double shiftX,
                                                    double shiftY) const;
};

}  // namespace voruda::graphics::frames
