#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system {

// The virtual-pad sheet, 399 × 183, whose regions VirtualInputData describes.
class GraphicVirtualInput : public VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicVirtualInput)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system
