/*
 * Decides whether two sprites, or a sprite and a point, meet at visible pixels, and builds walls
 * along a camera's edges. The sprite check goes from cheap to costly: it works out screen
 * rectangles, stops if they do not overlap, then redraws the frames and compares the alpha bytes
 * of the shared area. Its working values pass through the class statics, some of which change
 * meaning on the way, so the order of its steps matters. The point check looks at a single pixel
 * instead.
 */
#include "voruda/util/VorCollision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Num.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorMath.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/math/VorVector.h"
#include "voruda/tile/VorTileblock.h"
#include "voruda/util/VorBitmapDataPool.h"

namespace voruda::util {

using platform::display::BitmapData;
using runtime::Num;
using runtime::Ref;

// A is the contact and B the target throughout.
Ref<math::VorVector> VorCollision::pointA;
Ref<math::VorVector> VorCollision::pointB;
Ref<math::VorVector> VorCollision::centerA;
Ref<math::VorVector> VorCollision::centerB;
math::VorMatrix VorCollision::matrixA;
math::VorMatrix VorCollision::matrixB;
math::VorMatrix VorCollision::testMatrix;
// These have two uses within one check: first the sprites' screen rectangles, later the part of
// each bitmap to read.
Ref<math::VorRect> VorCollision::boundsA;
Ref<math::VorRect> VorCollision::boundsB;
// Also tells pixelPerfectCheck whether the scratch objects exist: while it is null, reset() has
// not run.
Ref<math::VorRect> VorCollision::intersect;
platform::geom::Rectangle VorCollision::flashRect;
Ref<BitmapData> VorCollision::pointFrame;

void VorCollision::reset() {
    pointA = runtime::make<math::VorVector>();
    pointB = runtime::make<math::VorVector>();
    centerA = runtime::make<math::VorVector>();
    centerB = runtime::make<math::VorVector>();
    matrixA.identity();
    matrixB.identity();
    testMatrix.identity();
    boundsA = runtime::make<math::VorRect>();
    boundsB = runtime::make<math::VorRect>();
    intersect = runtime::make<math::VorRect>();
    flashRect.setTo(0, 0, 0, 0);
    pointFrame = nullptr;
}

namespace {

struct Scroll {
    double x = 0;
    double y = 0;
};

// The helpers below follow these pointers without a test, so both sprites must pass here first.
bool placeable(const Ref<VorSprite>& sprite) { return sprite && sprite->scrollFactor && sprite->offset && sprite->origin; }

void screenPosition(const VorSprite& sprite, Scroll scroll, math::VorVector& point) {
    // The scroll part is cut to whole pixels: factor 0.5 and scroll 25 move the sprite by 12. A
    // fraction in the sprite's own position stays.
    point.set(sprite.x - Num::toInt(sprite.scrollFactor->x * scroll.x) - sprite.offset->x,
              sprite.y - Num::toInt(sprite.scrollFactor->y * scroll.y) - sprite.offset->y);
}

// The square about the origin's screen position that holds the frame at every angle: its half
// side is the distance from the origin to the farthest frame corner.
void rotationBounds(const VorSprite& sprite, const math::VorVector& point, math::VorVector& center,
                    math::VorRect& bounds) {
    // For a 30 by 40 frame with its origin at (15, 20), dx is 15, dy is 20 and r is 25, so the
    // square is 50 by 50.
    center.set(sprite.origin->x, sprite.origin->y);
    const double w = sprite.frameWidth, h = sprite.frameHeight;
    const double dx = std::max(std::abs(center.x), std::abs(w - center.x));
    const double dy = std::max(std::abs(center.y), std::abs(h - center.y));
    const double r = std::sqrt(dx * dx + dy * dy);
    bounds.set(point.x + center.x - r, point.y + center.y - r, 2 * r, 2 * r);
}

// The frame turned about its origin into a pooled bitmap of the square's size.
Ref<BitmapData> rotatedFrame(const VorSprite& sprite, const math::VorRect& bounds, math::VorMatrix& matrix) {
    matrix.identity();
    // The order matters: the origin goes to (0, 0) so that the turn pivots on it, and then to the
    // middle of the square, where rotationBounds put it.
    matrix.translate(-sprite.origin->x, -sprite.origin->y);
    matrix.rotate(sprite.angle * std::numbers::pi / 180);
    matrix.translate(bounds.width * 0.5, bounds.height * 0.5);
    // The size is cut to whole pixels, so 45.25 becomes 45. The caller has to give the bitmap back
    // to the pool.
    auto bitmap = VorBitmapDataPool::get(Num::floorInt(bounds.width), Num::floorInt(bounds.height), true, 0u);
    bitmap->draw(*sprite.framePixels, matrix, nullptr, platform::display::BlendMode::NORMAL, nullptr, false);
    return bitmap;
}

}  // namespace

bool VorCollision::pixelPerfectCheck(const Ref<VorSprite>& contact, const Ref<VorSprite>& target,
                                     int32_t alphaTolerance, const Ref<VorCamera>& camera) {
    if (!placeable(contact) || !placeable(target)) return false;
    if (!intersect) reset();
    const bool considerRotation = contact->angle != 0 || target->angle != 0;
    const Ref<VorCamera>& view = camera ? camera : VorG::camera;
    Scroll scroll;
    if (view && view->scroll) scroll = {view->scroll->x, view->scroll->y};

    screenPosition(*contact, scroll, *pointA);
    screenPosition(*target, scroll, *pointB);
    if (considerRotation) {
        rotationBounds(*contact, *pointA, *centerA, *boundsA);
        rotationBounds(*target, *pointB, *centerB, *boundsB);
    } else {
        boundsA->set(pointA->x, pointA->y, contact->frameWidth, contact->frameHeight);
        boundsB->set(pointB->x, pointB->y, target->frameWidth, target->frameHeight);
    }

    intersect->set(0, 0, 0, 0);
    boundsA->intersection(boundsB, intersect);
    // Negated so that a not-a-number size is refused too. Leaving here spares the drawing and the
    // pixel reads.
    if (!(intersect->width >= 1) || !(intersect->height >= 1)) return false;

    matrixA.identity();
    // With the contact at x 100, the target at 120 and both 32 wide, the overlap starts at 120 and
    // is 12 wide: matrixA.tx becomes -20 and matrixB.tx 0.
    matrixA.translate(-(intersect->x - boundsA->x), -(intersect->y - boundsA->y));
    matrixB.identity();
    matrixB.translate(-(intersect->x - boundsB->x), -(intersect->y - boundsB->y));

    contact->drawFrame(true);
    target->drawFrame(true);
    // This exit comes before anything is borrowed from the pool, so there is nothing to give back.
    if (!contact->framePixels || !target->framePixels) return false;
    Ref<BitmapData> testA = contact->framePixels;
    Ref<BitmapData> testB = target->framePixels;

    const int32_t overlapWidth = Num::toInt(intersect->width);
    const int32_t overlapHeight = Num::toInt(intersect->height);

    if (considerRotation) {
        // These calls need the squares in boundsA and boundsB, so they must come before those
        // become read rectangles.
        testA = rotatedFrame(*contact, *boundsA, testMatrix);
        testB = rotatedFrame(*target, *boundsB, testMatrix);
    }

    // The negated translation is the overlap's corner inside the bitmap: column 20 of the contact
    // and column 0 of the target in the example above. Equal sizes make byte k belong to the same
    // screen pixel in both reads.
    boundsA->set(Num::toInt(-matrixA.tx), Num::toInt(-matrixA.ty), overlapWidth, overlapHeight);
    boundsB->set(Num::toInt(-matrixB.tx), Num::toInt(-matrixB.ty), overlapWidth, overlapHeight);
    boundsA->copyToFlash(flashRect);
    Ref<platform::utils::ByteArray> pixelsA = testA->getPixels(flashRect);
    boundsB->copyToFlash(flashRect);
    Ref<platform::utils::ByteArray> pixelsB = testB->getPixels(flashRect);

    // Every second pixel first, so that a broad overlap is found after about half the reads.
    const int64_t n = int64_t(overlapWidth) * overlapHeight;
    const int64_t available = std::min(pixelsA->get_length(), pixelsB->get_length());
    auto opaqueInBoth = [&](int64_t k) {
        if (k >= available) return false;
        // A pixel is four bytes with alpha first, so the byte at k is its alpha.
        pixelsA->set_position(int32_t(k));
        pixelsB->set_position(int32_t(k));
        const int32_t alphaA = pixelsA->readUnsignedByte();
        const int32_t alphaB = pixelsB->readUnsignedByte();
        return alphaA >= alphaTolerance && alphaB >= alphaTolerance;
    };
    bool hit = false;
    // Steps of 8 bytes visit the even pixels from byte 0 and the odd ones from byte 4. For n = 5
    // the first pass takes pixels 0, 2 and 4, the second 1 and 3.
    const int64_t firstPass = (n + 1) / 2;
    for (int64_t i = 0; i < firstPass && !hit; ++i) hit = opaqueInBoth(8 * i);
    const int64_t secondPass = n >> 1;
    for (int64_t i = 0; i < secondPass && !hit; ++i) hit = opaqueInBoth(8 * i + 4);

    if (considerRotation) {
        // In an unrotated check testA and testB are the sprites' own framePixels, which must not
        // enter the pool.
        VorBitmapDataPool::put(testA);
        VorBitmapDataPool::put(testB);
    }
    return hit;
}

// The point is compared with the sprite's x and y directly; camera scroll, scroll factor and
// offset play no part.
bool VorCollision::pixelPerfectPointCheck(int32_t pointX, int32_t pointY, const Ref<VorSprite>& target,
                                          int32_t alphaTolerance) {
    if (!target) return false;
    if (!math::VorMath::pointInCoordinates(pointX, pointY, std::floor(target->x), std::floor(target->y),
                                           Num::toInt(target->get_width()), Num::toInt(target->get_height())))
        return false;
    if (VorG::renderTile) target->drawFrame(true);
    const Ref<BitmapData>& frame = target->framePixels;
    if (!frame) return false;
    // The bounds test used the floored position, so an index can still miss the frame: with the
    // sprite at x 10.5, point 10 passes but gives floor(-0.5) = -1.
    const int32_t x = Num::floorInt(pointX - target->x), y = Num::floorInt(pointY - target->y);
    const bool inside = x >= 0 && y >= 0 && x < frame->get_width() && y < frame->get_height();
    // A pixel outside counts as alpha 0, which passes for a tolerance of 0 or less.
    if (!inside) return 0 >= alphaTolerance;
    int32_t alpha = int32_t(frame->getPixel32(x, y) >> 24);
    if (VorG::renderTile) {
        // The frame copy carries the sprite's colour transform, its alpha included; the alpha is
        // counted once, on the frame's own pixel, painted without the transform.
        if (target->useColorTransform && target->_frame) {
            static const platform::geom::Point zero;
            pointFrame = target->_frame->paintRotatedAndFlipped(pointFrame, &zero, 0, target->checkFlipX(),
                                                                target->checkFlipY(), false, true);
            alpha = int32_t(pointFrame->getPixel32(x, y) >> 24);
        }
        alpha = Num::toInt(alpha * target->alpha);
    }
    return alpha >= alphaTolerance;
}

Ref<group::VorTypedGroup> VorCollision::createCameraWall(const Ref<VorCamera>& camera, bool placeOutside,
                                                         int32_t thickness, bool adjustWorldBounds) {
    if (!camera) return nullptr;
    if (thickness < 1)
        throw runtime::Error("VorCollision.createCameraWall: the thickness must be 1 or more, not " +
                             std::to_string(thickness));
    const double x = camera->x, y = camera->y;
    const int32_t width = camera->width, height = camera->height, t = thickness;
    // Sizes are worked out in 64 bits, where doubling a large thickness cannot overflow, and then
    // limited to the int32 range.
    auto size = [](int64_t value) { return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX)); };
    auto floorOf = [](double value) { return Num::floorInt(value); };
    const int32_t sideHeight = size(int64_t(height) - 2 * int64_t(t));
    Ref<tile::VorTileblock> left, right, top, bottom;
    if (placeOutside) {
        left = runtime::make<tile::VorTileblock>(floorOf(x - t), floorOf(y + t), t, sideHeight);
        right = runtime::make<tile::VorTileblock>(floorOf(x + width), floorOf(y + t), t, sideHeight);
        top = runtime::make<tile::VorTileblock>(floorOf(x - t), floorOf(y - t), size(int64_t(width) + 2 * int64_t(t)),
                                                t);
        bottom = runtime::make<tile::VorTileblock>(floorOf(x - t), floorOf(y + height),
                                                   size(int64_t(width) + 2 * int64_t(t)), t);
    } else {
        // For a camera at (0, 0) of 640 by 480 and thickness 10, left is at (0, 10) and right at
        // (630, 10), both 10 by 460; top is at (0, 0) and bottom at (0, 470), both 640 by 10. No
        // corner is covered twice.
        left = runtime::make<tile::VorTileblock>(floorOf(x), floorOf(y + t), t, sideHeight);
        right = runtime::make<tile::VorTileblock>(floorOf(x + width - t), floorOf(y + t), t, sideHeight);
        top = runtime::make<tile::VorTileblock>(floorOf(x), floorOf(y), size(width), t);
        bottom = runtime::make<tile::VorTileblock>(floorOf(x), floorOf(y + height - t), size(width), t);
    }
    auto group = runtime::make<group::VorTypedGroup>();
    group->add(left);
    group->add(right);
    group->add(top);
    group->add(bottom);
    if (adjustWorldBounds && VorG::worldBounds) {
        // For the same camera the outer bounds start at (-10, -10) and measure 660 by 500, walls
        // included.
        if (placeOutside) VorG::worldBounds->set(x - t, y - t, width + 2.0 * t, height + 2.0 * t);
        else VorG::worldBounds->set(x, y, width, height);
    }
    return group;
}

// Built once, on the first call. The two checks are registered through lambdas that turn a null
// tolerance into 1.
runtime::ClassInfo& VorCollision::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorCollision", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("createCameraWall", &VorCollision::createCameraWall);
        i.addStaticMethod("pixelPerfectCheck", [](const runtime::Values& a) {
            auto at = [&](std::size_t n) { return runtime::detail::argAt(a, n); };
            return runtime::Value(pixelPerfectCheck(at(0).as<VorSprite>(), at(1).as<VorSprite>(),
                                                    at(2).isNull() ? 1 : at(2).asInt(), at(3).as<VorCamera>()));
        });
        i.addStaticMethod("pixelPerfectPointCheck", [](const runtime::Values& a) {
            auto at = [&](std::size_t n) { return runtime::detail::argAt(a, n); };
            return runtime::Value(pixelPerfectPointCheck(at(0).asInt(), at(1).asInt(), at(2).as<VorSprite>(),
                                                         at(3).isNull() ? 1 : at(3).asInt()));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::util
