/*
 * Builds the runtime description of StageAlign once, on the first call; the names must follow the
 * enumerators' declared order.
 */
#include "platform/display/StageAlign.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(StageAlign) {
    static const runtime::EnumInfo info("platform.display.StageAlign",
                                        std::vector<std::string>{"TOP_LEFT", "TOP", "TOP_RIGHT", "LEFT", "RIGHT", "BOTTOM_LEFT", "BOTTOM", "BOTTOM_RIGHT"});
    return info;
}

}  // namespace platform::display
