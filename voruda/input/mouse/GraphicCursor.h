#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::input::mouse {

// The mouse's default cursor: a 24 × 32 arrow whose tip, the hot spot, is the top-left pixel.
class GraphicCursor : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicCursor)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::input::mouse
