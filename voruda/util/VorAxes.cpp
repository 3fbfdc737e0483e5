/*
 * Names the axes for the runtime; the argument only selects the overload and its value is not
 * read.
 */
#include "voruda/util/VorAxes.h"

namespace voruda::util {

const runtime::EnumInfo& enumInfoOf(VorAxes) {
    static const runtime::EnumInfo info("voruda.util.VorAxes", std::vector<std::string>{"X", "Y", "XY"});
    return info;
}

}  // namespace voruda::util
