/*
 * Describes the enum to the runtime; the names must stay in the order of FontStyle's enumerators.
 */
#include "platform/text/FontStyle.h"

namespace platform::text {

const runtime::EnumInfo& enumInfoOf(FontStyle) {
    static const runtime::EnumInfo info("platform.text.FontStyle",
                                        std::vector<std::string>{"REGULAR", "BOLD", "ITALIC", "BOLD_ITALIC"});
    return info;
}

}  // namespace platform::text
