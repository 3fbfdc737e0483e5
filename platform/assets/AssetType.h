#pragma once

#include "runtime/EnumInfo.h"

namespace platform::assets {

// The kinds of asset a library can answer for. A request without a kind (std::nullopt) asks
// for an asset of any kind.
enum class AssetType {
    BINARY,
    FONT,
    IMAGE,
    MOVIE_CLIP,
    MUSIC,
    SOUND,
    TEMPLATE,
    TEXT,
};

// "platform.assets.AssetType", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(AssetType);

}  // namespace platform::assets
