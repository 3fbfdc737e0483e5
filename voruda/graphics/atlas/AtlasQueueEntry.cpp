/*
 * Carries one queued image and the key it will be stored under, moving both into public fields and
 * registering them by name with the runtime's class information.
 */
#include "voruda/graphics/atlas/AtlasQueueEntry.h"

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace voruda::graphics::atlas {

void AtlasQueueEntry::construct(std::string key, runtime::Ref<platform::display::BitmapData> bitmap) {
    keyStr = std::move(key);
    bmd = std::move(bitmap);
}

runtime::ClassInfo& AtlasQueueEntry::staticClassInfo() {
    // The lambda runs once, on the first call; later calls return the same object.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.atlas.AtlasQueueEntry", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<AtlasQueueEntry>(i)
            .field("keyStr", &AtlasQueueEntry::keyStr)
            .field("bmd", &AtlasQueueEntry::bmd)
            .constructor<std::string, runtime::Ref<platform::display::BitmapData>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::atlas
