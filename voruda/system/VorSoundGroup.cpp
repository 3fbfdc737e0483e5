/*
 * Applies one volume to a set of sounds and keeps both ends of the membership in step. add and
 * remove change the weak list first and then tell the sound its group, while set_volume stores the
 * factor before asking the live sounds to update. Dead entries stay listed until the next add or
 * remove prunes them, so get_sounds skips those it cannot lock.
 */
#include "voruda/system/VorSoundGroup.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"
#include "voruda/system/VorSound.h"

namespace voruda::system {

using runtime::Ref;

void VorSoundGroup::construct(double volume_) { set_volume(volume_); }

bool VorSoundGroup::contains(const VorSound* sound) const {
    // An expired entry locks to null, so a null argument would match one; add rejects null before
    // calling this.
    return std::any_of(sounds_.begin(), sounds_.end(), [sound](const auto& s) { return s.lock().get() == sound; });
}

void VorSoundGroup::prune() {
    std::erase_if(sounds_, [](const auto& s) { return s.expired(); });
}

bool VorSoundGroup::add(const Ref<VorSound>& sound) {
    if (!sound) return false;
    prune();
    if (contains(sound.get())) return false;
    sounds_.push_back(sound);
    // The entry is already listed, so if set_group calls add again, the nested call finds the
    // sound and returns false.
    sound->set_group(std::static_pointer_cast<VorSoundGroup>(shared_from_this()));
    return true;
}

bool VorSoundGroup::remove(const Ref<VorSound>& sound) {
    if (!sound) return false;
    prune();
    auto it = std::find_if(sounds_.begin(), sounds_.end(), [&](const auto& s) { return s.lock() == sound; });
    if (it == sounds_.end()) return false;
    sounds_.erase(it);
    sound->set_group(nullptr);
    return true;
}

double VorSoundGroup::set_volume(double value) {
    volume = value;
    // get_sounds returns a separate vector of strong references, so the sounds outlive the loop
    // even if membership changes during it.
    for (const auto& sound : get_sounds()) sound->updateTransform();
    return value;
}

std::vector<Ref<VorSound>> VorSoundGroup::get_sounds() const {
    std::vector<Ref<VorSound>> live;
    for (const auto& s : sounds_)
        if (auto sound = s.lock()) live.push_back(sound);
    return live;
}

runtime::ClassInfo& VorSoundGroup::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.VorSoundGroup", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorSoundGroup>(i)
            .property("sounds", &VorSoundGroup::get_sounds)
            .property("volume", &VorSoundGroup::get_volume, &VorSoundGroup::set_volume, &VorSoundGroup::volume)
            .method("add", &VorSoundGroup::add)
            .method("remove", &VorSoundGroup::remove)
            .method("set_volume", &VorSoundGroup::set_volume);
        // A missing or null argument gives volume 1, while a passed 0 is kept.
        i.setFactory([](const runtime::Values& args) -> Ref<runtime::Object> {
            return runtime::make<VorSoundGroup>(args.empty() || args[0].isNull() ? 1.0 : args[0].asFloat());
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::system
