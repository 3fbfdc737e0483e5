/*
 * Names the alignments for the runtime in declaration order: CENTER, value 1, comes second.
 */
#include "voruda/util/VorVerticalAlign.h"

namespace voruda::util {

const runtime::EnumInfo& enumInfoOf(VorVerticalAlign) {
    static const runtime::EnumInfo info("voruda.util.VorVerticalAlign", std::vector<std::string>{"TOP", "CENTER", "BOTTOM"});
    return info;
}

}  // namespace voruda::util
