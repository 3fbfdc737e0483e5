#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug {

// A debugger icon, 11 × 11: a prompt chevron.
class GraphicConsole : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicConsole)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug
