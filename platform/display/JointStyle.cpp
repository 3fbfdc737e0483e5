#include "platform/display/JointStyle.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(JointStyle) {
    // Built on the first call and shared afterwards; the names must keep the order of the
    // enumerators.
    static const runtime::EnumInfo info("platform.display.JointStyle",
                                        std::vector<std::string>{"MITER", "ROUND", "BEVEL"});
    return info;
}

}  // namespace platform::display
