#pragma once

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::system {
class VorSound;
}

namespace voruda::ui {

// One of a button's four events (up, down, over, out): a callback without arguments and a
// sound, either of which may be absent. Both may be replaced at any time.
class VorButtonEvent : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorButtonEvent)

public:
    void construct(runtime::Ref<runtime::Function> callback = nullptr,
                   runtime::Ref<system::VorSound> sound = nullptr);

    // Drops the callback and destroys the sound.
    void destroy() override;
    // The callback first, then the sound from its start; the callback may destroy the event
    // (or the button that owns it), and then no sound plays.
    void fire();

    util::VorCallbackSlot<runtime::Function> callback;
    runtime::Ref<system::VorSound> sound;
};

}  // namespace voruda::ui
