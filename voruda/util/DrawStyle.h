#pragma once

#include <optional>

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace voruda::util {

// How a shape drawn by VorSpriteUtil is rendered into a sprite's bitmap. Every field may be
// absent; an absent one is passed to the platform as none (smoothing as false). By name the
// matrix, colour transform and clip rectangle read and write as anonymous objects with the
// platform type's fields (a, b, c, d, tx, ty; the multipliers and offsets; x, y, width,
// height); null makes the field absent.
class DrawStyle : public runtime::Object {
    RUNTIME_CLASS(DrawStyle)

public:
    void construct() {}

    std::optional<platform::geom::Matrix> matrix;
    std::optional<platform::geom::ColorTransform> colorTransform;
    std::optional<platform::display::BlendMode> blendMode;
    std::optional<platform::geom::Rectangle> clipRect;
    std::optional<bool> smoothing;

    static runtime::Value matrixToValue(const std::optional<platform::geom::Matrix>& matrix);
    static std::optional<platform::geom::Matrix> matrixFromValue(const runtime::Value& value);
};

}  // namespace voruda::util
