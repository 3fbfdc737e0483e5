/*
 * Registers the loading options with the runtime as named fields, along with a constructor taking
 * both.
 */
#include "platform/media/SoundLoaderContext.h"

#include "runtime/ClassBuilder.h"

namespace platform::media {

runtime::ClassInfo& SoundLoaderContext::staticClassInfo() {
    // The lambda runs on the first call only; later calls return the same info.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.media.SoundLoaderContext", &Object::staticClassInfo());
        runtime::ClassBuilder<SoundLoaderContext>(i)
            .field("bufferTime", &SoundLoaderContext::bufferTime)
            .field("checkPolicyFile", &SoundLoaderContext::checkPolicyFile)
            .constructor<double, bool>();
        return i;
    }();
    return info;
}

}  // namespace platform::media
