/*
 * Registers volume and pan with the runtime as named fields, along with a constructor taking both.
 */
#include "platform/media/SoundTransform.h"

#include "runtime/ClassBuilder.h"

namespace platform::media {

runtime::ClassInfo& SoundTransform::staticClassInfo() {
    // Built on the first call, then shared by all later ones.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.media.SoundTransform", &Object::staticClassInfo());
        runtime::ClassBuilder<SoundTransform>(i)
            .field("volume", &SoundTransform::volume)
            .field("pan", &SoundTransform::pan)
            .constructor<double, double>();
        return i;
    }();
    return info;
}

}  // namespace platform::media
