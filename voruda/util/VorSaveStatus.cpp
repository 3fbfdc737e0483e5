/*
 * Gives the runtime the names of the enum's values, in declaration order.
 */
#include "voruda/util/VorSaveStatus.h"

namespace voruda::util {

const runtime::EnumInfo& enumInfoOf(VorSaveStatus) {
    static const runtime::EnumInfo info("voruda.util.VorSaveStatus", std::vector<std::string>{"SUCCESS", "PENDING", "ERROR"});
    return info;
}

}  // namespace voruda::util
