/*
 * Makes a draw style readable and writable by name at run time. Its optional geometry values cross
 * as anonymous objects of numbers: record builds such an object when a field is read, and number
 * picks the fields back out when one is written. Absent and null stand for each other in both
 * directions. The matrix conversions also serve the descriptor of GradientMatrix.
 */
#include "voruda/util/DrawStyle.h"

#include <initializer_list>
#include <utility>

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

namespace voruda::util {

using platform::geom::ColorTransform;
using platform::geom::Matrix;
using platform::geom::Rectangle;
using runtime::Value;

namespace {

using Fields = std::initializer_list<std::pair<const char*, double>>;

// Builds a new object for each read, so changing a number in the result leaves the style as it
// was; the changed object has to be assigned back to the field.
Value record(Fields fields) {
    auto o = runtime::AnonObject::make();
    for (const auto& [name, value] : fields) o->set(name, Value(value));
    return Value(o);
}

// A missing field and a field holding null both give the fallback, so a caller may write a partial
// object.
double number(const Value& value, const char* name, double fallback) {
    if (!runtime::Reflect::hasField(value, name)) return fallback;
    Value field = runtime::Reflect::field(value, name);
    return field.isNull() ? fallback : field.asFloat();
}

}  // namespace

Value DrawStyle::matrixToValue(const std::optional<Matrix>& m) {
    if (!m) return {};
    return record({{"a", m->a}, {"b", m->b}, {"c", m->c}, {"d", m->d}, {"tx", m->tx}, {"ty", m->ty}});
}

// The fallbacks are those of the identity matrix: {a: 2, tx: 10} reads as a 2, b 0, c 0, d 1, tx
// 10, ty 0. Only null gives an absent matrix; an object with none of these fields gives the
// identity.
std::optional<Matrix> DrawStyle::matrixFromValue(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return Matrix(number(v, "a", 1), number(v, "b", 0), number(v, "c", 0), number(v, "d", 1), number(v, "tx", 0),
                  number(v, "ty", 0));
}

runtime::ClassInfo& DrawStyle::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.DrawStyle", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<DrawStyle>(i)
            .field("blendMode", &DrawStyle::blendMode)
            .field("smoothing", &DrawStyle::smoothing)
            .constructor<>();
        i.addField(
            "matrix", [](runtime::Object& o) { return matrixToValue(static_cast<DrawStyle&>(o).matrix); },
            [](runtime::Object& o, const Value& v) { static_cast<DrawStyle&>(o).matrix = matrixFromValue(v); });
        i.addField(
            "colorTransform",
            [](runtime::Object& o) {
                const auto& t = static_cast<DrawStyle&>(o).colorTransform;
                if (!t) return Value();
                return record({{"redMultiplier", t->redMultiplier},
                               {"greenMultiplier", t->greenMultiplier},
                               {"blueMultiplier", t->blueMultiplier},
                               {"alphaMultiplier", t->alphaMultiplier},
                               {"redOffset", t->redOffset},
                               {"greenOffset", t->greenOffset},
                               {"blueOffset", t->blueOffset},
                               {"alphaOffset", t->alphaOffset}});
            },
            [](runtime::Object& o, const Value& v) {
                auto& t = static_cast<DrawStyle&>(o).colorTransform;
                if (v.isNull()) {
                    t.reset();
                    return;
                }
                // A missing multiplier counts as 1 and a missing offset as 0, which leave a
                // channel unchanged, so {alphaMultiplier: 0.5} only halves the alpha.
                t = ColorTransform(number(v, "redMultiplier", 1), number(v, "greenMultiplier", 1),
                                   number(v, "blueMultiplier", 1), number(v, "alphaMultiplier", 1),
                                   number(v, "redOffset", 0), number(v, "greenOffset", 0),
                                   number(v, "blueOffset", 0), number(v, "alphaOffset", 0));
            });
        i.addField(
            "clipRect",
            [](runtime::Object& o) {
                const auto& r = static_cast<DrawStyle&>(o).clipRect;
                if (!r) return Value();
                return record({{"x", r->x}, {"y", r->y}, {"width", r->width}, {"height", r->height}});
            },
            [](runtime::Object& o, const Value& v) {
                auto& r = static_cast<DrawStyle&>(o).clipRect;
                // Missing parts count as 0, so {width: 5} gives a present rectangle of height 0,
                // which is not the same as an absent one.
                if (v.isNull()) r.reset();
                else r = Rectangle(number(v, "x", 0), number(v, "y", 0), number(v, "width", 0), number(v, "height", 0));
            });
        return i;
    }();
    return info;
}

}  // namespace voruda::util
