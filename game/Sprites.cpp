/*
 * Builds sprites and dialog boxes from image paths, asking the asset library about the path first
 * so that a missing picture costs a warning and not the screen. Both builders go through the same
 * check and return a usable object either way.
 */
#include "game/Sprites.h"

#include <vector>

#include "platform/assets/AssetType.h"
#include "platform/assets/Assets.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Trace.h"
#include "runtime/Value.h"

namespace game {

bool Sprites::present(const std::string& path) {
    if (platform::assets::Assets::exists(path, platform::assets::AssetType::IMAGE)) return true;
    runtime::Trace::trace(runtime::Value("Warning: no image asset \"" + path + "\""),
                          {"game/Sprites.cpp", __LINE__, "Sprites", "present", {}});
    return false;
}

runtime::Ref<voruda::VorSprite> Sprites::image(double x, double y, const std::string& path) {
    // An empty Value in place of the path keeps the sprite from asking for an image already known
    // to be missing.
    return runtime::make<voruda::VorSprite>(x, y, present(path) ? runtime::Value(path) : runtime::Value());
}

runtime::Ref<voruda::addons::ui::VorUI9SliceSprite> Sprites::box(double x, double y, double w, double h) {
    using voruda::addons::ui::VorUI9SliceSprite;
    // `||` stops at the first failure, so the bitmap is requested only for a listed file; either
    // failure leaves a box that has only its size.
    const std::string path = "assets/images/dialogbox.png";
    // A listed file that does not load was named by the asset library already.
    const bool sizeOnly = !present(path) || !platform::assets::Assets::getBitmapData(path);
    return runtime::make<VorUI9SliceSprite>(x, y, runtime::Value(path), platform::geom::Rectangle(0, 0, w, h),
                                            std::vector<int32_t>{10, 10, 20, 20}, VorUI9SliceSprite::TILE_BOTH, false,
                                            "", -1, nullptr, VorUI9SliceSprite::RESIZE_RATIO_Y, sizeOnly);
}

}  // namespace game
