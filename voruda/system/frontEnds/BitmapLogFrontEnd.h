#pragma once

#include <cstdint>
#include <string>

#include "platform/display/BitmapData.h"
#include "runtime/Object.h"

namespace voruda::system::frontEnds {

// The bitmap log of the debugger overlay, which this build never shows: every call is accepted
// and does nothing.
class BitmapLogFrontEnd : public runtime::Object {
    RUNTIME_CLASS(BitmapLogFrontEnd)

public:
    void add(const runtime::Ref<platform::display::BitmapData>& data, const std::string& name = "");
    void clear();
    void clearAt(int32_t index = -1);
    void viewCache();
};

}  // namespace voruda::system::frontEnds
