#include "voruda/util/GradientMatrix.h"

#include "runtime/ClassBuilder.h"
#include "voruda/util/DrawStyle.h"

namespace voruda::util {

runtime::ClassInfo& GradientMatrix::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.GradientMatrix", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<GradientMatrix>(i)
            .field("alpha", &GradientMatrix::alpha)
            .field("ratio", &GradientMatrix::ratio)
            .constructor<>();
        // An anonymous object with a, b, c, d, tx and ty, as a draw style's matrix.
        i.addField(
            "matrix", [](runtime::Object& o) { return DrawStyle::matrixToValue(static_cast<GradientMatrix&>(o).matrix); },
            [](runtime::Object& o, const runtime::Value& v) {
                static_cast<GradientMatrix&>(o).matrix = DrawStyle::matrixFromValue(v).value_or(platform::geom::Matrix());
            });
        return i;
    }();
    return info;
}

}  // namespace voruda::util
