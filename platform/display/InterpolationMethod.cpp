/*
 * Describes the enum to the runtime once; the unnamed argument only picks the overload, its value
 * is ignored.
 */
#include "platform/display/InterpolationMethod.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(InterpolationMethod) {
    static const runtime::EnumInfo info("platform.display.InterpolationMethod",
                                        std::vector<std::string>{"RGB", "LINEAR_RGB"});
    return info;
}

}  // namespace platform::display
