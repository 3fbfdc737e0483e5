/*
 * Provides collections that hold a single frame over a region of a graphic. The factories first
 * turn their source into a graphic, then search the IMAGE collections registered with it, and
 * build a new one only when none matches. Registration happens in the constructor, while the frame
 * is added afterwards by the factory. addBorder() derives a further collection with a trimmed
 * frame, and the padding factories use it to hide the border they have added to a copy of the
 * bitmap.
 */
#include "voruda/graphics/frames/VorImageFrame.h"

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFrameCollectionType.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/VorBitmapDataUtil.h"

namespace voruda::graphics::frames {

using math::VorPoint;
using math::VorRect;
using runtime::Ref;

// The fixed IMAGE type is what findFrame() and findEmptyFrame() ask the graphic for. No frame
// exists yet at this point, so both searches pass over the collection until a factory has added
// one.
void VorImageFrame::construct(const Ref<VorGraphic>& parent, Ref<VorPoint> border) {
    VorFramesCollection::construct(parent, VorFrameCollectionType::IMAGE(), std::move(border));
}

Ref<VorImageFrame> VorImageFrame::fromImage(const runtime::Value& source) {
    return fromGraphic(cachedGraphic(source));
}

Ref<VorImageFrame> VorImageFrame::fromRectangle(const runtime::Value& source, Ref<VorRect> region) {
    return fromGraphic(cachedGraphic(source), std::move(region));
}

Ref<VorImageFrame> VorImageFrame::fromGraphic(const Ref<VorGraphic>& graphic, Ref<VorRect> region) {
    if (!graphic) return nullptr;
    Ref<VorImageFrame> found;
    if (region) {
        found = findFrame(graphic, region);
    } else {
        // Needed for the comparison alone, so this rectangle goes back to the pool straight after
        // the search; the new frame gets another one below.
        auto whole = VorRect::get(0, 0, graphic->width, graphic->height);
        found = findFrame(graphic, whole);
        whole->put();
    }
    if (found) return found;

    auto collection = runtime::make<VorImageFrame>(graphic);
    Ref<VorRect> own;
    if (region) {
        // A zero size means up to the far edge: on a 100 by 80 graphic, (20, 10, 0, 0) becomes
        // (20, 10, 80, 70).
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
        // The caller keeps its rectangle (completed); the frame owns a copy, so a caller that
        // puts its rectangle back cannot change the frame.
        own = VorRect::get(region->x, region->y, region->width, region->height);
        // Must stay after the copy, since a weak rectangle may be reused with other numbers once
        // it is back in the pool.
        region->putWeak();
    } else {
        own = VorRect::get(0, 0, graphic->width, graphic->height);
    }
    // Takes over the rectangle and clamps it, so a region reaching past the bitmap is recorded in
    // its clamped form.
    collection->addSpriteSheetFrame(own);
    return collection;
}

Ref<VorImageFrame> VorImageFrame::fromFrame(const Ref<VorFrame>& source) {
    if (!source || !source->frame) return nullptr;
    auto graphic = source->get_parent();
    if (!graphic) return nullptr;
    // Searches without a border, so a collection that records a border other than (0, 0) is not
    // returned even when its region is the same.
    if (auto found = findFrame(graphic, source->frame)) return found;
    auto collection = runtime::make<VorImageFrame>(graphic);
    const VorRect& r = *source->frame;
    // The region is copied because addSpriteSheetFrame() keeps the rectangle it is given and
    // clamps it in place; passing the source's own would tie the two frames together.
    collection->addSpriteSheetFrame(VorRect::get(r.x, r.y, r.width, r.height));
    return collection;
}

Ref<VorImageFrame> VorImageFrame::fromEmptyFrame(const Ref<VorGraphic>& graphic, const Ref<VorRect>& size) {
    if (!graphic || !size) return nullptr;
    // Empty frames of one size are shared per graphic, so asking twice for 32 by 32 gives the same
    // collection.
    if (auto found = findEmptyFrame(graphic, size)) return found;
    auto collection = runtime::make<VorImageFrame>(graphic);
    collection->addEmptyFrame(size);
    return collection;
}

Ref<VorImageFrame> VorImageFrame::fromBitmapAddSpacesAndBorders(const runtime::Value& source,
                                                                const Ref<VorPoint>& border,
                                                                const Ref<VorRect>& region) {
    auto graphic = cachedGraphic(source);
    if (!graphic || !graphic->bitmap) return nullptr;
    // The key is derived from the source's key, the border and the region, with no tile size or
    // spacing. The padded copy is stored under this same key below, so a repeated request finds it
    // here and does no pixel work.
    std::string key = VorG::bitmap->getKeyWithSpacesAndBorders(graphic->key.value_or(""), nullptr, nullptr,
                                                                border, region);
    auto padded = VorG::bitmap->get(key);
    if (!padded) {
        auto bmp = util::VorBitmapDataUtil::addSpacesAndBorders(graphic->bitmap, nullptr, nullptr, border, region);
        padded = VorG::bitmap->add(runtime::Value(bmp), false, key);
    }
    // First a frame over the whole padded bitmap, border included; addBorder() then yields the
    // collection whose frame leaves the border out.
    auto whole = fromGraphic(padded);
    if (!whole) return nullptr;
    return runtime::cast<VorImageFrame>(whole->addBorder(border));
}

// The frame is painted first and the result used as the source, so the padding is made from the
// picture of this frame alone and not from its neighbours on the sheet.
Ref<VorImageFrame> VorImageFrame::fromFrameAddSpacesAndBorders(const Ref<VorFrame>& frame,
                                                               const Ref<VorPoint>& border) {
    if (!frame) return nullptr;
    return fromBitmapAddSpacesAndBorders(runtime::Value(frame->paint()), border);
}

Ref<VorImageFrame> VorImageFrame::findFrame(const Ref<VorGraphic>& graphic, const Ref<VorRect>& region,
                                            const Ref<VorPoint>& border) {
    if (!graphic || !region) return nullptr;
    for (auto& c : graphic->getFramesCollections(VorFrameCollectionType::IMAGE())) {
        auto image = runtime::cast<VorImageFrame>(c);
        if (!image || image->isDestroyed()) continue;
        auto frame = image->get_frame();
        // Empty frames are ruled out before comparing because they carry the rectangle (0, 0, 0,
        // 0), which would otherwise match a request for a region of zeros.
        if (frame && frame->type != VorFrameType::EMPTY && image->equals(region, border)) return image;
    }
    return nullptr;
}

Ref<VorImageFrame> VorImageFrame::findEmptyFrame(const Ref<VorGraphic>& graphic, const Ref<VorRect>& size) {
    if (!graphic || !size) return nullptr;
    for (auto& c : graphic->getFramesCollections(VorFrameCollectionType::IMAGE())) {
        auto image = runtime::cast<VorImageFrame>(c);
        if (!image || image->isDestroyed()) continue;
        auto frame = image->get_frame();
        // The type is tested first, since an ordinary frame can have the same source size. The
        // sizes are compared exactly, without the tolerance equals() allows.
        if (frame && frame->type == VorFrameType::EMPTY && frame->sourceSize->x == size->width &&
            frame->sourceSize->y == size->height)
            return image;
    }
    return nullptr;
}

// Compares with the rectangle the frame holds now, which is already clamped and, after
// addBorder(), already trimmed.
bool VorImageFrame::equals(const Ref<VorRect>& rect, const Ref<VorPoint>& border) const {
    auto frame = get_frame();
    if (!rect || !frame || !frame->frame) return false;
    return nearlyEqual(*rect, *frame->frame) && nearlyEqual(border.get(), this->border.get());
}

Ref<VorFramesCollection> VorImageFrame::addBorder(const Ref<VorPoint>& border) {
    auto graphic = get_parent();
    auto frame = get_frame();
    if (!graphic || !frame || !frame->frame) return nullptr;
    // The frame already leaves out this collection's own border, so only the added one is trimmed
    // from it, while the sum is recorded. With (1, 1) recorded and (2, 2) added, the frame is
    // trimmed by (2, 2) and the result records (3, 3).
    auto total = totalBorder(this->border.get(), border.get());
    // Earlier results are found by their reduced region, which is what they record.
    auto reduced = frame->setBorderTo(border ? border : VorPoint::get(0, 0));
    if (reduced->frame) {
        if (auto found = findFrame(graphic, reduced->frame, total)) {
            // On a match the trimmed frame and the summed point belong to nobody else, so they are
            // released here.
            reduced->destroy();
            total->put();
            return found;
        }
    }
    auto collection = runtime::make<VorImageFrame>(graphic, total);
    // The trimmed frame is pushed as it stands; cutting it anew with addSpriteSheetFrame() would
    // reset its offset and source size.
    collection->pushFrame(reduced);
    return collection;
}

runtime::ClassInfo& VorImageFrame::staticClassInfo() {
    // Passing the parent class's info links the two, so the members registered there need not be
    // repeated here.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.frames.VorImageFrame", &VorFramesCollection::staticClassInfo());
        runtime::ClassBuilder<VorImageFrame>(i)
            .property("frame", &VorImageFrame::get_frame)
            .method("get_frame", &VorImageFrame::get_frame)
            .method("equals", &VorImageFrame::equals)
            .method("addBorder", &VorImageFrame::addBorder)
            .staticMethod("fromImage", &VorImageFrame::fromImage)
            .staticMethod("fromRectangle", &VorImageFrame::fromRectangle)
            .staticMethod("fromGraphic", &VorImageFrame::fromGraphic)
            .staticMethod("fromFrame", &VorImageFrame::fromFrame)
            .staticMethod("fromEmptyFrame", &VorImageFrame::fromEmptyFrame)
            .staticMethod("fromBitmapAddSpacesAndBorders", &VorImageFrame::fromBitmapAddSpacesAndBorders)
            .staticMethod("fromFrameAddSpacesAndBorders", &VorImageFrame::fromFrameAddSpacesAndBorders)
            .staticMethod("findFrame", &VorImageFrame::findFrame)
            .staticMethod("findEmptyFrame", &VorImageFrame::findEmptyFrame)
            .constructor<Ref<VorGraphic>, Ref<VorPoint>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::frames
