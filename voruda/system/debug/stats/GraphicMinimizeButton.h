#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug::stats {

// A debugger icon, 10 × 10: four corner arrows pointing inwards.
class GraphicMinimizeButton : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicMinimizeButton)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug::stats
