#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::addons::transition {

// The square tile sheet, 544 × 32: 17 frames of 32 × 32, frame k a white centred square 2k
// pixels wide on transparency (frame 0 empty, frame 16 full).
class GraphicTransTileSquare : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicTransTileSquare)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::addons::transition
