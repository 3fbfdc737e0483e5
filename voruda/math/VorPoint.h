#pragma once

#include <string>
#include <typeinfo>

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "runtime/Object.h"
#include "voruda/util/IVorPool.h"
#include "voruda/util/IVorPooled.h"
#include "voruda/util/VorPool.h"

namespace voruda::math {

class VorRect;

// The engine's mutable pooled 2-D point. Every change of a coordinate goes through the virtual
// setters set_x and set_y (x first, then y), which subclasses extend. Operations marked
// "consumes" put a weak argument back into its pool after reading it. Operations that return
// the point itself return a plain pointer for chaining.
class VorPoint : public runtime::Object, public util::IVorPooled {
    RUNTIME_CLASS(VorPoint)

public:
    static util::VorPool<VorPoint>& _pool();
    static util::IVorPool<VorPoint>& pool() { return _pool(); }
    static runtime::Ref<VorPoint> get(double x = 0, double y = 0);
    static runtime::Ref<VorPoint> weak(double x = 0, double y = 0);

    void construct(double x = 0, double y = 0);

    void put() override;
    void putWeak();
    virtual VorPoint* set(double x = 0, double y = 0);
    VorPoint* add(double x = 0, double y = 0);
    VorPoint* addPoint(const runtime::Ref<VorPoint>& point);  // consumes
    VorPoint* subtract(double x = 0, double y = 0);
    VorPoint* subtractPoint(const runtime::Ref<VorPoint>& point);  // consumes
    virtual VorPoint* scale(double k);
    VorPoint* copyFrom(const runtime::Ref<VorPoint>& point);  // consumes
    // The target (a point from the pool when absent) set to this point; not consumed.
    runtime::Ref<VorPoint> copyTo(runtime::Ref<VorPoint> point = nullptr);
    VorPoint* copyFromFlash(const platform::geom::Point& flashPoint);
    platform::geom::Point copyToFlash() const;
    platform::geom::Point& copyToFlash(platform::geom::Point& flashPoint) const;
    platform::geom::Point& addToFlash(platform::geom::Point& flashPoint) const;
    platform::geom::Point& subtractFromFlash(platform::geom::Point& flashPoint) const;
    bool inCoords(double xPos, double yPos, double width, double height) const;
    bool inRect(const runtime::Ref<VorRect>& rect) const;  // not consumed
    double distanceTo(const runtime::Ref<VorPoint>& point) const;  // consumes
    VorPoint* floor();
    VorPoint* ceil();
    VorPoint* round();
    // About the pivot by degrees, with the fast sine and cosine; consumes the pivot.
    VorPoint* rotate(const runtime::Ref<VorPoint>& pivot, double angle);
    // Degrees from this point to the other, 0 pointing up the screen, in (-180, 180], from a fast
    // arctangent approximation; consumes the point.
    double angleBetween(const runtime::Ref<VorPoint>& point) const;
    bool equals(const runtime::Ref<VorPoint>& point) const;  // consumes
    void destroy() override;
    VorPoint* transform(const platform::geom::Matrix& matrix);
    std::string toString() const override;

    // A point of exactly this class, whose setters only store: the engine's per-object steps
    // write its coordinates directly and keep the setters for subclasses.
    static bool isPlain(const VorPoint& point) { return typeid(point) == typeid(VorPoint); }

    double get_x() const { return x; }
    double get_y() const { return y; }
    virtual double set_x(double value);
    virtual double set_y(double value);

    // Before the coordinates, so they share the padding after the pooled flag: a point is its
    // two coordinates, the three flags and the object's own header.
    bool _weak = false;
    // Made in its object's own storage (util::VorPartBlock), not taken from the pool: `put`
    // destroys it and marks it put without storing it, so the pool never keeps that storage.
    bool _partOfObject = false;
    double x = 0;
    double y = 0;
};

}  // namespace voruda::math
