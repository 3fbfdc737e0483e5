#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug {

// A debugger icon, 12 × 12: the engine's emblem, a diamond with four coloured corners.
class GraphicVoruda : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicVoruda)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug
