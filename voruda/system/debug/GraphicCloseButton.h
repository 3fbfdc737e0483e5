#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug {

// A debugger icon, 8 × 8: the close button's X.
class GraphicCloseButton : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicCloseButton)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug
