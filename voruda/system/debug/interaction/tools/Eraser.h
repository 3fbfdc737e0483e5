#pragma once

#include "voruda/group/VorTypedGroup.h"
#include "voruda/system/debug/interaction/tools/Tool.h"

namespace voruda::system::debug::interaction::tools {

// Kills the selected objects on DELETE; with SHIFT it also takes them out of every group of the
// current state. It has no button, and activating it erases and switches it off again.
class Eraser : public Tool {
    RUNTIME_CLASS(Eraser)

public:
    runtime::Ref<Tool> init(const runtime::Ref<Interaction>& brain) override;
    void update() override;
    void activate() override;

    void doDeletion(bool remove);
    void findAndDelete(const runtime::Ref<group::VorTypedGroup>& group, bool remove = false);
    void removeFromMemory(const runtime::Ref<VorBasic>& object, const runtime::Ref<group::VorTypedGroup>& group);
};

}  // namespace voruda::system::debug::interaction::tools
