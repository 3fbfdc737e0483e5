#pragma once

#include <string>

#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"
#include "voruda/util/IVorPool.h"
#include "voruda/util/IVorPooled.h"
#include "voruda/util/VorPool.h"

namespace voruda::math {

class VorPoint;

// The engine's mutable pooled axis-aligned rectangle. x, y, width and height are plain fields;
// negative sizes are kept as they are. Operations marked "consumes" put a weak argument back
// into its pool after reading it.
class VorRect : public runtime::Object, public util::IVorPooled {
    RUNTIME_CLASS(VorRect)

public:
    static util::VorPool<VorRect>& _pool();
    static util::IVorPool<VorRect>& pool() { return _pool(); }
    static runtime::Ref<VorRect> get(double x = 0, double y = 0, double width = 0, double height = 0);
    static runtime::Ref<VorRect> weak(double x = 0, double y = 0, double width = 0, double height = 0);

    void construct(double x = 0, double y = 0, double width = 0, double height = 0);

    void put() override;
    void putWeak();
    VorRect* setSize(double width, double height);
    VorRect* setPosition(double x, double y);
    VorRect* set(double x_ = 0, double y_ = 0, double width_ = 0, double height_ = 0) {
        x = x_;
        y = y_;
        width = width_;
        height = height_;
        return this;
    }
    VorRect* copyFrom(const runtime::Ref<VorRect>& rect);  // consumes
    // Not consumed: the caller keeps the target it handed in, weak or not. Without a target,
    // null and nothing changes.
    runtime::Ref<VorRect> copyTo(const runtime::Ref<VorRect>& rect);
    VorRect* copyFromFlash(const platform::geom::Rectangle& flashRect);
    platform::geom::Rectangle copyToFlash() const;
    platform::geom::Rectangle& copyToFlash(platform::geom::Rectangle& flashRect) const;
    // Interiors only: rectangles that share an edge do not overlap. Consumes.
    bool overlaps(const runtime::Ref<VorRect>& rect);
    bool containsPoint(const runtime::Ref<VorPoint>& point);  // edges included; consumes
    // `union`, a C++ keyword. NaN in either operand propagates. Consumes.
    VorRect* union_(const runtime::Ref<VorRect>& rect);
    VorRect* floor();
    VorRect* ceil();
    VorRect* round();
    VorRect* fromTwoPoints(const runtime::Ref<VorPoint>& point1, const runtime::Ref<VorPoint>& point2);
    VorRect* unionWithPoint(const runtime::Ref<VorPoint>& point);  // consumes
    VorRect* offset(double dx, double dy);
    virtual void destroy() override;
    bool equals(const runtime::Ref<VorRect>& rect);  // consumes
    // The overlap written into result (a pooled (0, 0, 0, 0) when absent); without an overlap
    // the result keeps its values. Consumes rect only.
    runtime::Ref<VorRect> intersection(const runtime::Ref<VorRect>& rect, runtime::Ref<VorRect> result = nullptr);
    std::string toString() const override;

    bool get_isEmpty() const { return width == 0 || height == 0; }
    double get_left() const { return x; }
    double set_left(double value);
    double get_right() const { return x + width; }
    double set_right(double value);
    double get_top() const { return y; }
    double set_top(double value);
    double get_bottom() const { return y + height; }
    double set_bottom(double value);

    // Before the values, so they share the padding after the pooled flag.
    bool _weak = false;
    // Made in its object's own storage, not taken from the pool: as VorPoint's.
    bool _partOfObject = false;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

}  // namespace voruda::math
