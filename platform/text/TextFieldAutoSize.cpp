/*
 * Hands out one description of the enum, built on the first call; the argument's value is ignored.
 */
#include "platform/text/TextFieldAutoSize.h"

namespace platform::text {

const runtime::EnumInfo& enumInfoOf(TextFieldAutoSize) {
    static const runtime::EnumInfo info("platform.text.TextFieldAutoSize",
                                        std::vector<std::string>{"NONE", "LEFT", "CENTER", "RIGHT"});
    return info;
}

}  // namespace platform::text
