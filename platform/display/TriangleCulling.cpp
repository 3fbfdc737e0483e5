/*
 * Builds the enum's runtime description once, on the first call; the unnamed argument only selects
 * the overload.
 */
#include "platform/display/TriangleCulling.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(TriangleCulling) {
    static const runtime::EnumInfo info("platform.display.TriangleCulling",
                                        std::vector<std::string>{"NONE", "POSITIVE", "NEGATIVE"});
    return info;
}

}  // namespace platform::display
