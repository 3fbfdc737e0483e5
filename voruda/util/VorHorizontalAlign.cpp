/*
 * Builds the enum's name table once, on the first call, with names in declaration order.
 */
#include "voruda/util/VorHorizontalAlign.h"

namespace voruda::util {

const runtime::EnumInfo& enumInfoOf(VorHorizontalAlign) {
    static const runtime::EnumInfo info("voruda.util.VorHorizontalAlign", std::vector<std::string>{"LEFT", "CENTER", "RIGHT"});
    return info;
}

}  // namespace voruda::util
