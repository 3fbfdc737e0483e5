/*
 * Describes StageDisplayState to the runtime through one shared object, whose name list has to
 * keep the enum's order.
 */
#include "platform/display/StageDisplayState.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(StageDisplayState) {
    static const runtime::EnumInfo info("platform.display.StageDisplayState",
                                        std::vector<std::string>{"NORMAL", "FULL_SCREEN", "FULL_SCREEN_INTERACTIVE"});
    return info;
}

}  // namespace platform::display
