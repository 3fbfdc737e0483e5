#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace platform::display {
class BitmapData;
}
namespace platform::text {
class TextField;
}

namespace voruda::system::debug {

// The one look of the debugger's texts: a single-line, non-selectable field in the embedded
// debugger font whose colour and opacity both come from one ARGB value.
class DebuggerUtil {
public:
    static runtime::Ref<platform::text::TextField> createTextField(double x = 0, double y = 0,
                                                                   uint32_t color = 0xFFFFFFFFu, int32_t size = 12);
    // Places the field, gives it the format (font, size and the colour's RGB part), its opacity
    // (the colour's alpha / 255) and sizing to the right; set its text afterwards.
    static runtime::Ref<platform::text::TextField> initTextField(const runtime::Ref<platform::text::TextField>& field,
                                                                 double x = 0, double y = 0,
                                                                 uint32_t color = 0xFFFFFFFFu, int32_t size = 12);
    // A hook for adjusting embedded bitmaps; here they need none.
    static runtime::Ref<platform::display::BitmapData> fixSize(
        const runtime::Ref<platform::display::BitmapData>& bitmapData);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::system::debug
