#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::addons::transition {

// The circle tile sheet, 544 × 32: 17 frames of 32 × 32, frame k a white centred disc that
// grows from nothing (frame 0) until it covers the cell (frame 16).
class GraphicTransTileCircle : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicTransTileCircle)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::addons::transition
