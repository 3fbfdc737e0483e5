/*
 * Does the rounding, clamping, wrapping, comparison and distance work that other code calls as
 * static functions. The methods keep no state of their own; those about the mouse read VorG::mouse
 * at each call. Distance methods reduce sprites to their centres, then either take a truncated
 * root or compare squares through one shared helper. Methods given a point to consume release it
 * last, after its coordinates have been used.
 */
#include "voruda/math/VorMath.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/input/mouse/VorMouse.h"
#include "runtime/Num.h"
#include "voruda/VorSprite.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::math {

using runtime::Num;

namespace {

double centreX(const VorSprite& sprite) { return sprite.x + (sprite.origin ? sprite.origin->x : 0); }
double centreY(const VorSprite& sprite) { return sprite.y + (sprite.origin ? sprite.origin->y : 0); }

// An offset of (3, 4) against distance 5 compares 25 with 25, so it counts only when includeEqual
// is set.
bool within(double dx, double dy, double distance, bool includeEqual) {
    double squared = dx * dx + dy * dy;
    return includeEqual ? distance * distance >= squared : distance * distance > squared;
}

}  // namespace

// Scales up, floors after adding a half, and scales back: 1.25 to one decimal goes 12.5, 13, 1.3.
// Halves go up for negatives too, so -1.25 gives -1.2. A precision of 0 or less leaves the factor
// at 1 and rounds to a whole number.
double VorMath::roundDecimal(double value, int32_t precision) {
    double mult = 1;
    for (int32_t i = 0; i < precision; ++i) mult *= 10;
    return std::floor(value * mult + 0.5) / mult;
}

// The upper limit is applied last and so wins when the limits cross: bound(5, 10, 3) rises to 10,
// then drops to 3. An absent limit does not restrict that side.
double VorMath::bound(double value, std::optional<double> min, std::optional<double> max) {
    double lower = (min && value < *min) ? *min : value;
    return (max && lower > *max) ? *max : lower;
}

double VorMath::lerp(double a, double b, double ratio) { return a + (b - a) * ratio; }

bool VorMath::inBounds(double value, std::optional<double> min, std::optional<double> max) {
    return (!min || value >= *min) && (!max || value <= *max);
}

// The fraction is dropped first, so 3.7 counts as odd. Testing the lowest bit also works for
// negatives, where a remainder would be -1 rather than 1.
bool VorMath::isOdd(double n) { return (Num::toInt(n) & 1) != 0; }

bool VorMath::isEven(double n) { return (Num::toInt(n) & 1) == 0; }

// Two tests with < mean that a NaN on either side compares as 0, the same as equal values.
int32_t VorMath::numericComparison(double num1, double num2) {
    if (num1 < num2) return -1;
    if (num2 < num1) return 1;
    return 0;
}

// All four edges count as inside, so a point on the border shared by two adjoining rectangles is
// in both.
bool VorMath::pointInCoordinates(double pointX, double pointY, double rectX, double rectY,
                                 double rectWidth, double rectHeight) {
    return pointX >= rectX && pointX <= rectX + rectWidth && pointY >= rectY &&
           pointY <= rectY + rectHeight;
}

bool VorMath::pointInVorRect(double pointX, double pointY, const runtime::Ref<VorRect>& rect) {
    if (!rect) return false;
    return pointInCoordinates(pointX, pointY, rect->x, rect->y, rect->width, rect->height);
}

bool VorMath::pointInRectangle(double pointX, double pointY, const platform::geom::Rectangle& rect) {
    return pointX >= rect.x && pointX <= rect.get_right() && pointY >= rect.y &&
           pointY <= rect.get_bottom();
}

// The upper limit is tested first: maxAdd(8, 5, 10) gives 10, and maxAdd(3, -5, 10) gives the
// default minimum 0.
int32_t VorMath::maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min) {
    int32_t sum = Num::add(value, amount);
    if (sum > max) return max;
    if (sum <= min) return min;
    return sum;
}

int32_t VorMath::wrap(int32_t value, int32_t min, int32_t max) {
    // Counts the values in the range, both ends included. It needs 64 bits, since max - min can
    // exceed int32.
    int64_t range = int64_t{max} - min + 1;
    if (range < 1) return min;
    int64_t v = value;
    // Lifts a low value by whole ranges to min or above, because % of a negative number would be
    // negative. For wrap(-1, 0, 3) the range is 4, the factor is trunc(1/4 + 1) = 1, and v becomes
    // 3.
    if (v < min) v += range * static_cast<int64_t>(std::trunc(static_cast<double>(int64_t{min} - v) / static_cast<double>(range) + 1));
    return static_cast<int32_t>(min + (v - min) % range);
}

// Values outside the first range are not clamped: from 0 ... 10 to 100 ... 200, 5 gives 150 and 15
// gives 250.
double VorMath::remapToRange(double value, double start1, double stop1, double start2, double stop2) {
    return start2 + (value - start1) * ((stop2 - start2) / (stop1 - start1));
}

double VorMath::dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

double VorMath::vectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

int32_t VorMath::distanceBetween(const runtime::Ref<VorSprite>& spriteA, const runtime::Ref<VorSprite>& spriteB) {
    if (!spriteA || !spriteB) return 0;
    return Num::toInt(vectorLength(centreX(*spriteA) - centreX(*spriteB), centreY(*spriteA) - centreY(*spriteB)));
}

bool VorMath::isDistanceWithin(const runtime::Ref<VorSprite>& spriteA, const runtime::Ref<VorSprite>& spriteB,
                               double distance, bool includeEqual) {
    if (!spriteA || !spriteB) return false;
    return within(centreX(*spriteA) - centreX(*spriteB), centreY(*spriteA) - centreY(*spriteB), distance,
                  includeEqual);
}

int32_t VorMath::distanceToPoint(const runtime::Ref<VorSprite>& sprite, const runtime::Ref<VorPoint>& target) {
    if (!target) return 0;
    int32_t result =
        sprite ? Num::toInt(vectorLength(centreX(*sprite) - target->x, centreY(*sprite) - target->y)) : 0;
    // Last use of the target: a weak point may be back in the pool after this, so the distance is
    // taken first.
    target->putWeak();
    return result;
}

bool VorMath::isDistanceToPointWithin(const runtime::Ref<VorSprite>& sprite, const runtime::Ref<VorPoint>& target,
                                      double distance, bool includeEqual) {
    if (!target) return false;
    bool result = sprite && within(centreX(*sprite) - target->x, centreY(*sprite) - target->y, distance, includeEqual);
    // Releases the target on the null sprite path too, since that case only makes the result
    // false.
    target->putWeak();
    return result;
}

bool VorMath::mouseInVorRect(bool useWorldCoords, const runtime::Ref<VorRect>& rect) {
    // Tested before the mouse, so a null rectangle gives true even when there is no mouse.
    if (!rect) return true;
    const auto& mouse = VorG::mouse;
    if (!mouse) return false;
    return useWorldCoords ? pointInVorRect(mouse->x, mouse->y, rect) : pointInVorRect(mouse->screenX, mouse->screenY, rect);
}

int32_t VorMath::distanceToMouse(const runtime::Ref<VorSprite>& sprite) {
    const auto& mouse = VorG::mouse;
    if (!sprite || !mouse) return 0;
    return Num::toInt(vectorLength(centreX(*sprite) - mouse->screenX, centreY(*sprite) - mouse->screenY));
}

bool VorMath::isDistanceToMouseWithin(const runtime::Ref<VorSprite>& sprite, double distance, bool includeEqual) {
    const auto& mouse = VorG::mouse;
    if (!sprite || !mouse) return false;
    return within(centreX(*sprite) - mouse->screenX, centreY(*sprite) - mouse->screenY, distance, includeEqual);
}

// Counts the characters after the first dot in the formatted number, up to a second dot or the
// end: 1.25 gives 2, and text without a dot gives 0.
int32_t VorMath::getDecimals(double n) {
    std::string text = Num::format(n);
    auto dot = text.find('.');
    if (dot == std::string::npos) return 0;
    auto next = text.find('.', dot + 1);
    auto end = next == std::string::npos ? text.size() : next;
    return static_cast<int32_t>(end - dot - 1);
}

// A difference of exactly aDiff still counts as equal.
bool VorMath::equal(double aValueA, double aValueB, double aDiff) {
    return std::fabs(aValueA - aValueB) <= aDiff;
}

// Zero counts as positive, so sameSign(0, 5) is true and sameSign(0, -5) is false.
int32_t VorMath::signOf(double n) { return n < 0 ? -1 : 1; }

bool VorMath::sameSign(double a, double b) { return signOf(a) == signOf(b); }

double VorMath::fastSin(double n) {
    // Multiplying by 1/pi measures the angle in half turns, so a full period is 2.
    n *= 0.3183098862;
    // Takes off an even number of half turns, which leaves the sine unchanged and brings n into -1
    // ... 1, where the polynomial holds: 2.5 rounds up to 3, clearing the low bit makes it 2, and
    // 0.5 remains.
    if (n > 1) n -= Num::ceilInt(n) & ~1;
    else if (n < -1) n += Num::ceilInt(-n) & ~1;
    // At n = 0.5, a quarter turn, this is 0.5 * (3.1 - 1.1) = 1. The line below is the same curve
    // mirrored for negative n, so the two must be changed together.
    if (n > 0) return n * (3.1 + n * (0.5 + n * (-7.2 + n * 3.6)));
    return n * (3.1 - n * (0.5 + n * (7.2 + n * 3.6)));
}

// Cosine is sine a quarter turn ahead, so the error is that of fastSin.
double VorMath::fastCos(double n) { return fastSin(n + 1.570796327); }

double VorMath::sinh(double n) { return (std::exp(n) - std::exp(-n)) * 0.5; }

int32_t VorMath::maxInt(int32_t a, int32_t b) { return a > b ? a : b; }

int32_t VorMath::minInt(int32_t a, int32_t b) { return a > b ? b : a; }

// Zero also goes through the negation, which leaves it 0.
int32_t VorMath::absInt(int32_t n) { return n > 0 ? n : Num::neg(n); }

runtime::ClassInfo& VorMath::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.math.VorMath", &runtime::Object::staticClassInfo());
        i.addStatic("MIN_VALUE_FLOAT", [] { return runtime::Value(VorMath::MIN_VALUE_FLOAT); });
        i.addStatic("MAX_VALUE_FLOAT", [] { return runtime::Value(VorMath::MAX_VALUE_FLOAT); });
        i.addStatic("MIN_VALUE_INT", [] { return runtime::Value(VorMath::MIN_VALUE_INT); });
        i.addStatic("MAX_VALUE_INT", [] { return runtime::Value(VorMath::MAX_VALUE_INT); });
        i.addStatic("SQUARE_ROOT_OF_TWO", [] { return runtime::Value(VorMath::SQUARE_ROOT_OF_TWO); });
        i.addStatic("EPSILON", [] { return runtime::Value(VorMath::EPSILON); });
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("roundDecimal", &VorMath::roundDecimal)
            .staticMethod("bound", &VorMath::bound)
            .staticMethod("lerp", &VorMath::lerp)
            .staticMethod("inBounds", &VorMath::inBounds)
            .staticMethod("isOdd", &VorMath::isOdd)
            .staticMethod("isEven", &VorMath::isEven)
            .staticMethod("numericComparison", &VorMath::numericComparison)
            .staticMethod("pointInCoordinates", &VorMath::pointInCoordinates)
            .staticMethod("pointInVorRect", &VorMath::pointInVorRect)
            .staticMethod("maxAdd", &VorMath::maxAdd)
            .staticMethod("wrap", &VorMath::wrap)
            .staticMethod("remapToRange", &VorMath::remapToRange)
            .staticMethod("dotProduct", &VorMath::dotProduct)
            .staticMethod("vectorLength", &VorMath::vectorLength)
            .staticMethod("distanceBetween", &VorMath::distanceBetween)
            .staticMethod("isDistanceWithin", &VorMath::isDistanceWithin)
            .staticMethod("distanceToPoint", &VorMath::distanceToPoint)
            .staticMethod("isDistanceToPointWithin", &VorMath::isDistanceToPointWithin)
            .staticMethod("mouseInVorRect", &VorMath::mouseInVorRect)
            .staticMethod("distanceToMouse", &VorMath::distanceToMouse)
            .staticMethod("isDistanceToMouseWithin", &VorMath::isDistanceToMouseWithin)
            .staticMethod("getDecimals", &VorMath::getDecimals)
            .staticMethod("signOf", &VorMath::signOf)
            .staticMethod("sameSign", &VorMath::sameSign)
            .staticMethod("fastSin", &VorMath::fastSin)
            .staticMethod("fastCos", &VorMath::fastCos)
            .staticMethod("sinh", &VorMath::sinh)
            .staticMethod("maxInt", &VorMath::maxInt)
            .staticMethod("minInt", &VorMath::minInt)
            .staticMethod("absInt", &VorMath::absInt);
        // Registered by hand because a function pointer carries no default arguments: a null third
        // argument is replaced with EPSILON here.
        i.addStaticMethod("equal", [](const runtime::Values& a) {
            runtime::Value diff = runtime::detail::argAt(a, 2);
            return runtime::Value(equal(runtime::detail::argAt(a, 0).asFloat(), runtime::detail::argAt(a, 1).asFloat(),
                                        diff.isNull() ? EPSILON : diff.asFloat()));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::math
