#pragma once

#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace platform::display {
class BitmapData;
}

namespace voruda::graphics::atlas {

// One image waiting in an atlas's queue: its key and its pixels.
class AtlasQueueEntry : public runtime::Object {
    RUNTIME_CLASS(AtlasQueueEntry)

public:
    void construct(std::string keyStr = {}, runtime::Ref<platform::display::BitmapData> bmd = nullptr);

    std::string keyStr;
    runtime::Ref<platform::display::BitmapData> bmd;
};

}  // namespace voruda::graphics::atlas
