#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug::interaction::tools {

// A debugger icon, 11 × 11: a four-way arrow cross.
class GraphicMoverTool : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicMoverTool)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug::interaction::tools
