#pragma once

#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::system {

class VorSound;

// A set of sounds sharing one volume factor. A sound is listed in the group its `group` field
// names and in no other; either side may start the change. The group points at its sounds
// weakly (each sound holds its group), so a sound dropped by its owner leaves the group too.
class VorSoundGroup : public runtime::Object {
    RUNTIME_CLASS(VorSoundGroup)

public:
    void construct(double volume = 1);

    // False when the sound is listed already; otherwise appends it and makes this its group.
    bool add(const runtime::Ref<VorSound>& sound);
    // False when the sound is not listed; otherwise takes it out and clears its group.
    bool remove(const runtime::Ref<VorSound>& sound);
    // Not clamped; every member's volume is worked out again.
    double set_volume(double value);
    double get_volume() const { return volume; }

    // The members still alive, in the order they joined.
    std::vector<runtime::Ref<VorSound>> get_sounds() const;

    double volume = 1;

private:
    bool contains(const VorSound* sound) const;
    void prune();

    std::vector<runtime::WeakRef<VorSound>> sounds_;
};

}  // namespace voruda::system
