/*
 * Gives the follow styles their runtime names, listed in the order in which the enum declares its
 * values.
 */
#include "voruda/VorCameraFollowStyle.h"

namespace voruda {

const runtime::EnumInfo& enumInfoOf(VorCameraFollowStyle) {
    static const runtime::EnumInfo info(
        "voruda.VorCameraFollowStyle",
        std::vector<std::string>{"LOCKON", "PLATFORMER", "TOPDOWN", "TOPDOWN_TIGHT", "SCREEN_BY_SCREEN",
                                 "NO_DEAD_ZONE"});
    return info;
}

}  // namespace voruda
