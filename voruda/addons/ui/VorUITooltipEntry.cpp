/*
 * Builds and tears down one tooltip registration and registers its class for use by name.
 * Construction first settles through set_obj whether the entry stands for an object, and that
 * answer decides whether the button is held strongly as a proxy or weakly as the registered
 * widget. Tearing down leaves the entry holding nothing.
 */
#include "voruda/addons/ui/VorUITooltipEntry.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ui/interfaces/IVorUIButton.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

void VorUITooltipEntry::construct(const ButtonRef& btn_, const runtime::Ref<runtime::AnonObject>& data_,
                                  const runtime::Ref<VorObject>& obj_) {
    data = data_;
    buttonAddress = btn_ ? dynamic_cast<const void*>(btn_.get()) : nullptr;
    // Has to come before the branch below, which reads the forObject set here.
    set_obj(obj_);
    if (forObject) {
        proxy = btn_;
    } else {
        button = btn_;
        hasButton = btn_ != nullptr;
    }
    count = 0;
    enabled = true;
    sticky = false;
    if (!data) return;
    // Both defaults are written into the caller's own record, not into a copy. −1 fails the
    // manager's test for a delay of at least 0, so it counts as no delay of its own.
    if (data->get("delay").isNull()) data->set("delay", -1);
    if (data->get("moving").isNull()) data->set("moving", false);
}

runtime::Ref<VorObject> VorUITooltipEntry::set_obj(const runtime::Ref<VorObject>& value) {
    obj = value;
    forObject = value != nullptr;
    return value;
}

void VorUITooltipEntry::destroy() {
    count = 0;
    obj.reset();
    forObject = false;
    button.reset();
    hasButton = false;
    proxy = nullptr;
    buttonAddress = nullptr;
    if (data) {
        data->set("anchor", runtime::Value());
        data->set("style", runtime::Value());
    }
    data = nullptr;
}

runtime::ClassInfo& VorUITooltipEntry::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUITooltipEntry", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorUITooltipEntry>(i)
            .property("obj", &VorUITooltipEntry::get_obj, &VorUITooltipEntry::set_obj)
            .property("btn", &VorUITooltipEntry::get_btn)
            .field("count", &VorUITooltipEntry::count)
            .field("data", &VorUITooltipEntry::data)
            .field("enabled", &VorUITooltipEntry::enabled)
            .field("sticky", &VorUITooltipEntry::sticky)
            .method("destroy", &VorUITooltipEntry::destroy)
            .constructor<ButtonRef, runtime::Ref<runtime::AnonObject>, runtime::Ref<VorObject>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
