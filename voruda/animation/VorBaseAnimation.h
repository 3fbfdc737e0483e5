#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda::animation {

class VorAnimationController;

// Anything an animation controller can hold. An animation only decides which frame index to
// show; it shows it by assigning its controller's frameIndex.
//
// Ownership: the controller owns its animations; `parent` is a back reference.
class VorBaseAnimation : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorBaseAnimation)

public:
    void construct(const runtime::Ref<VorAnimationController>& parent,
                   std::optional<std::string> name);

    // Reaches the controller's frameIndex only while this is the controller's current animation.
    virtual int32_t set_curIndex(int32_t value);
    // parent and name become null; curIndex keeps its value.
    void destroy() override;
    virtual void update(double elapsed);
    // Null here.
    virtual runtime::Ref<VorBaseAnimation> clone(
        const runtime::Ref<VorAnimationController>& newParent);

    runtime::Ref<VorAnimationController> get_parent() const { return parent.lock(); }
    int32_t get_curIndex() const { return curIndex; }

    runtime::WeakRef<VorAnimationController> parent;
    std::optional<std::string> name;
    int32_t curIndex = 0;
};

}  // namespace voruda::animation
