#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug {

// A debugger icon, 10 × 10: the resize handle: hatching over the lower-right triangle.
class GraphicWindowHandle : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicWindowHandle)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug
