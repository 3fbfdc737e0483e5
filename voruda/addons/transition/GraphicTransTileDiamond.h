#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::addons::transition {

// The diamond tile sheet, 544 × 32: 17 frames of 32 × 32, frame k (k ≥ 1) white where
// |x - 15.5| + |y - 15.5| ≤ 2k - 1, transparent elsewhere; frame 0 empty. The game's tiles.
class GraphicTransTileDiamond : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicTransTileDiamond)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::addons::transition
