/*
 * Holds what a button does on one status change: firing runs the callback, then starts the sound.
 * The sound is read only after the callback returns, so a callback that replaces it decides what
 * plays.
 */
#include "voruda/ui/VorButtonEvent.h"

#include "runtime/ClassBuilder.h"
#include "voruda/system/VorSound.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::ui {

void VorButtonEvent::construct(runtime::Ref<runtime::Function> callback_, runtime::Ref<system::VorSound> sound_) {
    callback = std::move(callback_);
    sound = std::move(sound_);
}

void VorButtonEvent::destroy() {
    callback = nullptr;
    sound = util::VorDestroyUtil::destroy(sound);
}

void VorButtonEvent::fire() {
    // The slot holds the function while it runs; a callback that destroys this event empties
    // the sound read after it.
    if (callback) callback.callWith({});
    // The local reference keeps the sound alive through play, even if the member is replaced
    // meanwhile.
    if (auto play = sound) play->play(true);
}

runtime::ClassInfo& VorButtonEvent::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        // By name the class is registered under this string, which differs from its C++ namespace
        // path.
        runtime::ClassInfo i("voruda.ui._VorButton.VorButtonEvent", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorButtonEvent>(i)
            .field("callback", &VorButtonEvent::callback)
            .field("sound", &VorButtonEvent::sound)
            .method("destroy", &VorButtonEvent::destroy)
            .method("fire", &VorButtonEvent::fire)
            .constructor<runtime::Ref<runtime::Function>, runtime::Ref<system::VorSound>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::ui
