/*
 * Supplies the runtime names of the border styles; the unnamed argument only selects the overload.
 */
#include "voruda/text/VorTextBorderStyle.h"

namespace voruda::text {

const runtime::EnumInfo& enumInfoOf(VorTextBorderStyle) {
    // Names follow the enumerators' order, NONE at 0 to OUTLINE_FAST at 3; keep both lists in
    // step.
    static const runtime::EnumInfo info("voruda.text.VorTextBorderStyle",
                                        std::vector<std::string>{"NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST"},
                                        runtime::EnumInfo::TextForm::PREFIXED);
    return info;
}

}  // namespace voruda::text
