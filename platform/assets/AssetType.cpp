/*
 * Names the asset kinds for the runtime; the strings must follow the enum's order, because
 * Assets.cpp indexes them by enum value.
 */
#include "platform/assets/AssetType.h"

namespace platform::assets {

const runtime::EnumInfo& enumInfoOf(AssetType) {
    static const runtime::EnumInfo info(
        "platform.assets.AssetType",
        std::vector<std::string>{"BINARY", "FONT", "IMAGE", "MOVIE_CLIP", "MUSIC", "SOUND",
                                 "TEMPLATE", "TEXT"});
    return info;
}

}  // namespace platform::assets
