/*
 * Describes one region of a graphic: where its pixels lie, how they are turned and where they sit
 * in the untrimmed image. From this it derives texture coordinates and two cached matrices, one
 * starting from the graphic's origin and one from the region's own corner. set_frame refreshes
 * only the texture coordinates; cacheFrameMatrix has to follow once region, offset and angle are
 * set. subFrameTo, clipTo and copyTo fill a given target or a new one, using pooled points and
 * rectangles. matrix and rect are scratch space that painting overwrites, so results left there do
 * not last.
 */
#include "voruda/graphics/frames/VorFrame.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/StableSort.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorSlab.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::graphics::frames {

using platform::display::BitmapData;
using runtime::Num;
using runtime::Ref;
using math::VorPoint;
using math::VorRect;

namespace {

struct Region {
    double x = 0, y = 0, w = 0, h = 0;
};

// A frame without a region (an EMPTY result of subFrameTo or clipTo, or a destroyed frame)
// reads as (0, 0, 0, 0).
Region regionOf(const Ref<VorRect>& r) {
    if (!r) return {};
    return {r->x, r->y, r->width, r->height};
}

double px(const Ref<VorPoint>& p) { return p ? p->x : 0; }
double py(const Ref<VorPoint>& p) { return p ? p->y : 0; }

// VorPoint::set: a point of exactly VorPoint only stores, so its coordinates are written here
// without the three calls through its virtual table; any other point goes through its setters.
void setFramePoint(VorPoint& point, double x, double y) {
    if (VorPoint::isPlain(point)) {
        point.x = x;
        point.y = y;
    } else {
        point.set(x, y);
    }
}

void store(VorFrame::Matrix6& to, const platform::geom::Matrix& m) { to = {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// Matrix::setTo's stores, written here (the matrix has no virtual members).
void load(platform::geom::Matrix& m, const VorFrame::Matrix6& from) {
    m.a = from[0];
    m.b = from[1];
    m.c = from[2];
    m.d = from[3];
    m.tx = from[4];
    m.ty = from[5];
}

// prepareBlitMatrix's sums for an unturned frame of region `f` and offset (ox, oy), written out
// (0 + -0 is +0 there too), into the frame's blit, tile and current matrices.
void cacheUnturnedMatrices(VorFrame& frame, const Region& f, double ox, double oy) {
    // A region at (64, 32) with offset (5, 3) gives a blit shift of (-59, -29) and a tile shift of
    // (5, 3).
    frame.blitMatrix = {1, 0, 0, 1, (0.0 + -f.x) + ox, (0.0 + -f.y) + oy};
    frame.tileMatrix = {1, 0, 0, 1, 0.0 + ox, 0.0 + oy};
    // For turned frames cacheFrameMatrix also leaves the tile matrix in matrix, so both ways end
    // in the same state.
    load(frame.matrix, frame.tileMatrix);
}

// The bounding box of the two corners (x1, y1) and (x2, y2) carried by m.
platform::geom::Rectangle boundsOf(const platform::geom::Matrix& m, double x1, double y1, double x2, double y2) {
    // Two opposite corners are enough because a frame's matrices only turn by quarters, mirror and
    // shift. min and abs put the corners in order again after a turn or a mirror; at an angle in
    // between the box would be wrong.
    double ax = m.a * x1 + m.c * y1 + m.tx, ay = m.b * x1 + m.d * y1 + m.ty;
    double bx = m.a * x2 + m.c * y2 + m.tx, by = m.b * x2 + m.d * y2 + m.ty;
    return {std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay)};
}

// The intersection without consuming the caller's rectangle, even when it was taken weak.
Ref<VorRect> intersectKeeping(const Ref<VorRect>& upright, const Ref<VorRect>& r) {
    bool weak = r->_weak;
    r->_weak = false;
    Ref<VorRect> i = upright->intersection(r);
    r->_weak = weak;
    return i;
}

}  // namespace

void VorFrame::construct(const Ref<VorGraphic>& parentGraphic, int32_t angleValue, bool flipXValue,
                         bool flipYValue) {
    parent = parentGraphic;
    angle = angleValue;
    flipX = flipXValue;
    flipY = flipYValue;
    type = VorFrameType::REGULAR;
    sourceSize = VorPoint::get();
    offset = VorPoint::get();
    matrix.identity();
    // Both cached matrices hold zeros until a region is set and cacheFrameMatrix has run.
    tileMatrix = {};
    blitMatrix = {};
}

// The old rectangle is not returned to the pool here, so code that gives it up puts it back first.
// A null value leaves uv as it was.
Ref<VorRect> VorFrame::set_frame(Ref<VorRect> value) {
    if (value) updateUv(*value);
    frame = std::move(value);
    return frame;
}

[[gnu::always_inline]] inline void VorFrame::setUv(const VorRect& value, double W, double H) {
    if (!uv) uv = VorRect::get();
    // uv holds two corners, not a corner and a size: its width and height are the right and bottom
    // edges. Region (64, 32, 32, 32) in a 128 × 64 graphic gives (0.5, 0.5, 0.75, 1).
    uv->set(value.x / W, value.y / H, (value.x + value.width) / W, (value.y + value.height) / H);
}

void VorFrame::updateUv(const VorRect& value) {
    // The parent has to be set before the region: without it the size counts as 0 and the division
    // gives no usable coordinates.
    Ref<VorGraphic> p = parent.lock();
    setUv(value, p ? p->width : 0, p ? p->height : 0);
}

[[gnu::always_inline]] inline void VorFrame::updateUv(const VorRect& value, const VorGraphic& graphic) {
    setUv(value, graphic.width, graphic.height);
}

void VorFrame::cacheFrameMatrix() {
    if (angle == 0) {
        cacheUnturnedMatrices(*this, regionOf(frame), px(offset), py(offset));
        return;
    }
    // matrix is scratch for both passes, so the first result is stored before the second begins.
    // The cache is not renewed by itself: a change of region, offset or angle calls for another
    // run.
    prepareBlitMatrix(matrix, true);
    store(blitMatrix, matrix);
    prepareBlitMatrix(matrix, false);
    store(tileMatrix, matrix);
}

math::VorMatrix& VorFrame::prepareBlitMatrix(math::VorMatrix& mat, bool useFramePosition) {
    Region f = regionOf(frame);
    mat.identity();
    // The region's corner goes to the origin first, because the quarter turns below go round the
    // origin.
    if (useFramePosition) mat.translate(-f.x, -f.y);
    if (angle == 90) {
        // The turn carries the region to negative x, and adding its stored height brings it back
        // to 0: a stored 30 × 50 region becomes 50 × 30. For -90 the same happens on y, with the
        // stored width.
        mat.rotateByPositive90();
        mat.translate(f.h, 0);
    } else if (angle == -90) {
        mat.rotateByNegative90();
        mat.translate(0, f.w);
    }
    // Added last, because the offset is measured in the upright image and not in the sheet.
    mat.translate(px(offset), py(offset));
    return mat;
}

math::VorMatrix& VorFrame::rotateAndFlip(math::VorMatrix& mat, int32_t rotation, bool doFlipX, bool doFlipY) {
    // The mirror axes use the truncated size, the quarter turns the exact one.
    int32_t w = Num::toInt(px(sourceSize));
    int32_t h = Num::toInt(py(sourceSize));
    if (rotation != 0) {
        // After a quarter turn a 50 × 30 image is 30 wide and 50 high, and the mirrors below work
        // on that turned image.
        std::swap(w, h);
        if (rotation == 90) {
            mat.rotateByPositive90();
            mat.translate(py(sourceSize), 0);
        } else if (rotation == -90) {
            mat.rotateByNegative90();
            mat.translate(0, px(sourceSize));
        }
    }
    if (doFlipX) {
        // Scaling by -1 mirrors about x = 0 and the shift by w brings the image back: x 10 in a
        // width of 50 ends at 40.
        mat.scale(-1, 1);
        mat.translate(w, 0);
    }
    if (doFlipY) {
        mat.scale(1, -1);
        mat.translate(0, h);
    }
    return mat;
}

math::VorMatrix& VorFrame::prepareTransformedBlitMatrix(math::VorMatrix& mat, int32_t rotation, bool doFlipX,
                                                        bool doFlipY) {
    // The flips are taken as given here; paintRotatedAndFlipped combines them with the stored ones
    // beforehand, while prepareMatrix does so itself.
    fillBlitMatrix(mat);
    return rotateAndFlip(mat, rotation, doFlipX, doFlipY);
}

math::VorMatrix& VorFrame::prepareMatrix(math::VorMatrix& mat, int32_t rotation, bool doFlipX, bool doFlipY) {
    load(mat, tileMatrix);
    // A request is made against the way the pixels are stored.
    bool doX = doFlipX != flipX;
    bool doY = doFlipY != flipY;
    // A frame stored mirrored is mirrored once when no flip is asked for, and not at all when one
    // is. With nothing left to do, the tile matrix goes out as it is.
    if (rotation == 0 && !doX && !doY) return mat;
    return rotateAndFlip(mat, rotation, doX, doY);
}

math::VorMatrix& VorFrame::fillBlitMatrix(math::VorMatrix& mat) {
    load(mat, blitMatrix);
    return mat;
}

Ref<BitmapData> VorFrame::checkInputBitmap(Ref<BitmapData> bmd, const platform::geom::Point* point,
                                           int32_t rotation, bool mergeAlpha, bool disposeIfNotEqual) {
    int32_t w = Num::toInt(px(sourceSize));
    int32_t h = Num::toInt(py(sourceSize));
    if (rotation != 0) std::swap(w, h);
    // bmd can come back null from here when its size does not match; a new transparent bitmap is
    // then made below.
    if (bmd && disposeIfNotEqual) bmd = util::VorDestroyUtil::disposeIfNotEqual(bmd, w, h);
    // Without mergeAlpha only the area of the source size at the point is cleared, and the rest of
    // a larger bitmap stays. With mergeAlpha a given bitmap keeps its pixels, so that the frame is
    // blended over them.
    if (bmd && !mergeAlpha) {
        double x = point ? point->x : 0;
        double y = point ? point->y : 0;
        rect.setTo(x, y, w, h);
        bmd->fillRect(rect, 0x00000000);
    } else if (!bmd) {
        bmd = runtime::make<BitmapData>(w, h, true, 0x00000000);
    }
    return bmd;
}

Ref<BitmapData> VorFrame::paint(Ref<BitmapData> bmd, const platform::geom::Point* point, bool mergeAlpha,
                                bool disposeIfNotEqual) {
    const platform::geom::Point origin;
    if (!point) point = &origin;
    double destX = point->x;
    double destY = point->y;
    bmd = checkInputBitmap(bmd, point, 0, mergeAlpha, disposeIfNotEqual);
    // For an empty frame the bitmap prepared above is the whole result.
    if (type == VorFrameType::EMPTY) return bmd;
    Ref<VorGraphic> p = parent.lock();
    if (!p || !p->bitmap || !frame) return bmd;
    if (angle == 0) {
        const platform::geom::Point dest(px(offset) + destX, py(offset) + destY);
        rect.setTo(frame->x, frame->y, frame->width, frame->height);
        bmd->copyPixels(*p->bitmap, rect, dest, nullptr, nullptr, mergeAlpha);
    } else {
        fillBlitMatrix(matrix);
        matrix.translate(destX, destY);
        // Taken after the shift to the destination, because the rectangle clips in destination
        // space. Without the clip the whole graphic would be drawn, neighbouring images included.
        getDrawFrameRect(matrix);
        bmd->draw(*p->bitmap, matrix, nullptr, platform::display::BlendMode::NORMAL, &rect, false);
    }
    return bmd;
}

Ref<BitmapData> VorFrame::paintRotatedAndFlipped(Ref<BitmapData> bmd, const platform::geom::Point* point,
                                                 int32_t rotation, bool doFlipX, bool doFlipY, bool mergeAlpha,
                                                 bool disposeIfNotEqual) {
    // paint prepares a bitmap of the unturned size, so an empty frame with a rotation cannot take
    // this way: its bitmap needs width and height swapped.
    if (type == VorFrameType::EMPTY && rotation == 0) return paint(bmd, point, mergeAlpha, disposeIfNotEqual);
    const platform::geom::Point origin;
    if (!point) point = &origin;
    double destX = point->x;
    double destY = point->y;
    bmd = checkInputBitmap(bmd, point, rotation, mergeAlpha, disposeIfNotEqual);
    if (type == VorFrameType::EMPTY) return bmd;
    Ref<VorGraphic> p = parent.lock();
    if (!p || !p->bitmap || !frame) return bmd;
    prepareTransformedBlitMatrix(matrix, rotation, doFlipX != flipX, doFlipY != flipY);
    matrix.translate(destX, destY);
    getDrawFrameRect(matrix);
    bmd->draw(*p->bitmap, matrix, nullptr, platform::display::BlendMode::NORMAL, &rect, false);
    return bmd;
}

// The result is the scratch rect itself, which the next paint, checkInputBitmap or call of this
// method may overwrite.
platform::geom::Rectangle& VorFrame::getDrawFrameRect(const platform::geom::Matrix& mat) {
    Region f = regionOf(frame);
    rect = boundsOf(mat, f.x, f.y, f.x + f.w, f.y + f.h);
    return rect;
}

Ref<VorFrame> VorFrame::newTarget() {
    return runtime::allocateMake<VorFrame>(util::VorSlabAllocator<VorFrame>(), parent.lock(), angle);
}

Ref<VorFrame> VorFrame::prepareTarget(Ref<VorFrame> target) {
    if (!target) return newTarget();
    prepareExisting(*target);
    // Never hand our own region to the pool while we still read it.
    if (target.get() != this) {
        util::VorDestroyUtil::put(target->frame);
        target->set_frame(nullptr);
    }
    return target;
}

inline void VorFrame::prepareExisting(VorFrame& target) {
    // The same graphic is not assigned again: a weak reference's copy counts.
    if (parent.owner_before(target.parent) || target.parent.owner_before(parent)) target.parent = parent;
    target.angle = angle;
    // destroy gives both points away, so a destroyed frame passed as a target needs new ones
    // before they are written.
    if (!target.sourceSize) target.sourceSize = VorPoint::get();
    if (!target.offset) target.offset = VorPoint::get();
}

void VorFrame::toStoredRegion(VorRect& i) const {
    Region f = regionOf(frame);
    math::VorMatrix m;
    if (angle == -90) {
        m.rotateByPositive90();
        m.translate(f.w, 0);
    } else if (angle == 90) {
        m.rotateByNegative90();
        m.translate(0, f.h);
    }
    // For angle 90 and the stored region (100, 200, 30, 50), the upright piece (10, 5, 20, 15) has
    // the corners (10, 5) and (30, 20). They go to (5, 40) and (20, 20), their box is (5, 20, 15,
    // 20), and i becomes (105, 220, 15, 20).
    platform::geom::Rectangle b = boundsOf(m, i.x, i.y, i.x + i.width, i.y + i.height);
    i.set(b.x + f.x, b.y + f.y, b.width, b.height);
}

Ref<VorRect> VorFrame::uprightIntersection(const Ref<VorRect>& r, double shiftX, double shiftY) const {
    Region f = regionOf(frame);
    Ref<VorRect> upright = angle == 0 ? VorRect::get(0, 0, f.w, f.h) : VorRect::get(0, 0, f.h, f.w);
    // r is moved into the region's own coordinates and back again below, so the caller finds it as
    // it was. The intersection stays relative to the region's upright corner; callers add the
    // offset themselves.
    r->x -= shiftX;
    r->y -= shiftY;
    Ref<VorRect> i = intersectKeeping(upright, r);
    upright->put();
    r->x += shiftX;
    r->y += shiftY;
    return i;
}

Ref<VorFrame> VorFrame::subFrameTo(const Ref<VorRect>& r, Ref<VorFrame> target) {
    target = prepareTarget(std::move(target));
    // The new source size is all of r, even where r reaches past the region; the offset then tells
    // where the pixels begin inside it.
    target->sourceSize->set(r->width, r->height);
    if (type == VorFrameType::EMPTY) {
        target->type = VorFrameType::EMPTY;
        target->offset->set(0, 0);
        return target;
    }
    Ref<VorRect> i = uprightIntersection(r, std::max(px(offset), 0.0), std::max(py(offset), 0.0));
    // A piece without area is marked EMPTY. Painting stops at that type before it reads a matrix,
    // so the cached ones are not renewed here.
    if (i->width == 0 || i->height == 0) {
        target->type = VorFrameType::EMPTY;
        i->set(0, 0, 0, 0);
        target->set_frame(i);
        target->offset->set(0, 0);
        return target;
    }
    target->type = VorFrameType::REGULAR;
    // With offset (5, 3), a 40 × 40 region and r (0, 0, 20, 20), the intersection is (0, 0, 15,
    // 17) and the new offset (5, 3). This has to come before toStoredRegion, which overwrites the
    // upright position held in i.
    target->offset->set(i->x - r->x + px(offset), i->y - r->y + py(offset));
    toStoredRegion(*i);
    target->set_frame(i);
    target->cacheFrameMatrix();
    return target;
}

Ref<VorFrame> VorFrame::setBorderTo(const Ref<VorPoint>& border, Ref<VorFrame> target) {
    Ref<VorRect> r = VorRect::get(border->x, border->y, px(sourceSize) - 2 * border->x,
                                  py(sourceSize) - 2 * border->y);
    Ref<VorFrame> result = subFrameTo(r, std::move(target));
    // subFrameTo does not carry the name over. A 34 × 34 frame with border (1, 1) is cut to (1, 1,
    // 32, 32) and keeps its name.
    result->name = name;
    util::VorDestroyUtil::put(r);
    border->putWeak();
    return result;
}

Ref<VorFrame> VorFrame::clipTo(const Ref<VorRect>& r, Ref<VorFrame> target) {
    target = prepareTarget(std::move(target));
    // Unlike in subFrameTo the source size stays, so the clipped frame takes up the same space as
    // before and only shows fewer pixels.
    target->sourceSize->set(px(sourceSize), py(sourceSize));
    target->name = name;
    if (type == VorFrameType::EMPTY) {
        target->type = VorFrameType::EMPTY;
        target->offset->set(0, 0);
        return target;
    }
    double ox = px(offset), oy = py(offset);
    Ref<VorRect> i = uprightIntersection(r, ox, oy);
    if (i->width == 0 || i->height == 0) {
        target->type = VorFrameType::EMPTY;
        i->set(0, 0, 0, 0);
        target->set_frame(i);
        target->offset->set(0, 0);
    } else {
        target->type = VorFrameType::REGULAR;
        // With offset (5, 3) and a 40 × 40 region, r (10, 10, 20, 20) meets the region at (5, 7);
        // adding the offset back gives (10, 10).
        target->offset->set(i->x + ox, i->y + oy);
        toStoredRegion(*i);
        target->set_frame(i);
        target->cacheFrameMatrix();
    }
    return target;
}

Ref<VorFrame> VorFrame::copyTo(Ref<VorFrame> target) {
    if (target.get() == this) return target;
    if (!target) target = newTarget();
    copyInto(*target);
    return target;
}

void VorFrame::copyInto(VorFrame& target) {
    copyInto(target, nullptr);
}

inline void VorFrame::refillRegion(VorFrame& target, VorRect& r, double x, double y, double w, double h,
                                   const Ref<VorGraphic>& holder) const {
    // The target keeps this rectangle, so a weak mark from an earlier use must not remain: a later
    // call that takes it could then return it to the pool.
    r._weak = false;
    r.set(x, y, w, h);
    // The target's parent is now this frame's: when the caller holds that very graphic, its
    // size is read from the caller's reference instead of locking the parent.
    if (holder && !parent.owner_before(holder) && !holder.owner_before(parent))
        target.updateUv(r, *holder);
    else
        target.updateUv(r);
}

inline void VorFrame::copyPlainlyInto(VorFrame& target, VorRect& region, const Ref<VorGraphic>& holder) {
    // The general way's stores, in its order, each straight from this frame's fields.
    const Region f = regionOf(frame);
    const double ox = px(offset), oy = py(offset);
    VorPoint& to = *target.offset;
    to.x = ox;
    to.y = oy;
    VorPoint& size = *target.sourceSize;
    size.x = px(sourceSize);
    size.y = py(sourceSize);
    target.flipX = flipX;
    target.flipY = flipY;
    refillRegion(target, region, f.x, f.y, f.w, f.h, holder);
    target.type = type;
    // Most frames have no name, and most copies none either: then the assignment does nothing.
    if (name || target.name) target.name = name;
    cacheUnturnedMatrices(target, f, ox, oy);
}

void VorFrame::copyInto(VorFrame& target, const Ref<VorGraphic>& holder) {
    if (&target == this) return;
    // Has to run first: the tests and stores below dereference both points, and the texture
    // coordinates are computed with the size of the target's new parent.
    prepareExisting(target);
    // The copy of most frame changes: an unturned frame into a target whose region is a plain
    // pooled rectangle outside the pool and whose points are plain. Nothing the copy does then
    // calls outside code, so what the general way tests along the way is tested once, here.
    if (VorRect* plain = target.frame.get(); angle == 0 && plain && !plain->_inPool &&
        typeid(*plain) == typeid(VorRect) && VorPoint::isPlain(*target.offset) &&
        VorPoint::isPlain(*target.sourceSize)) {
        copyPlainlyInto(target, *plain, holder);
        return;
    }
    copyInFull(target, holder);
}

void VorFrame::copyInFull(VorFrame& target, const Ref<VorGraphic>& holder) {
    const Region f = regionOf(frame);
    const double ox = px(offset), oy = py(offset);
    // Giving a plain pooled rectangle back to its last-in, first-out pool and taking one again
    // returns that very rectangle, so it is refilled where it stands. Any other (absent, already
    // in the pool, of a class of its own) goes back and a new one is taken.
    const Ref<VorRect>& region = target.frame;
    const VorRect* held = region.get();
    const bool reuse = held && !held->_inPool && typeid(*held) == typeid(VorRect);
    if (!reuse) {
        // set_frame only drops the reference, so the rectangle is put back before it. region
        // refers to target.frame and is null from here on, which is why it is used only under
        // reuse.
        util::VorDestroyUtil::put(target.frame);
        target.set_frame(nullptr);
    }
    setFramePoint(*target.offset, ox, oy);
    setFramePoint(*target.sourceSize, px(sourceSize), py(sourceSize));
    target.flipX = flipX;
    target.flipY = flipY;
    if (reuse) {
        refillRegion(target, *region, f.x, f.y, f.w, f.h, holder);
    } else {
        target.set_frame(VorRect::get(f.x, f.y, f.w, f.h));
    }
    target.type = type;
    target.name = name;
    // A point of another class may hold something else than it was given, so in that case the
    // matrices are computed from what the target really holds.
    if (angle == 0 && VorPoint::isPlain(*target.offset)) {
        // cacheFrameMatrix from the values just copied: the target's region is f, its offset
        // (ox, oy).
        cacheUnturnedMatrices(target, f, ox, oy);
    } else {
        target.cacheFrameMatrix();
    }
}

void VorFrame::destroy() {
    name.reset();
    parent.reset();
    sourceSize = util::VorDestroyUtil::put(sourceSize);
    offset = util::VorDestroyUtil::put(offset);
    util::VorDestroyUtil::put(frame);
    // With null no texture coordinates are computed, which matters because the parent is already
    // gone. Angle, flips and type keep their values.
    set_frame(nullptr);
    uv = util::VorDestroyUtil::put(uv);
    blitMatrix = {};
    tileMatrix = {};
}

std::string VorFrame::toString() const {
    return util::VorStringUtil::getDebugString(
        {util::LabelValuePair::weak("name", name ? runtime::Value(*name) : runtime::Value())});
}

namespace {

// The number in the middle of a name, between the prefix and the postfix; 0 when none.
int32_t middleNumber(const std::optional<std::string>& name, int32_t prefixLength, int32_t postfixLength) {
    if (!name) return 0;
    int64_t length = static_cast<int64_t>(name->size());
    // The name "walk12.png" with prefix 4 and postfix 4 gives start 4 and end 6, so the middle is
    // "12". Clamping keeps lengths beyond the name in range, and ends that cross are swapped
    // below, so the view never gets a negative length.
    int64_t start = std::clamp<int64_t>(prefixLength, 0, length);
    int64_t end = std::clamp<int64_t>(length - postfixLength, 0, length);
    if (start > end) std::swap(start, end);
    std::string_view middle(name->data() + start, static_cast<size_t>(end - start));
    return runtime::Num::parseInt(middle).value_or(0);
}

}  // namespace

int32_t VorFrame::sortByName(const Ref<VorFrame>& frame1, const Ref<VorFrame>& frame2, int32_t prefixLength,
                             int32_t postfixLength) {
    int32_t n1 = frame1 ? middleNumber(frame1->name, prefixLength, postfixLength) : 0;
    int32_t n2 = frame2 ? middleNumber(frame2->name, prefixLength, postfixLength) : 0;
    // Negative when frame1 comes first: 2 goes before 10, which a comparison as text would
    // reverse. A null frame or a name without a number counts as 0.
    return Num::sub(n1, n2);
}

void VorFrame::sort(std::vector<Ref<VorFrame>>& frames, int32_t prefixLength, int32_t postfixLength) {
    // The sort is stable, so frames with equal numbers keep the order they had.
    runtime::StableSort::sort(frames, [&](const Ref<VorFrame>& a, const Ref<VorFrame>& b) {
        return sortByName(a, b, prefixLength, postfixLength);
    });
}

runtime::ClassInfo& VorFrame::staticClassInfo() {
    // Setting frame by name goes through set_frame, so uv follows, but the matrices still need a
    // call of cacheFrameMatrix. uv, sourceSize and offset are registered read-only, so they cannot
    // be replaced by name.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.frames.VorFrame", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorFrame>(i)
            .field("name", &VorFrame::name)
            .property("frame", &VorFrame::get_frame, &VorFrame::set_frame)
            .readOnlyField("uv", &VorFrame::uv)
            .property("parent", &VorFrame::get_parent)
            .field("angle", &VorFrame::angle)
            .field("flipX", &VorFrame::flipX)
            .field("flipY", &VorFrame::flipY)
            .readOnlyField("sourceSize", &VorFrame::sourceSize)
            .readOnlyField("offset", &VorFrame::offset)
            .field("type", &VorFrame::type)
            .method("set_frame", &VorFrame::set_frame)
            .method("cacheFrameMatrix", &VorFrame::cacheFrameMatrix)
            .method("copyTo", &VorFrame::copyTo)
            .method("subFrameTo", &VorFrame::subFrameTo)
            .method("clipTo", &VorFrame::clipTo)
            .method("setBorderTo", &VorFrame::setBorderTo)
            .method("destroy", &VorFrame::destroy)
            .method("toString", &VorFrame::toString);
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::frames
