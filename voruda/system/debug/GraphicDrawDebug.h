#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug {

// A debugger icon, 11 × 11: a box outline in perspective.
class GraphicDrawDebug : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicDrawDebug)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug
