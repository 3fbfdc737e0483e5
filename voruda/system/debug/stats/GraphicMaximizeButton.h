#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug::stats {

// A debugger icon, 10 × 10: four corner arrows pointing outwards.
class GraphicMaximizeButton : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicMaximizeButton)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug::stats
