#pragma once

#include "voruda/math/VorPoint.h"

namespace voruda::math {

// A pooled point with vector algebra, in a pool of its own (vectors are never weak). Results
// without a target come from the vector pool and belong to the caller. The scratch vectors are
// shared by every vector and must not be passed to the operations that use them (ratio,
// dotProdWithNormalizing, bounceWithFriction).
class VorVector : public VorPoint {
    RUNTIME_CLASS(VorVector)

public:
    static constexpr double EPSILON = 0.0000001;
    static constexpr double EPSILON_SQUARED = EPSILON * EPSILON;

    static util::VorPool<VorVector>& _pool();
    static runtime::Ref<VorVector> _vector1();
    static runtime::Ref<VorVector> _vector2();
    static runtime::Ref<VorVector> _vector3();
    static runtime::Ref<VorVector> get(double x = 0, double y = 0);

    void put() override;
    VorVector* set(double x = 0, double y = 0) override;
    VorVector* scale(double k) override;
    runtime::Ref<VorVector> scaleNew(double k);
    runtime::Ref<VorVector> addNew(const runtime::Ref<VorVector>& v);
    runtime::Ref<VorVector> subtractNew(const runtime::Ref<VorVector>& v);
    double dotProduct(const runtime::Ref<VorVector>& v) const;
    double dotProdWithNormalizing(const runtime::Ref<VorVector>& v) const;
    bool isPerpendicular(const runtime::Ref<VorVector>& v) const;
    double crossProductLength(const runtime::Ref<VorVector>& v) const;
    bool isParallel(const runtime::Ref<VorVector>& v) const;
    bool isZero() const;
    VorVector* zero();
    VorVector* normalize();
    bool isNormalized() const;
    VorVector* rotateByRadians(double rads);
    VorVector* rotateByDegrees(double degs);
    // Note the order: the sine first.
    VorVector* rotateWithTrig(double sin, double cos);
    runtime::Ref<VorVector> rightNormal(runtime::Ref<VorVector> vec = nullptr) const;
    runtime::Ref<VorVector> leftNormal(runtime::Ref<VorVector> vec = nullptr) const;
    VorVector* negate();
    runtime::Ref<VorVector> negateNew();
    runtime::Ref<VorVector> projectTo(const runtime::Ref<VorVector>& v, runtime::Ref<VorVector> proj = nullptr) const;
    runtime::Ref<VorVector> projectToNormalized(const runtime::Ref<VorVector>& v,
                                                runtime::Ref<VorVector> proj = nullptr) const;
    double perpProduct(const runtime::Ref<VorVector>& v) const;
    // The parameter t at which a + t·this meets the line through b along v; NaN for parallel or
    // zero-length lines.
    double ratio(const runtime::Ref<VorVector>& a, const runtime::Ref<VorVector>& b, const runtime::Ref<VorVector>& v) const;
    runtime::Ref<VorVector> findIntersection(const runtime::Ref<VorVector>& a, const runtime::Ref<VorVector>& b,
                                             const runtime::Ref<VorVector>& v, runtime::Ref<VorVector> intersection = nullptr);
    // Segments a→a+this and b→b+v; a crossing at a start point does not count, one at an end
    // point does.
    runtime::Ref<VorVector> findIntersectionInBounds(const runtime::Ref<VorVector>& a, const runtime::Ref<VorVector>& b,
                                                     const runtime::Ref<VorVector>& v,
                                                     runtime::Ref<VorVector> intersection = nullptr);
    VorVector* truncate(double max);
    double radiansBetween(const runtime::Ref<VorVector>& v) const;
    double degreesBetween(const runtime::Ref<VorVector>& v) const;
    int32_t sign(const runtime::Ref<VorVector>& a, const runtime::Ref<VorVector>& b) const;
    double dist(const runtime::Ref<VorVector>& v) const;
    double distSquared(const runtime::Ref<VorVector>& v) const;
    VorVector* bounce(const runtime::Ref<VorVector>& normal, double bounceCoeff = 1);
    VorVector* bounceWithFriction(const runtime::Ref<VorVector>& normal, double bounceCoeff = 1, double friction = 0);
    bool isValid() const;
    runtime::Ref<VorVector> clone(runtime::Ref<VorVector> vec = nullptr) const;

    double get_dx() const;
    double get_dy() const;
    double get_length() const;
    double set_length(double l);
    double get_lengthSquared() const;
    double get_degrees() const;
    double set_degrees(double degs);
    double get_radians() const;
    double set_radians(double rads);
    double get_rx() const { return -y; }
    double get_ry() const { return x; }
    double get_lx() const { return y; }
    double get_ly() const { return -x; }
};

}  // namespace voruda::math
