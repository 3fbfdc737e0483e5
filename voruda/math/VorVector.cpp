/*
 * Does vector algebra on pooled two-dimensional points. Operations that change the vector write
 * through the setters and return this, so calls can be chained; those ending in New work on a
 * pooled copy, and those with an optional target fill it or take one from the pool. The measuring
 * operations only read the coordinates, and guards against near-zero vectors rest on isZero. Three
 * scratch vectors hold intermediate results, so a value left in one lasts only until the next
 * operation that uses it.
 */
#include "voruda/math/VorVector.h"

#include <cmath>
#include <numbers>

#include "runtime/ClassBuilder.h"
#include "voruda/math/VorPooledPut.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::math {

using runtime::Ref;

// The pool is built on the first call, so code running during static initialization can already
// use it.
util::VorPool<VorVector>& VorVector::_pool() {
    static util::VorPool<VorVector> pool;
    return pool;
}

// Each call returns a reference to the same object, made outside the pool. The next ratio,
// dotProdWithNormalizing or bounceWithFriction on any vector overwrites it.
Ref<VorVector> VorVector::_vector1() {
    static Ref<VorVector> v = runtime::make<VorVector>();
    return v;
}

// Separate from _vector1 because bounceWithFriction needs its tangent and normal parts at the same
// time.
Ref<VorVector> VorVector::_vector2() {
    static Ref<VorVector> v = runtime::make<VorVector>();
    return v;
}

// Holds the right normal in bounceWithFriction while the tangent part is projected onto it.
Ref<VorVector> VorVector::_vector3() {
    static Ref<VorVector> v = runtime::make<VorVector>();
    return v;
}

// A recycled vector still has its old coordinates, so both are overwritten before it is handed
// out.
Ref<VorVector> VorVector::get(double x, double y) {
    Ref<VorVector> vector = _pool().get();
    vector->set(x, y);
    vector->_inPool = false;
    return vector;
}

// Being virtual, this returns a vector to the vector pool even when it is called through a
// VorPoint reference.
void VorVector::put() { pooled_detail::put<false>(*this, _pool()); }

VorVector* VorVector::set(double x_, double y_) {
    set_x(x_);
    set_y(y_);
    return this;
}

// The base class does the scaling; the override narrows the return type so that vector methods can
// follow in a chain.
VorVector* VorVector::scale(double k) {
    VorPoint::scale(k);
    return this;
}

Ref<VorVector> VorVector::scaleNew(double k) {
    Ref<VorVector> v = clone();
    v->scale(k);
    return v;
}

Ref<VorVector> VorVector::addNew(const Ref<VorVector>& v) {
    Ref<VorVector> result = clone();
    result->addPoint(v);
    return result;
}

Ref<VorVector> VorVector::subtractNew(const Ref<VorVector>& v) {
    Ref<VorVector> result = clone();
    result->subtractPoint(v);
    return result;
}

// Positive when the angle between the two is below 90 degrees, negative above it: (3, 4) and (2,
// 1) give 10.
double VorVector::dotProduct(const Ref<VorVector>& v) const { return x * v->x + y * v->y; }

// Signed length of this vector along v: (3, 4) against (10, 0) gives 3. The scratch copy keeps v
// itself unchanged, and a zero v gives 0.
double VorVector::dotProdWithNormalizing(const Ref<VorVector>& v) const {
    Ref<VorVector> normalized = v->clone(_vector1());
    normalized->normalize();
    return x * normalized->x + y * normalized->y;
}

// The tolerance applies to the raw product, not to an angle, so long vectors must be closer to 90
// degrees than short ones. A zero vector passes, as it also does in isParallel.
bool VorVector::isPerpendicular(const Ref<VorVector>& v) const { return std::fabs(dotProduct(v)) < EPSILON_SQUARED; }

double VorVector::crossProductLength(const Ref<VorVector>& v) const { return x * v->y - y * v->x; }

bool VorVector::isParallel(const Ref<VorVector>& v) const { return std::fabs(crossProductLength(v)) < EPSILON_SQUARED; }

// Tests each axis against EPSILON instead of the length, so tiny rounding leftovers count as zero
// too.
bool VorVector::isZero() const { return std::fabs(x) < EPSILON && std::fabs(y) < EPSILON; }

VorVector* VorVector::zero() {
    set_y(0);
    set_x(0);
    return this;
}

// (3, 4) has length 5 and becomes (0.6, 0.8). A zero vector has no direction and is left as it is,
// which also avoids dividing by 0.
VorVector* VorVector::normalize() {
    if (isZero()) return this;
    return scale(1 / get_length());
}

// Comparing the squared length with 1 gives the answer without a square root.
bool VorVector::isNormalized() const { return std::fabs(get_lengthSquared() - 1) < EPSILON_SQUARED; }

VorVector* VorVector::rotateByRadians(double rads) { return rotateWithTrig(std::sin(rads), std::cos(rads)); }

VorVector* VorVector::rotateByDegrees(double degs) { return rotateByRadians(degs * (std::numbers::pi / 180)); }

// Both results are computed before either is stored, because newY still needs the old x. With sine
// 1 and cosine 0, (1, 0) becomes (0, 1).
VorVector* VorVector::rotateWithTrig(double sin, double cos) {
    double newX = x * cos - y * sin;
    double newY = y * cos + x * sin;
    set_x(newX);
    set_y(newY);
    return this;
}

// A quarter turn with the length kept: (1, 0) gives (0, 1). The arguments are evaluated before set
// runs, so vec may be this very vector.
Ref<VorVector> VorVector::rightNormal(Ref<VorVector> vec) const {
    if (!vec) vec = get();
    vec->set(-y, x);
    return vec;
}

// The opposite quarter turn to rightNormal: (1, 0) gives (0, -1).
Ref<VorVector> VorVector::leftNormal(Ref<VorVector> vec) const {
    if (!vec) vec = get();
    vec->set(y, -x);
    return vec;
}

VorVector* VorVector::negate() {
    set_x(x * -1);
    set_y(y * -1);
    return this;
}

Ref<VorVector> VorVector::negateNew() {
    Ref<VorVector> v = clone();
    v->negate();
    return v;
}

// v may have any length, since the division by lenSq cancels it: (3, 4) onto (2, 0) gives 6 * 2 /
// 4 = 3, so (3, 0). A v of exactly zero length gives NaN on both axes.
Ref<VorVector> VorVector::projectTo(const Ref<VorVector>& v, Ref<VorVector> proj) const {
    double dp = x * v->x + y * v->y;
    double lenSq = v->x * v->x + v->y * v->y;
    if (!proj) proj = get();
    proj->set(dp * v->x / lenSq, dp * v->y / lenSq);
    return proj;
}

// Leaves out the division, so v must have length 1. With (2, 0) as v, (3, 4) would give (12, 0)
// where projectTo gives (3, 0).
Ref<VorVector> VorVector::projectToNormalized(const Ref<VorVector>& v, Ref<VorVector> proj) const {
    double dp = v->x * x + v->y * y;
    if (!proj) proj = get();
    proj->set(dp * v->x, dp * v->y);
    return proj;
}

// The negative of crossProductLength: (1, 0) with (0, 1) gives -1 here and 1 there.
double VorVector::perpProduct(const Ref<VorVector>& v) const { return y * v->x - x * v->y; }

// Taking the cross product with v on both sides removes the unknown position along v and leaves
// one division. For this (4, 0) from a (0, 0) and v (0, 2) from b (1, -1), that is -2 / -8 = 0.25,
// the point (1, 0).
double VorVector::ratio(const Ref<VorVector>& a, const Ref<VorVector>& b, const Ref<VorVector>& v) const {
    if (std::fabs(x * v->y - v->x * y) < EPSILON_SQUARED) return NAN;
    // A very short vector paired with a long one can pass the parallel test above, so the lengths
    // are checked as well.
    if (get_lengthSquared() < EPSILON_SQUARED || v->get_lengthSquared() < EPSILON_SQUARED) return NAN;
    Ref<VorVector> d = b->clone(_vector1());
    d->subtractPoint(a);
    return (d->y * v->x - d->x * v->y) / (v->x * y - x * v->y);
}

// Treats both as endless lines, so t may lie outside 0 to 1. Without a crossing the result is
// (NaN, NaN), which isValid reports as false.
Ref<VorVector> VorVector::findIntersection(const Ref<VorVector>& a, const Ref<VorVector>& b, const Ref<VorVector>& v,
                                           Ref<VorVector> intersection) {
    double t = ratio(a, b, v);
    if (!intersection) intersection = get();
    if (std::isnan(t)) intersection->set(NAN, NAN);
    else intersection->set(a->x + x * t, a->y + y * t);
    return intersection;
}

Ref<VorVector> VorVector::findIntersectionInBounds(const Ref<VorVector>& a, const Ref<VorVector>& b,
                                                   const Ref<VorVector>& v, Ref<VorVector> intersection) {
    if (!intersection) intersection = get();
    double t1 = ratio(a, b, v);
    // The roles are swapped to get the position along v. Both calls use the same scratch vector,
    // but each returns a plain number, so the second does not disturb t1.
    double t2 = v->ratio(b, a, selfAs<VorVector>());
    if (!std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1)
        intersection->set(a->x + x * t1, a->y + y * t1);
    else
        intersection->set(NAN, NAN);
    return intersection;
}

// Only shortens when max is not negative: (3, 4) with max 2 becomes (1.2, 1.6), and a shorter
// vector keeps its length. A NaN max makes a non-zero vector NaN.
VorVector* VorVector::truncate(double max) {
    double length = get_length();
    double l = std::isnan(max) ? NAN : (length < max ? length : max);
    set_length(l);
    return this;
}

// The result lies between 0 and pi and does not tell which side v is on. A zero-length vector on
// either side gives NaN.
double VorVector::radiansBetween(const Ref<VorVector>& v) const {
    return std::acos(dotProduct(v) / (get_length() * v->get_length()));
}

double VorVector::degreesBetween(const Ref<VorVector>& v) const { return radiansBetween(v) * (180 / std::numbers::pi); }

// Uses the three vectors as positions and gives the turning direction from a to b seen from this
// one. From (0, 0), a (1, 0) and b (0, 1) give 1, swapping them gives -1, and points in line give
// 0.
int32_t VorVector::sign(const Ref<VorVector>& a, const Ref<VorVector>& b) const {
    double s = (a->x - x) * (b->y - y) - (a->y - y) * (b->x - x);
    if (s == 0) return 0;
    return s > 0 ? 1 : -1;
}

double VorVector::dist(const Ref<VorVector>& v) const { return std::sqrt(distSquared(v)); }

// Takes both vectors as positions. Skipping the root is enough for comparing distances: (1, 1) and
// (4, 5) give 25, where dist gives 5.
double VorVector::distSquared(const Ref<VorVector>& v) const {
    double dx = v->x - x;
    double dy = v->y - y;
    return dx * dx + dy * dy;
}

// Needs a normal of length 1, pointing either way. (3, 4) against (0, -1) with coefficient 1
// becomes (3, -4); coefficient 0 removes the part along the normal and leaves (3, 0).
VorVector* VorVector::bounce(const Ref<VorVector>& normal, double bounceCoeff) {
    double d = (x * normal->x + y * normal->y) * (bounceCoeff + 1);
    double newX = x - normal->x * d;
    double newY = y - normal->y * d;
    set_x(newX);
    set_y(newY);
    return this;
}

VorVector* VorVector::bounceWithFriction(const Ref<VorVector>& normal, double bounceCoeff, double friction) {
    Ref<VorVector> tangent = projectToNormalized(normal->rightNormal(_vector3()), _vector1());
    Ref<VorVector> normalPart = projectToNormalized(normal, _vector2());
    double newX = (-normalPart->x) * bounceCoeff + tangent->x * friction;
    double newY = (-normalPart->y) * bounceCoeff + tangent->y * friction;
    set_x(newX);
    set_y(newY);
    return this;
}

bool VorVector::isValid() const { return std::isfinite(x) && std::isfinite(y); }

// Given a target, it overwrites and returns that one without touching the pool, which is how the
// scratch vectors are filled.
Ref<VorVector> VorVector::clone(Ref<VorVector> vec) const {
    if (!vec) vec = get();
    vec->set_x(x);
    vec->set_y(y);
    return vec;
}

// The cosine of the direction without computing an angle: 0.6 for (3, 4). The zero check avoids 0
// / 0.
double VorVector::get_dx() const { return isZero() ? 0 : x / get_length(); }

double VorVector::get_dy() const { return isZero() ? 0 : y / get_length(); }

double VorVector::get_length() const { return std::sqrt(get_lengthSquared()); }

// Keeps the direction by reading the angle before either coordinate changes. A zero vector has
// none and stays unchanged, yet l is still returned. A negative l points the vector the opposite
// way.
double VorVector::set_length(double l) {
    if (!isZero()) {
        double a = std::atan2(y, x);
        set_x(l * std::cos(a));
        set_y(l * std::sin(a));
    }
    return l;
}

double VorVector::get_lengthSquared() const { return x * x + y * y; }

double VorVector::get_degrees() const { return get_radians() * (180 / std::numbers::pi); }

double VorVector::set_degrees(double degs) {
    set_radians(degs * (std::numbers::pi / 180));
    return degs;
}

// Between -pi and pi, with 0 standing in for a zero vector's missing direction.
double VorVector::get_radians() const { return isZero() ? 0 : std::atan2(y, x); }

// The length is read first, because set_x already changes it. A vector at exactly (0, 0) stays
// there and does not remember the angle, so give it coordinates before turning it.
double VorVector::set_radians(double rads) {
    double l = get_length();
    set_x(std::cos(rads) * l);
    set_y(l * std::sin(rads));
    return rads;
}

runtime::ClassInfo& VorVector::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.math.VorVector", &VorPoint::staticClassInfo());
        // The builder fills i in place. Properties registered with a getter alone, such as dx and
        // lengthSquared, have no setter to offer; the pool and the scratch vectors are not
        // registered.
        runtime::ClassBuilder<VorVector>(i)
            .property("dx", &VorVector::get_dx)
            .property("dy", &VorVector::get_dy)
            .property("length", &VorVector::get_length, &VorVector::set_length)
            .property("lengthSquared", &VorVector::get_lengthSquared)
            .property("degrees", &VorVector::get_degrees, &VorVector::set_degrees)
            .property("radians", &VorVector::get_radians, &VorVector::set_radians)
            .property("rx", &VorVector::get_rx)
            .property("ry", &VorVector::get_ry)
            .property("lx", &VorVector::get_lx)
            .property("ly", &VorVector::get_ly)
            .method("put", &VorVector::put)
            .method("set", &VorVector::set)
            .method("scale", &VorVector::scale)
            .method("scaleNew", &VorVector::scaleNew)
            .method("addNew", &VorVector::addNew)
            .method("subtractNew", &VorVector::subtractNew)
            .method("dotProduct", &VorVector::dotProduct)
            .method("dotProdWithNormalizing", &VorVector::dotProdWithNormalizing)
            .method("isPerpendicular", &VorVector::isPerpendicular)
            .method("crossProductLength", &VorVector::crossProductLength)
            .method("isParallel", &VorVector::isParallel)
            .method("isZero", &VorVector::isZero)
            .method("zero", &VorVector::zero)
            .method("normalize", &VorVector::normalize)
            .method("isNormalized", &VorVector::isNormalized)
            .method("rotateByRadians", &VorVector::rotateByRadians)
            .method("rotateByDegrees", &VorVector::rotateByDegrees)
            .method("rotateWithTrig", &VorVector::rotateWithTrig)
            .method("rightNormal", &VorVector::rightNormal)
            .method("leftNormal", &VorVector::leftNormal)
            .method("negate", &VorVector::negate)
            .method("negateNew", &VorVector::negateNew)
            .method("projectTo", &VorVector::projectTo)
            .method("projectToNormalized", &VorVector::projectToNormalized)
            .method("perpProduct", &VorVector::perpProduct)
            .method("ratio", &VorVector::ratio)
            .method("findIntersection", &VorVector::findIntersection)
            .method("findIntersectionInBounds", &VorVector::findIntersectionInBounds)
            .method("truncate", &VorVector::truncate)
            .method("radiansBetween", &VorVector::radiansBetween)
            .method("degreesBetween", &VorVector::degreesBetween)
            .method("sign", &VorVector::sign)
            .method("dist", &VorVector::dist)
            .method("distSquared", &VorVector::distSquared)
            .method("bounce", &VorVector::bounce)
            .method("bounceWithFriction", &VorVector::bounceWithFriction)
            .method("isValid", &VorVector::isValid)
            .method("clone", &VorVector::clone)
            .method("get_dx", &VorVector::get_dx)
            .method("get_dy", &VorVector::get_dy)
            .method("get_length", &VorVector::get_length)
            .method("set_length", &VorVector::set_length)
            .method("get_lengthSquared", &VorVector::get_lengthSquared)
            .method("get_degrees", &VorVector::get_degrees)
            .method("set_degrees", &VorVector::set_degrees)
            .method("get_radians", &VorVector::get_radians)
            .method("set_radians", &VorVector::set_radians)
            .method("get_rx", &VorVector::get_rx)
            .method("get_ry", &VorVector::get_ry)
            .method("get_lx", &VorVector::get_lx)
            .method("get_ly", &VorVector::get_ly)
            .staticMethod("get", &VorVector::get)
            .constructor<double, double>();
        return i;
    }();
    return info;
}

}  // namespace voruda::math
