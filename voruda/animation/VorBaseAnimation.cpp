/*
 * Keeps the state animations share: a weak link to the controller, an optional name and the
 * current frame index. An index written through set_curIndex is stored here and passed on to the
 * controller. update and clone are empty defaults for subclasses to override, and the class info
 * registers the members for access by name.
 */
#include "voruda/animation/VorBaseAnimation.h"

#include "runtime/ClassBuilder.h"
#include "voruda/animation/VorAnimationController.h"

namespace voruda::animation {

void VorBaseAnimation::construct(const runtime::Ref<VorAnimationController>& parent_,
                                 std::optional<std::string> name_) {
    parent = parent_;
    name = std::move(name_);
    curIndex = 0;
}

int32_t VorBaseAnimation::set_curIndex(int32_t value) {
    curIndex = value;
    // The index is stored before this call, so code run by the controller already reads the new
    // one. After destroy the lock fails and the index is only stored.
    if (auto p = parent.lock(); p && p->_curAnim.get() == this) p->set_frameIndex(value);
    return value;
}

void VorBaseAnimation::destroy() {
    parent.reset();
    name = std::nullopt;
}

void VorBaseAnimation::update(double) {}

runtime::Ref<VorBaseAnimation> VorBaseAnimation::clone(
    const runtime::Ref<VorAnimationController>&) {
    return nullptr;
}

runtime::ClassInfo& VorBaseAnimation::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.animation.VorBaseAnimation",
                             &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorBaseAnimation>(i)
            .property("parent", &VorBaseAnimation::get_parent)
            .field("name", &VorBaseAnimation::name)
            .property("curIndex", &VorBaseAnimation::get_curIndex, &VorBaseAnimation::set_curIndex,
                      &VorBaseAnimation::curIndex)
            .method("set_curIndex", &VorBaseAnimation::set_curIndex)
            .method("destroy", &VorBaseAnimation::destroy)
            .method("update", &VorBaseAnimation::update)
            .method("clone", &VorBaseAnimation::clone);
        return i;
    }();
    return info;
}

}  // namespace voruda::animation
