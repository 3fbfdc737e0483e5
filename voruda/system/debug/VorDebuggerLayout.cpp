/*
 * Holds the one shared record of the layout names, whose order has to match the enumerators
 * because values are looked up by index.
 */
#include "voruda/system/debug/VorDebuggerLayout.h"

#include <string>
#include <vector>

namespace voruda::system::debug {

const runtime::EnumInfo& enumInfoOf(VorDebuggerLayout) {
    static const runtime::EnumInfo info("voruda.system.debug.VorDebuggerLayout",
                                        std::vector<std::string>{"STANDARD", "MICRO", "BIG", "TOP", "LEFT", "RIGHT"},
                                        runtime::EnumInfo::TextForm::PREFIXED);
    return info;
}

void initDebuggerLayouts() {
    const auto& info = enumInfoOf(VorDebuggerLayout{});
    // Asking for each index, 0 to 5, creates its value ahead of later lookups.
    for (int i = 0; i < static_cast<int>(info.constructors().size()); ++i) info.value(i);
}

}  // namespace voruda::system::debug
