/*
 * Gives GradientType its runtime type name and constructor names, held in one object shared by
 * every call.
 */
#include "platform/display/GradientType.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(GradientType) {
    static const runtime::EnumInfo info("platform.display.GradientType",
                                        std::vector<std::string>{"LINEAR", "RADIAL"});
    return info;
}

}  // namespace platform::display
