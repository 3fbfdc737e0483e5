#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug {

// A debugger icon, 11 × 11: three bars rising to the right.
class GraphicStats : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicStats)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug
