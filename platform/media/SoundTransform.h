#pragma once

#include "runtime/Object.h"

namespace platform::media {

// The volume (0 silent, 1 full; more amplifies) and pan (-1 left .. 1 right) of a channel.
// A plain value holder: a channel copies it when it is given one.
class SoundTransform : public runtime::Object {
    RUNTIME_CLASS(SoundTransform)
public:
    void construct(double volume_ = 1, double pan_ = 0) {
        volume = volume_;
        pan = pan_;
    }

    double volume = 1;
    double pan = 0;
};

}  // namespace platform::media
