#pragma once

#include <cstdint>

#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/math/VorMatrix.h"

namespace platform::display {
class BitmapData;
}

namespace voruda {
class VorCamera;
class VorSprite;
namespace group {
class VorTypedGroup;
}
namespace math {
class VorRect;
class VorVector;
}  // namespace math
}  // namespace voruda

namespace voruda::util {

// Pixel-exact tests of sprites on screen and the four camera walls. The scratch values are
// statics shared by every call (the tests are not reentrant), so an unrotated check allocates
// nothing but the platform's pixel read-back; rotated frames are drawn into bitmaps borrowed
// from VorBitmapDataPool.
class VorCollision {
public:
    static runtime::Ref<math::VorVector> pointA;
    static runtime::Ref<math::VorVector> pointB;
    static runtime::Ref<math::VorVector> centerA;
    static runtime::Ref<math::VorVector> centerB;
    static math::VorMatrix matrixA;
    static math::VorMatrix matrixB;
    static math::VorMatrix testMatrix;
    static runtime::Ref<math::VorRect> boundsA;
    static runtime::Ref<math::VorRect> boundsB;
    static runtime::Ref<math::VorRect> intersect;
    static platform::geom::Rectangle flashRect;
    // The point check's copy of a tinted frame without its colour transform.
    static runtime::Ref<platform::display::BitmapData> pointFrame;

    // Fresh scratch values (start-up and test fixtures).
    static void reset();

    // Whether some screen pixel holds, in both sprites' current frames, an alpha of at least
    // alphaTolerance. Positions are x - int(scrollFactor * scroll) - offset for the camera
    // (null: VorG.camera; none: scroll (0, 0)). When either angle is not 0 both frames are
    // turned about their origins inside squares that hold them at every angle; scale is not
    // considered. False for a missing sprite or frame and for an overlap below one pixel.
    static bool pixelPerfectCheck(const runtime::Ref<VorSprite>& contact, const runtime::Ref<VorSprite>& target,
                                  int32_t alphaTolerance = 1, const runtime::Ref<VorCamera>& camera = nullptr);
    // Whether the target's frame pixel under the point has an alpha of at least
    // alphaTolerance, counting the sprite's alpha once (an opaque pixel at alpha 0.5 reads 127);
    // the frame's right and bottom edges pass the bounds test and read as transparent.
    static bool pixelPerfectPointCheck(int32_t pointX, int32_t pointY, const runtime::Ref<VorSprite>& target,
                                       int32_t alphaTolerance = 1);
    // Four solid tile blocks (left, right, top, bottom) of the given thickness outside or
    // inside the camera's edges, optionally with VorG.worldBounds fitted to them. A thickness
    // below 1 fails with a runtime::Error; wall sides below 0 count as 0. Null for no camera.
    static runtime::Ref<group::VorTypedGroup> createCameraWall(const runtime::Ref<VorCamera>& camera,
                                                               bool placeOutside, int32_t thickness,
                                                               bool adjustWorldBounds = false);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::util
