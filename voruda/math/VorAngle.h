#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda {
class VorObject;
class VorSprite;
}

namespace voruda::math {

class VorPoint;

// Static angle helpers (radians unless a degree argument or asDegrees says otherwise). Sprite
// angles are measured from centre (position + origin) to centre; a null sprite gives 0, a
// destroyed one counts its origin as (0, 0). angleBetweenMouse comes with the mouse class.
class VorAngle {
public:
    // Into -180 ... 180; 180 and -180 stay as they are.
    static double wrapAngle(double angle);
    static double asDegrees(double radians);
    static double asRadians(double degrees);
    static double angleBetween(const runtime::Ref<VorSprite>& spriteA, const runtime::Ref<VorSprite>& spriteB,
                               bool asDegrees = false);
    // Consumes a weak target, also when the sprite is null.
    static double angleBetweenPoint(const runtime::Ref<VorSprite>& sprite, const runtime::Ref<VorPoint>& target,
                                    bool asDegrees = false);
    // From the object's screen position on the default camera to the mouse's screen position;
    // 0 for a null object or without a mouse.
    static double angleBetweenMouse(const runtime::Ref<VorObject>& object, bool asDegrees = false);
    // The angle of a direction flag (LEFT 0x0001, RIGHT 0x0010, UP 0x0100, DOWN 0x1000) or of a
    // vertical-horizontal pair; anything else is 0.
    static double angleFromFacing(int32_t facingBitmask, bool asDegrees = false);
    // The point (a pooled one when absent) set to the cartesian form of radius and degrees.
    static runtime::Ref<VorPoint> getCartesianCoords(double radius, double angle, runtime::Ref<VorPoint> point = nullptr);
    // The point set to (radius, degrees).
    static runtime::Ref<VorPoint> getPolarCoords(double x, double y, runtime::Ref<VorPoint> point = nullptr);
    static double get_TO_DEG();
    static double get_TO_RAD();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::math
