/*
 * Gives the runtime the names of the line ends, in the order of the enum.
 */
#include "platform/display/CapsStyle.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(CapsStyle) {
    static const runtime::EnumInfo info("platform.display.CapsStyle",
                                        std::vector<std::string>{"NONE", "ROUND", "SQUARE"});
    return info;
}

}  // namespace platform::display
