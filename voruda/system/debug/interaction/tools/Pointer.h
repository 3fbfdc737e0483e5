#pragma once

#include "voruda/group/VorTypedGroup.h"
#include "voruda/system/debug/interaction/tools/Tool.h"

namespace voruda {
class VorObject;
}
namespace voruda::math {
class VorPoint;
}

namespace voruda::system::debug::interaction::tools {

// Selects game objects by clicking them: the current state's members are searched depth first,
// what is drawn last first; CONTROL adds to the selection.
class Pointer : public Tool {
    RUNTIME_CLASS(Pointer)

public:
    runtime::Ref<Tool> init(const runtime::Ref<Interaction>& brain) override;
    void update() override;

    void handleItemClick(const runtime::Ref<VorObject>& item);
    runtime::Ref<VorObject> pinpointItemInGroup(const group::VorTypedGroup::Members& members,
                                                const runtime::Ref<math::VorPoint>& cursor);
};

}  // namespace voruda::system::debug::interaction::tools
