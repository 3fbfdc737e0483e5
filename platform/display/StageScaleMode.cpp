/*
 * Supplies the runtime's description of StageScaleMode, created on first use, with names listed in
 * enumerator order.
 */
#include "platform/display/StageScaleMode.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(StageScaleMode) {
    static const runtime::EnumInfo info("platform.display.StageScaleMode",
                                        std::vector<std::string>{"NO_SCALE", "SHOW_ALL", "NO_BORDER", "EXACT_FIT"});
    return info;
}

}  // namespace platform::display
