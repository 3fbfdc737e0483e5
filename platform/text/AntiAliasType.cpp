/*
 * Builds the runtime's description of the enum on the first call and returns that same object
 * afterwards.
 */
#include "platform/text/AntiAliasType.h"

namespace platform::text {

const runtime::EnumInfo& enumInfoOf(AntiAliasType) {
    static const runtime::EnumInfo info("platform.text.AntiAliasType",
                                        std::vector<std::string>{"NORMAL", "ADVANCED"});
    return info;
}

}  // namespace platform::text
