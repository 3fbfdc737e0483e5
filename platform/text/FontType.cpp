/*
 * Builds the runtime's description of the enum once, on first use, with names in declaration
 * order.
 */
#include "platform/text/FontType.h"

namespace platform::text {

const runtime::EnumInfo& enumInfoOf(FontType) {
    static const runtime::EnumInfo info("platform.text.FontType",
                                        std::vector<std::string>{"DEVICE", "EMBEDDED", "EMBEDDED_CFF"});
    return info;
}

}  // namespace platform::text
