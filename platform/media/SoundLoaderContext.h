#pragma once

#include "runtime/Object.h"

namespace platform::media {

// Loading options of a sound. Sounds load whole and at once here, so nothing reads them.
class SoundLoaderContext : public runtime::Object {
    RUNTIME_CLASS(SoundLoaderContext)
public:
    void construct(double bufferTime_ = 1000, bool checkPolicyFile_ = false) {
        bufferTime = bufferTime_;
        checkPolicyFile = checkPolicyFile_;
    }

    double bufferTime = 1000;
    bool checkPolicyFile = false;
};

}  // namespace platform::media
