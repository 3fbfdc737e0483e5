#include "platform/display/LineScaleMode.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(LineScaleMode) {
    // The names stand in enumerator order, so a new mode must be added at the same place in both.
    static const runtime::EnumInfo info(
        "platform.display.LineScaleMode",
        std::vector<std::string>{"NORMAL", "NONE", "VERTICAL", "HORIZONTAL"});
    return info;
}

}  // namespace platform::display
