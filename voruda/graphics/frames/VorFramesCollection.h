#pragma once

#include <cstdint>
#include <optional>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::graphics {
class VorGraphic;
}

namespace voruda::graphics::frames {

class VorFrame;
class VorFrameCollectionType;

// The frames cut from one cached graphic, in the order added, with a look-up by name. A
// collection files itself with its graphic under its type at construction, so that later
// requests for the same cut reuse it, and takes itself out again when destroyed.
//
// Ownership: the collection owns its frames and its `border` point (pooled). `parent` is a
// back reference; the graphic owns its collections.
class VorFramesCollection : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorFramesCollection)

public:
    using FrameRef = runtime::Ref<VorFrame>;

    // A null border becomes a pooled (0, 0); a null type files the collection nowhere.
    void construct(const runtime::Ref<VorGraphic>& parent,
                   runtime::Ref<VorFrameCollectionType> type = nullptr,
                   runtime::Ref<math::VorPoint> border = nullptr);

    FrameRef getByName(const std::string& name) const;
    // Null outside [0, numFrames).
    FrameRef getByIndex(int32_t index) const;
    // The first frame of that name, walking from index 0; -1 when none.
    int32_t getIndexByName(const std::string& name) const;
    // The index of that very frame object; -1 when it is not in this collection.
    int32_t getFrameIndex(const FrameRef& frame) const;

    // Destroys every frame, releases the border and unregisters from the parent. Idempotent.
    void destroy() override;

    // An EMPTY frame whose source size is size's width and height; listed but never named and
    // without matrices. size is only read.
    FrameRef addEmptyFrame(const runtime::Ref<math::VorRect>& size);
    // An upright unnamed frame for the region, which is clamped to the bitmap in place and
    // becomes the frame's own rectangle.
    FrameRef addSpriteSheetFrame(runtime::Ref<math::VorRect> region);
    // The most frames an atlas (a collection of the ATLAS type) holds: its description is outside
    // data. 16,384 are a 16384-pixel square's worth of 128-pixel frames, more than any sheet a
    // game draws; one frame more throws a runtime::ThrownValue that names the bound.
    static constexpr std::size_t kMaxAtlasFrames = 16384;
    // With a taken name the stored frame comes back and the three objects are left alone;
    // otherwise the region becomes the frame's rectangle and the two points go back to the pool.
    FrameRef addAtlasFrame(runtime::Ref<math::VorRect> frame, runtime::Ref<math::VorPoint> sourceSize,
                           runtime::Ref<math::VorPoint> offset,
                           std::optional<std::string> name = std::nullopt, int32_t angle = 0,
                           bool flipX = false, bool flipY = false);
    // Clamps each edge into the parent's bitmap, in place; returns the same rectangle.
    const runtime::Ref<math::VorRect>& checkFrame(const runtime::Ref<math::VorRect>& frame,
                                                  const std::optional<std::string>& name = std::nullopt);
    // With a taken name the stored frame comes back and the given one is neither added nor
    // destroyed; otherwise it is appended, its matrices cached and its name entered.
    FrameRef pushFrame(const FrameRef& frame);
    // Subclasses return a collection of the same graphic whose frames leave out the border;
    // here it throws the text "To be overriden in subclasses".
    virtual runtime::Ref<VorFramesCollection> addBorder(const runtime::Ref<math::VorPoint>& border);

    std::string toString() const override;

    int32_t get_numFrames() const { return static_cast<int32_t>(frames.size()); }
    runtime::Ref<VorGraphic> get_parent() const { return parent.lock(); }
    bool isDestroyed() const { return destroyed_; }

    std::vector<FrameRef> frames;
    std::unordered_map<std::string, FrameRef> framesHash;
    runtime::WeakRef<VorGraphic> parent;
    runtime::Ref<VorFrameCollectionType> type;
    runtime::Ref<math::VorPoint> border;

protected:
    // Numbers of regions, sizes and borders compare within this.
    static constexpr double kEpsilon = 0.0000001;
    static bool nearlyEqual(const math::VorRect& a, const math::VorRect& b);
    // A null point counts as (0, 0).
    static bool nearlyEqual(const math::VorPoint* a, const math::VorPoint* b);
    // The cached graphic for a graphic source (BitmapFrontEnd::add, not unique, no key).
    static runtime::Ref<VorGraphic> cachedGraphic(const runtime::Value& source);
    // A new pooled point: border plus added (either may be null).
    static runtime::Ref<math::VorPoint> totalBorder(const math::VorPoint* border, const math::VorPoint* added);

    // Appends without a look-up by name and without recomputing the frame's matrices (frames
    // shared with another collection keep theirs).
    void appendShared(const FrameRef& frame);

private:
    bool destroyed_ = false;
};

}  // namespace voruda::graphics::frames
