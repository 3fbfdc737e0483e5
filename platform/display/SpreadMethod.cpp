/*
 * Gives the enum its runtime description, built once; the names must keep the order of the
 * enumerators.
 */
#include "platform/display/SpreadMethod.h"

namespace platform::display {

const runtime::EnumInfo& enumInfoOf(SpreadMethod) {
    static const runtime::EnumInfo info("platform.display.SpreadMethod",
                                        std::vector<std::string>{"PAD", "REFLECT", "REPEAT"});
    return info;
}

}  // namespace platform::display
