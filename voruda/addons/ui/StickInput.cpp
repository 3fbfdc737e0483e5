/*
 * Fills a stick-direction record and describes its class to the runtime, so that the fields can be
 * reached by name.
 */
#include "voruda/addons/ui/StickInput.h"

#include "runtime/ClassBuilder.h"

namespace voruda::addons::ui {

void StickInput::construct(int32_t id_, XY axis_, bool positive_) {
    id = id_;
    axis = axis_;
    positive = positive_;
}

runtime::ClassInfo& StickInput::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.StickInput", &runtime::Object::staticClassInfo());
        // Field names are the lookup texts; the constructor's type list repeats construct's
        // parameters in their order.
        runtime::ClassBuilder<StickInput>(i)
            .field("id", &StickInput::id)
            .field("axis", &StickInput::axis)
            .field("positive", &StickInput::positive)
            .constructor<int32_t, XY, bool>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
