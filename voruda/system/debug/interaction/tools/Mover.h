#pragma once

#include "voruda/system/debug/interaction/tools/Tool.h"

namespace voruda::math {
class VorPoint;
}

namespace voruda::system::debug::interaction::tools {

// Drags the selection while the pointer is held, when active or with SHIFT held. The first
// frame of a press arms the drag and moves nothing.
class Mover : public Tool {
    RUNTIME_CLASS(Mover)

public:
    runtime::Ref<Tool> init(const runtime::Ref<Interaction>& brain) override;
    void update() override;
    void doDragging();

    bool _dragging = false;
    runtime::Ref<math::VorPoint> _lastCursorPosition;
};

}  // namespace voruda::system::debug::interaction::tools
