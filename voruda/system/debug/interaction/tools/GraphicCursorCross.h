#pragma once

#include <string>

#include "voruda/system/VorEmbeddedBitmap.h"

namespace voruda::system::debug::interaction::tools {

// A debugger icon, 11 × 11: a cross hair of one-pixel strokes.
class GraphicCursorCross : public system::VorEmbeddedBitmap {
    RUNTIME_CLASS(GraphicCursorCross)

public:
    static std::string resourceName;

    const std::string& embeddedResourceName() const override { return resourceName; }
};

}  // namespace voruda::system::debug::interaction::tools
