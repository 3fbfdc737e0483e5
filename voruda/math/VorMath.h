#pragma once

#include <cstdint>
#include <optional>

#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda {
class VorSprite;
}

namespace voruda::math {

class VorPoint;
class VorRect;

// Static numeric helpers. Sprite distances are measured between centres (position + origin)
// in world coordinates; a null sprite gives 0 or false, a destroyed one counts its origin as
// (0, 0). Distances to the mouse (VorG::mouse) use its screen position; without a mouse they
// are 0 or false.
class VorMath {
public:
    static constexpr double MIN_VALUE_FLOAT = 5e-324;
    static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
    static constexpr int32_t MIN_VALUE_INT = -2147483647;
    static constexpr int32_t MAX_VALUE_INT = 2147483647;
    static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
    static constexpr double EPSILON = 0.0000001;

    // Rounds to Precision decimals, halves up. The product is rounded in doubles, so values
    // beyond the int32 range keep their magnitude; inside it the result is that of an int32
    // rounding.
    static double roundDecimal(double value, int32_t precision);
    static double bound(double value, std::optional<double> min = std::nullopt,
                        std::optional<double> max = std::nullopt);
    static double lerp(double a, double b, double ratio);
    static bool inBounds(double value, std::optional<double> min, std::optional<double> max);
    static bool isOdd(double n);
    static bool isEven(double n);
    static int32_t numericComparison(double num1, double num2);
    static bool pointInCoordinates(double pointX, double pointY, double rectX, double rectY,
                                   double rectWidth, double rectHeight);
    // The rectangle is not consumed; a null one contains nothing.
    static bool pointInVorRect(double pointX, double pointY, const runtime::Ref<VorRect>& rect);
    // True for a null rectangle; otherwise the mouse's world (or screen) position in it. Without a
    // mouse, false.
    static bool mouseInVorRect(bool useWorldCoords, const runtime::Ref<VorRect>& rect);
    static bool pointInRectangle(double pointX, double pointY, const platform::geom::Rectangle& rect);
    static int32_t maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min = 0);
    // Brings value into min ... max inclusive, wrapping around. A range with max below min has
    // no values; it gives min rather than dividing by zero.
    static int32_t wrap(int32_t value, int32_t min, int32_t max);
    static double remapToRange(double value, double start1, double stop1, double start2, double stop2);
    static double dotProduct(double ax, double ay, double bx, double by);
    static double vectorLength(double dx, double dy);
    // Truncated toward zero.
    static int32_t distanceBetween(const runtime::Ref<VorSprite>& spriteA, const runtime::Ref<VorSprite>& spriteB);
    // Compares squares; never takes a root.
    static bool isDistanceWithin(const runtime::Ref<VorSprite>& spriteA, const runtime::Ref<VorSprite>& spriteB,
                                 double distance, bool includeEqual = false);
    // Consumes a weak target, also when the sprite is null.
    static int32_t distanceToPoint(const runtime::Ref<VorSprite>& sprite, const runtime::Ref<VorPoint>& target);
    static bool isDistanceToPointWithin(const runtime::Ref<VorSprite>& sprite, const runtime::Ref<VorPoint>& target,
                                        double distance, bool includeEqual = false);  // consumes
    static int32_t distanceToMouse(const runtime::Ref<VorSprite>& sprite);
    static bool isDistanceToMouseWithin(const runtime::Ref<VorSprite>& sprite, double distance,
                                        bool includeEqual = false);
    static int32_t getDecimals(double n);
    static bool equal(double aValueA, double aValueB, double aDiff = EPSILON);
    static int32_t signOf(double n);
    static bool sameSign(double a, double b);
    // Polynomial approximations, error below about 0.0011.
    static double fastSin(double n);
    static double fastCos(double n);
    static double sinh(double n);
    static int32_t maxInt(int32_t a, int32_t b);
    static int32_t minInt(int32_t a, int32_t b);
    // absInt(-2147483648) wraps to itself, as int32 negation does.
    static int32_t absInt(int32_t n);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::math
