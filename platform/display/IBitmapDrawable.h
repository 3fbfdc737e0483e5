#pragma once

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {

class BitmapData;

// Anything BitmapData::draw can render: a bitmap or a display object with its children.
class IBitmapDrawable {
public:
    virtual ~IBitmapDrawable() = default;
    // Renders this into target through matrix (this's coordinates to target pixels), with the
    // optional colour transform, the blend mode, the optional clip rectangle (target pixels)
    // and smoothing (bilinear sampling when true).
    virtual void drawInto(BitmapData& target, const geom::Matrix& matrix,
                          const geom::ColorTransform* colorTransform, BlendMode blend,
                          const geom::Rectangle* clipRect, bool smoothing) = 0;
};

}  // namespace platform::display
