#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::addons::transition {

// The fade's diagonal ramp, 128 × 128 opaque grey depending on x + y only: 255 up to 84,
// 128 at 127, 0 from 170 on.
class GraphicDiagonalGradient : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicDiagonalGradient)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::addons::transition
