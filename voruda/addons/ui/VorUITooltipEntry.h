#pragma once

#include "runtime/AnonObject.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda {
class VorObject;
}

namespace voruda::addons::ui {

namespace interfaces {
class IVorUIButton;
}

// One tooltip registration of the manager: the object it is for (none for a button registered
// directly), the button whose hover state is watched (the object itself, or its proxy), the
// seconds hovered, the tooltip's record ("title", "body", "anchor", "style", "delay", "moving",
// "init", and whatever else its maker put there) and two switches.
//
// What it is for is held weakly, the object or the button registered directly: a registration
// never keeps a dropped widget alive, and an entry whose widget has gone (`gone`) is taken out by
// its manager, proxy and all. The proxy is the entry's own and held strongly.
class VorUITooltipEntry : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorUITooltipEntry)

public:
    using ButtonRef = runtime::Ref<interfaces::IVorUIButton>;

    // A present record gets "delay" −1 and "moving" false unless it holds them.
    void construct(const ButtonRef& btn, const runtime::Ref<runtime::AnonObject>& data,
                   const runtime::Ref<VorObject>& obj);
    // Clears the record's "anchor" and "style", then lets go of everything.
    void destroy() override;

    // The object; null for a button registered directly, and once the object has gone.
    runtime::Ref<VorObject> get_obj() const { return obj.lock(); }
    runtime::Ref<VorObject> set_obj(const runtime::Ref<VorObject>& value);
    // The button watched (the proxy, or the button registered directly); null once it has gone.
    ButtonRef get_btn() const { return proxy ? proxy : button.lock(); }
    // Made for a widget whose last holder has let it go.
    bool gone() const { return forObject ? obj.expired() : hasButton && button.expired(); }

    runtime::WeakRef<VorObject> obj;
    // Made for an object (its button is then the manager's proxy), until destroy.
    bool forObject = false;
    // The button registered directly, and whether there was one.
    runtime::WeakRef<interfaces::IVorUIButton> button;
    bool hasButton = false;
    // The manager's proxy of an object's entry.
    ButtonRef proxy;
    // The whole button's address (the proxy's, or the one registered directly), kept from the
    // making of the entry so the manager's index knows it even once the button has gone.
    const void* buttonAddress = nullptr;
    double count = 0;
    runtime::Ref<runtime::AnonObject> data;
    bool enabled = true;
    bool sticky = false;
};

}  // namespace voruda::addons::ui
