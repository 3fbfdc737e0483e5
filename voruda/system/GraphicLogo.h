#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system {

// The engine logo, 100 × 100: the five-colour figure that VorAssets::drawLogo draws.
class GraphicLogo : public VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicLogo)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system
