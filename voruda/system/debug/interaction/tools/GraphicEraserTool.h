/*
 * Declares a bitmap class whose only addition to VorEmbeddedBitmap is the resource name, returned
 * through a virtual call to the base.
 */
#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug::interaction::tools {

// A debugger icon, 11 × 11: a tilted eraser.
class GraphicEraserTool : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicEraserTool)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug::interaction::tools
