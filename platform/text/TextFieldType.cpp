/*
 * Gives the field-type enum its runtime description; the unnamed argument only selects the
 * overload by its type.
 */
#include "platform/text/TextFieldType.h"

namespace platform::text {

const runtime::EnumInfo& enumInfoOf(TextFieldType) {
    static const runtime::EnumInfo info("platform.text.TextFieldType",
                                        std::vector<std::string>{"DYNAMIC", "INPUT"});
    return info;
}

}  // namespace platform::text
